#pragma once
#include <QObject>
#include <functional>

class QWidget;
class TfrmRestore;

// The backup commands of the main window: a backup on request, at a confirmed close and before
// a change of the data files, and the restore from a chosen backup. A backup that fails is
// reported in a message box naming the folder and the reason; the program goes on.
class BackupControl : public QObject {
  Q_OBJECT
 public:
  // `reloadJournal` shows the journal afresh after a restore replaced its file.
  BackupControl(QWidget* window, std::function<bool()> reloadJournal, QObject* parent = nullptr);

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

 private:
  bool backupAndPrune();

  QWidget* m_window;
  std::function<bool()> m_reloadJournal;
  TfrmRestore* m_restore = nullptr;
};
