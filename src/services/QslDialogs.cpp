/*
 * Carries the apply command from the choice of a file to the saving of what matched nothing.
 * ApplyQslFile runs on a thread of its own, while a local event loop keeps the window alive until
 * the worker posts its quit. The result is a local variable that the worker fills and the window
 * reads only after join(), so it needs no lock. The error box or the summary follows on the
 * window's thread.
 */
#include "services/QslDialogs.h"

#include "platform/AppDir.h"
#include "platform/Clock.h"
#include "services/QslJournal.h"
#include "ui/Messages.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <thread>

QslDialogs::QslDialogs(QWidget* window, QObject* parent) : QObject(parent), m_window(window) {}

void QslDialogs::mnuApplyQslClick() {
  QString path = m_path;
  if (path.isEmpty()) {
    path = QFileDialog::getOpenFileName(m_window, tr("Подтверждения QSL: отчёт LoTW или входящие eQSL"), AppDir,
                                        tr("ADIF (*.adi *.ADI);;Все файлы (*)"));
    if (path.isEmpty()) return;
  }
  QProgressDialog progress(tr("Подтверждения QSL применяются к журналу..."), QString(), 0, 0, m_window);
  progress.setObjectName("QslProgress");
  progress.setWindowTitle(QString::fromLatin1(kAppTitle));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(300);
  progress.setCancelButton(nullptr);  // the change is one step on the files: nothing to stop half-way

  QslApplyResult result;
  QEventLoop loop;
  const QDate today = UtcNow().date();
  // The lambda holds references to locals of this function, so join() must come before any way out
  // of it.
  std::thread worker([&] {
    // The false lets an incomplete file through: its whole records are applied and the summary
    // adds a line about it.
    result = ApplyQslFile(path, today, false, [this] {
      if (m_before) m_before();
    });
    // The quit is queued to the loop's own thread. If the worker ends before exec() starts, the
    // call waits in the queue; a direct quit() at that moment would be lost and the loop would not
    // end.
    QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); });
  });
  loop.exec();
  worker.join();
  progress.close();

  if (!result.ok) {
    ShowMessageBox(m_window, QMessageBox::Warning, QString::fromLatin1(kAppTitle), result.error, QMessageBox::Ok,
                   "QslErrorBox");
    return;
  }
  // Emitted before the modal summary, so that listeners need not wait until the user closes it.
  if (!result.plan.newly.empty()) emit confirmationsApplied();

  QString text = QslSummaryText(result.file, result.plan);
  if (!result.companionProblem.isEmpty()) text += u'\n' + tr("Файл-спутник не прочитан: %1").arg(result.companionProblem);
  QMessageBox box(QMessageBox::Information, QString::fromLatin1(kAppTitle), text, QMessageBox::Ok, m_window);
  box.setObjectName("QslSummaryBox");
  QPushButton* save = nullptr;
  if (!result.plan.unmatched.empty()) {
    save = box.addButton(tr("Сохранить ненайденные..."), QMessageBox::ActionRole);
    save->setObjectName("QslSaveUnmatched");
  }
  box.exec();
  if (!save || box.clickedButton() != save) return;
  QString target = m_unmatchedPath;
  if (target.isEmpty()) {
    target = QFileDialog::getSaveFileName(m_window, tr("Подтверждения, не найденные в журнале"),
                                          QDir(AppDir).filePath(QStringLiteral("unmatched.adi")), tr("ADI (*.adi)"));
    if (target.isEmpty()) return;
  }
  QFile out(target);
  const QByteArray bytes = QslUnmatchedAdi(result.file, result.plan, UtcNow());
  // The flush belongs to the test: write() may only fill QFile's buffer, and a full disk would
  // otherwise show up at closing, where nobody looks at the error.
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size() || !out.flush())
    ShowMessageBox(m_window, QMessageBox::Warning, QString::fromLatin1(kAppTitle),
                   tr("Не могу записать файл %1: %2").arg(QDir::toNativeSeparators(target), out.errorString()),
                   QMessageBox::Ok, "QslErrorBox");
}
