/*
 * Reads and changes the journal, a plain run of records of kJournalRecordSize bytes, and reports
 * failures as codes that JournalFailureText() turns into messages. The whole journal can be handed
 * out in chunks, mapped, or read into a LargeBuffer. Single records are written in place and
 * synced before success is returned. A full rewrite goes through a temporary file that takes the
 * old journal's mode, either at once or as part of a caller's FileUnit.
 */
#include "store/JournalFile.h"

#include "platform/AppDir.h"
#include "platform/FileUnit.h"
#include "platform/LargeBuffer.h"
#include "platform/RecordFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <new>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Records moved by one read or write step: big enough that a million records take a few
// hundred steps, small enough to keep the buffer in the cache.
constexpr qint64 kChunkRecords = 2048;

}  // namespace

QString JournalFailureText(JournalFailure code) {
  if (code == JournalFailure::NoMemory) {
    QLocale locale;
    // Clearing this option makes the locale group the digits, so a size of many digits stays
    // readable.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    const QString size = locale.toString(QFileInfo(JournalFilePath()).size());
    return QCoreApplication::translate("JournalFile", "Файл журнала %1 (%2 байт) не помещается в памяти.")
        .arg(QDir::toNativeSeparators(JournalFilePath()), size);
  }
  // Indexed by the code; the first break of J3's text is stored as LF CR.
  static constexpr const char* kTexts[] = {
      nullptr,
      QT_TRANSLATE_NOOP("JournalFile", "Не могу открыть файл журнала."),
      QT_TRANSLATE_NOOP("JournalFile", "Не могу закрыть файл журнала."),
      QT_TRANSLATE_NOOP("JournalFile",
                        "Файл журнала не создан,\n\rпопробуйте восстановить файл с резервной копии."),
      QT_TRANSLATE_NOOP("JournalFile", "Не могу создать новый файл журнала."),
      QT_TRANSLATE_NOOP("JournalFile", "Не могу закрыть новый файл журнала."),
      QT_TRANSLATE_NOOP("JournalFile", "Не могу перемещаться по файлу журнала."),
      QT_TRANSLATE_NOOP("JournalFile", "Не могу призвести чтение из файла журнала."),
      QT_TRANSLATE_NOOP("JournalFile", "Не могу перейти в конец файла журнала."),
      QT_TRANSLATE_NOOP("JournalFile", "Не могу произвести запись в файл журнала."),
      QT_TRANSLATE_NOOP("JournalFile", "Не могу перезаписать файл журнала."),
      QT_TRANSLATE_NOOP("JournalFile", "Не могу заменить запись в файле журнала."),
      QT_TRANSLATE_NOOP("JournalFile", "Не могу записать данные в файл журнала."),
  };
  // The code is the index into the table, so a new code before J12 needs its text at the same
  // position; this stops a table of the wrong length from compiling.
  static_assert(std::size(kTexts) == size_t(JournalFailure::J12) + 1);
  const size_t i = size_t(code);
  // None has a null entry and gives an empty string, as does a code beyond the table.
  return i < std::size(kTexts) && kTexts[i] ? QCoreApplication::translate("JournalFile", kTexts[i]) : QString();
}

QString JournalFilePath() { return AppPath(QStringLiteral("/Data/journal.dat")); }
QString JournalTempPath() { return AppPath(QStringLiteral("/Data/journal.tmp")); }

JournalFailure CreateJournal() {
  RecordFile f(kJournalRecordSize);
  if (!f.create(JournalFilePath())) return JournalFailure::J4;
  if (!f.close()) return JournalFailure::J5;
  return JournalFailure::None;
}

// `begin` is not called for an empty journal. The buffer given to `take` is used again for the
// next chunk, so a receiver must copy what it wants to keep.
JournalFailure ReadJournal(const JournalReceiver& receiver) {
  RecordFile f(kJournalRecordSize);
  if (!f.open(JournalFilePath())) return JournalFailure::J1;
  qint64 count = 0;
  if (!f.count(&count)) return JournalFailure::J7;
  if (count == 0) return f.close() ? JournalFailure::None : JournalFailure::J2;

  if (receiver.begin) receiver.begin(count);
  // Sized for what is read: a small journal needs no chunk-sized buffer.
  std::vector<char> buf;
  qint64 n = 0;
  // The count is read again after each chunk, so records appended meanwhile are delivered too and
  // the total can exceed what `begin` was told. 5000 records come as 2048, 2048 and 904.
  while (n != count) {
    if (count < n) return JournalFailure::J7;  // the file shrank under us
    const qint64 k = qMin(kChunkRecords, count - n);
    // The buffer just grows: a shorter last chunk uses the front of it.
    if (buf.size() < size_t(k * kJournalRecordSize)) buf.resize(size_t(k * kJournalRecordSize));
    if (!f.seek(n)) return JournalFailure::J6;
    if (!f.read(buf.data(), k)) return JournalFailure::J7;
    if (receiver.take) receiver.take(n, buf.data(), k);
    n += k;
    if (!f.count(&count)) return JournalFailure::J7;
  }
  return f.close() ? JournalFailure::None : JournalFailure::J2;
}

