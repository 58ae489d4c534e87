/*
 * Sends queued QSOs to Club Log one at a time, in the order they were added. next() posts the
 * front item and answered() decides from the reply whether to drop it, wait or stop. Whatever may
 * unblock the queue, such as new settings, credentials, items or the retry timer, simply calls
 * next(), which does nothing unless a request can go out now.
 */
#include "services/clublog/ClublogSender.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

ClublogSender::ClublogSender(QObject* parent) : QObject(parent), m_net(new QNetworkAccessManager(this)) {
  m_retry.setSingleShot(true);
  connect(&m_retry, &QTimer::timeout, this, &ClublogSender::next);
}

ClublogSender::~ClublogSender() {
  // abort() emits finished() at once, so the reply is disconnected first; otherwise answered()
  // would run on an object being destroyed.
  if (m_reply) {
    m_reply->disconnect(this);
    m_reply->abort();
  }
}

bool ClublogSender::sending() const { return m_reply != nullptr; }

void ClublogSender::setSettings(const ClublogSettings& settings) {
  m_settings = settings;
  m_blocked = ClublogBlocked(settings);
  m_blockText = m_blocked ? QCoreApplication::translate("Clublog",
      "Club Log отказал в доступе с этими настройками (403); QSO не передаются, пока настройки Club Log не изменены.") : QString();
  if (!m_blocked) {
    m_nextRetryMs = m_firstRetryMs;
    next();
  }
}

void ClublogSender::setCredentials(const ClublogCredentials& credentials) {
  m_credentials = credentials;
  next();
}

void ClublogSender::setTimeouts(int requestMs, int firstRetryMs, int longestRetryMs) {
  m_requestMs = requestMs;
  m_firstRetryMs = m_nextRetryMs = firstRetryMs;
  m_longestRetryMs = longestRetryMs;
}

void ClublogSender::add(const std::vector<ClublogItem>& items) {
  for (const ClublogItem& item : items) {
    const QString key = item.key();
    // A QSO already waiting is not queued twice, and one Club Log rejected is not tried again by
    // this sender.
    if (m_keys.contains(key) || m_rejected.contains(key)) continue;
    m_keys.insert(key);
    m_queue.push_back(item);
  }
  next();
}

// The rejected list stays, so dropping the queue does not make those QSOs sendable again.
void ClublogSender::dropQueued() {
  if (m_reply) {
    m_reply->disconnect(this);
    m_reply->abort();
    m_reply->deleteLater();
    m_reply = nullptr;
  }
  m_queue.clear();
  m_keys.clear();
  m_retry.stop();
}

void ClublogSender::next() {
  // One request at a time, and none during a retry wait. The posted item stays at the front until
  // its answer, so answered() knows which QSO the reply is for.
  if (m_reply || m_retry.isActive() || m_blocked || m_queue.empty() || !m_settings.complete()) return;
  if (!m_credentials.complete()) {
    emit credentialsWanted();
    return;
  }
  QNetworkRequest request(m_settings.url);
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
  request.setTransferTimeout(m_requestMs);
  m_reply = m_net->post(request, ClublogForm(m_settings, m_credentials, ClublogAdif(m_queue.front().qso)));
  connect(m_reply, &QNetworkReply::finished, this, &ClublogSender::answered);
}

void ClublogSender::answered() {
  QNetworkReply* reply = m_reply;
  // Cleared before any signal goes out, so sending() is already false for the slots and next() can
  // post again.
  m_reply = nullptr;
  reply->deleteLater();
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  QString why;
  // No HTTP status reads as 0. A transfer timeout ends the reply as cancelled, hence both error
  // codes give the time-out text.
  if (status == 0)
    why = reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError
              ? QCoreApplication::translate("Clublog", "Club Log не ответил за %1 с").arg(m_requestMs / 1000.0)
              : reply->errorString();
  const ClublogAnswer answer = ReadClublogAnswer(status, reply->isOpen() ? reply->readAll() : QByteArray(), why);
  if (m_queue.empty()) return;  // dropped meanwhile
  // A copy, since the signals below still need the item after pop_front().
  const ClublogItem item = m_queue.front();
  switch (answer.outcome) {
    case ClublogOutcome::Accepted:
    case ClublogOutcome::Duplicate:
      m_queue.pop_front();
      m_keys.remove(item.key());
      m_nextRetryMs = m_firstRetryMs;
      emit accepted(item, answer.outcome == ClublogOutcome::Duplicate, answer.text);
      break;
    case ClublogOutcome::Rejected:
      m_queue.pop_front();
      m_keys.remove(item.key());
      m_rejected.insert(item.key(), answer.text);
      emit rejected(item, answer.text);
      break;
    case ClublogOutcome::Retry: {
      // The wait doubles up to the limit: from 1000 ms with a limit of 5000 it runs 1000, 2000,
      // 4000, 5000, 5000. The QSO keeps its place at the front.
      const int wait = m_nextRetryMs;
      m_nextRetryMs = qMin(m_longestRetryMs, m_nextRetryMs * 2);
      m_retry.start(wait);
      emit deferred(answer.text, wait);
      return;
    }
    // The QSO stays queued and next() is held by m_blocked until setSettings() finds the new
    // settings not blocked.
    case ClublogOutcome::Refused:
      m_blocked = true;
      m_blockText = status == 403 ? QCoreApplication::translate("Clublog",
      "Club Log отказал в доступе (403): %1. QSO не передаются, пока настройки Club Log не изменены.").arg(answer.text)
                                  : QCoreApplication::translate("Clublog",
      "Club Log ответил %1: %2. QSO не передаются, пока настройки Club Log не изменены.").arg(status).arg(answer.text);
      SetClublogBlocked(m_settings);
      emit refused(m_blockText);
      return;
  }
  if (m_queue.empty()) emit emptied();
  else next();
}
