/*
 * Translates between the cluster section of the ini and ClusterSettings. Reading trims texts and
 * replaces unusable values by defaults; writing yields entries for the caller to save.
 */
#include "cluster/ClusterSettings.h"

#include "dxcc/Locator.h"

ClusterSettings ReadClusterSettings(const ProfileFile& ini) {
  ClusterSettings s;
  s.host = ini.ReadString(kIniSectionCluster, kIniKeyClusterHost, QString()).trimmed();
  const qint32 port = ini.ReadInteger(kIniSectionCluster, kIniKeyClusterPort, kDefaultClusterPort);
  // Checked before the cast, which would wrap: 65537 would become port 1, but gives 7300 here.
  s.port = (port > 0 && port <= 65535) ? quint16(port) : kDefaultClusterPort;
  s.login = ini.ReadString(kIniSectionCluster, kIniKeyClusterLogin, QString()).trimmed();
  s.autoConnect = ini.ReadInteger(kIniSectionCluster, kIniKeyClusterAutoConnect, 0) != 0;
  return s;
}

QString ClusterLogin(const ProfileFile& ini, const ClusterSettings& settings) {
  if (!settings.login.isEmpty()) return settings.login;
  return ini.ReadString(kIniSectionStation, kIniKeyStationCallsign, QString()).trimmed().toUpper();
}

QList<ProfileFile::Entry> ClusterEntries(const ProfileFile& ini, const ClusterSettings& s) {
  QList<ProfileFile::Entry> out;
  // A default is still written over a stored value. Going back from 7373 to 7300 must replace the
  // old line, while 7300 with no Port key, or an empty one, adds nothing.
  auto add = [&](const QString& key, const QString& value, bool isDefault) {
    if (!isDefault || !ini.ReadString(kIniSectionCluster, key, QString()).isEmpty())
      out.append({kIniSectionCluster, key, value});
  };
  add(kIniKeyClusterHost, s.host.trimmed(), s.host.trimmed().isEmpty());
  add(kIniKeyClusterPort, QString::number(s.port), s.port == kDefaultClusterPort);
  add(kIniKeyClusterLogin, s.login.trimmed(), s.login.trimmed().isEmpty());
  add(kIniKeyClusterAutoConnect, s.autoConnect ? QStringLiteral("1") : QStringLiteral("0"),
      !s.autoConnect);
  return out;
}
