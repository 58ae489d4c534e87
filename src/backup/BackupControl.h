#pragma once
#include "backup/Backup.h"
#include "store/JournalFile.h"

#include <QList>
#include <QObject>
#include <functional>

class QWidget;
class QsoStore;
class TfrmRestore;

// What this session knows of the data files beside the newest backup.
enum class BackupKnowledge {
  Unknown,  // nothing: a close compares the files with the newest backup
  Held,     // the newest backup holds them as they were at the stamps kept then
  Changed,  // the store changed the journal since
};

// At a confirmed close: whether to back up (`backUp`), and whether the files must first be
// compared with the newest backup to know (`compare`). `stampsSame`: the data files' stamps
// are those kept when the backup was known to hold them (a change outside the store, the
// frequency database's or another program's, changes them).
struct CloseBackup {
  bool compare = false;
  bool backUp = false;
  friend bool operator==(const CloseBackup&, const CloseBackup&) = default;
};
CloseBackup CloseBackupRule(BackupKnowledge knowledge, bool stampsSame);

// The backup commands of the main window: a backup on request, at a confirmed close and before
// a change of the data files, and the restore from a chosen backup. A backup that fails is
// reported in a message box naming the folder and the reason; the program goes on. It follows
// the store's signals: a close after no change since the newest backup compares no files.
class BackupControl : public QObject {
  Q_OBJECT
 public:
  // `store` holds the journal: its changes are followed, and it reloads after a restore
  // (its watchers follow). `stopped` turns a reload's failure into the fatal stop.
  BackupControl(QWidget* window, QsoStore* store, std::function<bool(JournalFailure)> stopped,
                QObject* parent = nullptr);

  TfrmRestore* restoreDialog() const { return m_restore; }

  // "Сервис" → "Резервная копия".
  void mnuBackupClick();
  // "Журнал" → "Восстановить из копии...".
  void mnuRestoreClick();
  // At a confirmed close: a backup when a data file has changed since the newest backup.
  void BackupAtClose();
  // Before an import changes the data files: a backup unless the newest holds them already (see
  // BackupIfChanged). May run on a worker thread: a failure is reported on the window's thread
  // afterwards; false then.
  bool BackupBeforeChange();

  BackupKnowledge knowledge() const { return m_knowledge; }

 private:
  bool backupAndPrune();
  // The newest backup holds the data files as they are now.
  void held();
  void changed() { m_knowledge = BackupKnowledge::Changed; }

  QWidget* m_window;
  QsoStore* m_store;
  std::function<bool(JournalFailure)> m_stopped;
  TfrmRestore* m_restore = nullptr;
  BackupKnowledge m_knowledge = BackupKnowledge::Unknown;
  QList<FileStamp> m_stamps;  // Held: the data files' stamps then
};
