#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

// Backups of the data files into AppDir + "/BakUp". Each backup is a folder named by the UTC
// moment it was made ("2024-05-01_120301") holding copies of the data files that exist. A
// backup is built in a hidden folder beside it and renamed into place once every copy is on the
// disk, so a folder with a backup's name is always complete. Making a backup only reads the
// data files.

inline constexpr int kDefaultBackupKeep = 10;
inline const QString kIniSectionBackup = QStringLiteral("BACKUP");
inline const QString kIniKeyBackupKeep = QStringLiteral("Keep");

// One data file: its name inside a backup and where it lives.
struct BackupItem {
  QString name;
  QString path;
};
// journal.dat, freq.dat, freq.cat, and the journal's companion store.
QList<BackupItem> BackupItems();

QString BackupRoot();  // AppDir + "/BakUp"

// "YYYY-MM-DD_HHMMSS" of `utc`.
QString BackupFolderName(const QDateTime& utc);

// How many backups to keep ([BACKUP] Keep= of options.ini, at least 1).
int BackupKeepSetting();

struct BackupOutcome {
  bool ok = true;
  QString folder;  // the backup's folder (or the folder that could not be written)
  QString reason;  // what failed, for the message
};

// Copies the data files into a new backup folder named by UtcNow().
BackupOutcome MakeBackup();

// Whether a data file differs from its copy in the newest backup (size or modification time),
// was added or removed since, or there is no backup yet.
bool DataChangedSinceBackup();

// The size and modification time of each data file (BackupItems() order), to tell later, without
// reading a backup, whether one of them changed since.
struct FileStamp {
  bool exists = false;
  qint64 size = 0;
  qint64 sec = 0, nsec = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
QList<FileStamp> DataFileStamps();

// Whether a backup would hold anything: a data file exists that is not empty.
bool AnyDataToBackUp();

// The backup before a change of the data files: made (and the oldest beyond the keep setting
// removed) only when there is something to keep that the newest backup does not hold already,
// so that repeated changes never push older, different backups out. `folder` is empty when
// none was needed.
BackupOutcome BackupIfChanged();

// Removes the oldest complete backups beyond `keep`, and what an interrupted backup left.
void PruneBackups(int keep);

struct BackupEntry {
  QString folder;  // full path
  QDateTime utc;
  qint64 qsoCount = 0;  // whole journal records in the backup
};
// The complete backups, newest first.
QList<BackupEntry> ListBackups();

// Puts the files of the backup `folder` in place of the data files, each through a temporary
// file beside it that is renamed over it; a data file the backup does not hold is removed. The
// current files are backed up first; when that fails nothing is replaced. Afterwards the oldest
// backups beyond the keep setting go.
BackupOutcome RestoreBackup(const QString& folder);
