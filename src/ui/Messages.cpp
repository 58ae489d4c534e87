/*
 * Shows modal message boxes through one function, ShowMessageBox, which both the error report and
 * the fatal stop handler use.
 */
#include "ui/Messages.h"

#include "platform/AppDir.h"
#include "platform/Fatal.h"

#include <QApplication>

using namespace Qt::StringLiterals;

QMessageBox::StandardButton ShowMessageBox(QWidget* parent, QMessageBox::Icon icon,
                                           const QString& title, const QString& text,
                                           QMessageBox::StandardButtons buttons,
                                           const char* objectName) {
  // Without a parent the box attaches to the active window, so it is modal over the window in use.
  QMessageBox box(icon, title, text, buttons, parent ? parent : QApplication::activeWindow());
  box.setObjectName(QLatin1String(objectName));
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

void ShowErrorReport(const QString& text, QWidget* parent) {
  ShowMessageBox(parent, QMessageBox::Critical, QString::fromLatin1(kAppTitle), text,
                 QMessageBox::Ok, "ErrorReportBox");
}

void InstallFatalStopHandler(std::function<void()> catOff) {
  SetFatalHandler([catOff](const QString& firstLine) {
    // A stored break of LF CR is one line break on the screen.
    QString shown = firstLine;
    shown.replace(u"\n\r"_s, u"\n"_s);
    ShowMessageBox(nullptr, QMessageBox::Critical, QCoreApplication::translate("FatalStop", "Внимание"),
                   QCoreApplication::translate("FatalStop", "%1\nПриложение будет закрыто.").arg(shown),
                   QMessageBox::Ok, "FatalStopBox");
    // Reached after the user closes the box, since exec blocks until then; it must come before
    // EndProgram. An empty std::function would throw if called, hence the test.
    if (catOff) catOff();
    EndProgram(0);
  });
}
