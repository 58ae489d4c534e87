/*
 * Supplies the working parts of a bulk import: keys for finding duplicates, a pool of threads that
 * maps ADIF records to journal records, and a thread that writes finished chunks to the file.
 * Mapper and ChunkWriter each keep two buffers, so that one can be used while the other is being
 * worked on. Both guard their state with a mutex and signal through m_wake and m_done. Mapped
 * results may be read only after wait(), and a write error surfaces only at the next write() or at
 * finish().
 */
#include "store/AdifJobParts.h"

#include "platform/RecordFile.h"
#include "qso/BandPlan.h"
#include "qso/FrequencyText.h"
#include "qso/TwoDigitYear.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace adifjob {

// Times in the same minute give the same key: 12:34 becomes 754. Texts are preceded by their
// length, and all parts together must fit the 64 bytes of buf, which also keeps a length below the
// marks 'D' (68) and 'T' (84).
quint64 DupeKey(const char* record) {
  // One hash over: the callsign in capitals, then the date as a number or its text, then the
  // minute of the day or the time's text; a mark byte keeps numbers and texts apart.
  char buf[64];
  char* p = buf;
  const QByteArrayView c = JournalFieldChars(record, colCallsign);
  *p++ = char(c.size());
  for (char ch : c) *p++ = (ch >= 'a' && ch <= 'z') ? char(ch - 32) : ch;
  const QByteArrayView dateText = JournalFieldChars(record, colDate), timeText = JournalFieldChars(record, colTime);
  if (const std::optional<int> d = JournalTextDay(dateText)) {
    const qint32 day = *d;
    *p++ = 'D';
    std::memcpy(p, &day, sizeof day);
    p += sizeof day;
  } else {
    *p++ = char(dateText.size());
    std::memcpy(p, dateText.data(), size_t(dateText.size()));
    p += dateText.size();
  }
  if (const std::optional<ClockTime> t = JournalTextTime(timeText)) {
    const qint16 minute = qint16(t->hour * 60 + t->minute);
    *p++ = 'T';
    std::memcpy(p, &minute, sizeof minute);
    p += sizeof minute;
  } else {
    *p++ = char(timeText.size());
    std::memcpy(p, timeText.data(), size_t(timeText.size()));
    p += timeText.size();
  }
  return StableHash(QByteArrayView(buf, p - buf), 11);
}

static_assert(kBandPlan.size() < 63);  // a bit per band, the top one for none

int RecordBand(const char* record) {
  const std::optional<quint64> hz = HzFromFrequencyText(JournalFieldChars(record, colFrequency));
  return hz ? BandOfHz(*hz) : -1;
}

// To be called right after the failure, before another call changes errno.
QString ErrnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Asks the kernel to begin writing these records out without waiting for it. It does not make them
// durable, so its result is ignored and a real flush is still needed.
void StartWriteback(const RecordFile& f, qint64 first, qint64 n) {
  ::sync_file_range(f.handle(), off_t(first) * kJournalRecordSize, off_t(n) * kJournalRecordSize,
                    SYNC_FILE_RANGE_WRITE);
}

int FileMode(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) == 0) return int(st.st_mode & 07777);
  return 0644;
}


Mapper::Mapper() : m_mapped{std::vector<Mapped>(size_t(kBatch)), std::vector<Mapped>(size_t(kBatch))} {
  // Beside the thread that reads the file.
  m_threads = qBound(1, int(std::thread::hardware_concurrency()) - 1, 4);
  for (int t = 0; t < m_threads; ++t) m_helpers.emplace_back([this, t] { help(t); });
}

Mapper::~Mapper() {
  wait();
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_all();
  for (std::thread& t : m_helpers) t.join();
}

// The batch is kept by pointer, so it must stay alive and unchanged until wait() returns; `into`
// (0 or 1) picks the result buffer.
void Mapper::start(const std::vector<AdifRecord>& batch, int n, int into) {
  wait();
  std::lock_guard lock(m_mutex);
  m_batch = &batch;
  m_year = ThisYear();
  m_n = n;
  m_into = into;
  m_pending = int(m_helpers.size());
  // A counter instead of a flag: each helper compares it with the round it last saw, and so works
  // on a round once.
  ++m_round;
  m_wake.notify_all();
}

