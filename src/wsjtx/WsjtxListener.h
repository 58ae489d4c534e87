#pragma once
#include "wsjtx/WsjtxContact.h"
#include "wsjtx/WsjtxMessage.h"
#include "wsjtx/WsjtxPairing.h"
#include "wsjtx/WsjtxSettings.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTimer>
#include <QThread>
#include <array>
#include <deque>
#include <functional>
#include <optional>

class WsjtxReceiver;

// The UDP listener for WSJT-X and JTDX: takes their datagrams on one port, unicast or joined
// to a multicast group, hands each one on unchanged to the forward list, decodes it, pairs the
// "QSO logged" messages into contacts and logs each one through the function it was given.
// It also keeps each program's latest status while that program is still sending.
//
// The socket is read on a thread of its own (WsjtxReceiver); the datagrams are decoded and
// logged here, on the thread the listener lives on. Bad datagrams are counted and dropped. A
// flood is taken in slices, so the window's event loop always gets its turn.
class WsjtxListener : public QObject {
  Q_OBJECT
 public:
  using LogFunction = std::function<void(const WsjtxContact&)>;
  // A program that has sent nothing for this long is taken as gone (it beats every 15 s).
  static constexpr qint64 kAliveMs = 40'000;
  static constexpr int kSlice = 256;  // datagrams per turn of the event loop

  explicit WsjtxListener(LogFunction log, QObject* parent = nullptr);
  ~WsjtxListener() override;

  // Listens as the settings say (a disabled setting stops listening). Empty on success, else
  // what went wrong; the listener then listens to nothing.
  QString start(const WsjtxSettings& settings);
  void stop();
  bool listening() const { return m_listening; }
  quint16 localPort() const;
  // Whether a multicast group was joined on the loopback interface.
  bool joinedLoopback() const;

  void setPairWindow(qint64 ms);  // tests

  struct Counts {
    qint64 received = 0, forwarded = 0, dropped = 0, logged = 0, repeats = 0;
    qint64 overflowed = 0;  // left unread: more were waiting than the queue holds
    std::array<qint64, 9> byRefusal{};  // indexed by WsjtxRefusal
  };
  Counts counts() const;
  qint64 held() const { return m_pairing.held(); }  // QSOs waiting for their partner

  // The latest status of a program that is still sending, the newest of them.
  struct Peer {
    QString id;
    WsjtxStatus status;
    bool hasStatus = false;
    qint64 lastHeardMs = 0;
    quint64 statusSeq = 0;  // the order of the statuses, newest highest
  };
  std::optional<Peer> liveStatus() const;

  // Decodes and handles one datagram as if it had come in (the bench and the fuzzing of the
  // whole path use it).
  void handleDatagram(QByteArrayView datagram);

 signals:
  void contactLogged(const WsjtxContact& contact);
  void statusChanged();
  void dropped(WsjtxRefusal why);

 private:
  void drain();
  void scheduleExpiry();
  void expirePairs();
  void log(const std::vector<WsjtxContact>& contacts);
  qint64 nowMs() const { return m_clock.elapsed(); }

  LogFunction m_log;
  QThread m_thread;
  WsjtxReceiver* m_receiver = nullptr;  // lives on m_thread
  bool m_listening = false;
  std::deque<QByteArray> m_batch;
  WsjtxPairing m_pairing;
  QTimer m_expiry;
  QElapsedTimer m_clock;
  QHash<QString, Peer> m_peers;
  Counts m_counts;
  quint64 m_statusSeq = 0;
};
