#pragma once
#include "wsjtx/WsjtxSettings.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

class QUdpSocket;

// The socket side of the listener, on a thread of its own: it empties the socket as fast as
// datagrams come (a burst never overflows the system's buffer while the window is busy),
// hands each one on unchanged to the forward list, and queues it for the listener. It only
// moves bytes; nothing here looks inside a datagram.
class WsjtxReceiver : public QObject {
  Q_OBJECT
 public:
  static constexpr size_t kMaxQueued = 200'000;  // past this a flood is dropped, and counted
  static constexpr int kReceiveBuffer = 4 << 20;

  // `wake` is called on the receiver's thread when the queue turns from empty to not empty.
  explicit WsjtxReceiver(std::function<void()> wake) : m_wake(std::move(wake)) {}
  ~WsjtxReceiver() override;

  // From the listener's thread: the socket opened (empty on success, else what went wrong) or
  // closed on the receiver's thread; each waits until that is done.
  QString open(const WsjtxSettings& settings, const QList<WsjtxEndpoint>& forward);
  void close();

  // Up to `max` datagrams, oldest first; any thread.
  void take(std::deque<QByteArray>& into, int max);
  bool pending();

  quint16 port() const { return m_port; }
  bool joinedLoopback() const { return m_joinedLoopback; }
  qint64 forwarded() const { return m_forwarded; }
  qint64 overflowed() const { return m_overflowed; }

 private:
  void readAll();
  // On the receiver's thread: carries out the request that call() left.
  void serve();
  QString openHere(const WsjtxSettings& settings, const QList<WsjtxEndpoint>& forward);
  void closeHere();
  struct Request {
    bool open = false;
    WsjtxSettings settings;
    QList<WsjtxEndpoint> forward;
  };
  QString call(const Request& r);

  std::function<void()> m_wake;
  QUdpSocket* m_socket = nullptr;
  QUdpSocket* m_out = nullptr;
  QList<WsjtxEndpoint> m_forward;
  std::mutex m_lock;
  std::deque<QByteArray> m_queue;
  // The request a call() waits on; plain standard locks, so the order is visible to race checks.
  std::mutex m_callLock;
  std::condition_variable m_callDone;
  Request m_request;
  QString m_result;
  bool m_done = false;
  std::atomic<quint16> m_port{0};
  std::atomic<bool> m_joinedLoopback{false};
  std::atomic<qint64> m_forwarded{0}, m_overflowed{0};
};
