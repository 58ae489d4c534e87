/*
 * Answers a call from the cache or by asking the configured services one after another. lookup()
 * delivers a fresh cached entry or enters next(), which starts the client at index_; onClient()
 * then delivers a found entry, or notes the problem and moves on to the following client. When the
 * clients run out, next() builds the final result from the stale entry and the collected problems.
 * Results not coming straight from a client are posted to the event loop and carry generation_, so
 * that a later cancel() or lookup() voids them.
 */
#include "services/callbook/CallbookLookup.h"

#include "services/callbook/CallbookReply.h"

#include <QCoreApplication>
#include <QTimer>

using namespace Qt::StringLiterals;

CallbookLookup::CallbookLookup(const CallbookSettings& settings, PasswordFor password, QString cachePath,
                               QObject* parent)
    : QObject(parent) {
  if (!cachePath.isEmpty()) cache_ = std::make_unique<CallbookCache>(std::move(cachePath));
  for (CallbookService s : {settings.primary, settings.secondary}) {
    if (s == CallbookService::None) continue;
    // Comparing with the first client is enough, since the settings name two services at most.
    if (!clients_.empty() && clients_.front()->service() == s) continue;
    // Parented to this object, which therefore deletes the clients; clients_ holds plain pointers.
    auto* c = new CallbookClient(s, settings.url(s), settings.user(s),
                                 [password, s]() { return password ? password(s) : std::nullopt; }, this);
    connect(c, &CallbookClient::finished, this, &CallbookLookup::onClient);
    clients_.push_back(c);
  }
}

CallbookLookup::~CallbookLookup() = default;

void CallbookLookup::setTimeoutMs(int ms) {
  for (CallbookClient* c : clients_) c->setTimeoutMs(ms);
}

void CallbookLookup::setLoginPauseMs(qint64 ms) {
  for (CallbookClient* c : clients_) c->setLoginPauseMs(ms);
}

void CallbookLookup::cancel() {
  // Voids a result already posted: one captured at generation 7 finds 8 when it runs and is not
  // delivered.
  ++generation_;
  for (CallbookClient* c : clients_) c->cancel();
}

void CallbookLookup::lookup(const QString& call) {
  cancel();
  call_ = call.trimmed().toUpper();
  index_ = 0;
  problems_.clear();
  anyLoginFailed_ = false;
  stale_.reset();
  // A call with unsendable characters bypasses the cache and goes to the first client, which
  // reports it as BadCall.
  if (cache_ && IsSendableCall(call_)) {
    if (auto hit = cache_->find(call_, QDateTime::currentDateTimeUtc())) {
      // With no service to ask, a stale entry is the best there is and is delivered like a fresh
      // one.
      if (!hit->stale || clients_.empty()) {
        CallbookResult r;
        r.status = CallbookResult::Status::Found;
        r.call = call_;
        r.entry = hit->entry;
        r.service = hit->service;
        r.fromCache = true;
        const quint64 g = generation_;
        QTimer::singleShot(0, this, [this, g, r] {
          if (g == generation_) deliver(r);
        });
        return;
      }
      stale_ = hit;
    }
  }
  next();
}

void CallbookLookup::next() {
  if (index_ < clients_.size()) {
    clients_[index_]->lookup(call_);
    return;
  }
  CallbookResult r;
  r.call = call_;
  r.problem = problems_.join(u"; "_s);
  r.loginFailed = anyLoginFailed_;
  // An old cached entry outranks both other results, and the problems still travel with it.
  if (stale_) {
    r.status = CallbookResult::Status::Found;
    r.entry = stale_->entry;
    r.service = stale_->service;
    r.fromCache = true;
  } else {
    // NotFound requires that each service said so. If the primary has no entry and the secondary
    // times out, the call may still exist there, so the result is Failed.
    const bool failed = !r.problem.isEmpty() || clients_.empty();
    r.status = failed ? CallbookResult::Status::Failed : CallbookResult::Status::NotFound;
  }
  const quint64 g = generation_;
  QTimer::singleShot(0, this, [this, g, r] {
    if (g == generation_) deliver(r);
  });
}

void CallbookLookup::onClient(const QString& call, const CallbookOutcome& o) {
  if (call != call_) return;
  using S = CallbookOutcome::Status;
  if (o.status == S::Found) {
    if (cache_) cache_->store(call_, o.service, o.entry);
    CallbookResult r;
    r.status = CallbookResult::Status::Found;
    r.call = call_;
    r.entry = o.entry;
    r.service = o.service;
    r.problem = problems_.join(u"; "_s);
    // The hint about the free account is given once in this object's lifetime, not once per
    // lookup.
    if (o.entry.subset && !subsetSaid_) {
      subsetSaid_ = true;
      const QString line = QCoreApplication::translate(
          "Callbook", "%1: бесплатная учётная запись даёт не все поля, подписка даёт больше")
                               .arg(CallbookServiceName(o.service));
      r.problem = r.problem.isEmpty() ? line : r.problem + u"; "_s + line;
    }
    deliver(r);
    return;
  }
  // The characters are at fault, not the service, so the next client is not tried.
  if (o.status == S::BadCall) {
    CallbookResult r;
    r.status = CallbookResult::Status::Failed;
    r.call = call_;
    r.problem = o.reason;
    deliver(r);
    return;
  }
  // NotFound is a proper answer and leaves no problem text; this is what lets next() tell it from
  // a failure.
  if (o.status != S::NotFound) {
    problems_ << CallbookServiceName(o.service) + u": "_s + o.reason;
    if (o.status == S::LoginFailed || o.status == S::NoPassword) anyLoginFailed_ = true;
  }
  ++index_;
  next();
}

void CallbookLookup::deliver(CallbookResult result) { emit finished(result); }
