#pragma once
#include <QByteArray>
#include <QHash>
#include <QtEndian>
#include <QtGlobal>
#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

// Prefix or exact call -> number, for the country list's some 26,000 keys. An export looks up
// every QSO's call, and most of those lookups find nothing (a call that is no exact call of
// the list, a prefix longer than the one that matches), so a miss must be cheap: beside the
// slots a byte per slot holds a few bits of the key's hash (0: empty). A lookup reads those
// bytes, a few kilobytes that stay in the processor's cache while an export streams hundreds
// of megabytes past it, and reads a slot only when its byte matches. Open addressing, at most
// half full. Keys longer than a slot holds (a handful of exact calls such as "9A/DL9CHR/LH")
// are kept apart.
class CountryKeyMap {
 public:
  static constexpr int kNone = -1;

  int find(std::string_view key) const {
    if (key.size() > size_t(kMaxKey)) return findLong(key);
    return findShort(MakeKey(key));
  }

  // The value of the longest key that `text` begins with, looking at no key longer than
  // `longest`; kNone when none. One key is made and cut shorter step by step.
  int findLongestPrefix(std::string_view text, size_t longest) const {
    size_t n = std::min(text.size(), longest);
    for (; n > size_t(kMaxKey); --n)
      if (const int v = findLong(text.substr(0, n)); v != kNone) return v;
    if (n == 0 || m_tags.empty()) return kNone;
    // Kept in registers: a byte stored and read back as part of a word would stall.
    Key k = MakeKey(text.substr(0, n));
    for (; n > 0; --n) {
      k.a = (k.a & ~0xFFu) | quint32(n);
      if (const int v = findShort(k); v != kNone) return v;
      // Byte n (the last character) goes.
      if (n < 4) k.a &= ~(0xFFu << (8 * n));
      else if (n < 8) k.b &= ~(0xFFu << (8 * (n - 4)));
      else k.c &= ~(0xFFu << (8 * (n - 8)));
    }
    return kNone;
  }

  // Adds `key` with `value`; false, changing nothing, when the key is there already.
  bool insert(std::string_view key, int value) {
    if (key.size() > size_t(kMaxKey)) {
      const QByteArray k(key.data(), qsizetype(key.size()));
      if (m_long.contains(k)) return false;
      m_long.insert(k, value);
      return true;
    }
    if (find(key) != kNone) return false;
    if ((m_count + 1) * 2 > m_tags.size()) grow(m_tags.empty() ? 256 : m_tags.size() * 2);
    place({MakeKey(key), value});
    ++m_count;
    return true;
  }

  size_t size() const { return m_count + size_t(m_long.size()); }

 private:
  static constexpr int kMaxKey = 11;
  struct Key {
    // Bytes 0 to 11: the length, then the characters, zero filled.
    quint32 a = 0, b = 0, c = 0;
    bool operator==(const Key& o) const { return a == o.a && b == o.b && c == o.c; }
  };
  struct Slot {
    Key key;
    int value = kNone;
  };
  static_assert(sizeof(Key) == 12 && sizeof(Slot) == 16);

  int findLong(std::string_view key) const {
    if (m_long.isEmpty()) return kNone;
    return m_long.value(QByteArray::fromRawData(key.data(), qsizetype(key.size())), kNone);
  }
  int findShort(const Key& k) const {
    if (m_tags.empty()) return kNone;
    const quint64 h = Hash(k);
    const quint8 tag = TagOf(h);
    for (size_t i = h & m_mask;; i = (i + 1) & m_mask) {
      const quint8 t = m_tags[i];
      if (t == 0) return kNone;
      if (t == tag && m_slots[i].key == k) return m_slots[i].value;
    }
  }
  static Key MakeKey(std::string_view key) {
    // Byte i of the key is bits 8 * (i % 4) of word i / 4. The characters are read with a few
    // loads that stay inside the text (overlapping where it is short), not byte by byte.
    const size_t n = key.size();
    const auto* s = reinterpret_cast<const uchar*>(key.data());
    quint64 low = 0;  // characters 0 to 7
    quint32 high = 0;  // characters 8 to 10
    if (n >= 8) {
      low = qFromLittleEndian<quint64>(s);
      if (n > 8) high = quint32(qFromLittleEndian<quint64>(s + n - 8) >> (8 * (16 - n)));
    } else if (n >= 4) {
      low = quint64(qFromLittleEndian<quint32>(s)) | quint64(qFromLittleEndian<quint32>(s + n - 4)) << (8 * (n - 4));
    } else if (n > 0) {
      low = quint64(s[0]) | quint64(s[n / 2]) << (8 * (n / 2)) | quint64(s[n - 1]) << (8 * (n - 1));
    }
    const quint64 first = quint64(n) | low << 8;  // key bytes 0 to 7
    return {quint32(first), quint32(first >> 32), quint32(low >> 56) | high << 8};
  }
  static quint64 Hash(const Key& k) {
    // The finalizer of splitmix64: every character reaches both the low bits the mask keeps
    // and the high bits the tag takes.
    quint64 z = (quint64(k.a) | quint64(k.b) << 32) ^ (k.c * 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  static quint8 TagOf(quint64 hash) {
    const quint8 t = quint8(hash >> 56);
    return t == 0 ? 1 : t;
  }
  void place(const Slot& s) {
    const quint64 h = Hash(s.key);
    size_t i = h & m_mask;
    while (m_tags[i] != 0) i = (i + 1) & m_mask;
    m_tags[i] = TagOf(h);
    m_slots[i] = s;
  }
  void grow(size_t slotCount) {
    const std::vector<quint8> oldTags = std::move(m_tags);
    const std::vector<Slot> oldSlots = std::move(m_slots);
    m_tags.assign(slotCount, 0);
    m_slots.assign(slotCount, Slot{});
    m_mask = slotCount - 1;
    for (size_t i = 0; i < oldTags.size(); ++i)
      if (oldTags[i] != 0) place(oldSlots[i]);
  }

  std::vector<quint8> m_tags;  // a power of two in size; m_slots beside it
  std::vector<Slot> m_slots;
  size_t m_mask = 0;
  size_t m_count = 0;
  QHash<QByteArray, int> m_long;
};
