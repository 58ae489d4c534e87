#pragma once
#include <QString>
#include <QtGlobal>

// Sections and keys of the settings file, and the defaults of their read sites.
inline const QString kIniSectionCat = QStringLiteral("CAT");
inline const QString kIniSectionInterface = QStringLiteral("INTERFACE");
inline const QString kIniKeyComPort = QStringLiteral("ComPort");
inline const QString kIniKeyPacing = QStringLiteral("Pacing");
inline const QString kIniKeyDownUpStep = QStringLiteral("DOWN/UPStep");
inline const QString kIniKeyPttHotKey = QStringLiteral("PTTHotKey");
inline const QString kIniKeyRigModel = QStringLiteral("RigModel");
inline const QString kIniKeyBaud = QStringLiteral("Baud");
inline const QString kIniKeyNoQslColor = QStringLiteral("NoQSLColor");
inline const QString kIniKeyYesQslColor = QStringLiteral("YesQSLColor");

inline const QString kDefaultDownUpStep = QStringLiteral("100 kHz");
inline constexpr qint32 kDefaultPttHotKey = 16496;         // Ctrl+F1
inline constexpr qint32 kDefaultNoQslColor = -16777199;    // system colour 17, grey text
inline constexpr qint32 kDefaultYesQslColor = -16777208;   // system colour 8, window text

// The settings the main window keeps in memory from start-up to exit.
struct TMainSettings {
  QString DownUpStep = kDefaultDownUpStep;
  qint32 NoQSLColor = kDefaultNoQslColor;
  qint32 YesQSLColor = kDefaultYesQslColor;
};
extern TMainSettings MainSettings;

// Path of the settings file: AppDir + "/options.ini".
QString OptionsIniPath();

// Reads "DOWN/UPStep", "NoQSLColor" and "YesQSLColor" into MainSettings, with their defaults.
void LoadMainSettings();
