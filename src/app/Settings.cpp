// Placeholder until the settings file lands.
#include "app/Settings.h"
#include "app/AppGlobals.h"
TMainSettings MainSettings;
QString OptionsIniPath() { return AppPath("/options.ini"); }
void LoadMainSettings() {}
