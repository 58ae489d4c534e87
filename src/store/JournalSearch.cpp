#include "store/JournalSearch.h"

#include "dxcc/Band.h"
#include "platform/CodePage.h"
#include "platform/RecordFile.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

namespace {

constexpr short kAnyOne = -1;

// Below this many records one thread searches; above, the machine's cores share the work.
constexpr qint64 kRecordsPerThread = 200000;

QString ShownPattern(const QString& text) {
  QString re;
  for (const QChar c : text) {
    if (c == u'*') re += QStringLiteral(".*");
    else if (c == u'?') re += u'.';
    else re += QRegularExpression::escape(QString(c));
  }
  return re;
}

bool QslMatches(const char* record, QslFilter qsl) {
  switch (qsl) {
    case QslFilter::Confirmed: return RecordConfirmed(record);
    case QslFilter::Unconfirmed: return !RecordConfirmed(record);
    case QslFilter::All: break;
  }
  return true;
}

constexpr JournalColumn kWideFields[] = {colCallsign, colName, colQth, colNote};

constexpr JournalField kCallField = kJournalLayout[colCallsign];
static_assert(CallColumn::kEntry == kCallField.size(), "an entry holds the stored field");

// A record's callsign field as an entry: the length byte, the characters, zeros after them (the
// stored bytes beyond the length are whatever was there, and must not tell calls apart).
void CallEntryOf(const char* record, char* entry) {
  const char* field = record + kCallField.offset;
  const int n = TextFieldLength(field, kCallField.capacity);
  std::memset(entry, 0, CallColumn::kEntry);
  entry[0] = char(n);
  std::memcpy(entry + 1, field + 1, size_t(n));
}

// The entries met while building, for finding a callsign's number: open addressing over a
// power of two of slots, at most half full. Only the build keeps it.
class EntryTable {
 public:
  explicit EntryTable(const SystemBlockVector<char>* calls) : m_calls(calls) {
    m_slots.assign(1024, kFree);
  }
  // The number of the entry equal to `entry`; `fresh` (and remembered) when there is none.
  quint32 findOrAdd(const char* entry, quint32 fresh) {
    if ((m_count + 1) * 2 > m_slots.size()) grow();
    const size_t mask = m_slots.size() - 1;
    for (size_t i = Hash(entry) & mask;; i = (i + 1) & mask) {
      if (m_slots[i] == kFree) {
        m_slots[i] = fresh;
        ++m_count;
        return fresh;
      }
      if (std::memcmp(m_calls->data() + size_t(m_slots[i]) * CallColumn::kEntry, entry,
                      CallColumn::kEntry) == 0)
        return m_slots[i];
    }
  }

