/*
 * Copies the data files into time-stamped folders, decides when a new copy is needed, thins out
 * old ones and puts a chosen one back. BackupItems is the shared list that copying, comparing and
 * restoring walk through. MakeBackup builds a hidden folder and renames it when complete; folder
 * names alone carry the order, so BackupFolderName, BackupNamePattern and the parsing in
 * ListBackups must agree. Changes are detected by size and modification time against the newest
 * folder, without reading contents.
 */
#include "backup/Backup.h"

#include "store/AdifCompanion.h"
#include "backup/FileCopy.h"
#include "freqdb/FreqFile.h"
#include "store/JournalFile.h"
#include "store/JournalRecord.h"
#include "platform/AppDir.h"
#include "platform/Clock.h"
#include "platform/FileUnit.h"
#include "platform/ProfileFile.h"
#include "platform/RecordFile.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A complete backup's folder name; a second backup within the same second gets "_2", "_3"...
const QRegularExpression& BackupNamePattern() {
  // For "2024-05-01_120301_2" group 1 is the time and group 2 is "2"; without a suffix group 2 is
  // empty. The anchors keep the hidden partial folders from matching.
  static const QRegularExpression re(u"^(\\d{4}-\\d{2}-\\d{2}_\\d{6})(?:_(\\d+))?$"_s);
  return re;
}

// Hidden folders a backup is built in before its rename.
const QString kPartialPrefix = u".partial-"_s;

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// Flushing a file does not make its directory entry durable; that needs an fsync of the folder
// itself.
bool SyncFolder(const QString& folder) {
  const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// Complete backups, oldest first (the names sort by time; a suffix by its number).
QStringList BackupNamesOldestFirst() {
  QStringList names;
  const QDir root(BackupRoot());
  for (const QString& n : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
    if (BackupNamePattern().match(n).hasMatch()) names << n;
  // Suffixes are compared as numbers, so "_10" follows "_2", where text order would put it first.
  // A name without a suffix counts as 0 and comes before "_2".
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    const auto ma = BackupNamePattern().match(a), mb = BackupNamePattern().match(b);
    if (ma.captured(1) != mb.captured(1)) return ma.captured(1) < mb.captured(1);
    return ma.captured(2).toInt() < mb.captured(2).toInt();
  });
  return names;
}

struct Stamp {
  bool exists = false;
  qint64 size = 0;
  struct timespec mtime {};
};

Stamp StampOf(const QString& path) {
  Stamp s;
  struct stat st {};
  if (::stat(Native(path).constData(), &st) != 0) return s;
  s.exists = true;
  s.size = st.st_size;
  s.mtime = st.st_mtim;
  return s;
}

// Two missing files count as equal. An unchanged file matches its backup only if the copy carries
// the source's modification time.
bool SameStamp(const Stamp& a, const Stamp& b) {
  if (a.exists != b.exists) return false;
  return !a.exists || (a.size == b.size && a.mtime.tv_sec == b.mtime.tv_sec &&
                       a.mtime.tv_nsec == b.mtime.tv_nsec);
}

BackupOutcome Failed(const QString& folder, const QString& reason) {
  return BackupOutcome{false, QDir::toNativeSeparators(folder), reason};
}

}  // namespace

// The names are the file names inside existing backups. After renaming one, RestoreBackup would no
// longer find it in older folders and would remove the live file as not held.
QList<BackupItem> BackupItems() {
  return {
      {u"journal.dat"_s, JournalFilePath()},
      {u"freq.dat"_s, FreqFilePath()},
      {u"freq.cat"_s, FreqCatPath()},
      {u"journal.companion"_s, CompanionFilePath()},
  };
}

QString BackupRoot() { return AppPath(u"/BakUp"_s); }

QString BackupFolderName(const QDateTime& utc) {
  return utc.toUTC().toString(u"yyyy-MM-dd_HHmmss"_s);
}

int BackupKeepSetting() {
  const ProfileFile ini(OptionsIniPath());
  // At least 1, so pruning after a successful backup cannot remove the one just made.
  return qMax(1, ini.ReadInteger(kIniSectionBackup, kIniKeyBackupKeep, kDefaultBackupKeep));
}

BackupOutcome MakeBackup() {
  const QString root = BackupRoot();
  QString name = BackupFolderName(UtcNow());
  // A taken name gets the next number, and the clock is read again on each try, so the time part
  // may move on as well.
  for (int n = 2; QFileInfo::exists(root + u'/' + name); ++n)
    name = BackupFolderName(UtcNow()) + u'_' + QString::number(n);
  const QString folder = root + u'/' + name;
  const QString partial = root + u'/' + kPartialPrefix + name;

  QDir().mkpath(root);
  // mkdir fails if the folder already exists, so a partial folder made by someone else is not
  // written into. This failure returns without abandon, which would delete that folder.
  if (::mkdir(Native(partial).constData(), 0700) != 0)
    return Failed(root, ErrnoText(errno));
  auto abandon = [&](const QString& reason) {
    QDir(partial).removeRecursively();
    return Failed(root, reason);
  };
  for (const BackupItem& item : BackupItems()) {
    // A missing data file is left out rather than treated as an error; RestoreBackup takes its
    // absence to mean that the file did not exist then.
    if (!FileExists(item.path)) continue;
    QString reason;
    if (!CopyFileFlushed(item.path, partial + u'/' + item.name, &reason)) return abandon(reason);
  }
  ::chmod(Native(partial).constData(), 0755);
  // The entries must be on the disk before the rename, or a crash could leave a folder with a
  // complete backup's name but without some of its files.
  if (!SyncFolder(partial)) return abandon(ErrnoText(errno));
  if (::rename(Native(partial).constData(), Native(folder).constData()) != 0)
    return abandon(ErrnoText(errno));
  // The folder already has its final name here, so it is reported as failed but not removed.
  if (!SyncFolder(root)) return Failed(folder, ErrnoText(errno));
  return BackupOutcome{true, QDir::toNativeSeparators(folder), QString()};
}

