#pragma once
#include "dxcc/PopulatedAllocator.h"

#include <QtGlobal>
#include <cstring>
#include <string_view>

// Callsign -> number, for the hundreds of thousands of different calls of a big journal. The
// keys are short (a stored call has at most 10 characters), so they live in the table itself,
// 16 bytes a slot: a lookup reads one cache line instead of following a pointer to each key as
// a hash of QByteArray does. Open addressing, at most half full.
class CallKeyMap {
 public:
  static constexpr int kMaxKey = 11;
  static constexpr quint32 kNone = 0xFFFFFFFFu;

  // A key with its hash, for looking up many keys at once: prefetch all of them, then find
  // them. (One lookup after another waits for each cache miss in turn, and on these machines a
  // miss costs hundreds of nanoseconds.)
  struct Probe {
    struct Key {
      quint32 a = 0, b = 0, c = 0;  // byte 0: the length, then the characters, zero filled
      bool operator==(const Key& o) const { return a == o.a && b == o.b && c == o.c; }
    } key;
    size_t hash = 0;
    bool valid = false;  // false for a key longer than kMaxKey
  };
  static Probe MakeProbe(std::string_view key) {
    Probe p;
    if (key.size() > size_t(kMaxKey)) return p;
    unsigned char bytes[12] = {};
    bytes[0] = static_cast<unsigned char>(key.size());
    if (!key.empty()) std::memcpy(bytes + 1, key.data(), key.size());
    std::memcpy(&p.key.a, bytes, 4);
    std::memcpy(&p.key.b, bytes + 4, 4);
    std::memcpy(&p.key.c, bytes + 8, 4);
    p.hash = Hash(p.key);
    p.valid = true;
    return p;
  }
  void prefetch(const Probe& p) const {
    if (p.valid && !m_slots.empty()) __builtin_prefetch(&m_slots[p.hash & m_mask]);
  }

  // kNone when absent or longer than kMaxKey.
  quint32 find(const Probe& p) const {
    if (!p.valid || m_slots.empty()) return kNone;
    for (size_t i = p.hash & m_mask;; i = (i + 1) & m_mask) {
      const Slot& s = m_slots[i];
      if (s.id == kNone) return kNone;
      if (s.key == p.key) return s.id;
    }
  }
  quint32 find(std::string_view key) const { return find(MakeProbe(key)); }

  // The key's number; `id` when the key is new. kNone for a key longer than kMaxKey.
  quint32 insert(std::string_view key, quint32 id) {
    const Probe p = MakeProbe(key);
    if (!p.valid) return kNone;
    if ((m_count + 1) * 2 > m_slots.size()) grow(m_slots.empty() ? 1024 : m_slots.size() * 2);
    for (size_t i = p.hash & m_mask;; i = (i + 1) & m_mask) {
      Slot& s = m_slots[i];
      if (s.id == kNone) {
        s = {p.key, id};
        ++m_count;
        return id;
      }
      if (s.key == p.key) return s.id;
    }
  }

  size_t size() const { return m_count; }
  void clear() {
    m_slots = {};
    m_mask = 0;
    m_count = 0;
  }
  void reserve(size_t keys) {
    size_t slotCount = 1024;
    while (slotCount < keys * 2) slotCount *= 2;
    if (slotCount > m_slots.size()) grow(slotCount);
  }

 private:
  using Key = Probe::Key;
  struct Slot {
    Key key;
    quint32 id = kNone;
  };
  static_assert(sizeof(Slot) == 16, "four slots to a cache line");

  static size_t Hash(const Key& k) {
    // The finalizer of splitmix64: every character reaches the low bits the mask keeps.
    quint64 z = (quint64(k.a) | quint64(k.b) << 32) ^ (k.c * 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return size_t(z ^ (z >> 31));
  }
  void grow(size_t slotCount) {
    BigVector<Slot> old = std::move(m_slots);
    m_slots.assign(slotCount, Slot{});
    m_mask = slotCount - 1;
    for (const Slot& s : old) {
      if (s.id == kNone) continue;
      size_t i = Hash(s.key) & m_mask;
      while (m_slots[i].id != kNone) i = (i + 1) & m_mask;
      m_slots[i] = s;
    }
  }

  BigVector<Slot> m_slots;  // a power of two in size
  size_t m_mask = 0;
  size_t m_count = 0;
};
