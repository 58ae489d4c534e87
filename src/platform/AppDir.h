#pragma once
#include <QString>

// The directory that was current when the main window was created. Every file of the
// program lives below it ("/options.ini", "/Data/journal.dat", ...).
extern QString AppDir;

// Title of the application and of its plain message boxes.
inline const char* const kAppTitle = "Marlox FT-840";

// The file name the help buttons open; the program shows its own built-in help for it.
inline const char* const kHelpFile = "Marlox.hlp";

QString AppPath(const QString& tail);  // AppDir + tail, tail starting with "/"
