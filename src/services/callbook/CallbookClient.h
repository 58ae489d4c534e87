#pragma once
#include "services/callbook/CallbookEntry.h"

#include <QElapsedTimer>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <optional>

class QNetworkAccessManager;


// What one lookup came to.
struct CallbookOutcome {
  enum class Status {
    Found,
    NotFound,      // an answer: the service has no such station
    LoginFailed,   // the service refused the account (or a refusal within the last minute)
    NetworkFailed, // no answer in time, the connection closed, an HTTP error
    BadReply,      // garbage, an HTML page, a reply too long
    BadCall,       // characters outside A-Z, 0-9 and "/": never sent
    NoPassword,    // no password known and none given
  };
  Status status = Status::NetworkFailed;
  CallbookService service = CallbookService::None;
  CallbookEntry entry;
  QString reason;  // for the status bar: why, in a few words
};

// One service's client: logs in when it has no session, asks for one call at a time, renews a
// lapsed session once, and after a refused login leaves the service alone for a minute. Every
// request has a deadline; a reply longer than any real one is cut off. A new lookup or cancel()
// drops the one under way without a word.
class CallbookClient : public QObject {
  Q_OBJECT
 public:
  using PasswordSource = std::function<std::optional<QString>()>;
  CallbookClient(CallbookService service, QString baseUrl, QString user, PasswordSource password,
                 QObject* parent = nullptr);
  ~CallbookClient() override;

  CallbookService service() const { return service_; }
  void lookup(const QString& call);
  void cancel();
  bool busy() const { return reply_ != nullptr; }

  // For tests: shorter deadlines and pauses.
  void setTimeoutMs(int ms) { timeoutMs_ = ms; }
  void setLoginPauseMs(qint64 ms) { loginPauseMs_ = ms; }

 signals:
  void finished(const QString& call, const CallbookOutcome& outcome);

 private:
  enum class Step { Login, Lookup };
  void start(Step step);
  void onFinished();
  void onReadyRead();
  void finish(CallbookOutcome::Status status, const QString& reason, const CallbookEntry& entry = {});
  void dropReply();

  CallbookService service_;
  QString baseUrl_, user_;
  PasswordSource password_;
  QNetworkAccessManager* net_;
  QPointer<QNetworkReply> reply_;
  QByteArray body_;
  bool tooLong_ = false;
  QTimer deadline_;
  Step step_ = Step::Login;
  QString call_, session_;
  bool renewed_ = false;
  int timeoutMs_ = 5000;
  qint64 loginPauseMs_ = 60000;
  QElapsedTimer sinceRefusal_;
  QString refusal_;
};
