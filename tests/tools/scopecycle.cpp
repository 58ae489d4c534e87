// One start and close of Marlox as a user does it, for the oscilloscope's exit tests:
//   scopecycle [wait-ms]
// Runs in a fresh temporary data directory, starts the windows as the program does, waits
// until the oscilloscope has drawn a block (at once when it is not running; at most wait-ms,
// default 3000), then closes the main window, answering "Yes" to every question. Prints
// "running=R blocks=N" and ends the way the program ends; the exit code is the program's.
// With SCOPECYCLE_BLOCK=<folder> the start fails on that folder, as a user sees it when the
// folder cannot be made.
#include "app/AudioScope.h"
#include "app/Forms.h"
#include "app/TfrmMain.h"
#include "fixtures/ModalHelper.h"
#include "fixtures/TempAppDir.h"
#include "platform/AppDir.h"
#include "ui/Messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {
// Answers any question of the program with its "Yes" (or "OK") button.
void AnswerYesToEverything() {
  auto* t = new QTimer(qApp);
  t->setInterval(10);
  QObject::connect(t, &QTimer::timeout, [] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible()) return;
    for (auto* b : w->findChildren<QAbstractButton*>()) {
      const QString name = b->objectName();
      QString text = b->text();
      text.remove('&');
      if (name == "Yes" || name == "OK" || text == "Yes" || text == "OK" ||
          text == u"Да"_s) {
        b->click();
        return;
      }
    }
  });
  t->start();
}
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int waitMs = argc > 1 ? std::atoi(argv[1]) : 3000;
  QApplication::setApplicationName(QString::fromLatin1(kAppTitle));
  QApplication::setQuitOnLastWindowClosed(false);
  // SCOPECYCLE_BLOCK=Data puts a plain file where that folder belongs: the start then fails.
  // Otherwise an empty journal and frequency database, so that creating the windows asks nothing.
  const QString block = qEnvironmentVariable("SCOPECYCLE_BLOCK");
  TempAppDir dir(block.isEmpty() ? TempAppDir::WithEmptyJournal : TempAppDir::Nothing);
  if (!block.isEmpty()) {
    QFile f(dir.path() + "/" + block);
    if (!f.open(QIODevice::WriteOnly)) return 3;
  } else {
    QDir().mkpath(dir.path() + "/Data");
    QFile(dir.path() + "/Data/freq.dat").open(QIODevice::WriteOnly);
  }
  AnswerYesToEverything();
  InstallFatalStopHandler({});
  if (!CreateForms()) return 0;
  QObject::connect(frmMain, &TfrmMain::closed, &app, [] { QCoreApplication::exit(0); });
  frmMain->show();

  const QDeadlineTimer deadline(waitMs);
  auto* watch = new QTimer(&app);
  watch->setInterval(5);
  QObject::connect(watch, &QTimer::timeout, [&] {
    AudioScope* scope = frmMain->scope();
    if (scope->ScopeRunning() && scope->blocksDrawn() == 0 && !deadline.hasExpired()) return;
    watch->stop();
    std::printf("running=%d blocks=%d\n", scope->ScopeRunning() ? 1 : 0, scope->blocksDrawn());
    std::fflush(stdout);
    frmMain->close();
  });
  watch->start();
  const int rc = QApplication::exec();
  DestroyForms();
  return rc;
}
