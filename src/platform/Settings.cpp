/*
 * Holds the one shared settings object, which carries its defaults until LoadMainSettings
 * overwrites all three fields from the ini file, key by key with a fallback.
 */
#include "platform/Settings.h"

#include "platform/AppDir.h"
#include "platform/ProfileFile.h"

TMainSettings MainSettings;

QString OptionsIniPath() { return AppPath("/options.ini"); }

void LoadMainSettings() {
  const ProfileFile ini(OptionsIniPath());
  MainSettings.DownUpStep = ini.ReadString(kIniSectionCat, kIniKeyDownUpStep, kDefaultDownUpStep);
  MainSettings.NoQSLColor =
      ini.ReadInteger(kIniSectionInterface, kIniKeyNoQslColor, kDefaultNoQslColor);
  MainSettings.YesQSLColor =
      ini.ReadInteger(kIniSectionInterface, kIniKeyYesQslColor, kDefaultYesQslColor);
}
