#include "wsjtx/WsjtxListener.h"

#include <QCoreApplication>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>

WsjtxListener::WsjtxListener(LogFunction log, QObject* parent) : QObject(parent), m_log(std::move(log)) {
  m_clock.start();
  m_expiry.setSingleShot(true);
  connect(&m_expiry, &QTimer::timeout, this, &WsjtxListener::expirePairs);
}

WsjtxListener::~WsjtxListener() { stop(); }

void WsjtxListener::setPairWindow(qint64 ms) { m_pairing = WsjtxPairing(ms); }

quint16 WsjtxListener::localPort() const { return m_socket ? m_socket->localPort() : 0; }

void WsjtxListener::stop() {
  // QSOs held for a partner are logged rather than lost.
  log(m_pairing.expire(std::numeric_limits<qint64>::max()));
  delete m_socket;
  m_socket = nullptr;
  delete m_out;
  m_out = nullptr;
  m_joinedLoopback = false;
}

QString WsjtxListener::start(const WsjtxSettings& s) {
  stop();
  if (!s.enabled) return QString();
  QString error;
  m_forward = ParseWsjtxForward(s.forward, &error);
  if (!error.isEmpty()) return error;
  const QHostAddress address = ParseWsjtxAddress(s.address);
  if (address.isNull())
    return QCoreApplication::translate("Wsjtx", "Не могу понять адрес \"%1\"").arg(s.address);
  auto* socket = new QUdpSocket(this);
  const bool multicast = address.isMulticast();
  // A group is shared with the other programs listening to it; a unicast port is ours alone.
  const bool bound =
      multicast ? socket->bind(address.protocol() == QAbstractSocket::IPv6Protocol ? QHostAddress::AnyIPv6
                                                                                 : QHostAddress::AnyIPv4,
                               s.port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)
                : socket->bind(address, s.port);
  if (!bound) {
    error = QCoreApplication::translate("Wsjtx", "Не могу открыть порт UDP %1 на %2: %3")
                .arg(s.port)
                .arg(s.address, socket->errorString());
    delete socket;
    return error;
  }
  if (multicast) {
    // Linux's loopback has no MULTICAST flag, yet WSJT-X sends its multicast there by default:
    // join on it by name, then on every interface that takes multicast.
    bool any = false;
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
      const auto flags = nic.flags();
      if (!(flags & QNetworkInterface::IsUp)) continue;
      const bool loop = flags & QNetworkInterface::IsLoopBack;
      if (!loop && !(flags & QNetworkInterface::CanMulticast)) continue;
      if (socket->joinMulticastGroup(address, nic)) {
        any = true;
        if (loop) m_joinedLoopback = true;
      }
    }
    if (!any && !socket->joinMulticastGroup(address)) {
      error = QCoreApplication::translate("Wsjtx", "Не могу войти в группу %1: %2")
                  .arg(s.address, socket->errorString());
      delete socket;
      return error;
    }
  }
  m_socket = socket;
  if (!m_forward.isEmpty()) {
    m_out = new QUdpSocket(this);
    m_out->bind(QHostAddress(QHostAddress::AnyIPv4), 0);
    // Forwarded multicast stays on this machine, as WSJT-X's own does by default.
    m_out->setSocketOption(QAbstractSocket::MulticastLoopbackOption, 1);
  }
  connect(m_socket, &QUdpSocket::readyRead, this, &WsjtxListener::readPending);
  return QString();
}

void WsjtxListener::readPending() {
  m_readQueued = false;
  if (!m_socket) return;
  for (int n = 0; n < kSlice && m_socket->hasPendingDatagrams(); ++n) {
    const QNetworkDatagram d = m_socket->receiveDatagram(65536);
    const QByteArray bytes = d.data();
    ++m_counts.received;
    if (m_out)
      for (const WsjtxEndpoint& to : m_forward)
        if (m_out->writeDatagram(bytes, to.address, to.port) == bytes.size()) ++m_counts.forwarded;
    handleDatagram(bytes);
  }
  // What is left waits for the next turn, after the window's own events.
  if (m_socket && m_socket->hasPendingDatagrams() && !m_readQueued) {
    m_readQueued = true;
    QMetaObject::invokeMethod(this, &WsjtxListener::readPending, Qt::QueuedConnection);
  }
}

void WsjtxListener::handleDatagram(QByteArrayView datagram) {
  const WsjtxMessage m = DecodeWsjtx(datagram);
  if (m.refusal == WsjtxRefusal::Ignored) return;
  if (!m.ok()) {
    ++m_counts.dropped;
    ++m_counts.byRefusal[size_t(m.refusal)];
    emit dropped(m.refusal);
    return;
  }
  const qint64 now = nowMs();
  switch (m.type) {
    case WsjtxType::Heartbeat: {
      Peer& p = m_peers[m.id];
      p.id = m.id;
      p.lastHeardMs = now;
      break;
    }
    case WsjtxType::Status: {
      Peer& p = m_peers[m.id];
      p.id = m.id;
      p.lastHeardMs = now;
      p.status = m.status;
      p.hasStatus = true;
      emit statusChanged();
      break;
    }
    case WsjtxType::Close:
      if (m_peers.remove(m.id)) emit statusChanged();
      break;
    case WsjtxType::QsoLogged:
      log(m_pairing.offer(ContactFromQso(m.id, m.qso), WsjtxPairing::Kind::QsoLogged, now));
      break;
    case WsjtxType::LoggedAdif: {
      const std::optional<WsjtxContact> c = ContactFromAdif(m.id, m.adif);
      if (!c) {
        ++m_counts.dropped;
        ++m_counts.byRefusal[size_t(WsjtxRefusal::NoCall)];
        emit dropped(WsjtxRefusal::NoCall);
        break;
      }
      log(m_pairing.offer(*c, WsjtxPairing::Kind::LoggedAdif, now));
      break;
    }
    default:
      break;
  }
  m_counts.repeats = m_pairing.repeats();
  scheduleExpiry();
}

void WsjtxListener::log(const std::vector<WsjtxContact>& contacts) {
  for (const WsjtxContact& c : contacts) {
    ++m_counts.logged;
    if (m_log) m_log(c);
    emit contactLogged(c);
  }
}

void WsjtxListener::scheduleExpiry() {
  const qint64 next = m_pairing.nextDeadline();
  if (next < 0) {
    m_expiry.stop();
    return;
  }
  m_expiry.start(int(qBound<qint64>(0, next - nowMs(), qint64(60000))));
}

void WsjtxListener::expirePairs() {
  log(m_pairing.expire(nowMs()));
  scheduleExpiry();
}

std::optional<WsjtxListener::Peer> WsjtxListener::liveStatus() const {
  const qint64 now = nowMs();
  std::optional<Peer> best;
  for (const Peer& p : m_peers)
    if (p.hasStatus && now - p.lastHeardMs <= kAliveMs && (!best || p.lastHeardMs > best->lastHeardMs))
      best = p;
  return best;
}
