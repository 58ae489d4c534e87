#include "wsjtx/WsjtxListener.h"

#include "wsjtx/WsjtxReceiver.h"

#include <limits>

WsjtxListener::WsjtxListener(LogFunction log, QObject* parent) : QObject(parent), m_log(std::move(log)) {
  m_clock.start();
  m_expiry.setSingleShot(true);
  connect(&m_expiry, &QTimer::timeout, this, &WsjtxListener::expirePairs);
  m_receiver = new WsjtxReceiver([this] { QMetaObject::invokeMethod(this, &WsjtxListener::drain, Qt::QueuedConnection); });
  m_receiver->moveToThread(&m_thread);
  m_thread.setObjectName(QStringLiteral("wsjtx-udp"));
  m_thread.start();
}

WsjtxListener::~WsjtxListener() {
  stop();
  m_thread.quit();
  m_thread.wait();
  // Its thread has ended: it is deleted here, after everything it did there.
  delete m_receiver;
}

void WsjtxListener::setPairWindow(qint64 ms) { m_pairing = WsjtxPairing(ms); }

quint16 WsjtxListener::localPort() const { return m_listening ? m_receiver->port() : 0; }
bool WsjtxListener::joinedLoopback() const { return m_listening && m_receiver->joinedLoopback(); }

WsjtxListener::Counts WsjtxListener::counts() const {
  Counts c = m_counts;
  c.forwarded = m_receiver->forwarded();
  c.overflowed = m_receiver->overflowed();
  return c;
}

void WsjtxListener::stop() {
  if (m_listening) m_receiver->close();
  m_listening = false;
  // QSOs held for a partner are logged rather than lost.
  log(m_pairing.expire(std::numeric_limits<qint64>::max()));
  m_expiry.stop();
}

QString WsjtxListener::start(const WsjtxSettings& s) {
  stop();
  if (!s.enabled) return QString();
  QString error;
  const QList<WsjtxEndpoint> forward = ParseWsjtxForward(s.forward, &error);
  if (!error.isEmpty()) return error;
  error = m_receiver->open(s, forward);
  m_listening = error.isEmpty();
  return error;
}

void WsjtxListener::drain() {
  m_batch.clear();
  m_receiver->take(m_batch, kSlice);
  for (const QByteArray& d : m_batch) {
    ++m_counts.received;
    handleDatagram(d);
  }
  m_batch.clear();
  // What is left waits for the next turn, after the window's own events.
  if (m_receiver->pending()) QMetaObject::invokeMethod(this, &WsjtxListener::drain, Qt::QueuedConnection);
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
      p.statusSeq = ++m_statusSeq;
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
    if (p.hasStatus && now - p.lastHeardMs <= kAliveMs && (!best || p.statusSeq > best->statusSeq))
      best = p;
  return best;
}
