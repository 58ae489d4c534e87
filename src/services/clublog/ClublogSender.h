#pragma once
#include "services/clublog/ClublogQueue.h"
#include "services/clublog/ClublogRealtime.h"
#include "services/clublog/ClublogSettings.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <deque>

class QNetworkAccessManager;
class QNetworkReply;

// Sends queued QSOs to Club Log's realtime.php one at a time, each request with a time-out.
// 200 (and a duplicate) is accepted, 400 rejects that QSO (its reason is kept; it is not tried
// again this run), 500, a time-out or no connection keeps the QSO at the head of the queue and
// tries again after a pause that doubles up to a limit. A 403 stops every request: the
// settings it refused are kept in options.ini as blocked, which survives a restart, and only
// new settings (or a clearing of the block) let requests start again.
class ClublogSender : public QObject {
  Q_OBJECT
 public:
  explicit ClublogSender(QObject* parent = nullptr);
  ~ClublogSender() override;

  // The settings to send with; reads whether options.ini has them blocked.
  void setSettings(const ClublogSettings& settings);
  const ClublogSettings& settings() const { return m_settings; }
  void setCredentials(const ClublogCredentials& credentials);
  bool hasCredentials() const { return m_credentials.complete(); }
  // Tests: shorter waits (a request's time-out; the first and the longest pause before a retry).
  void setTimeouts(int requestMs, int firstRetryMs, int longestRetryMs);

  // QSOs to send, after those queued; one already queued or rejected this run is not added twice.
  void add(const std::vector<ClublogItem>& items);
  // Drops every queued QSO, the one on its way too (Отмена): they stay unsent in the journal
  // and go with the next send (Club Log answers a duplicate for one that had arrived).
  void dropQueued();

  bool blocked() const { return m_blocked; }
  QString blockText() const { return m_blockText; }
  // QSOs queued, the one on its way among them.
  int queued() const { return int(m_queue.size()); }
  bool sending() const;
  bool waiting() const { return m_retry.isActive(); }
  // Rejected this run, with Club Log's reasons.
  const QHash<QString, QString>& rejections() const { return m_rejected; }

 signals:
  void accepted(const ClublogItem& item, bool duplicate, const QString& text);
  void rejected(const ClublogItem& item, const QString& reason);
  // The head of the queue goes again in `retryMs`.
  void deferred(const QString& reason, int retryMs);
  // 403: nothing more is sent until the settings change.
  void refused(const QString& reason);
  // The queue waits: the application password or the API key is not known.
  void credentialsWanted();
  // The last QSO queued has had its answer: nothing left to send.
  void emptied();

 private:
  void next();
  void answered();

  QNetworkAccessManager* m_net;
  ClublogSettings m_settings;
  ClublogCredentials m_credentials;
  std::deque<ClublogItem> m_queue;
  QSet<QString> m_keys;              // of the queue
  QHash<QString, QString> m_rejected;  // key -> reason
  QPointer<QNetworkReply> m_reply;
  QTimer m_retry;
  bool m_blocked = false;
  QString m_blockText;
  int m_requestMs = 30000;
  int m_firstRetryMs = 60000;
  int m_longestRetryMs = 30 * 60000;
  int m_nextRetryMs = 60000;
};
