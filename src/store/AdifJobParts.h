#pragma once
// The pieces that ADIF export and import share inside the store: progress and cancel, the
// duplicate keys, the hash map they live in, the threads that turn QSOs into records. Not for
// use outside src/store.
#include "adif/AdifRecord.h"
#include "store/AdifCompanion.h"
#include "store/AdifJob.h"
#include "store/AdifMapping.h"
#include "platform/RecordFile.h"

#include <QDir>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class RecordFile;

namespace adifjob {

// Records moved by one read or write step, as the journal's own operations do.
constexpr qint64 kChunkRecords = 2048;
// Progress and cancel are looked at this often.
constexpr qint64 kTick = 4096;
// Export: output collected before it is written.
constexpr qsizetype kOutChunk = 1 << 20;

inline QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }

inline bool Cancelled(const AdifTaskControl& c) { return c.cancel && c.cancel->load(std::memory_order_relaxed); }

inline void Progress(const AdifTaskControl& c, qint64 done, qint64 total) {
  if (c.progress) c.progress(qMin(done, total), total);
}

// A hash map from 64-bit keys to 64-bit values for a million keys and more: one probe array
// of key and value side by side, no node per key. Key 0 is taken as 1.
class KeyMap {
 public:
  explicit KeyMap(qint64 expected) { rehash(expected); }
  quint64& operator[](quint64 key) {
    if (key == 0) key = 1;
    if ((m_used + 1) * 10 > qint64(m_slots.size()) * 7) rehash(m_used * 2);
    size_t i = Slot(key) & m_mask;
    while (m_slots[i].key != 0 && m_slots[i].key != key) i = (i + 1) & m_mask;
    if (m_slots[i].key == 0) {
      m_slots[i].key = key;
      ++m_used;
    }
    return m_slots[i].value;
  }
  // Starts loading the key's first slot, so that a later look-up does not wait for memory.
  void prefetch(quint64 key) const {
    if (key == 0) key = 1;
    __builtin_prefetch(&m_slots[Slot(key) & m_mask]);
  }

 private:
  struct Entry {
    quint64 key = 0, value = 0;
  };
  static size_t Slot(quint64 key) { return size_t(key ^ (key >> 29)); }
  void rehash(qint64 expected) {
    size_t size = 64;
    while (qint64(size) * 7 < (expected + 1) * 10) size *= 2;
    std::vector<Entry> table(size);
    const size_t mask = size - 1;
    for (const Entry& e : m_slots) {
      if (e.key == 0) continue;
      size_t i = Slot(e.key) & mask;
      while (table[i].key != 0) i = (i + 1) & mask;
      table[i] = e;
    }
    m_slots.swap(table);
    m_mask = mask;
  }
  std::vector<Entry> m_slots;
  size_t m_mask = 0;
  qint64 m_used = 0;
};



// What makes two QSOs duplicates: the callsign (capitals), the date and the time to the minute.
// A date or time that cannot be read takes part as its text.
quint64 DupeKey(const char* record);
// The record's band (index into kBandPlan), -1 for none.
int RecordBand(const char* record);

// The bands seen under one duplicate key: a bit per band, the top bit for "no band".
constexpr quint64 kNoBand = quint64(1) << 63;
inline quint64 BandBit(int band) { return band < 0 ? kNoBand : quint64(1) << band; }
// Same call, date and time; the band decides only where both sides have one.
inline bool IsDuplicate(quint64 seen, int band) {
  if (seen == 0) return false;
  return band < 0 || (seen & kNoBand) || (seen & BandBit(band));
}
// The stored date, time and callsign exactly: the companion's occurrence numbers count these.
inline quint64 ExactKey(const char* record) { return RecordKey(record); }

QString ErrnoText();
// Starts writing records [first, first + n) of `f` to the disk without waiting, so that the
// flush at the end finds little left to do. Only a hint: its failure changes nothing.
void StartWriteback(const RecordFile& f, qint64 first, qint64 n);
int FileMode(const QString& path);

// QSOs are turned into records in batches by a few threads: each QSO's record, keys and
// companion fields depend on that QSO alone. What depends on the order (duplicates,
// occurrence numbers, the file) is done afterwards, one QSO after the other. The caller reads
// the next batch from the file while the threads map this one, and takes this one's results
// while they map the next: two sets of results, used in turn.
constexpr int kBatch = 1024;

class Mapper {
 public:
  struct Mapped {
    ImportSkip skip = ImportSkip::None;
    JournalImport import;
    quint64 dupeKey = 0, exactKey = 0;
    QByteArray fields;  // for the companion store
    ColumnPrints prints{};
  };

  Mapper();
  ~Mapper();
  Mapper(const Mapper&) = delete;
  Mapper& operator=(const Mapper&) = delete;

  // Starts mapping the first `n` QSOs of `batch` into results `into` (0 or 1). Neither the
  // batch nor those results may be touched until wait() returns.
  void start(const std::vector<AdifRecord>& batch, int n, int into);
  void wait();
  const Mapped& at(int from, int i) const { return m_mapped[from][size_t(i)]; }

 private:
  void slice(int part);
  void help(int part);

  std::vector<Mapped> m_mapped[2];
  const std::vector<AdifRecord>* m_batch = nullptr;
  int m_n = 0, m_into = 0, m_threads = 1;
  int m_year = 0;  // two-digit years of the batch are read against it
  std::vector<std::thread> m_helpers;
  std::mutex m_mutex;
  std::condition_variable m_wake, m_done;
  quint64 m_round = 0;
  int m_pending = 0;
  bool m_stop = false;
};

// The new journal's records written on a thread of their own while the import goes on: the
// system's part of a write (taking and clearing the page cache's pages) costs about as much
// as reading and mapping the QSOs. Two buffers: one filled while the other is written. The
// writes are the same steps in the same order as if they were made in place; a failed one
// is reported by the next call, with its errno.
class ChunkWriter {
 public:
  explicit ChunkWriter(RecordFile& file);
  ~ChunkWriter();
  ChunkWriter(const ChunkWriter&) = delete;
  ChunkWriter& operator=(const ChunkWriter&) = delete;

  // Room for kChunkRecords records.
  char* buffer() { return m_buffers[m_cur].data(); }
  // Writes the first `n` records of buffer() at the file's position, as record `first`, and
  // gives the other buffer. False (errno set) when this or an earlier write failed.
  bool write(qint64 first, qint64 n);
  // Waits for the last write; false (errno set) when a write failed.
  bool finish();

 private:
  void run();

  RecordFile& m_file;
  std::vector<char> m_buffers[2];
  int m_cur = 0;
  std::mutex m_mutex;
  std::condition_variable m_wake, m_done;
  bool m_busy = false, m_stop = false, m_failed = false;
  int m_errno = 0;
  const char* m_data = nullptr;
  qint64 m_first = 0, m_n = 0;
  std::thread m_thread;
};

}  // namespace adifjob
