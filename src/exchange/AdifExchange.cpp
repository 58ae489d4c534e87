#include "exchange/AdifExchange.h"

#include "dxcc/CountryFile.h"

#include "adif/AdiReader.h"
#include "store/AdifCompanion.h"
#include "store/CompanionRows.h"
#include "store/AdifMapping.h"
#include "adif/AdifWriter.h"
#include "adif/AdxReader.h"
#include "platform/AppDir.h"
#include "platform/Clock.h"
#include "platform/CountText.h"
#include "platform/FileUnit.h"
#include "platform/RecordFile.h"
#include "qso/BandPlan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Records moved by one read or write step, as the journal's own operations do.
constexpr qint64 kChunkRecords = 2048;
// Progress and cancel are looked at this often.
constexpr qint64 kTick = 4096;
// Export: output collected before it is written.
constexpr qsizetype kOutChunk = 1 << 20;

QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }

bool Cancelled(const AdifTaskControl& c) { return c.cancel && c.cancel->load(std::memory_order_relaxed); }

void Progress(const AdifTaskControl& c, qint64 done, qint64 total) {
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

int RecordBand(const char* record) {
  const std::optional<quint64> hz = HzFromFrequencyText(JournalFieldChars(record, colFrequency));
  return hz ? BandOfHz(*hz) : -1;
}

// The bands seen under one duplicate key: a bit per band, the top bit for "no band".
constexpr quint64 kNoBand = quint64(1) << 63;
static_assert(kBandPlan.size() < 63);
quint64 BandBit(int band) { return band < 0 ? kNoBand : quint64(1) << band; }
bool IsDuplicate(quint64 seen, int band) {
  // Same call, date and time; the band decides only where both sides have one.
  if (seen == 0) return false;
  return band < 0 || (seen & kNoBand) || (seen & BandBit(band));
}

// The stored date, time and callsign exactly: the companion's occurrence numbers count these.
quint64 ExactKey(const char* record) { return RecordKey(record); }

QString ErrnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Starts writing records [first, first + n) of `f` to the disk without waiting, so that the
// flush at the end finds little left to do. Only a hint: its failure changes nothing.
void StartWriteback(const RecordFile& f, qint64 first, qint64 n) {
  ::sync_file_range(f.handle(), off_t(first) * kJournalRecordSize, off_t(n) * kJournalRecordSize,
                    SYNC_FILE_RANGE_WRITE);
}

int FileMode(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) == 0) return int(st.st_mode & 07777);
  return 0644;
}

// QSOs are turned into records in batches, the batch shared among a few threads: each QSO's
// record, keys and companion fields depend on that QSO alone. What depends on the order
// (duplicates, occurrence numbers, the file) is done afterwards, one QSO after the other.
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

  Mapper() : m_mapped(size_t(kBatch)) {
    m_threads = qBound(1, int(std::thread::hardware_concurrency()), 4);
    for (int t = 1; t < m_threads; ++t) m_helpers.emplace_back([this, t] { help(t); });
  }
  ~Mapper() {
    {
      std::lock_guard lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_helpers) t.join();
  }
  Mapper(const Mapper&) = delete;
  Mapper& operator=(const Mapper&) = delete;

  void map(const std::vector<AdifRecord>& batch, int n) {
    m_batch = &batch;
    m_n = n;
    {
      std::lock_guard lock(m_mutex);
      m_pending = int(m_helpers.size());
      ++m_round;
    }
    m_wake.notify_all();
    slice(0);
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return m_pending == 0; });
  }
  const Mapped& at(int i) const { return m_mapped[size_t(i)]; }

 private:
  void slice(int part) {
    thread_local AdifRecord derived;
    const int begin = m_n * part / m_threads, end = m_n * (part + 1) / m_threads;
    for (int i = begin; i < end; ++i) {
      Mapped& m = m_mapped[size_t(i)];
      m.import = JournalRecordFromAdif((*m_batch)[size_t(i)]);
      m.skip = m.import.skip;
      if (m.skip != ImportSkip::None) continue;
      const char* r = m.import.record.bytes.data();
      m.dupeKey = DupeKey(r);
      m.exactKey = ExactKey(r);
      AdifFieldsFromJournal(r, derived);
      CompanionFields((*m_batch)[size_t(i)], derived, m.fields);
      if (!m.fields.isEmpty()) m.prints = RecordPrints(r);
    }
  }
  void help(int part) {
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
      m_done.notify_one();
    }
  }

  std::vector<Mapped> m_mapped;
  const std::vector<AdifRecord>* m_batch = nullptr;
  int m_n = 0, m_threads = 1;
  std::vector<std::thread> m_helpers;
  std::mutex m_mutex;
  std::condition_variable m_wake, m_done;
  quint64 m_round = 0;
  int m_pending = 0;
  bool m_stop = false;
};

}  // namespace

