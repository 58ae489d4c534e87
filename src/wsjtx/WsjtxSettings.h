#pragma once
#include <QHostAddress>
#include <QList>
#include <QString>

class ProfileFile;

// "[WSJTX]" in options.ini. Every key is written only once it has been set, so a file that
// never had them stays byte for byte.
inline const QString kIniSectionWsjtx = QStringLiteral("WSJTX");
inline const QString kIniKeyWsjtxEnabled = QStringLiteral("Enabled");
inline const QString kIniKeyWsjtxAddress = QStringLiteral("Address");
inline const QString kIniKeyWsjtxPort = QStringLiteral("Port");
inline const QString kIniKeyWsjtxForward = QStringLiteral("Forward");

inline const QString kDefaultWsjtxAddress = QStringLiteral("127.0.0.1");
inline constexpr quint16 kDefaultWsjtxPort = 2237;

struct WsjtxEndpoint {
  QHostAddress address;
  quint16 port = 0;
  bool operator==(const WsjtxEndpoint&) const = default;
};

struct WsjtxSettings {
  bool enabled = false;
  QString address = kDefaultWsjtxAddress;  // a unicast address or a multicast group
  quint16 port = kDefaultWsjtxPort;
  QString forward;                         // "host:port, host:port"
};

WsjtxSettings ReadWsjtxSettings(const ProfileFile& ini);

// "127.0.0.1:2238, 224.0.0.1:2239": addresses as numbers, or "localhost". Empty text is no
// target. On a fault, `error` names the piece that cannot be read and the list is empty.
QList<WsjtxEndpoint> ParseWsjtxForward(const QString& text, QString* error);
// An address the listener can take (a number, or "localhost"); null otherwise.
QHostAddress ParseWsjtxAddress(const QString& text);
