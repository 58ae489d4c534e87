#include "platform/AppDir.h"
#include "app/CommandLine.h"
#include "app/Forms.h"
#include "app/TfrmMain.h"
#include "ui/Messages.h"
#include "platform/Language.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QIcon>

int main(int argc, char** argv) {
  // Export, import, --version and --help end here, without a window or a display.
  if (const std::optional<int> rc = RunCommandLine(argc, argv)) return *rc;
  QApplication app(argc, argv);
  // The program's texts and Qt's own buttons and dialogs in the language options.ini names
  // (or the locale's); the options dialog changes it for the next start.
  InstallLanguageOf(QDir::currentPath());
  QApplication::setApplicationName(QString::fromLatin1(kAppTitle));
  QApplication::setWindowIcon(QIcon(":/images/marlox.svg"));
  QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
  // The main window decides when the program ends; a tool window left open must not keep it.
  QApplication::setQuitOnLastWindowClosed(false);

  InstallFatalStopHandler({});  // the main window adds switching CAT control off
  if (!CreateForms()) return 0;  // the folder message has been shown
  // exit(), not quit(): quit() would ask every window to close again.
  QObject::connect(frmMain, &TfrmMain::closed, &app, [] { QCoreApplication::exit(0); });
  frmMain->showMaximized();
  const int rc = QApplication::exec();
  DestroyForms();
  return rc;
}
