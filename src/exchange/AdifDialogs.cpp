/*
 * Runs ADIF export and import from the window: choose a file, do the work on a second thread under
 * a progress window, then report the outcome. Both commands pass through runWithProgress, which
 * keeps the window responsive with a nested event loop and hands progress and cancelling between
 * the threads. Import first has importable look at the kind of file, and its beforeChange hook
 * shows the backup step through m_progress, which is set only while such a task runs.
 */
#include "exchange/AdifDialogs.h"

#include "store/QsoStore.h"

#include "exchange/AdifExchange.h"
#include "logbook/Logbook.h"
#include "platform/AppDir.h"
#include "platform/Settings.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// The file dialog answers with the filter's text; the same text tells which one was chosen.
QString AsciiFilter() { return AdifDialogs::tr("ADI, только латиница (*.adi)"); }

}  // namespace

AdifDialogs::AdifDialogs(QWidget* window, Logbook* logbook, QObject* parent)
    : QObject(parent), m_window(window), m_logbook(logbook) {}

// A path set here makes the commands skip the file dialog and the import question; an empty one
// brings them back. Export reads the ASCII choice and import the duplicates choice.
void AdifDialogs::setChoices(const QString& path, bool asciiOnly, bool allowDuplicates) {
  m_path = path;
  m_ascii = asciiOnly;
  m_duplicates = allowDuplicates;
}

// Runs `work` on its own thread and returns its result once that thread has ended, so the work may
// capture the caller's locals by reference.
template <typename Work>
auto AdifDialogs::runWithProgress(const QString& title, Work work) {
  // Set on the window's thread and read by the worker, hence atomic.
  std::atomic_bool cancel{false};
  QProgressDialog progress(title, tr("Отмена"), 0, 1000, m_window);
  progress.setObjectName("AdifProgress");
  progress.setWindowTitle(QString::fromLatin1(kAppTitle));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(300);
  // Reaching 1000 must not reset or hide the window, as the work may go on after the last progress
  // report.
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  connect(&progress, &QProgressDialog::canceled, this, [&cancel] { cancel = true; });
  m_progress = &progress;

  AdifTaskControl control;
  control.cancel = &cancel;
  // Called by the worker. Widgets belong to the window's thread, so the value is posted there; 3
  // of 8 done becomes 375 of 1000.
  control.progress = [&progress](qint64 done, qint64 total) {
    const int value = total > 0 ? int(done * 1000 / total) : 0;
    QMetaObject::invokeMethod(&progress, [&progress, value] { progress.setValue(value); });
  };
  decltype(work(control)) result;
  // Nothing else adds to the journal while the worker reads it.
  const Logbook::BusyScope busy(m_logbook);
  QEventLoop loop;
  std::thread worker([&] {
    result = work(control);
    // Posted rather than called directly: if the worker finishes before exec starts, the request
    // waits in the queue and still ends the loop.
    QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); });
  });
  loop.exec();
  // The loop can end just before the thread does; after the join `result` is complete and nothing
  // uses m_progress any more.
  worker.join();
  m_progress = nullptr;
  progress.close();
  return result;
}

void AdifDialogs::mnuExportAdifClick() {
  QString path = m_path;
  bool ascii = m_ascii;
  if (path.isEmpty()) {
    QString filter;
    path = QFileDialog::getSaveFileName(
        m_window, tr("Экспорт журнала в ADIF"), QDir(AppDir).filePath(u"marlox.adi"_s),
        u"ADI (*.adi);;"_s + AsciiFilter() + u";;ADX (*.adx)"_s, &filter);
    if (path.isEmpty()) return;
    ascii = filter == AsciiFilter();
    // The chosen filter supplies an extension when the name has none; one that was typed is kept.
    if (QFileInfo(path).suffix().isEmpty()) path += filter.startsWith(u"ADX"_s) ? u".adx"_s : u".adi"_s;
  }
  AdifExportOptions options;
  options.asciiOnly = ascii;
  options.countries = m_logbook->countries();
  const AdifExportResult r = runWithProgress(tr("Экспорт журнала в ADIF..."), [&](const AdifTaskControl& c) {
    return m_logbook->store()->exportAdif(path, options, c);
  });
  // The user cancelled and knows it, so no message follows.
  if (r.cancelled) return;
  if (!r.ok) {
    ShowErrorReport(tr("Экспорт в %1 не выполнен:\n%2").arg(QDir::toNativeSeparators(path), r.error),
                    m_window);
    return;
  }
  ShowMessageBox(m_window, QMessageBox::Information, QString::fromLatin1(kAppTitle),
                 tr("Журнал записан в %1.\n\n%2").arg(QDir::toNativeSeparators(path), ExportSummaryText(r.summary)),
                 QMessageBox::Ok, "AdifSummaryBox");
}

