#pragma once
#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

// A standard message box with the program's title, icon and buttons; `objectName` lets
// tests find it. Returns the button pressed.
QMessageBox::StandardButton ShowMessageBox(QWidget* parent, QMessageBox::Icon icon,
                                           const QString& title, const QString& text,
                                           QMessageBox::StandardButtons buttons,
                                           const char* objectName);

// The general error report: a box titled with the application title showing `text`.
// The action in progress ends; the program goes on.
void ShowErrorReport(const QString& text, QWidget* parent = nullptr);

// Makes fatal stops show "Внимание" with the step's message, then call `catOff` (switch CAT
// control off if it is on; may be empty) and end the program with code 0.
void InstallFatalStopHandler(std::function<void()> catOff);
