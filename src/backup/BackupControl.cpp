#include "backup/BackupControl.h"

#include "backup/Backup.h"
#include "backup/TfrmRestore.h"
#include "platform/AppDir.h"
#include "ui/Messages.h"

#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

QString Title() { return QString::fromLatin1(kAppTitle); }

void ReportBackupFailure(QWidget* parent, const BackupOutcome& out) {
  ShowMessageBox(parent, QMessageBox::Warning, Title(),
                 BackupControl::tr("Не удалось создать резервную копию в папке\n%1\n%2")
                     .arg(out.folder, out.reason),
                 QMessageBox::Ok, "BackupFailureBox");
}

}  // namespace

BackupControl::BackupControl(QWidget* window, std::function<bool()> reloadJournal,
                             QObject* parent)
    : QObject(parent), m_window(window), m_reloadJournal(std::move(reloadJournal)) {
  m_restore = new TfrmRestore(window);
}

bool BackupControl::backupAndPrune() {
  const BackupOutcome out = MakeBackup();
  if (!out.ok) {
    ReportBackupFailure(m_window, out);
    return false;
  }
  PruneBackups(BackupKeepSetting());
  return true;
}

void BackupControl::mnuBackupClick() {
  const BackupOutcome out = MakeBackup();
  if (!out.ok) return ReportBackupFailure(m_window, out);
  PruneBackups(BackupKeepSetting());
  ShowMessageBox(m_window, QMessageBox::Information, Title(),
                 tr("Резервная копия сохранена в папке\n%1").arg(out.folder), QMessageBox::Ok,
                 "BackupDoneBox");
}

void BackupControl::BackupAtClose() {
  if (DataChangedSinceBackup()) backupAndPrune();
}

bool BackupControl::BackupBeforeChange() {
  const BackupOutcome out = BackupIfChanged();
  if (!out.ok)
    QMetaObject::invokeMethod(this, [this, out] { ReportBackupFailure(m_window, out); }, Qt::QueuedConnection);
  return out.ok;
}

void BackupControl::mnuRestoreClick() {
  m_restore->fill(ListBackups());
  if (m_restore->exec() != 1) return;
  const QString folder = m_restore->chosen();
  if (folder.isEmpty()) return;
  const QString when = m_restore->chosenWhen();
  if (ShowMessageBox(m_window, QMessageBox::Question, Title(),
                     tr("Заменить журнал и базу частот резервной копией от %1 (GMT)?\n"
                        "Текущие файлы будут сохранены в новой резервной копии.").arg(when),
                     QMessageBox::Yes | QMessageBox::No, "RestoreQuestionBox") !=
      QMessageBox::Yes)
    return;
  const BackupOutcome out = RestoreBackup(folder);
  if (!out.ok) {
    ShowMessageBox(m_window, QMessageBox::Warning, Title(),
                   tr("Не удалось восстановить данные из копии\n%1\n%2").arg(out.folder, out.reason),
                   QMessageBox::Ok, "RestoreFailureBox");
    // The restore stops before any rename when the copies cannot be made; a later failure may
    // have replaced some files, so the grid shows what the journal file now holds.
  }
  if (m_reloadJournal) m_reloadJournal();
}
