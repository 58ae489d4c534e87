#pragma once
#include <QString>

class QWidget;

// Shows topic `context` of the program's help (the file name is the one the help buttons
// name, "Marlox.hlp"); context 0 is the first page. The help window is not modal.
void ShowHelp(const QString& helpFile, int context);

// The help window, once it has been shown (for tests); nullptr before.
QWidget* HelpWindow();