QString AdifFileFilter() {
  return u"Файлы ADIF (*.adi *.adx);;ADI (*.adi);;ADX (*.adx);;Все файлы (*)"_s;
}


// ---- Import ----

AdifImportResult ImportAdif(const QString& path, const AdifImportOptions& options,
                            const AdifTaskControl& control) {
  AdifImportResult res;
  AdifImportSummary& sum = res.summary;

  AdifInput input;
  if (!input.open(path)) {
    res.error = input.error();
    return res;
  }
  // The first QSO tells what the file is; a file of no QSOs or of confirmations changes nothing.
  AdifRecord first;
  const bool hasFirst = input.next(first);
  res.kind = AdifKindOf(input, hasFirst ? &first : nullptr);
  if (options.confirmationsAsQsos &&
      (res.kind == AdifFileKind::LotwReport || res.kind == AdifFileKind::EqslInbox))
    res.kind = AdifFileKind::Log;
  if (res.kind != AdifFileKind::Log) {
    const AdifWarnings w = input.warnings();
    sum.warningCount = w.count;
    sum.warnings = w.texts;
    res.ok = res.kind == AdifFileKind::NoQsos;
    if (!res.ok) res.error = AdifKindText(res.kind, path);
    return res;
  }
  const qint64 inputBytes = QFileInfo(path).size();

  const QString journalPath = JournalFilePath();
  if (const QString problem = RecoverFileUnit(); !problem.isEmpty()) {
    res.error = u"Не могу завершить прерванное изменение журнала: %1"_s.arg(problem);
    return res;
  }
  if (!FileExists(journalPath)) {
    res.error = u"Журнал не найден: %1"_s.arg(Shown(journalPath));
    return res;
  }

  bool pending = hasFirst;
  auto nextQso = [&](AdifRecord& qso) {
    if (!pending) return input.next(qso);
    pending = false;
    qso = first;
    return true;
  };
  const qint64 expected = input.expected();
  auto inputDone = [&] { return input.done(sum.read); };

  RecordFile old(kJournalRecordSize);
  qint64 count = 0;
  if (!old.open(journalPath)) res.journalFailure = JournalFailure::J1;
  else if (!old.count(&count)) res.journalFailure = JournalFailure::J7;
  if (res.journalFailure != JournalFailure::None) {
    res.error = JournalFailureText(res.journalFailure) + u"\n"_s + Shown(journalPath) + u": "_s + ErrnoText();
    return res;
  }
  sum.recordsBefore = count;
  // Progress: the journal's records read for their keys, the QSOs (ADI) or bytes (ADX) read,
  // the journal's records copied.
  const qint64 total = 2 * count + expected;

  KeyMap dupes(count + qMin<qint64>(expected, 1 << 24));
  KeyMap occurrences(count + qMin<qint64>(expected, 1 << 24));
  QByteArray companion;
  // Rows take about half the size of the file they come from: room for them at once saves
  // copying the growing buffer (the memory is only taken as it is written).
  companion.reserve(qMin<qint64>(inputBytes / 2, qint64(1) << 30));
  bool cancelled = false, nothingNew = false;

  // The new journal and the new companion entries take effect together (see FileUnit.h).
  FileUnit unit;
  QString readError;  // a read of journal.dat failed: the system's words
  const bool prepared = unit.replace(
      journalPath, JournalTempPath(), AppPath(u"/Data"_s), kJournalRecordSize, FileMode(journalPath),
      [&](RecordFile& f) {
        std::vector<char> buf(size_t(kChunkRecords * kJournalRecordSize));
        struct Keys {
          quint64 dupe, exact, band;
        };
        std::vector<Keys> keys(static_cast<size_t>(kChunkRecords));
        // The journal as it is: its QSOs are what the new ones must not repeat.
        for (qint64 n = 0; n < count;) {
          const qint64 k = qMin(kChunkRecords, count - n);
          if (!old.seek(n)) { res.journalFailure = JournalFailure::J6; readError = ErrnoText(); return false; }
          if (!old.read(buf.data(), k)) { res.journalFailure = JournalFailure::J7; readError = ErrnoText(); return false; }
          // Keys first, with their slots fetched; then the look-ups, which find them loaded.
          for (qint64 i = 0; i < k; ++i) {
            const char* r = buf.data() + i * kJournalRecordSize;
            keys[size_t(i)] = {DupeKey(r), ExactKey(r), BandBit(RecordBand(r))};
            dupes.prefetch(keys[size_t(i)].dupe);
            occurrences.prefetch(keys[size_t(i)].exact);
          }
          for (qint64 i = 0; i < k; ++i) {
            dupes[keys[size_t(i)].dupe] |= keys[size_t(i)].band;
            ++occurrences[keys[size_t(i)].exact];
          }
          n += k;
          Progress(control, n, total);
          if (Cancelled(control)) { cancelled = true; return false; }
        }

        // The new QSOs go after the place of the old records, which are copied last: a file
        // with nothing new costs no write at all.
        if (!f.seek(count)) return false;
        Mapper mapper;
        std::vector<AdifRecord> batch(static_cast<size_t>(kBatch));
        std::vector<qint64> where(static_cast<size_t>(kBatch));  // for the messages of skipped QSOs
        auto skipped = [&](int i, const char* why, const QString& withCall = u"QSO с %1 пропущено: %2"_s) {
          const QString call = batch[size_t(i)].text("CALL");
          input.warnAt(where[size_t(i)], call.isEmpty() ? u"QSO пропущено: %1"_s.arg(QString::fromUtf8(why))
                                                        : withCall.arg(call, QString::fromUtf8(why)));
        };
        qint64 index = count, fill = 0;
        for (;;) {
          int n = 0;
          while (n < kBatch && nextQso(batch[size_t(n)])) where[size_t(n++)] = input.where();
          if (n == 0) break;
          sum.read += n;
          mapper.map(batch, n);
          for (int i = 0; i < n; ++i) {
            const Mapper::Mapped& m = mapper.at(i);
            if (m.skip != ImportSkip::None) continue;
            dupes.prefetch(m.dupeKey);
            occurrences.prefetch(m.exactKey);
          }
          for (int i = 0; i < n; ++i) {
            const Mapper::Mapped& m = mapper.at(i);
            if (m.skip == ImportSkip::NoCall) {
              ++sum.skippedNoCall;
              skipped(i, "нет позывного (CALL)");
              continue;
            }
            if (m.skip == ImportSkip::NoDate) {
              ++sum.skippedNoDate;
              skipped(i, "нет даты (QSO_DATE нет или не читается)");
              continue;
            }
            quint64& seen = dupes[m.dupeKey];
            if (IsDuplicate(seen, m.import.band)) {
              if (!options.allowDuplicates) { ++sum.duplicatesSkipped; continue; }
              ++sum.duplicatesImported;
            }
            seen |= BandBit(m.import.band);
            for (int c = 0; c < kJournalColumns; ++c) sum.cut[size_t(c)] += m.import.cut[size_t(c)] ? 1 : 0;
            sum.charactersReplaced += m.import.replaced;
            sum.timeUnread += m.import.timeUnread ? 1 : 0;
            sum.frequencyUnread += m.import.frequencyUnread ? 1 : 0;

            const char* r = m.import.record.bytes.data();
            const quint32 occ = quint32(occurrences[m.exactKey]++);
            if (m.fields.size() > kMaxCompanionFields)
              skipped(i, "поля, которых нет в журнале, вместе длиннее 16 МБ; они не сохранены", u"QSO с %1: %2"_s);
            else if (!m.fields.isEmpty())
              AppendCompanionEntry(companion, r, m.prints, index, occ, m.fields);
            std::memcpy(buf.data() + fill * kJournalRecordSize, r, kJournalRecordSize);
            ++index;
            ++sum.imported;
            if (++fill == kChunkRecords) {
              if (!f.write(buf.data(), fill)) return false;
              StartWriteback(f, index - fill, fill);
              fill = 0;
            }
          }
          Progress(control, count + qMin(inputDone(), expected), total);
          if (Cancelled(control)) { cancelled = true; return false; }
        }
        if (fill > 0 && !f.write(buf.data(), fill)) return false;
        // Nothing to add: the journal stays as it is, untouched.
        nothingNew = sum.imported == 0;
        if (nothingNew) return false;

        // The old records, unchanged, in front of the new ones.
        for (qint64 n = 0; n < count;) {
          const qint64 k = qMin(kChunkRecords, count - n);
          if (!old.seek(n)) { res.journalFailure = JournalFailure::J6; readError = ErrnoText(); return false; }
          if (!old.read(buf.data(), k)) { res.journalFailure = JournalFailure::J7; readError = ErrnoText(); return false; }
          if (!f.seek(n) || !f.write(buf.data(), k)) return false;
          StartWriteback(f, n, k);
          n += k;
          Progress(control, count + expected + n, total);
        }
        if (!old.close()) { res.journalFailure = JournalFailure::J2; readError = ErrnoText(); return false; }
        return true;
      });

  const AdifWarnings w = input.warnings();
  sum.warningCount = w.count;
  sum.warnings = w.texts;
  if (cancelled) {
    res.cancelled = true;
    return res;
  }
  if (nothingNew) {
    // Nothing to add: the journal stays as it is, untouched, and nothing is backed up.
    Progress(control, total, total);
    res.ok = true;
    return res;
  }
  auto fail = [&](FileStep step, const QString& where) {
    if (res.journalFailure == JournalFailure::None) {
      switch (step) {
        case FileStep::Create: res.journalFailure = JournalFailure::J1; break;
        case FileStep::Close: res.journalFailure = JournalFailure::J2; break;
        default: res.journalFailure = JournalFailure::J12; break;
      }
    }
    res.error = JournalFailureText(res.journalFailure) + u"\n"_s + where + u"\nЖурнал не изменён."_s;
    return res;
  };
  if (!prepared) {
    if (!readError.isEmpty()) return fail(FileStep::Read, Shown(journalPath) + u": "_s + readError);
    return fail(*unit.failedStep(), unit.errorText());
  }
  // What the journal cannot hold goes with it, or the import does not happen.
  if (const QString problem = AddCompanionEntries(unit, companion); !problem.isEmpty()) {
    res.error = u"Не могу записать файл-спутник: %1\nЖурнал не изменён."_s.arg(problem);
    return res;
  }
  if (options.beforeChange) options.beforeChange();
  if (!unit.commit()) {
    if (QFileInfo(unit.failedPath()).fileName() == QFileInfo(CompanionFilePath()).fileName()) {
      res.error = u"Не могу записать файл-спутник %1\nЖурнал не изменён."_s.arg(unit.errorText());
      return res;
    }
    return fail(*unit.failedStep(), unit.errorText());
  }
  if (unit.folderUnflushed()) {
    // The new journal is in place; only the folder's flush failed.
    sum.warnings << u"не удалось сбросить на диск папку Data: %1"_s.arg(ErrnoText());
    ++sum.warningCount;
  }
  Progress(control, total, total);
  res.ok = true;
  return res;
}

