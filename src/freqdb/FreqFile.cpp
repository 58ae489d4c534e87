/*
 * Keeps the frequency database, a file of fixed-size records, and a separate text file with the
 * list of categories. Adding a record writes to the end of the database in place; deleting one, or
 * saving the categories, builds the whole new content in memory and swaps it in through a
 * temporary file. Each operation opens and closes its file itself, so nothing is remembered
 * between calls. Database functions answer with a FreqFailure code that can be turned into text,
 * category functions with a bool and a ready message.
 */
#include "freqdb/FreqFile.h"

#include "platform/AppDir.h"
#include "platform/CodePage.h"
#include "platform/RecordFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

QString DataFolder() { return AppPath(QStringLiteral("/Data")); }

// Permissions for a file that replaces `path`: the old file's, so that a read-only database
// does not become writable by a rewrite.
bool ModeOf(const QString& path, int* mode) {
  struct stat st {};
  // A missing file counts as success and leaves *mode alone, so callers must set a default first;
  // they use 0644. Any other stat error is a failure.
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return errno == ENOENT;
  *mode = int(st.st_mode & 07777);
  // The mask drops the file type and keeps the permission bits: 0100444 becomes 0444.
  return true;
}

// Writes `bytes` (whole records of `recordSize`) in place of `path` through `temp`; each
// failing step gives its code.
struct ReplaceCodes {
  FreqFailure create, write, close, rename;
};
// The caller passes one code per step because the same failure is reported differently by each
// operation. The new content is complete in `temp` before it takes the place of `path`.
FreqFailure ReplaceFile(const QString& path, const QString& temp, int recordSize,
                        const char* bytes, qint64 records, int mode, const ReplaceCodes& codes) {
  const auto failed =
      ReplaceThroughTemp(path, temp, DataFolder(), recordSize, mode, [&](RecordFile& f) {
        // With no records there is nothing to write and the new file is simply empty, as after
        // deleting the last record or saving an empty list.
        return records == 0 || f.write(bytes, records);
      });
  if (!failed) return FreqFailure::None;
  switch (*failed) {
    // A failed sync is reported as a failed write, since in both cases the data may not have
    // reached the disk.
    case FileStep::Create: return codes.create;
    case FileStep::Write:
    case FileStep::Sync: return codes.write;
    case FileStep::Close: return codes.close;
    default: return codes.rename;
  }
}

// `what` holds %1 for the path and %2 for the reason.
QString FileErrorText(const QString& what, const QString& path, const QString& reason) {
  return what.arg(QDir::toNativeSeparators(path), reason);
}

}  // namespace

QString FreqFailureText(FreqFailure code) {
  // Indexed by the code; the first break of F3's text is stored as LF CR.
  static constexpr const char* kTexts[] = {
      nullptr,
      QT_TRANSLATE_NOOP("FreqFile", "Не могу открыть файл базы частот."),
      QT_TRANSLATE_NOOP("FreqFile", "Не могу закрыть файл базы частот."),
      QT_TRANSLATE_NOOP("FreqFile",
                        "Файл базы частот не создан,\n\rпопробуйте восстановить файл с резервной копии."),
      QT_TRANSLATE_NOOP("FreqFile", "Не могу создать новый файл базы частот."),
      QT_TRANSLATE_NOOP("FreqFile", "Не могу закрыть новый файл базы частот."),
      QT_TRANSLATE_NOOP("FreqFile", "Не могу перемещаться по файлу базы частот."),
      QT_TRANSLATE_NOOP("FreqFile", "Не могу призвести чтение из файла базы частот."),
      QT_TRANSLATE_NOOP("FreqFile", "Не могу перейти в конец файла базы частот."),
      QT_TRANSLATE_NOOP("FreqFile", "Не могу произвести запись в файл базы частот."),
      QT_TRANSLATE_NOOP("FreqFile", "Не могу обнулить файл базы частот."),
      QT_TRANSLATE_NOOP("FreqFile", "Не могу записать в файл базы частот."),
      QT_TRANSLATE_NOOP("FreqFile", "Не могу обрезать файл базы частот."),
  };
  // Ties the table to the enum: a code added after F12 or a text left out moves the count, and
  // without this check the lookup below could read the wrong text or run past the end. None has a
  // null entry and yields an empty string.
  static_assert(std::size(kTexts) == size_t(FreqFailure::F12) + 1);
  const char* text = kTexts[size_t(code)];
  return text ? QCoreApplication::translate("FreqFile", text) : QString();
}

