#pragma once
#include "backup/Backup.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

// "Восстановить из копии": the backups, newest first, with their date (UTC) and the number of
// QSOs in their journal. Modal results: 1 after Restore (chosen() names the backup), 2 after
// Cancel or the close box.
class TfrmRestore : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmRestore(QWidget* parent = nullptr);

  // Lists the backups afresh; the newest is selected.
  void fill(const QList<BackupEntry>& backups);
  QString chosen() const;
  // The chosen backup's date as the list shows it.
  QString chosenWhen() const;

  QTableWidget* lstBackups = nullptr;
  QLabel* lblNone = nullptr;
  QPushButton* btnRestore = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  QList<BackupEntry> m_backups;
};
