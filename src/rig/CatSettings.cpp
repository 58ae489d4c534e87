/*
 * Reads the radio's options from the ini file into a CatSettings; the two-value overload goes
 * through the same read, so both share one set of keys and defaults.
 */
#include "rig/CatSettings.h"

#include "platform/Settings.h"
#include "platform/ProfileFile.h"

CatSettings ReadCatSettings() {
  const ProfileFile ini(OptionsIniPath());
  CatSettings s;
  s.port = ini.ReadString(kIniSectionCat, kIniKeyComPort, QString());
  s.pacing = ini.ReadInteger(kIniSectionCat, kIniKeyPacing, 0);
  s.rigModel = ini.ReadInteger(kIniSectionCat, kIniKeyRigModel, 0);
  s.baud = ini.ReadInteger(kIniSectionCat, kIniKeyBaud, 0);
  return s;
}

void ReadCatSettings(QString& port, int& pacing) {
  const CatSettings s = ReadCatSettings();
  port = s.port;
  pacing = s.pacing;
}