 private:
  static constexpr quint32 kFree = 0xFFFFFFFFu;
  static size_t Hash(const char* entry) {
    quint64 a = 0, b = 0;
    std::memcpy(&a, entry, 8);
    std::memcpy(&b, entry + 8, CallColumn::kEntry - 8);
    // The finalizer of splitmix64: every byte reaches the low bits the mask keeps.
    quint64 z = a ^ (b * 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return size_t(z ^ (z >> 31));
  }
  void grow() {
    SystemBlockVector<quint32> old(m_slots.size() * 2, kFree);
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (const quint32 id : old) {
      if (id == kFree) continue;
      size_t i = Hash(m_calls->data() + size_t(id) * CallColumn::kEntry) & mask;
      while (m_slots[i] != kFree) i = (i + 1) & mask;
      m_slots[i] = id;
    }
  }

  const SystemBlockVector<char>* m_calls;
  SystemBlockVector<quint32> m_slots;
  size_t m_count = 0;
};

// Runs `work(from, to, part)` over [0, n) in parts of at least `perThread`, one thread each (the
// calling thread takes the first), and returns the number of parts.
template <typename Work>
int InParts(qint64 n, qint64 perThread, Work work) {
  const int parts = int(std::clamp<qint64>(n / perThread, 1,
                                           qMax(1u, std::thread::hardware_concurrency())));
  std::vector<std::thread> workers;
  for (int i = 1; i < parts; ++i) workers.emplace_back(work, n * i / parts, n * (i + 1) / parts, i);
  work(qint64(0), n / parts, 0);
  for (std::thread& w : workers) w.join();
  return parts;
}

// The numbers i in [0, n) for which `test(from, to, i)` holds, in order, the parts on threads
// of their own. Every part writes into its own range of one scratch array and only the calling
// thread allocates: memory a helper thread takes stays with its heap once freed, and grew the
// program by some megabytes a search.
template <typename Test>
std::vector<int> FindInParts(qint64 n, qint64 perThread, Test test) {
  // Straight from the system and back: freed to the heap, a block this big raised the heap's
  // threshold for mapping blocks of their own, and later results stayed resident in the heap.
  const size_t cells = size_t(std::max<qint64>(n, 1));
  std::unique_ptr<int[], std::function<void(int*)>> scratch(
      SystemBlockAllocator<int>().allocate(cells),
      [cells](int* p) { SystemBlockAllocator<int>().deallocate(p, cells); });
  std::vector<qint64> ends(std::thread::hardware_concurrency() + 1);
  const int used = InParts(n, perThread, [&](qint64 from, qint64 to, int part) {
    qint64 at = from;
    for (qint64 i = from; i < to; ++i)
      if (test(to, i)) scratch[size_t(at++)] = int(i);
    ends[size_t(part)] = at;
  });
  qint64 total = 0;
  for (int i = 0; i < used; ++i) total += ends[size_t(i)] - n * i / used;
  std::vector<int> found;
  found.reserve(size_t(total));
  for (int i = 0; i < used; ++i)
    found.insert(found.end(), scratch.get() + n * i / used, scratch.get() + ends[size_t(i)]);
  return found;
}

// The callsign search over the compact column: first which entries match, then which records.
std::vector<int> SearchCalls(const CallColumn& calls, const TextPattern& pattern, QslFilter qsl) {
  std::vector<unsigned char> hit(size_t(calls.entries()), 1);
  if (!pattern.empty())
    InParts(calls.entries(), 50000, [&](qint64 from, qint64 to, int) {
      for (qint64 i = from; i < to; ++i)
        hit[size_t(i)] = pattern.matchesField(calls.entry(i), kCallField.capacity);
    });
  const quint32 want = qsl == QslFilter::Confirmed ? CallColumn::kConfirmed : 0;
  const quint32 stateMask = qsl == QslFilter::All ? 0 : CallColumn::kConfirmed;
  const quint32* rows = calls.rows();
  return FindInParts(calls.count(), 250000, [&](qint64, qint64 r) {
    const quint32 v = rows[r];
    return (v & stateMask) == want && hit[CallColumn::EntryOf(v)];
  });
}

}  // namespace

static_assert(kBandSlots <= int(CallColumn::kBandMask) + 1, "a band slot fits its bits");

quint32 CallColumn::row(const char* record, quint32 entry) const {
  const QByteArrayView freq = JournalFieldChars(record, colFrequency);
  const auto band = quint32(BandFromFrequencyBytes(freq.data(), int(freq.size())));
  return entry | band << kBandShift | (RecordConfirmed(record) ? kConfirmed : 0);
}

quint32 CallColumn::addEntry(const char* record) {
  char entry[kEntry];
  CallEntryOf(record, entry);
  if (entries() > qint64(kEntryMask)) {
    // Every number taken (tens of millions of edits in one session): an equal entry serves.
    for (qint64 i = 0; i < entries(); ++i)
      if (std::memcmp(this->entry(i), entry, kEntry) == 0) return quint32(i);
    throw std::bad_alloc();
  }
  m_calls.insert(m_calls.end(), entry, entry + kEntry);
  return quint32(entries() - 1);
}

void CallColumn::build(const char* records, qint64 count) {
  m_rows.clear();
  m_calls.clear();
  // Room for the adds of a session, so that adding does not move the column.
  m_rows.reserve(size_t(count) + 1024);
  EntryTable table(&m_calls);
  char entry[kEntry];
  for (qint64 r = 0; r < count; ++r) {
    const char* record = records + r * kJournalRecordSize;
    if (r + 16 < count)
    {
      __builtin_prefetch(records + (r + 16) * kJournalRecordSize + kCallField.offset);
      __builtin_prefetch(records + (r + 16) * kJournalRecordSize + kJournalLayout[colFrequency].offset);
      __builtin_prefetch(records + (r + 16) * kJournalRecordSize + kJournalLayout[colQsl].offset);
    }
    CallEntryOf(record, entry);
    const quint32 fresh = quint32(entries());
    const quint32 id = table.findOrAdd(entry, fresh);
    if (id == fresh) m_calls.insert(m_calls.end(), entry, entry + kEntry);
    m_rows.push_back(row(record, id));
  }
  m_calls.shrink_to_fit();
}

void CallColumn::append(const char* record) { m_rows.push_back(row(record, addEntry(record))); }

void CallColumn::replace(qint64 index, const char* record) {
  if (index < 0 || index >= count()) return;
  m_rows[size_t(index)] = row(record, addEntry(record));
}

void CallColumn::remove(qint64 index) {
  if (index < 0 || index >= count()) return;
  m_rows.erase(m_rows.begin() + qptrdiff(index));
}

TextPattern::TextPattern(const QString& text)
    : m_fold(Cp1251FoldTable()),
      m_shown(ShownPattern(text), QRegularExpression::CaseInsensitiveOption |
                                      QRegularExpression::DotMatchesEverythingOption) {
  m_segments.emplace_back();
  for (const char32_t c : text.toUcs4()) {
    if (c == U'*') {
      if (!m_segments.back().empty()) m_segments.emplace_back();
      m_empty = false;
    } else if (c == U'?') {
      m_segments.back().push_back(kAnyOne);
      m_empty = false;
    } else {
      unsigned char b = 0;
      if (!EncodeCp1251Char(c, &b)) m_storable = false;
      m_segments.back().push_back(short(m_fold[b]));
      m_empty = false;
    }
  }
  // A field contains the text: a `*` at either end adds nothing.
  if (m_segments.back().empty()) m_segments.pop_back();
}

int TextPattern::findSegment(const std::vector<short>& seg, const unsigned char* s, int n,
                             int from) const {
  const int m = int(seg.size());
  const short first = seg[0];
  for (int i = from; i + m <= n; ++i) {
    if (first != kAnyOne && m_fold[s[i]] != first) continue;
    int j = 1;
    while (j < m && (seg[size_t(j)] == kAnyOne || m_fold[s[i + j]] == seg[size_t(j)])) ++j;
    if (j == m) return i + m;
  }
  return -1;
}

bool TextPattern::matchesBytes(const unsigned char* s, int n) const {
  // Each part at its first place after the part before: taking the first place never loses a
  // match, since what follows a part may be anywhere after it.
  int at = 0;
  for (const std::vector<short>& seg : m_segments) {
    at = findSegment(seg, s, n, at);
    if (at < 0) return false;
  }
  return true;
}

bool TextPattern::matchesField(const char* field, int capacity) const {
  if (m_empty) return true;
  if (!m_storable) return false;
  return matchesBytes(reinterpret_cast<const unsigned char*>(field + 1),
                      TextFieldLength(field, capacity));
}

bool TextPattern::matchesText(const QString& shown) const {
  if (m_empty) return true;
  return m_shown.match(shown).hasMatch();
}

bool RecordMatches(const char* record, const TextPattern& pattern, const JournalQuery& query) {
  if (!QslMatches(record, query.qsl)) return false;
  if (pattern.empty()) return true;
  const int fields = query.wide ? 4 : 1;
  for (int i = 0; i < fields; ++i) {
    const JournalField& f = kJournalLayout[size_t(kWideFields[i])];
    if (pattern.matchesField(record + f.offset, f.capacity)) return true;
  }
  return false;
}

namespace {

// The records one by one, the machine's cores sharing the work.
std::vector<int> ScanRecords(const char* records, qint64 count, const TextPattern& pattern,
                             const JournalQuery& query) {
  return FindInParts(count, kRecordsPerThread, [&](qint64 to, qint64 r) {
    // The records are far apart for the caches: ask for the ones a few steps ahead.
    if (r + 16 < to) __builtin_prefetch(records + (r + 16) * kJournalRecordSize + 24);
    return RecordMatches(records + r * kJournalRecordSize, pattern, query);
  });
}

// Rows changed in this session are matched by the texts they show.
void ApplyShown(std::vector<int>* found, const char* records, qint64 count,
                const TextPattern& pattern, const JournalQuery& query,
                const std::map<qint64, JournalTexts>& shown) {
  for (const auto& [r, texts] : shown) {
    if (r < 0 || r >= count) continue;
    bool match = QslMatches(records + r * kJournalRecordSize, query.qsl);
    if (match && !pattern.empty()) {
      match = false;
      for (int i = 0; i < (query.wide ? 4 : 1); ++i)
        match = match || pattern.matchesText(texts[size_t(kWideFields[i])]);
    }
    const auto at = std::lower_bound(found->begin(), found->end(), int(r));
    const bool listed = at != found->end() && *at == int(r);
    if (match && !listed) found->insert(at, int(r));
    if (!match && listed) found->erase(at);
  }
}

}  // namespace

std::vector<int> SearchJournal(const char* records, qint64 count, const JournalQuery& query,
                               const std::map<qint64, JournalTexts>& shown,
                               const CallColumn* calls) {
  const TextPattern pattern(query.text);
  std::vector<int> found;
  if (!query.wide && calls && calls->count() == count)
    found = SearchCalls(*calls, pattern, query.qsl);
  else
    found = ScanRecords(records, count, pattern, query);
  ApplyShown(&found, records, count, pattern, query, shown);
  return found;
}

