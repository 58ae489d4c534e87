/*
 * Holds the base directory and joins paths without adding a separator.
 */
#include "platform/AppDir.h"

QString AppDir;

QString AppPath(const QString& tail) { return AppDir + tail; }