void Mapper::wait() {
  std::unique_lock lock(m_mutex);
  m_done.wait(lock, [this] { return m_pending == 0; });
}

void Mapper::slice(int part) {
  thread_local AdifRecord derived;
  // The slices meet without overlap, so they are filled without a lock: 10 records over 4 threads
  // split at 0, 2, 5, 7 and 10.
  const int begin = m_n * part / m_threads, end = m_n * (part + 1) / m_threads;
  for (int i = begin; i < end; ++i) {
    Mapped& m = m_mapped[m_into][size_t(i)];
    m.import = JournalRecordFromAdif((*m_batch)[size_t(i)]);
    m.skip = m.import.skip;
    // Entries are reused between rounds, so a skipped one still holds old keys and fields; `skip`
    // must be checked first. Likewise `prints` is current only where `fields` is not empty.
    if (m.skip != ImportSkip::None) continue;
    const char* r = m.import.record.bytes.data();
    m.dupeKey = DupeKey(r);
    m.exactKey = ExactKey(r);
    AdifFieldsFromJournal(r, derived, nullptr, m_year);
    CompanionFields((*m_batch)[size_t(i)], derived, m.fields);
    if (!m.fields.isEmpty()) m.prints = RecordPrints(r);
  }
}

void Mapper::help(int part) {
  quint64 seen = 0;
  for (;;) {
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [&] { return m_stop || m_round != seen; });
      if (m_stop) return;
      seen = m_round;
    }
    slice(part);
    {
      std::lock_guard lock(m_mutex);
      --m_pending;
    }
    m_done.notify_all();
  }
}

ChunkWriter::ChunkWriter(RecordFile& file)
    : m_file(file),
      m_buffers{std::vector<char>(size_t(kChunkRecords * kJournalRecordSize)),
                std::vector<char>(size_t(kChunkRecords * kJournalRecordSize))},
      m_thread([this] { run(); }) {}

ChunkWriter::~ChunkWriter() {
  const int saved = errno;  // a failure's errno is read after this goes
  {
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return !m_busy; });
    m_stop = true;
  }
  m_wake.notify_all();
  m_thread.join();
  errno = saved;
}

// True means handed over, not written. The chunk goes to the file without a position, so chunks
// must come in file order; `first` only steers the writeback.
bool ChunkWriter::write(qint64 first, qint64 n) {
  std::unique_lock lock(m_mutex);
  m_done.wait(lock, [this] { return !m_busy; });
  if (m_failed) {
    errno = m_errno;
    return false;
  }
  m_data = m_buffers[m_cur].data();
  m_first = first;
  m_n = n;
  m_busy = true;
  // The other buffer is idle by now, because the wait above let its write end.
  m_cur ^= 1;
  lock.unlock();
  m_wake.notify_all();
  return true;
}

// Must be called after the last chunk, whose error would otherwise go unseen.
bool ChunkWriter::finish() {
  std::unique_lock lock(m_mutex);
  m_done.wait(lock, [this] { return !m_busy; });
  if (m_failed) errno = m_errno;
  return !m_failed;
}

void ChunkWriter::run() {
  for (;;) {
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return m_stop || m_busy; });
    // Work is looked at before the stop, so a chunk already handed over is still written.
    if (!m_busy) return;  // stopped with nothing to write
    const char* data = m_data;
    const qint64 first = m_first, n = m_n;
    lock.unlock();
    const bool ok = m_file.write(data, n);
    // Taken at once, before the writeback or the lock can change errno.
    const int err = errno;
    if (ok) StartWriteback(m_file, first, n);
    lock.lock();
    if (!ok) {
      m_failed = true;
      m_errno = err;
    }
    m_busy = false;
    lock.unlock();
    m_done.notify_all();
  }
}

}  // namespace adifjob