// True lets the import go on. False means the user has had an answer already, either a message or
// the offer to apply the file as confirmations.
bool AdifDialogs::importable(const QString& path) {
  // A file that is no log of QSOs is told as such before anything is asked or backed up; one
  // that cannot be read goes on to the import, which says why.
  QString unreadable;
  const AdifFileKind kind = InspectAdifFile(path, &unreadable);
  if (kind == AdifFileKind::Log || !unreadable.isEmpty()) return true;
  const bool confirmations = kind == AdifFileKind::LotwReport || kind == AdifFileKind::EqslInbox;
  // Without a handler for confirmations the offer makes no sense, and the plain message below is
  // shown.
  if (confirmations && m_applyConfirmations) {
    // The file holds confirmations: applying them is what the user most likely wants.
    const int answer = ShowMessageBox(m_window, QMessageBox::Question, QString::fromLatin1(kAppTitle),
                                      tr("%1\n\nПрименить его к журналу как подтверждения QSL?")
                                          .arg(AdifKindText(kind, path)),
                                      QMessageBox::Yes | QMessageBox::No, "AdifKindBox");
    if (answer == QMessageBox::Yes) m_applyConfirmations(path);
    return false;
  }
  ShowMessageBox(m_window, kind == AdifFileKind::NoQsos ? QMessageBox::Information : QMessageBox::Warning,
                 QString::fromLatin1(kAppTitle), AdifKindText(kind, path), QMessageBox::Ok, "AdifKindBox");
  return false;
}

void AdifDialogs::mnuImportAdifClick() {
  QString path = m_path;
  bool duplicates = m_duplicates;
  if (path.isEmpty()) {
    path = QFileDialog::getOpenFileName(m_window, tr("Импорт ADIF в журнал"), AppDir,
                                        AdifFileFilter());
    if (path.isEmpty()) return;
    if (!importable(path)) return;
    QMessageBox ask(QMessageBox::Question, QString::fromLatin1(kAppTitle),
                    tr("Добавить в журнал QSO из файла %1?").arg(QDir::toNativeSeparators(path)),
                    QMessageBox::Yes | QMessageBox::No, m_window);
    ask.setObjectName("AdifImportQuestion");
    auto* box = new QCheckBox(tr("Добавлять и повторы (тот же позывной, дата и время)"), &ask);
    ask.setCheckBox(box);
    ask.setDefaultButton(QMessageBox::Yes);
    if (ask.exec() != QMessageBox::Yes) return;
    // The box is read after the question is answered; duplicates are left out unless it was
    // ticked.
    duplicates = box->isChecked();
  } else if (!importable(path)) {
    return;
  }
  AdifImportOptions options;
  options.allowDuplicates = duplicates;
  // Must run on the worker thread: the blocking call waits for the window's thread and would
  // deadlock if made from it. m_progress is valid here, as it is set before the worker starts and
  // cleared after it ends.
  options.beforeChange = [this] {
    // A backup of a large journal takes seconds: the progress window is up, saying so, before
    // the copy starts.
    QMetaObject::invokeMethod(
        m_progress,
        [p = m_progress] {
          p->setLabelText(tr("Резервная копия данных перед импортом..."));
          // Shown explicitly, because the delay before the window appears by itself may not have
          // passed.
          p->show();
        },
        Qt::BlockingQueuedConnection);
    // The backup stays on the worker thread, so the window keeps repainting meanwhile.
    if (m_beforeImport) m_beforeImport();
    // No need to wait here: the label may change while the import is already running.
    QMetaObject::invokeMethod(m_progress, [p = m_progress] { p->setLabelText(tr("Импорт ADIF в журнал...")); });
  };
  const AdifImportResult r = runWithProgress(tr("Импорт ADIF в журнал..."), [&](const AdifTaskControl& c) {
    return m_logbook->store()->importAdif(path, options, c);
  });
  if (r.cancelled) return;
  if (!r.ok) {
    // The journal is as it was: the import writes it only whole.
    ShowErrorReport(tr("Импорт из %1 не выполнен, журнал не изменён:\n%2").arg(
                        QDir::toNativeSeparators(path), r.error),
                    m_window);
    return;
  }
  // The store holds the new journal already, and the grid shows it.
  ShowMessageBox(m_window, QMessageBox::Information, QString::fromLatin1(kAppTitle),
                 tr("Импорт из %1 завершён.\n\n%2").arg(QDir::toNativeSeparators(path), ImportSummaryText(r.summary)),
                 QMessageBox::Ok, "AdifSummaryBox");
}
