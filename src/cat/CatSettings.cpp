#include "cat/CatSettings.h"

#include "app/Settings.h"
#include "platform/ProfileFile.h"

void ReadCatSettings(QString& port, int& pacing) {
  const ProfileFile ini(OptionsIniPath());
  port = ini.ReadString(QStringLiteral("CAT"), QStringLiteral("ComPort"), QString());
  pacing = ini.ReadInteger(QStringLiteral("CAT"), QStringLiteral("Pacing"), 0);
}
