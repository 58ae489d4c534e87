#pragma once
#include "platform/ProfileFile.h"

#include <QList>
#include <QString>

// [CLUSTER] in options.ini: the node and the login. Each key is written only once it is set
// (or was in the file already), so a file without the cluster keeps its lines as before.
inline const QString kIniSectionCluster = QStringLiteral("CLUSTER");
inline const QString kIniKeyClusterHost = QStringLiteral("Host");
inline const QString kIniKeyClusterPort = QStringLiteral("Port");
inline const QString kIniKeyClusterLogin = QStringLiteral("Login");
inline const QString kIniKeyClusterAutoConnect = QStringLiteral("AutoConnect");
// The station's own callsign, the login when none is given.
inline const QString kIniKeyStationCallsign = QStringLiteral("Callsign");

inline constexpr quint16 kDefaultClusterPort = 7300;

struct ClusterSettings {
  QString host;
  quint16 port = kDefaultClusterPort;
  QString login;  // as set; empty: the station's own callsign
  bool autoConnect = false;
};

ClusterSettings ReadClusterSettings(const ProfileFile& ini);
// The login the node gets: the one set, else [STATION] Callsign.
QString ClusterLogin(const ProfileFile& ini, const ClusterSettings& settings);
// The entries Save writes for `s`: each key whose value differs from its default or that the
// file holds already.
QList<ProfileFile::Entry> ClusterEntries(const ProfileFile& ini, const ClusterSettings& s);
