/*
 * Expands a port list by comparing canonical paths, reading the link folder once for the whole
 * list.
 */
#include "platform/SerialPorts.h"

#include <QDir>
#include <QFileInfo>

QStringList WithStableNames(const QStringList& ports, const QString& byIdDir) {
  const QDir dir(byIdDir);
  const QFileInfoList links =
      dir.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
  QStringList out;
  for (const QString& port : ports) {
    out.append(port);
    const QString device = QFileInfo(port).canonicalFilePath();
    // A dangling link also resolves to an empty path and would otherwise match a missing port.
    if (device.isEmpty()) continue;
    for (const QFileInfo& link : links)
      if (link.canonicalFilePath() == device) out.append(link.absoluteFilePath());
  }
  return out;
}