// Success alone does not mean the buffer is filled: None with `*mapped` false says the journal was
// opened and counted but could not be mapped for a reason other than memory. Callers must look at
// both.
JournalFailure MapJournal(LargeBuffer* out, bool* mapped) {
  *mapped = false;
  RecordFile f(kJournalRecordSize);
  if (!f.open(JournalFilePath())) return JournalFailure::J1;
  qint64 count = 0;
  if (!f.count(&count)) return JournalFailure::J7;
  // The grid counts its rows in int.
  if (count > qint64(INT_MAX) - 2) return JournalFailure::NoMemory;
  if (count > 0) {
    const size_t bytes = size_t(count) * kJournalRecordSize;
    const size_t spare = size_t(JournalSpareRecords(count)) * kJournalRecordSize;
    // Dividing back shows whether the product overflowed size_t, and a sum smaller than `bytes`
    // shows the same for the addition.
    if (bytes / kJournalRecordSize != size_t(count) || bytes + spare < bytes)
      return JournalFailure::NoMemory;
    if (out->mapFile(f.handle(), bytes, spare))
      *mapped = true;
    else if (errno == ENOMEM || errno == EOVERFLOW)
      return JournalFailure::NoMemory;
  } else {
    *out = LargeBuffer();
    *mapped = true;
  }
  return f.close() ? JournalFailure::None : JournalFailure::J2;
}

