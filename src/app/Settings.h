#pragma once
#include <QString>
#include <QtGlobal>

// The settings the main window keeps in memory from start-up to exit.
struct TMainSettings {
  QString DownUpStep = QStringLiteral("100 kHz");
  qint32 NoQSLColor = -16777199;   // system colour 17, grey text
  qint32 YesQSLColor = -16777208;  // system colour 8, window text
};
extern TMainSettings MainSettings;

// Path of the settings file: AppDir + "/options.ini".
QString OptionsIniPath();

// Reads "DOWN/UPStep", "NoQSLColor" and "YesQSLColor" into MainSettings, with their defaults.
void LoadMainSettings();