// ---- Export ----

namespace {

// The file an export to `path` writes: a symbolic link's target (one that does not exist yet
// is created), else `path`.
QString ExportTargetOf(const QString& path) {
  const QFileInfo info(path);
  if (!info.isSymLink()) return path;
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

// A character or block device, a FIFO or a socket: something to write into, not to replace.
bool IsDeviceOrPipe(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
  return S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
}

}  // namespace

void AddCountryFields(const CountryTable& countries, AdifRecord& qso) {
  const CountryInfo c = countries.describe(QString::fromUtf8(qso.value("CALL")));
  if (!c.found) return;
  auto put = [&qso](const QByteArray& name, const QByteArray& value) {
    if (!value.isEmpty() && !qso.has(name)) qso.add(name, value);
  };
  put("COUNTRY", c.countryName.toUtf8());
  if (c.dxcc > 0) put("DXCC", QByteArray::number(c.dxcc));
  put("CONT", c.continent.toUtf8());
  if (c.cqZone > 0) put("CQZ", QByteArray::number(c.cqZone));
  if (c.ituZone > 0) put("ITUZ", QByteArray::number(c.ituZone));
}

AdifExportResult ExportAdif(const QString& path, const AdifExportOptions& options,
                            const AdifTaskControl& control) {
  AdifExportResult res;
  AdifExportSummary& sum = res.summary;
  if (const QString problem = RecoverFileUnit(); !problem.isEmpty()) {
    res.error = u"Не могу завершить прерванное изменение журнала: %1"_s.arg(problem);
    return res;
  }
  QFile journal(JournalFilePath());
  if (!journal.open(QIODevice::ReadOnly)) {
    res.error = u"Не могу открыть файл журнала %1: %2"_s.arg(Shown(journal.fileName()), journal.errorString());
    return res;
  }
  const qint64 count = journal.size() / kJournalRecordSize;
  // The program's own files are never an export's target.
  const QString target = QFileInfo(path).absoluteFilePath();
  for (const QString& own : {JournalFilePath(), CompanionFilePath(), JournalTempPath(), CompanionTempPath()}) {
    if (target == QFileInfo(own).absoluteFilePath() ||
        (QFileInfo::exists(path) && QFileInfo(path).canonicalFilePath() == QFileInfo(own).canonicalFilePath())) {
      res.error = u"ADIF нельзя записать в файл журнала %1"_s.arg(Shown(path));
      return res;
    }
  }

  // A link is followed to its target, as the data files' links are; a device or a pipe is
  // written straight into (a temporary file would replace the node); a plain file is
  // replaced through a temporary file beside it, only when complete.
  const QString written = ExportTargetOf(path);
  const bool direct = IsDeviceOrPipe(written);
  const QString temp = direct ? written : written + u".tmp"_s;
  QFile out(temp);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    res.error = u"Не могу создать файл %1: %2"_s.arg(Shown(temp), out.errorString());
    return res;
  }
  auto giveUp = [&](const QString& error) {
    out.close();
    if (!direct) QFile::remove(temp);
    res.error = error;
    return res;
  };

