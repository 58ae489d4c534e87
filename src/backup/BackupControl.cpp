#include "backup/BackupControl.h"

#include "backup/Backup.h"
#include "backup/TfrmRestore.h"
#include "platform/AppDir.h"
#include "store/QsoStore.h"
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

CloseBackup CloseBackupRule(BackupKnowledge knowledge, bool stampsSame) {
  switch (knowledge) {
    case BackupKnowledge::Held:
      if (stampsSame) return {false, false};
      break;  // changed outside the store: as without knowledge
    case BackupKnowledge::Changed: return {false, true};
    case BackupKnowledge::Unknown: break;
  }
  return {true, false};
}

BackupControl::BackupControl(QWidget* window, QsoStore* store, std::function<bool(JournalFailure)> stopped,
                             QObject* parent)
    : QObject(parent), m_window(window), m_store(store), m_stopped(std::move(stopped)) {
  m_restore = new TfrmRestore(window);
  // Every change the store makes to the journal or its companion; a new journal (a load, a
  // restore) is one this session knows nothing of.
  connect(store, &QsoStore::appended, this, &BackupControl::changed);
  connect(store, &QsoStore::replaced, this, &BackupControl::changed);
  connect(store, &QsoStore::removed, this, &BackupControl::changed);
  connect(store, &QsoStore::imported, this, &BackupControl::changed);
  connect(store, &QsoStore::qslChanged, this, &BackupControl::changed);
  connect(store, &QsoStore::wasReset, this, [this] { m_knowledge = BackupKnowledge::Unknown; });
}

void BackupControl::held() {
  m_knowledge = BackupKnowledge::Held;
  m_stamps = DataFileStamps();
}

bool BackupControl::backupAndPrune() {
  const BackupOutcome out = MakeBackup();
  if (!out.ok) {
    ReportBackupFailure(m_window, out);
    return false;
  }
  held();
  PruneBackups(BackupKeepSetting());
  return true;
}

void BackupControl::mnuBackupClick() {
  const BackupOutcome out = MakeBackup();
  if (!out.ok) return ReportBackupFailure(m_window, out);
  held();
  PruneBackups(BackupKeepSetting());
  ShowMessageBox(m_window, QMessageBox::Information, Title(),
                 tr("Резервная копия сохранена в папке\n%1").arg(out.folder), QMessageBox::Ok,
                 "BackupDoneBox");
}

void BackupControl::BackupAtClose() {
  const bool known = m_knowledge == BackupKnowledge::Held;
  const CloseBackup rule = CloseBackupRule(m_knowledge, known && DataFileStamps() == m_stamps);
  if (rule.backUp || (rule.compare && DataChangedSinceBackup())) backupAndPrune();
}

bool BackupControl::BackupBeforeChange() {
  const bool data = AnyDataToBackUp();
  const BackupOutcome out = BackupIfChanged();
  if (!out.ok)
    QMetaObject::invokeMethod(this, [this, out] { ReportBackupFailure(m_window, out); }, Qt::QueuedConnection);
  else if (data)
    // Made now, or not needed: the newest backup holds the files. Learnt on the window's
    // thread before the change's own signals, which come after it.
    QMetaObject::invokeMethod(this, [this] { held(); }, Qt::QueuedConnection);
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
  // The store reads the journal anew; the grid, the index and the statistics follow it.
  const JournalFailure rc = m_store->reload();
  if (m_stopped) m_stopped(rc);
}
