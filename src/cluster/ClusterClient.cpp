/*
 * Runs the link to one cluster node as a small state machine over a QTcpSocket and three
 * single-shot timers. connectNow opens a fresh socket, and a timeout, a close or an error ends in
 * lost, which plans the next connectNow while m_wanted holds. Received bytes pass from readSome
 * through the telnet decoder, whose replies go straight back, and the line splitter, then out as
 * linesReceived. A null m_socket means no connection, and the methods test it because a signal
 * handler may have ended the link meanwhile.
 */
#include "cluster/ClusterClient.h"

#include "cluster/SpotRules.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QTimer>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("ClusterClient", text); }
constexpr int kConnectTimeoutMs = 15000;
}  // namespace

ClusterClient::ClusterClient(QObject* parent) : QObject(parent) {
  m_retry = new QTimer(this);
  m_retry->setSingleShot(true);
  connect(m_retry, &QTimer::timeout, this, &ClusterClient::connectNow);
  m_connectTimeout = new QTimer(this);
  m_connectTimeout->setSingleShot(true);
  connect(m_connectTimeout, &QTimer::timeout, this,
          [this] { lost(Tr(QT_TRANSLATE_NOOP("ClusterClient", "узел не отвечает"))); });
  // A zero interval fires on the next pass of the event loop. It is needed because readyRead
  // reports new data only, not bytes that readSome left in the buffer.
  m_more = new QTimer(this);
  m_more->setSingleShot(true);
  m_more->setInterval(0);
  connect(m_more, &QTimer::timeout, this, &ClusterClient::readSome);
}

ClusterClient::~ClusterClient() {
  m_wanted = false;
  if (m_socket) {
    // Disconnected first, because abort can emit disconnected and would then call a lambda on an
    // object being destroyed.
    m_socket->disconnect(this);
    m_socket->abort();
  }
}

void ClusterClient::setNode(const QString& host, quint16 port, const QString& login) {
  m_host = host.trimmed();
  m_port = port;
  m_login = login.trimmed();
}

// Keeps 1 <= first <= max: the pair 5000, 1000 becomes 5000, 5000.
void ClusterClient::setReconnectPauses(int firstMs, int maxMs) {
  m_firstPause = qMax(1, firstMs);
  m_maxPause = qMax(m_firstPause, maxMs);
}

void ClusterClient::setState(State s) {
  if (s == m_state) return;
  m_state = s;
  emit stateChanged(s);
}

// While Connecting or Connected this only resets the attempt count, so a node set meanwhile does
// not break the running link.
void ClusterClient::start() {
  m_wanted = true;
  m_attempt = 0;
  if (m_state == State::Off || m_state == State::Waiting) connectNow();
}

void ClusterClient::stop() {
  m_wanted = false;
  m_retry->stop();
  m_connectTimeout->stop();
  m_more->stop();
  if (m_socket) {
    m_socket->disconnect(this);
    m_socket->abort();
    m_socket->deleteLater();
    m_socket = nullptr;
  }
  setState(State::Off);
}

void ClusterClient::connectNow() {
  if (!m_wanted) return;
  if (m_socket) {
    m_socket->disconnect(this);
    m_socket->abort();
    m_socket->deleteLater();
  }
  // A loss can come in the middle of a telnet command or a line, so both parsers start anew. This
  // also forgets which options were declined, as the new session has to be answered again.
  m_telnet = TelnetDecoder();
  m_lines.clear();
  m_loginSent = m_passwordSent = false;
  m_socket = new QTcpSocket(this);
  m_socket->setReadBufferSize(kReadBuffer);
  connect(m_socket, &QTcpSocket::connected, this, [this] {
    m_connectTimeout->stop();
    m_connectedFor.start();
    setState(State::Connected);
  });
  connect(m_socket, &QTcpSocket::readyRead, this, &ClusterClient::readSome);
  connect(m_socket, &QTcpSocket::disconnected, this, [this] {
    // The lines sent just before the close still count (at most the read buffer).
    while (m_socket && m_socket->bytesAvailable() > 0) readSome();
    lost(Tr(QT_TRANSLATE_NOOP("ClusterClient", "узел закрыл соединение")));
  });
  connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
    if (e == QAbstractSocket::RemoteHostClosedError) return;  // `disconnected` says it
    lost(m_socket->errorString());
  });
  setState(State::Connecting);
  m_connectTimeout->start(kConnectTimeoutMs);
  m_socket->connectToHost(m_host, m_port);
}