  CompanionRows rows(&sum.companionProblem);
  const bool adx = AdifFormatOfPath(path) == AdifFormat::Adx;
  AdiWriter adi(options.asciiOnly && !adx);
  AdxWriter xml(&out);
  QByteArray text;
  const QDateTime now = UtcNow();
  if (adx) xml.begin(now);
  else text = adi.header(now);

  std::vector<char> buf(size_t(kChunkRecords * kJournalRecordSize));
  AdifRecord derived, merged, withCountry;
  JournalExportStatus status;
  for (qint64 n = 0; n < count;) {
    const qint64 k = qMin(kChunkRecords, count - n);
    if (journal.read(buf.data(), k * kJournalRecordSize) != k * kJournalRecordSize)
      return giveUp(u"Не могу прочитать файл журнала %1: %2"_s.arg(Shown(journal.fileName()), journal.errorString()));
    for (qint64 i = 0; i < k; ++i) {
      const char* r = buf.data() + i * kJournalRecordSize;
      AdifFieldsFromJournal(r, derived, &status);
      if (!status.dateRead || !status.timeRead) ++sum.dateOrTimeUnread;
      const AdifRecord* qso = &derived;
      if (const CompanionRow* row = rows.match(n + i, r)) {
        MergeCompanion(derived, *row, RecordPrints(r), merged);
        qso = &merged;
        ++sum.withCompanion;
      }
      if (options.countries) {
        withCountry = *qso;
        AddCountryFields(*options.countries, withCountry);
        qso = &withCountry;
      }
      if (adx) xml.append(*qso);
      else adi.append(text, *qso);
      ++sum.exported;
    }
    n += k;
    if (text.size() >= kOutChunk) {
      if (out.write(text) != text.size())
        return giveUp(u"Не могу записать файл %1: %2"_s.arg(Shown(temp), out.errorString()));
      text.clear();
    }
    if (n % kTick == 0 || n == count) {
      Progress(control, n, count);
      if (Cancelled(control)) {
        giveUp(QString());
        res.cancelled = true;
        return res;
      }
    }
  }
  if (adx) xml.end();
  if (out.write(text) != text.size() || !out.flush() || xml.hasError())
    return giveUp(u"Не могу записать файл %1: %2"_s.arg(Shown(temp), out.errorString()));
  out.close();
  if (out.error() != QFileDevice::NoError)
    return giveUp(u"Не могу записать файл %1: %2"_s.arg(Shown(temp), out.errorString()));
  if (!direct && ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(written).constData()) != 0)
    return giveUp(u"Не могу записать файл %1: %2"_s.arg(Shown(written), ErrnoText()));

  sum.transliterated = adi.transliterated();
  if (rows.damaged() > 0 && sum.companionProblem.isEmpty())
    sum.companionProblem = u"в файле-спутнике пропущено испорченных мест: %1"_s.arg(rows.damaged());
  res.ok = true;
  return res;
}

