/*
 * Runs a UDP socket on the receiver's thread and passes its datagrams to another thread through a
 * locked queue. open() and close() leave a request in call(), serve() carries it out on the
 * receiver's thread, and the caller sleeps until the result is there. readAll() then drains the
 * socket, forwards, queues and wakes the listener, which collects with take(). m_callLock guards
 * the request and its result, m_lock the queue; the port and counters are atomics that can be read
 * without either.
 */
#include "wsjtx/WsjtxReceiver.h"

#include <QCoreApplication>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QUdpSocket>
#include <QVariant>

WsjtxReceiver::~WsjtxReceiver() { closeHere(); }

// The receiver's thread must be running its event loop and must not be the caller, or serve()
// never runs and the wait never ends. There is one request slot, so calls have to come one at a
// time.
QString WsjtxReceiver::call(const Request& r) {
  {
    const std::lock_guard lock(m_callLock);
    m_request = r;
    m_done = false;
  }
  QMetaObject::invokeMethod(this, &WsjtxReceiver::serve, Qt::QueuedConnection);
  std::unique_lock lock(m_callLock);
  // The predicate covers a serve() that finished before the wait began, as well as spurious
  // wakeups.
  m_callDone.wait(lock, [this] { return m_done; });
  return m_result;
}

void WsjtxReceiver::serve() {
  Request r;
  {
    const std::lock_guard lock(m_callLock);
    r = m_request;
  }
  QString result;
  if (r.open) result = openHere(r.settings, r.forward);
  else closeHere();
  const std::lock_guard lock(m_callLock);
  m_result = result;
  m_done = true;
  m_callDone.notify_all();
}

QString WsjtxReceiver::open(const WsjtxSettings& settings, const QList<WsjtxEndpoint>& forward) {
  return call({true, settings, forward});
}

void WsjtxReceiver::close() { call({}); }

// Can be called with nothing open. Datagrams still queued are dropped, while the forwarded and
// overflowed counts carry on.
void WsjtxReceiver::closeHere() {
  delete m_socket;
  m_socket = nullptr;
  delete m_out;
  m_out = nullptr;
  m_port = 0;
  m_joinedLoopback = false;
  const std::lock_guard lock(m_lock);
  m_queue.clear();
}

QString WsjtxReceiver::openHere(const WsjtxSettings& s, const QList<WsjtxEndpoint>& forward) {
  // Closing first frees the port for a reopen with the same settings; it also means that a failed
  // open leaves the receiver closed.
  closeHere();
  const QHostAddress address = ParseWsjtxAddress(s.address);
  if (address.isNull())
    return QCoreApplication::translate("Wsjtx", "Не могу понять адрес \"%1\"").arg(s.address);
  auto* socket = new QUdpSocket(this);
  // Datagrams to and from this machine's programs: no system proxy is asked about them.
  socket->setProxy(QNetworkProxy::NoProxy);
  const bool multicast = address.isMulticast();
  // A group is shared with the other programs listening to it; a unicast port is ours alone.
  const QHostAddress any = address.protocol() == QAbstractSocket::IPv6Protocol ? QHostAddress::AnyIPv6
                                                                             : QHostAddress::AnyIPv4;
  const bool bound = multicast ? socket->bind(any, s.port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)
                               : socket->bind(address, s.port);
  if (!bound) {
    const QString error = QCoreApplication::translate("Wsjtx", "Не могу открыть порт UDP %1 на %2: %3")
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
    // If no single interface took the group, one last join leaves the choice of interface to the
    // system.
    if (!any && !socket->joinMulticastGroup(address)) {
      const QString error = QCoreApplication::translate("Wsjtx", "Не могу войти в группу %1: %2")
                                .arg(s.address, socket->errorString());
      delete socket;
      return error;
    }
  }
  socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, QVariant(kReceiveBuffer));
  m_socket = socket;
  // Read back from the socket, so it is the port really bound.
  m_port = socket->localPort();
  m_forward = forward;
  if (!m_forward.isEmpty()) {
    m_out = new QUdpSocket(this);
    m_out->setProxy(QNetworkProxy::NoProxy);
    m_out->bind(QHostAddress(QHostAddress::AnyIPv4), 0);
    // Forwarded multicast stays on this machine, as WSJT-X's own does by default.
    m_out->setSocketOption(QAbstractSocket::MulticastLoopbackOption, QVariant(1));
  }
  connect(m_socket, &QUdpSocket::readyRead, this, &WsjtxReceiver::readAll);
  return QString();
}

void WsjtxReceiver::readAll() {
  QByteArray buf;
  while (m_socket && m_socket->hasPendingDatagrams()) {
    const qint64 size = m_socket->pendingDatagramSize();
    // An empty datagram has size 0; one byte keeps the buffer real for the read, and the truncate
    // below makes it empty again.
    buf.resize(qMax<qint64>(size, 1));
    const qint64 got = m_socket->readDatagram(buf.data(), buf.size());
    if (got < 0) break;
    buf.truncate(got);
    if (m_out)
      for (const WsjtxEndpoint& to : m_forward)
        if (m_out->writeDatagram(buf, to.address, to.port) == got) ++m_forwarded;
    bool wasEmpty = false;
    {
      const std::lock_guard lock(m_lock);
      // The check comes after forwarding, so a full queue costs the listener the datagram but not
      // the forward targets. The loop goes on so that the socket is still emptied.
      if (m_queue.size() >= kMaxQueued) {
        ++m_overflowed;
        continue;
      }
      wasEmpty = m_queue.empty();
      m_queue.push_back(buf);
    }
    // Called after m_lock is released, so the callback may use take() or pending() itself. No wake
    // comes while the queue still holds something: a listener that took only `max` must come back
    // until pending() is false.
    if (wasEmpty && m_wake) m_wake();
  }
}

void WsjtxReceiver::take(std::deque<QByteArray>& into, int max) {
  const std::lock_guard lock(m_lock);
  for (int n = 0; n < max && !m_queue.empty(); ++n) {
    into.push_back(std::move(m_queue.front()));
    m_queue.pop_front();
  }
}

bool WsjtxReceiver::pending() {
  const std::lock_guard lock(m_lock);
  return !m_queue.empty();
}
