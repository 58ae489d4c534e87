#include "ui/Messages.h"

#include "platform/AppDir.h"
#include "platform/Fatal.h"

#include <QApplication>

QMessageBox::StandardButton ShowMessageBox(QWidget* parent, QMessageBox::Icon icon,
                                           const QString& title, const QString& text,
                                           QMessageBox::StandardButtons buttons,
                                           const char* objectName) {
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
    ShowMessageBox(nullptr, QMessageBox::Critical, QString::fromUtf8("Внимание"),
                   firstLine + QString::fromUtf8("\nПриложение будет закрыто."), QMessageBox::Ok,
                   "FatalStopBox");
    if (catOff) catOff();
    EndProgram(0);
  });
}