// ---- Summaries ----

namespace {

const char* const kColumnTitles[kJournalColumns] = {"дата", "время", "частота", "позывной", "имя", "RST 1",
                                                    "RST 2", "QTH", "QSL", "примечание"};

}  // namespace

QString ImportSummaryText(const AdifImportSummary& s) {
  QStringList lines;
  lines << u"Прочитано QSO из файла: %1"_s.arg(CountText(s.read));
  lines << u"Импортировано: %1"_s.arg(CountText(s.imported));
  if (s.duplicatesImported > 0) lines << u"  из них дубликатов: %1"_s.arg(CountText(s.duplicatesImported));
  lines << u"Пропущено дубликатов: %1"_s.arg(CountText(s.duplicatesSkipped));
  lines << u"Пропущено без позывного: %1, без даты: %2"_s.arg(CountText(s.skippedNoCall)).arg(CountText(s.skippedNoDate));
  QStringList cuts;
  for (int c = 0; c < kJournalColumns; ++c)
    if (s.cut[size_t(c)] > 0)
      cuts << u"%1 %2"_s.arg(QString::fromUtf8(kColumnTitles[c])).arg(CountText(s.cut[size_t(c)]));
  lines << u"Обрезано текстов по полю журнала: %1"_s.arg(cuts.isEmpty() ? u"нет"_s : cuts.join(u", "));
  lines << u"Заменено символов на «?»: %1"_s.arg(CountText(s.charactersReplaced));
  if (s.timeUnread > 0) lines << u"Без времени (TIME_ON нет или не читается): %1"_s.arg(CountText(s.timeUnread));
  if (s.frequencyUnread > 0) lines << u"Без частоты (FREQ не число): %1"_s.arg(CountText(s.frequencyUnread));
  lines << u"Предупреждений: %1"_s.arg(CountText(s.warningCount));
  for (const QString& w : s.warnings) lines << u"  "_s + w;
  if (s.warningCount > s.warnings.size()) lines << u"  ..."_s;
  if (!s.companionProblem.isEmpty())
    lines << u"Остальные поля не сохранены (файл-спутник): %1"_s.arg(s.companionProblem);
  return lines.join(u'\n');
}

QString ExportSummaryText(const AdifExportSummary& s) {
  QStringList lines;
  lines << u"Экспортировано QSO: %1"_s.arg(CountText(s.exported));
  lines << u"Без читаемой даты или времени: %1"_s.arg(CountText(s.dateOrTimeUnread));
  lines << u"С полями из файла-спутника: %1"_s.arg(CountText(s.withCompanion));
  if (s.transliterated > 0) lines << u"Символов записано латиницей: %1"_s.arg(CountText(s.transliterated));
  if (!s.companionProblem.isEmpty())
    lines << u"Файл-спутник: %1; поля взяты только из журнала"_s.arg(s.companionProblem);
  return lines.join(u'\n');
}
