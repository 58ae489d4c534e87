#pragma once
#include "services/QslFile.h"

#include <QByteArray>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>


// The login a download is made with; it lives in memory only, for the one download.
struct QslLogin {
  QString user, password;
  QString nickname;  // eQSL's QTH nickname; empty: the account's only one
};

struct QslDownloadResult {
  bool ok = false;
  bool cancelled = false;
  bool nothingNew = false;  // eQSL said there was nothing since the day asked
  QString error;            // names the service and the reason; never the password
  QString path;             // ok: the file as it came
};

// Downloads a service's confirmations since the last download into a file, off the window's
// thread (Qt's network calls run while the event loop goes on), with progress, a cancel and
// a time-out on every request. What came is checked before it is handed over: a web page in
// place of ADIF (the services answer a wrong login with one), a cut transfer, a server that
// does not answer are each an error that names the service and why, and no file is left.
class QslDownload : public QObject {
  Q_OBJECT
 public:
  explicit QslDownload(QObject* parent = nullptr);
  ~QslDownload() override;

  // Milliseconds a request may stay without a byte before it is given up.
  void setTimeout(int ms) { m_timeoutMs = ms; }
  int timeout() const { return m_timeoutMs; }

  // `since`: LoTW's APP_LoTW_LASTQSL of the last report, or eQSL's day as yyyyMMdd; empty for
  // everything. The file goes to `saveTo` (replaced) only when it came whole.
  void start(QslService service, const QUrl& base, const QslLogin& login, const QString& since, const QString& saveTo);
  void cancel();
  bool running() const { return m_reply != nullptr; }

 signals:
  void progress(qint64 received, qint64 total);
  void finished(const QslDownloadResult& result);

 private:
  void get(const QUrl& url, bool page);
  void onReadyRead();
  void onFinished();
  void finish(QslDownloadResult result);
  QString failure(const QString& reason) const;
  // The last few kilobytes written, where a LoTW report has its end mark.
  QByteArray PartTail();

  QNetworkAccessManager m_nam;
  QPointer<QNetworkReply> m_reply;
  QslService m_service = QslService::Lotw;
  QString m_saveTo;
  QFile m_part;
  QByteArray m_head;  // the answer's first bytes: a web page is told by them
  QByteArray m_page;  // eQSL's page
  bool m_onPage = false;
  bool m_cancelled = false;
  int m_timeoutMs = 60'000;
};
