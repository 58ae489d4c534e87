/*
 * Keeps one folder and prefixes it to tails that bring their own leading slash.
 */
#include "app/AppGlobals.h"

QString AppDir;

QString AppPath(const QString& tail) { return AppDir + tail; }
