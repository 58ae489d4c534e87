#pragma once
#include <QString>

// The radio's settings of section "CAT", read fresh from the settings file at every call.
struct CatSettings {
  QString port;       // "ComPort": a device path, or host:port for a network radio
  int pacing = 0;     // "Pacing", sent to the FT-840 when CAT control is switched on
  int rigModel = 0;   // "RigModel": 0 (or absent) is the built-in FT-840 link, else a Hamlib model
  int baud = 0;       // "Baud": 0 (or absent) is the model's own rate
};
CatSettings ReadCatSettings();

// Reads "ComPort" (default empty) and "Pacing" (default 0).
void ReadCatSettings(QString& port, int& pacing);
