/*
 * Carries one callbook lookup through a chain of HTTP requests without blocking: a login when no
 * session key is held, then the query itself. lookup() calls start(), onReadyRead() gathers the
 * body, and onFinished() parses it and either starts the next step or ends in finish(), which
 * emits the outcome. reply_ marks the request in flight, so it is cleared before the next request
 * begins. The session key outlives a lookup, so while it stays valid a further call costs a single
 * request.
 */
#include "services/callbook/CallbookClient.h"

#include "services/callbook/CallbookReply.h"
#include "services/callbook/CallbookSettings.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

using namespace Qt::StringLiterals;

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("Callbook", text); }
}  // namespace

CallbookClient::CallbookClient(CallbookService service, QString baseUrl, QString user,
                               PasswordSource password, QObject* parent)
    : QObject(parent), service_(service), baseUrl_(std::move(baseUrl)), user_(std::move(user)),
      password_(std::move(password)), net_(new QNetworkAccessManager(this)) {
  deadline_.setSingleShot(true);
  // The limit holds per request, not per lookup: a login, a query that finds the session expired,
  // the renewed login and the second query may take 4 × 5 s with the default. Dividing by 1000.0
  // keeps fractions, so 1500 ms reads as 1.5.
  connect(&deadline_, &QTimer::timeout, this, [this] {
    dropReply();
    finish(CallbookOutcome::Status::NetworkFailed,
           Tr(QT_TRANSLATE_NOOP("Callbook", "сервер не ответил за %1 с")).arg(timeoutMs_ / 1000.0));
  });
}

CallbookClient::~CallbookClient() { dropReply(); }

void CallbookClient::lookup(const QString& call) {
  cancel();
  // finish() reports this form, so " n0call " comes back as "N0CALL" and receivers have to compare
  // against that.
  call_ = call.trimmed().toUpper();
  renewed_ = false;
  if (!IsSendableCall(call_)) {
    // Said after the caller has returned, as every other outcome is.
    QTimer::singleShot(0, this, [this, call = call_] {
      if (call_ == call && !reply_)
        finish(CallbookOutcome::Status::BadCall,
               Tr(QT_TRANSLATE_NOOP("Callbook", "в позывном недопустимые знаки")));
    });
    return;
  }
  start(session_.isEmpty() ? Step::Login : Step::Lookup);
}

void CallbookClient::cancel() {
  dropReply();
  deadline_.stop();
}

void CallbookClient::dropReply() {
  if (!reply_) return;
  QNetworkReply* r = reply_;
  // abort() emits finished() at once. Clearing the pointer and cutting the signals first keeps
  // onFinished() from running for a request that was given up.
  reply_ = nullptr;
  r->disconnect(this);
  r->abort();
  r->deleteLater();
}

void CallbookClient::start(Step step) {
  step_ = step;
  QUrl url;
  if (step == Step::Login) {
    // With the default pause, a login refused at 0 s makes a lookup at 59 s that needs a login
    // repeat the stored reason without touching the network; from 60 s on the login is tried
    // again.
    if (sinceRefusal_.isValid() && sinceRefusal_.elapsed() < loginPauseMs_) {
      const QString reason = refusal_;
      QTimer::singleShot(0, this, [this, reason, call = call_] {
        if (call_ == call && !reply_) finish(CallbookOutcome::Status::LoginFailed, reason);
      });
      return;
    }
    // Asked for at each login rather than kept, so a password set later is picked up by the same
    // client. No source, no value and an empty value all end as NoPassword.
    const std::optional<QString> password = password_ ? password_() : std::nullopt;
    if (user_.isEmpty() || !password || password->isEmpty()) {
      QTimer::singleShot(0, this, [this, call = call_] {
        if (call_ == call && !reply_)
          finish(CallbookOutcome::Status::NoPassword,
                 Tr(QT_TRANSLATE_NOOP("Callbook", "не заданы имя пользователя или пароль")));
      });
      return;
    }
    url = service_ == CallbookService::Qrz ? QrzLoginUrl(baseUrl_, user_, *password)
                                           : HamqthLoginUrl(baseUrl_, user_, *password);
  } else {
    url = service_ == CallbookService::Qrz ? QrzLookupUrl(baseUrl_, session_, call_)
                                           : HamqthLookupUrl(baseUrl_, session_, call_);
  }
  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::UserAgentHeader, kCallbookAgent);
  // Redirects are followed, except from https down to http, which ends the request with an error.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  body_.clear();
  tooLong_ = false;
  reply_ = net_->get(request);
  connect(reply_, &QNetworkReply::readyRead, this, &CallbookClient::onReadyRead);
  connect(reply_, &QNetworkReply::finished, this, &CallbookClient::onFinished);
  deadline_.start(timeoutMs_);
}

