// Starts Marlox on the journal of a data directory, as a user does, and tells how the start
// ended: "stopped: <message>" for a fatal stop (exit code 0, as the program ends), or
// "loaded: <rows>" once the journal is in the grid.
//   journalstart DIR [ADDRESS-SPACE-MB]
// With an address-space limit the process may map and allocate only that much more than it
// holds once its windows are made.
#include "app/Forms.h"
#include "app/TfrmMain.h"
#include "logbook/JournalModel.h"
#include "logbook/Logbook.h"
#include "platform/Fatal.h"
#include "ui/Messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

namespace {

void PressOkInEveryBox() {
  auto* t = new QTimer(qApp);
  t->setInterval(10);
  QObject::connect(t, &QTimer::timeout, [] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible()) return;
    for (auto* b : w->findChildren<QAbstractButton*>())
      if (b->objectName() == "OK" || b->text().remove('&') == "OK") return b->click();
  });
  t->start();
}

long AddressSpaceBytes() {
  FILE* f = std::fopen("/proc/self/statm", "r");
  long pages = 0;
  if (f && std::fscanf(f, "%ld", &pages) != 1) pages = 0;
  if (f) std::fclose(f);
  return pages * ::sysconf(_SC_PAGESIZE);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2 || !QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) return 3;
  QApplication::setQuitOnLastWindowClosed(false);
  SetExitHook([](int code) {
    std::printf("stopped: %s\n", qPrintable(LastFatalMessage()));
    std::fflush(stdout);
    ::_exit(code);
  });
  InstallFatalStopHandler({});
  PressOkInEveryBox();
  if (!CreateForms()) return 4;
  if (argc > 2) {
    const rlim_t limit = rlim_t(AddressSpaceBytes()) + rlim_t(std::atol(argv[2])) * 1024 * 1024;
    const rlimit rl{limit, limit};
    if (::setrlimit(RLIMIT_AS, &rl) != 0) return 5;
  }
  auto* watch = new QTimer(&app);
  watch->setInterval(10);
  QObject::connect(watch, &QTimer::timeout, [] {
    if (!frmMain->logbook()->loaded()) return;
    std::printf("loaded: %d\n", frmMain->journal()->rowCount());
    std::fflush(stdout);
    QCoreApplication::exit(0);
  });
  watch->start();
  const int rc = QApplication::exec();
  DestroyForms();
  return rc;
}