QString FreqFilePath() { return AppPath(QStringLiteral("/Data/freq.dat")); }
// The temporary files sit in the same folder as the files they replace, because a rename cannot
// cross file systems.
QString FreqTempPath() { return AppPath(QStringLiteral("/Data/freq.tmp")); }
QString FreqCatPath() { return AppPath(QStringLiteral("/Data/freq.cat")); }
QString FreqCatTempPath() { return AppPath(QStringLiteral("/Data/freqcat.tmp")); }

// An existing database is only opened and closed to prove that it can be used. The callback is
// asked only when the file is missing; a refusal gives F3, and consent creates an empty file,
// which is a valid database with no records.
FreqFailure CheckFreqFile(const std::function<bool()>& agreeToCreate) {
  const QString path = FreqFilePath();
  if (FileExists(path)) {
    RecordFile f(kFreqRecordSize);
    if (!f.open(path)) return FreqFailure::F1;
    return f.close() ? FreqFailure::None : FreqFailure::F2;
  }
  if (!agreeToCreate()) return FreqFailure::F3;
  RecordFile f(kFreqRecordSize);
  if (!f.create(path)) return FreqFailure::F4;
  return f.close() ? FreqFailure::None : FreqFailure::F5;
}

namespace {

// Reads every whole record of an open freq.dat into `all`.
FreqFailure ReadAll(RecordFile& f, QByteArray* all, qint64* count) {
  // Sizes the buffer from the record count and then reads it in one go. An empty file returns
  // early with an empty buffer and no seek.
  if (!f.count(count)) return FreqFailure::F7;
  all->resize(*count * kFreqRecordSize);
  if (*count == 0) return FreqFailure::None;
  if (!f.seek(0)) return FreqFailure::F6;
  if (!f.read(all->data(), *count)) return FreqFailure::F7;
  return FreqFailure::None;
}

}  // namespace

// The rows are cleared first, so a failed open or read leaves an empty list rather than the
// previous one. A failed close gives F2 although the rows have been filled.
FreqFailure ListFreqRecords(const QString& category, std::vector<FreqRow>* rows) {
  rows->clear();
  RecordFile f(kFreqRecordSize);
  if (!f.open(FreqFilePath())) return FreqFailure::F1;
  QByteArray all;
  qint64 count = 0;
  if (const FreqFailure rc = ReadAll(f, &all, &count); rc != FreqFailure::None) return rc;
  for (qint64 i = 0; i < count; ++i) {
    const char* r = all.constData() + i * kFreqRecordSize;
    if (FreqFieldEquals(r, ffCategory, category)) rows->push_back(UnpackFreqRow(r));
  }
  return f.close() ? FreqFailure::None : FreqFailure::F2;
}

FreqFailure AppendFreqRecord(const QString& category, const FreqRow& row) {
  const FreqRecord record = PackFreqRecord(category, row);
  RecordFile f(kFreqRecordSize);
  if (!f.open(FreqFilePath())) return FreqFailure::F1;
  qint64 count = 0;
  // Positions are record indexes starting at 0, so in a file of 5 records seek(5) lands just
  // behind the last one.
  if (!f.count(&count) || !f.seek(count)) return FreqFailure::F8;
  // The sync comes before success is reported, so an error in getting the record to disk is
  // returned to the caller as F9.
  if (!f.write(record.bytes.data()) || !f.sync()) return FreqFailure::F9;
  return f.close() ? FreqFailure::None : FreqFailure::F2;
}