void CallbookClient::onReadyRead() {
  if (!reply_) return;
  // Reads at most one byte past the limit: a body of exactly 262144 bytes passes, and the 262145th
  // proves it too long without buffering the rest.
  body_ += reply_->read(kCallbookMaxReplyBytes + 1 - body_.size());
  if (body_.size() > kCallbookMaxReplyBytes) {
    tooLong_ = true;
    dropReply();
    deadline_.stop();
    finish(CallbookOutcome::Status::BadReply, Tr(QT_TRANSLATE_NOOP("Callbook", "ответ слишком длинный")));
  }
}

void CallbookClient::onFinished() {
  if (!reply_) return;
  QNetworkReply* r = reply_;
  // Takes in whatever arrived since the last readyRead; this may itself hit the size limit and
  // drop the reply.
  onReadyRead();
  if (!reply_) return;  // cut off as too long
  reply_ = nullptr;
  deadline_.stop();
  r->deleteLater();
  const int http = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // An HTTP error that came with a body still goes to the parser, since the body may hold the
  // service's own explanation. The code is 0 when no HTTP response arrived, and then Qt's error
  // text is used.
  if (r->error() != QNetworkReply::NoError && body_.isEmpty()) {
    const QString why = http ? Tr(QT_TRANSLATE_NOOP("Callbook", "ошибка HTTP %1")).arg(http) : r->errorString();
    finish(CallbookOutcome::Status::NetworkFailed, why);
    return;
  }
  const CallbookReply reply = ParseCallbookReply(service_, body_);
  using K = CallbookReply::Kind;
  switch (reply.kind) {
    case K::LoggedIn:
      session_ = reply.session;
      if (step_ == Step::Login) start(Step::Lookup);
      else finish(CallbookOutcome::Status::BadReply, Tr(QT_TRANSLATE_NOOP("Callbook", "ответ без данных о позывном")));
      return;
    case K::Found: {
      if (!reply.session.isEmpty()) session_ = reply.session;
      CallbookEntry entry = reply.entry;
      entry.fetchedUtc = QDateTime::currentDateTimeUtc();
      finish(CallbookOutcome::Status::Found, QString(), entry);
      return;
    }
    case K::NotFound:
      finish(CallbookOutcome::Status::NotFound, Tr(QT_TRANSLATE_NOOP("Callbook", "позывной не найден")));
      return;
    case K::SessionExpired:
      session_.clear();
      // renewed_ allows one new login per lookup; without it a service that keeps expiring fresh
      // sessions would loop forever.
      if (step_ == Step::Lookup && !renewed_) {
        renewed_ = true;
        start(Step::Login);
        return;
      }
      finish(CallbookOutcome::Status::LoginFailed, reply.message);
      return;
    case K::WrongPassword:
    case K::Refused:
      session_.clear();
      // Only a refusal at the login step starts the pause. One met while querying just drops the
      // session, so the next lookup logs in at once.
      if (step_ == Step::Login) {
        sinceRefusal_.start();
        refusal_ = reply.kind == K::WrongPassword
                       ? Tr(QT_TRANSLATE_NOOP("Callbook", "неверное имя пользователя или пароль"))
                       : reply.message;
      }
      finish(CallbookOutcome::Status::LoginFailed,
             reply.kind == K::WrongPassword ? refusal_ : reply.message);
      return;
    case K::Garbage:
    case K::HtmlPage:
    case K::TooLarge:
      finish(CallbookOutcome::Status::BadReply,
             http >= 400 ? Tr(QT_TRANSLATE_NOOP("Callbook", "ошибка HTTP %1")).arg(http) : reply.message);
      return;
  }
}

void CallbookClient::finish(CallbookOutcome::Status status, const QString& reason, const CallbookEntry& entry) {
  CallbookOutcome o;
  o.status = status;
  o.service = service_;
  o.entry = entry;
  o.reason = reason;
  emit finished(call_, o);
}