// Timeout, close and error may report the same loss. The first call takes m_socket away, so a
// later one returns at once and a single retry is planned.
void ClusterClient::lost(const QString& why) {
  if (!m_socket) return;
  QTcpSocket* s = m_socket;
  m_socket = nullptr;
  s->disconnect(this);
  s->abort();
  s->deleteLater();
  m_connectTimeout->stop();
  m_more->stop();
  emit problem(why);
  // Tested after problem is emitted, because a handler of that signal may have called stop.
  if (!m_wanted) {
    setState(State::Off);
    return;
  }
  // With the default 60000 ms, a link that held for 61 s resets the count, so the next pause is
  // that of attempt 1. A link that broke after 10 s goes on to the next attempt number.
  if (m_connectedFor.isValid() && m_connectedFor.elapsed() >= m_stableMs) m_attempt = 0;
  // Otherwise a later attempt that never connects would be judged by this connection's time.
  m_connectedFor.invalidate();
  m_pause = ReconnectPause(++m_attempt, m_firstPause, m_maxPause);
  m_retry->start(m_pause);
  setState(State::Waiting);
}

void ClusterClient::readSome() {
  if (!m_socket) return;
  const QByteArray chunk = m_socket->read(kReadPerTurn);
  if (chunk.isEmpty()) return;
  QByteArray data, replies;
  m_telnet.feed(chunk, &data, &replies);
  if (!replies.isEmpty()) write(replies);
  QList<QByteArray> lines;
  m_lines.feed(data, &lines);
  // Once the login, and the password if one is set, has gone out, text is no longer searched, so a
  // spot comment ending in "call" gets no answer.
  if (!m_loginSent || (!m_passwordSent && !m_password.isEmpty())) {
    for (const QByteArray& line : lines) answerPrompt(line);
    // A prompt usually comes without a line end and so is still in the splitter. It stays there
    // over several reads, and the sent flags keep it from being answered twice.
    answerPrompt(m_lines.pending());
  }
  if (!lines.isEmpty()) emit linesReceived(lines);
  // What is left waits for the next turn of the event loop: the window answers meanwhile.
  if (m_socket && m_socket->bytesAvailable() > 0) m_more->start();
}

void ClusterClient::answerPrompt(QByteArrayView text) {
  switch (PromptOf(text)) {
    case NodePrompt::None: break;
    case NodePrompt::Login:
      if (!m_loginSent && !m_login.isEmpty()) {
        m_loginSent = true;
        write(m_login.toLatin1() + "\r\n");
      }
      break;
    case NodePrompt::Password:
      if (!m_passwordSent && !m_password.isEmpty()) {
        m_passwordSent = true;
        write(m_password.toUtf8() + "\r\n");
      }
      break;
  }
}

void ClusterClient::write(const QByteArray& bytes) {
  if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState) m_socket->write(bytes);
}

bool ClusterClient::send(const QString& command) {
  if (m_state != State::Connected || !m_socket) return false;
  QByteArray bytes = command.trimmed().toUtf8();
  // Inner line breaks become blanks, so one call sends one command line.
  bytes.replace('\r', ' ').replace('\n', ' ');
  // A literal 255 would read as a telnet command.
  bytes.replace(QByteArray(1, char(TelnetByte::Iac)), QByteArray(2, char(TelnetByte::Iac)));
  write(bytes + "\r\n");
  return true;
}