// Removes the first record that matches in category, frequency, mode and description. Finding none
// is not a failure: the result is None and `removed` stays false, so callers need that flag to
// tell the two apart.
FreqFailure DeleteFreqRecord(const QString& category, const FreqRow& row, qint64* recordsBefore,
                             bool* removed) {
  if (removed) *removed = false;
  if (recordsBefore) *recordsBefore = 0;
  const QString path = FreqFilePath();
  int mode = 0644;
  QByteArray all;
  qint64 count = 0;
  {
    // The block ends the use of the old file before it is replaced. Its permissions are taken here
    // for the new one.
    RecordFile f(kFreqRecordSize);
    if (!f.open(path)) return FreqFailure::F1;
    if (const FreqFailure rc = ReadAll(f, &all, &count); rc != FreqFailure::None) return rc;
    if (!ModeOf(path, &mode)) return FreqFailure::F1;
    if (!f.close()) return FreqFailure::F2;
  }
  if (recordsBefore) *recordsBefore = count;

  qint64 found = -1;
  // The search stops at the first hit, so identical records go one per call: with copies at 2 and
  // 5, this call removes 2 and the other one moves to index 4.
  for (qint64 i = 0; i < count && found < 0; ++i) {
    const char* r = all.constData() + i * kFreqRecordSize;
    if (FreqFieldEquals(r, ffCategory, category) && FreqFieldEquals(r, ffFrequency, row.frequency) &&
        FreqFieldEquals(r, ffMode, row.mode) && FreqFieldEquals(r, ffDescription, row.description))
      found = i;
  }
  if (found < 0) return FreqFailure::None;  // the file changed since it was listed

  // Indexes become byte offsets here. Removing record 2 of 7 cuts one record's length at 2 *
  // kFreqRecordSize, and the remaining 6 are written back in their old order.
  all.remove(found * kFreqRecordSize, kFreqRecordSize);
  const FreqFailure rc =
      ReplaceFile(path, FreqTempPath(), kFreqRecordSize, all.constData(), count - 1, mode,
                  {FreqFailure::F10, FreqFailure::F11, FreqFailure::F2, FreqFailure::F12});
  if (rc == FreqFailure::None && removed) *removed = true;
  return rc;
}

// Empty lines are kept as empty names, but a line end at the very end adds no further entry. "A",
// CR LF, "B", LF CR, "C" gives A, B, an empty name and C; empty input gives an empty list.
QStringList SplitCategoryLines(const QByteArray& bytes) {
  QStringList lines;
  qsizetype at = 0;
  const qsizetype n = bytes.size();
  while (at < n) {
    qsizetype end = at;
    while (end < n && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    lines << FromCp1251(bytes.mid(at, end - at));
    // One line end: CR, LF or CR LF. LF CR is two ends.
    if (end < n && bytes[end] == '\r') ++end;
    if (end < n && bytes[end] == '\n') ++end;
    at = end;
  }
  return lines;
}

// Every name gets its own CR LF, the last one too, so SplitCategoryLines finds the same number of
// entries. A name must not contain a line break, or it would come back as two.
QByteArray JoinCategoryLines(const QStringList& list) {
  QByteArray bytes;
  for (const QString& name : list) bytes += ToCp1251(name) + "\r\n";
  return bytes;
}

bool LoadFreqCategories(QStringList* list, QString* error) {
  const QString path = FreqCatPath();
  // A missing file is no error, and `list` keeps what the caller had in it. A failed read leaves
  // it unchanged as well.
  if (!FileExists(path)) return true;
  // Read-only: a category file that cannot be written still lists its categories.
  QFile f(path);
  QByteArray bytes;
  bool ok = f.open(QIODevice::ReadOnly);
  if (ok) {
    bytes = f.readAll();
    // readAll() can return part of the data when reading fails, so the error state is checked
    // before the bytes are used.
    ok = f.error() == QFileDevice::NoError;
  }
  if (!ok) {
    if (error)
      *error = FileErrorText(QCoreApplication::translate("FreqFile", "Не могу прочитать файл %1.\n%2"),
                             path, f.errorString());
    return false;
  }
  *list = SplitCategoryLines(bytes);
  return true;
}

bool SaveFreqCategories(const QStringList& list, QString* error) {
  const QString path = FreqCatPath();
  int mode = 0644;
  const QByteArray bytes = JoinCategoryLines(list);
  // A file that cannot be written stays as it is, although the folder would let a rename
  // replace it.
  bool writable = true;
  if (FileExists(path)) {
    // Record size 1 makes every byte a record, which lets the record-based code handle plain text;
    // for the same reason the rewrite below passes bytes.size() as its number of records.
    RecordFile probe(1);
    writable = probe.open(path) && probe.close();
  }
  // The steps run in order and stop at the first failure, so a file that failed the probe is never
  // replaced. A new file gets the 0644 set above.
  const bool ok =
      writable && ModeOf(path, &mode) &&
      ReplaceFile(path, FreqCatTempPath(), 1, bytes.constData(), bytes.size(), mode,
                  {FreqFailure::F4, FreqFailure::F9, FreqFailure::F2, FreqFailure::F12}) ==
          FreqFailure::None;
  if (!ok && error)
    *error = FileErrorText(QCoreApplication::translate("FreqFile", "Не могу записать файл %1.\n%2"),
                           path, QString::fromLocal8Bit(std::strerror(errno)));
  return ok;
}