// Gives false for a journal that is missing, empty or not a whole number of records long.
// MapJournal(), in contrast, treats an empty journal as mapped.
bool RemapJournal(LargeBuffer* out) {
  const int fd = ::open(QFile::encodeName(JournalFilePath()).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // The order matters: `st` is looked at only once fstat() has filled it.
  bool ok = ::fstat(fd, &st) == 0 && st.st_size % kJournalRecordSize == 0 && st.st_size > 0;
  if (ok) {
    const qint64 count = qint64(st.st_size) / kJournalRecordSize;
    ok = out->mapFile(fd, size_t(st.st_size), size_t(JournalSpareRecords(count)) * kJournalRecordSize);
  }
  ::close(fd);
  return ok;
}

// Being cancelled also returns None, with the records read so far in `out`; the caller has to tell
// this from a full read by its own flag or the size. The count is taken once, so records appended
// during the read are left out.
JournalFailure ReadJournalInto(LargeBuffer* out,
                               const std::function<void(qint64, qint64)>& progress,
                               const std::function<bool()>& cancelled) {
  RecordFile f(kJournalRecordSize);
  if (!f.open(JournalFilePath())) return JournalFailure::J1;
  qint64 count = 0;
  if (!f.count(&count)) return JournalFailure::J7;
  if (count > qint64(INT_MAX) - 2) return JournalFailure::NoMemory;
  try {
    // Reserving everything up front, spare records included, turns a lack of memory into a code
    // before any reading starts.
    out->reserve(size_t(count + JournalSpareRecords(count)) * kJournalRecordSize);
  } catch (const std::bad_alloc&) {
    return JournalFailure::NoMemory;
  }
  // Straight into the kept buffer, which the reads themselves fill page by page.
  for (qint64 n = 0; n < count;) {
    if (cancelled && cancelled()) break;
    const qint64 k = qMin(kChunkRecords * 2, count - n);
    if (!f.seek(n)) return JournalFailure::J6;
    if (!f.read(out->data() + n * kJournalRecordSize, k)) return JournalFailure::J7;
    n += k;
    // The size follows each finished read, so it covers whole records that were really read, also
    // when `progress` runs or the loop is left early.
    out->setSize(size_t(n) * kJournalRecordSize);
    if (progress) progress(n, count);
  }
  return f.close() ? JournalFailure::None : JournalFailure::J2;
}

JournalFailure AppendRecord(const JournalRecord& record) {
  RecordFile f(kJournalRecordSize);
  if (!f.open(JournalFilePath())) return JournalFailure::J1;
  qint64 count = 0;
  // Records count from 0, so seeking to `count` lands right behind the last one: with 3 records
  // the new one becomes index 3.
  if (!f.count(&count) || !f.seek(count)) return JournalFailure::J8;
  // A QSO counts as saved once it is on the disk, not when it sits in the system's cache.
  if (!f.write(record.bytes.data()) || !f.sync()) return JournalFailure::J9;
  return f.close() ? JournalFailure::None : JournalFailure::J2;
}

// `index` must be that of an existing record, as it is not compared with the count here. The other
// records keep their places and the file its length.
JournalFailure ReplaceRecord(qint64 index, const JournalRecord& record) {
  RecordFile f(kJournalRecordSize);
  if (!f.open(JournalFilePath())) return JournalFailure::J10;
  if (!f.seek(index)) return JournalFailure::J11;
  if (!f.write(record.bytes.data()) || !f.sync()) return JournalFailure::J9;
  return f.close() ? JournalFailure::None : JournalFailure::J2;
}

namespace {

// The mode the rewritten journal takes: the old file's; it must be writable as before.
JournalFailure RewriteMode(int* mode) {
  *mode = 0644;
  RecordFile old(kJournalRecordSize);
  // A missing journal is no failure: the rewrite then creates one with mode 0644. errno must be
  // read right after open(), before another call can change it.
  if (!old.open(JournalFilePath())) return errno == ENOENT ? JournalFailure::None : JournalFailure::J1;
  struct stat st {};
  // The mask keeps the permission bits and drops the file type that st_mode also carries.
  if (::fstat(old.handle(), &st) == 0) *mode = int(st.st_mode & 07777);
  return old.close() ? JournalFailure::None : JournalFailure::J2;
}

// The returned writer holds its own copy of `progress` but just the pointer `records`, so the
// records must stay alive and unchanged until it has run.
std::function<bool(RecordFile&)> RecordsWriter(const char* records, qint64 count,
                                              const std::function<void(qint64)>& progress) {
  return [=](RecordFile& f) {
    std::vector<char> buf(size_t(kChunkRecords * kJournalRecordSize));
    for (qint64 n = 0; n < count;) {
      const qint64 k = qMin(kChunkRecords, count - n);
      // Normalizing changes bytes in place, so it works on a copy and the caller's records stay as
      // they are.
      std::memcpy(buf.data(), records + n * kJournalRecordSize, size_t(k * kJournalRecordSize));
      for (qint64 i = 0; i < k; ++i) NormalizeRecord(buf.data() + i * kJournalRecordSize);
      if (!f.write(buf.data(), k)) return false;
      n += k;
      // Reports the records written so far, not the size of the last chunk.
      if (progress) progress(n);
    }
    return true;
  };
}

// Creating and closing have codes of their own; a failure at another step is reported as J12.
JournalFailure RewriteCode(FileStep step) {
  switch (step) {
    case FileStep::Create: return JournalFailure::J1;
    case FileStep::Close: return JournalFailure::J2;
    default: return JournalFailure::J12;
  }
}

}  // namespace

JournalFailure RewriteJournal(const char* records, qint64 count,
                              const std::function<void(qint64)>& progress) {
  int mode = 0644;
  // The mode is settled before anything is replaced, so a journal that exists but cannot be opened
  // stops the rewrite here.
  if (const JournalFailure rc = RewriteMode(&mode); rc != JournalFailure::None) return rc;
  const auto failed = ReplaceThroughTemp(JournalFilePath(), JournalTempPath(), AppPath(QStringLiteral("/Data")),
                                         kJournalRecordSize, mode, RecordsWriter(records, count, progress));
  return failed ? RewriteCode(*failed) : JournalFailure::None;
}

// Like the form above, but the replacement joins `unit`, and commit() is left to the caller, who
// can add other file changes to the same unit.
JournalFailure RewriteJournal(FileUnit& unit, const char* records, qint64 count,
                              const std::function<void(qint64)>& progress) {
  int mode = 0644;
  if (const JournalFailure rc = RewriteMode(&mode); rc != JournalFailure::None) return rc;
  if (unit.replace(JournalFilePath(), JournalTempPath(), AppPath(QStringLiteral("/Data")), kJournalRecordSize,
                   mode, RecordsWriter(records, count, progress)))
    return JournalFailure::None;
  // Reached only after replace() returned false; the step is dereferenced on the understanding
  // that a failed replace() has set it.
  return RewriteCode(*unit.failedStep());
}