bool DataChangedSinceBackup() {
  const QStringList names = BackupNamesOldestFirst();
  if (names.isEmpty()) return true;
  const QString newest = BackupRoot() + u'/' + names.last();
  for (const BackupItem& item : BackupItems())
    if (!SameStamp(StampOf(item.path), StampOf(newest + u'/' + item.name))) return true;
  return false;
}

QList<FileStamp> DataFileStamps() {
  QList<FileStamp> out;
  for (const BackupItem& item : BackupItems()) {
    const Stamp s = StampOf(item.path);
    out.push_back({s.exists, s.size, qint64(s.mtime.tv_sec), qint64(s.mtime.tv_nsec)});
  }
  return out;
}

bool AnyDataToBackUp() {
  // A missing file has size 0 in its stamp, so this one test covers both missing and empty files.
  for (const BackupItem& item : BackupItems())
    if (StampOf(item.path).size > 0) return true;
  return false;
}

BackupOutcome BackupIfChanged() {
  // The default outcome has ok set and an empty folder: nothing needed doing, which is not a
  // failure.
  if (!AnyDataToBackUp() || !DataChangedSinceBackup()) return BackupOutcome{};
  const BackupOutcome out = MakeBackup();
  if (out.ok) PruneBackups(BackupKeepSetting());
  return out;
}

// With keep 10 and 12 backups, indexes 0 and 1 go, since 2 + 10 is no longer below 12. It also
// removes partial folders, so it must not run while MakeBackup is still building one.
void PruneBackups(int keep) {
  const QDir root(BackupRoot());
  // What an interrupted backup left is never a backup.
  for (const QString& n : root.entryList({kPartialPrefix + u'*'},
                                         QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
    QDir(root.filePath(n)).removeRecursively();
  const QStringList names = BackupNamesOldestFirst();
  for (qsizetype i = 0; i + keep < names.size(); ++i)
    QDir(root.filePath(names[i])).removeRecursively();
}

QList<BackupEntry> ListBackups() {
  QList<BackupEntry> out;
  const QStringList names = BackupNamesOldestFirst();
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    BackupEntry e;
    e.folder = BackupRoot() + u'/' + *it;
    QDateTime t = QDateTime::fromString(BackupNamePattern().match(*it).captured(1),
                                        u"yyyy-MM-dd_HHmmss"_s);
    // fromString yields a local time. This only relabels the same digits as UTC, whereas toUTC()
    // would shift them by the local offset.
    t.setTimeSpec(Qt::UTC);
    e.utc = t;
    // Whole-number division drops an incomplete last record, and a backup without a journal gives
    // 0.
    e.qsoCount = QFileInfo(e.folder + u"/journal.dat"_s).size() / kJournalRecordSize;
    out << e;
  }
  return out;
}

// Calls MakeBackup directly rather than BackupIfChanged because the latter prunes: with 10 backups
// kept, restoring the oldest would delete it before it was read. Pruning therefore waits until the
// files are in place.
BackupOutcome RestoreBackup(const QString& folder) {
  // The current files first, unless the newest backup holds them already.
  const BackupOutcome before = AnyDataToBackUp() && DataChangedSinceBackup() ? MakeBackup() : BackupOutcome{};
  if (!before.ok) return before;

  // Every new file is complete on the disk before the first rename, and the renames are one
  // unit: a crash part way leaves all the old files or, at the next start, all the new.
  FileUnit unit;
  for (const BackupItem& item : BackupItems()) {
    const QString copy = folder + u'/' + item.name;
    const QString target = ResolvedDataPath(item.path);
    if (!FileExists(copy)) {
      if (FileExists(target)) unit.remove(target);
      continue;
    }
    // The temporary file sits in the target's own folder because a rename cannot cross file
    // systems.
    const QString temp = QFileInfo(target).absolutePath() + u"/."_s + item.name + u".restore"_s;
    // Clears a leftover from an earlier restore that did not finish.
    QFile::remove(temp);
    QString reason;
    if (!CopyFileFlushed(copy, temp, &reason)) return Failed(folder, reason);
    KeepOwnerAndMode(target, temp);
    unit.replacePrepared(target, temp);
  }
  if (!unit.commit()) return Failed(folder, unit.errorText());
  PruneBackups(BackupKeepSetting());
  return BackupOutcome{true, QDir::toNativeSeparators(folder), QString()};
}
