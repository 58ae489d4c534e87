/*
 * Turns the text of an options.ini and of the options page into values the listener can use.
 * Reading repairs a bad port or an empty address with the default but passes other address and
 * forward texts on unparsed; the two parsers judge those later and report what they cannot read.
 */
#include "wsjtx/WsjtxSettings.h"

#include "platform/ProfileFile.h"

#include <QCoreApplication>

WsjtxSettings ReadWsjtxSettings(const ProfileFile& ini) {
  WsjtxSettings s;
  s.enabled = ini.ReadInteger(kIniSectionWsjtx, kIniKeyWsjtxEnabled, 0) != 0;
  s.address = ini.ReadString(kIniSectionWsjtx, kIniKeyWsjtxAddress, kDefaultWsjtxAddress).trimmed();
  if (s.address.isEmpty()) s.address = kDefaultWsjtxAddress;
  const int port = ini.ReadInteger(kIniSectionWsjtx, kIniKeyWsjtxPort, kDefaultWsjtxPort);
  // Tested as an int before narrowing: 70000 gives 2237, where a plain cast would give 4464.
  s.port = port > 0 && port < 65536 ? quint16(port) : kDefaultWsjtxPort;
  s.forward = ini.ReadString(kIniSectionWsjtx, kIniKeyWsjtxForward, QString()).trimmed();
  return s;
}

QHostAddress ParseWsjtxAddress(const QString& text) {
  const QString t = text.trimmed();
  if (t.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return QHostAddress::LocalHost;
  QHostAddress a;
  // Takes numeric addresses and does no name lookup, so a host name other than localhost comes
  // back null.
  if (!a.setAddress(t)) return {};
  return a;
}

QList<WsjtxEndpoint> ParseWsjtxForward(const QString& text, QString* error) {
  QList<WsjtxEndpoint> out;
  for (const QString& raw : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QString piece = raw.trimmed();
    if (piece.isEmpty()) continue;
    // The last colon splits off the port, since an IPv6 address has colons of its own:
    // "[::1]:2238" gives "[::1]" and 2238, and the brackets are then removed.
    const qsizetype colon = piece.lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    const uint port = colon > 0 ? piece.mid(colon + 1).toUInt(&ok) : 0;
    QString host = colon > 0 ? piece.left(colon) : QString();
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'))) host = host.mid(1, host.size() - 2);
    const QHostAddress a = ParseWsjtxAddress(host);
    if (!ok || port == 0 || port > 65535 || a.isNull()) {
      if (error)
        *error = QCoreApplication::translate("Wsjtx", "Не могу понять адрес пересылки \"%1\" "
                                                      "(нужно адрес:порт, например 127.0.0.1:2238)")
                     .arg(piece);
      // One bad piece discards the targets read before it.
      return {};
    }
    out.append({a, quint16(port)});
  }
  if (error) error->clear();
  return out;
}
