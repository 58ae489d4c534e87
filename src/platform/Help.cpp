/*
 * Help does nothing here: ShowHelp() ignores its arguments, HelpWindow() returns null.
 */
#include "platform/Help.h"
#include <QWidget>
void ShowHelp(const QString&, int) {}
QWidget* HelpWindow() { return nullptr; }
