#pragma once
#include <QString>
#include <QStringList>

// Where Linux keeps the stable names of serial devices: one link per device, named after the
// adapter's maker, model and serial number, so it survives replugging and reordering.
inline const char* const kSerialByIdDir = "/dev/serial/by-id";

// `ports` with, right after each, the links of `byIdDir` that lead to that same device
// (sorted by name). A port without such a link stands alone; links to unlisted devices are
// left out.
QStringList WithStableNames(const QStringList& ports,
                            const QString& byIdDir = QString::fromLatin1(kSerialByIdDir));
