#pragma once
#include "cluster/NodeStream.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QTcpSocket;
class QTimer;

// The telnet link to one cluster node. It answers the login prompt with the callsign (and a
// password prompt with the password, where one is given), declines telnet options, hands on
// every line, and connects again by itself after a loss, with pauses that grow from
// `firstPause` to `maxPause`. It reads at most a bounded amount per turn of the event loop and
// holds at most a bounded amount unread, so a flood never holds the window nor grows memory.
class ClusterClient : public QObject {
  Q_OBJECT
 public:
  enum class State { Off, Connecting, Connected, Waiting };

  explicit ClusterClient(QObject* parent = nullptr);
  ~ClusterClient() override;

  // Where and as whom; takes effect at the next connection.
  void setNode(const QString& host, quint16 port, const QString& login);
  // Kept in memory only.
  void setPassword(const QString& password) { m_password = password; }
  void setReconnectPauses(int firstMs, int maxMs);
  // A connection that lasted this long counts as good: the pauses start again from the first.
  void setStableAfter(int ms) { m_stableMs = ms; }

  void start();  // connect, and keep connecting until stop()
  void stop();
  State state() const { return m_state; }
  const QString& host() const { return m_host; }
  quint16 port() const { return m_port; }
  const QString& login() const { return m_login; }
  // The pause before the next attempt, while Waiting.
  int pendingPause() const { return m_pause; }

  // A command line for the node ("SH/DX 20", "SET/FILTER ..."); false while not connected.
  bool send(const QString& command);

  static constexpr int kReadPerTurn = 64 * 1024;
  static constexpr int kReadBuffer = 256 * 1024;

 signals:
  void stateChanged(ClusterClient::State state);
  // Lines as they came, without their line ends.
  void linesReceived(const QList<QByteArray>& lines);
  // Why the last connection ended or failed, for the window's status.
  void problem(const QString& text);

 private:
  void connectNow();
  void readSome();
  void lost(const QString& why);
  void setState(State s);
  void answerPrompt(QByteArrayView text);
  void write(const QByteArray& bytes);

  QTcpSocket* m_socket = nullptr;
  QTimer* m_retry = nullptr;
  QTimer* m_connectTimeout = nullptr;
  QTimer* m_more = nullptr;
  TelnetDecoder m_telnet;
  LineSplitter m_lines;
  QString m_host;
  quint16 m_port = 0;
  QString m_login;
  QString m_password;
  State m_state = State::Off;
  bool m_wanted = false;
  bool m_loginSent = false;
  bool m_passwordSent = false;
  int m_attempt = 0;
  int m_pause = 0;
  int m_firstPause = 5000;
  int m_maxPause = 300000;
  int m_stableMs = 60000;
  QElapsedTimer m_connectedFor;
};
