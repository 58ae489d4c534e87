/*
 * Loads the CAT port name and pacing; both outputs are overwritten even when the keys are absent.
 */
#include "cat/CatSettings.h"

#include "platform/Settings.h"
#include "platform/ProfileFile.h"

void ReadCatSettings(QString& port, int& pacing) {
  const ProfileFile ini(OptionsIniPath());
  port = ini.ReadString(kIniSectionCat, kIniKeyComPort, QString());
  pacing = ini.ReadInteger(kIniSectionCat, kIniKeyPacing, 0);
}
