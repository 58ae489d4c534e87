#pragma once
#include "store/JournalRecord.h"

#include <QRegularExpression>
#include <QString>
#include <map>
#include <memory>
#include <new>
#include <sys/mman.h>
#include <vector>

// Finding QSOs in the journal's stored records: the search line's text against the callsign (or
// also name, QTH and note), and the QSL state. The stored Windows-1251 bytes are compared as
// they are, folded to lower case by table, so a million records are searched without decoding.

enum class QslFilter { All, Confirmed, Unconfirmed };

struct JournalQuery {
  QString text;        // as typed; `*` any run of characters, `?` any one character
  bool wide = false;   // name, QTH and note as well as the callsign
  QslFilter qsl = QslFilter::All;
  bool active() const { return !text.isEmpty() || qsl != QslFilter::All; }
};

// The text of a query compiled for matching: a field matches when it contains the text, without
// regard to case (Cyrillic too), wildcards as above.
class TextPattern {
 public:
  explicit TextPattern(const QString& text);
  // A stored text field (length byte, then its characters).
  bool matchesField(const char* field, int capacity) const;
  // A text as shown.
  bool matchesText(const QString& shown) const;
  bool empty() const { return m_empty; }

 private:
  bool matchesBytes(const unsigned char* s, int n) const;
  int findSegment(const std::vector<short>& seg, const unsigned char* s, int n, int from) const;

  // The text split at its `*`: each part must follow the one before, anywhere in the field.
  // A part holds folded bytes and kAnyOne for `?`.
  std::vector<std::vector<short>> m_segments;
  bool m_empty = true;
  bool m_storable = true;  // false: a character no stored field can hold
  const unsigned char* m_fold;
  QRegularExpression m_shown;
};

// Big blocks straight from the system and back to it when freed: the column is built on a
// worker thread, whose heap would keep what the build frees (some megabytes at a million QSOs).
template <typename T>
struct SystemBlockAllocator {
  using value_type = T;
  static constexpr std::size_t kBig = std::size_t(128) << 10;
  SystemBlockAllocator() = default;
  template <typename U>
  SystemBlockAllocator(const SystemBlockAllocator<U>&) {}
  T* allocate(std::size_t n) {
    if (n * sizeof(T) < kBig) return std::allocator<T>().allocate(n);
    void* p = ::mmap(nullptr, n * sizeof(T), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                     -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) {
    if (n * sizeof(T) < kBig) std::allocator<T>().deallocate(p, n);
    else ::munmap(p, n * sizeof(T));
  }
  template <typename U>
  bool operator==(const SystemBlockAllocator<U>&) const { return true; }
};
template <typename T>
using SystemBlockVector = std::vector<T, SystemBlockAllocator<T>>;

// The callsign, band and QSL state of every record in compact form, for the callsign search and
// the worked-before index (which keeps this column instead of columns of its own): each
// different stored callsign once, and per record one 32-bit word with the number of its
// callsign, its band and its QSL state. A search over a million QSOs then reads 4 MB in order
// instead of a cache line of each 342-byte record. Built over the records once, then kept in
// step with every add, edit and delete; a callsign changed by an edit takes a new entry (the
// old one stays, unused).
class CallColumn {
 public:
  // The `count` records at `records`.
  void build(const char* records, qint64 count);
  void append(const char* record);
  void replace(qint64 index, const char* record);
  void remove(qint64 index);
  qint64 count() const { return qint64(m_rows.size()); }

  // Entry `i`: the callsign field as stored (length byte, then its characters, zero filled).
  static constexpr int kEntry = 11;
  qint64 entries() const { return qint64(m_calls.size()) / kEntry; }
  const char* entry(qint64 i) const { return m_calls.data() + i * kEntry; }
  // Per record: its entry's number in the low bits, then its band (of the stored frequency),
  // and kConfirmed when its QSL state is "Yes".
  static constexpr int kEntryBits = 25;
  static constexpr quint32 kEntryMask = (1u << kEntryBits) - 1;
  static constexpr int kBandShift = kEntryBits;
  static constexpr quint32 kBandMask = 0x3Fu;
  static constexpr quint32 kConfirmed = 0x80000000u;
  static_assert(kBandShift + 6 == 31, "entry, band and QSL state fill the word");
  const quint32* rows() const { return m_rows.data(); }
  static quint32 EntryOf(quint32 row) { return row & kEntryMask; }
  static quint8 BandOf(quint32 row) { return quint8(row >> kBandShift & kBandMask); }
  static bool ConfirmedOf(quint32 row) { return (row & kConfirmed) != 0; }

 private:
  quint32 row(const char* record, quint32 entry) const;
  quint32 addEntry(const char* record);

  SystemBlockVector<quint32> m_rows;
  SystemBlockVector<char> m_calls;
};

// Whether record `record` (342 stored bytes) matches.
bool RecordMatches(const char* record, const TextPattern& pattern, const JournalQuery& query);

// The numbers of the matching records among the `count` at `records`, in file order. Rows
// changed in this session keep the texts they show (longer than the file holds) in `shown`;
// those are matched by what they show. `calls`, when it holds the `count` records, answers a
// callsign search in place of the records.
std::vector<int> SearchJournal(const char* records, qint64 count, const JournalQuery& query,
                               const std::map<qint64, JournalTexts>& shown = {},
                               const CallColumn* calls = nullptr);
