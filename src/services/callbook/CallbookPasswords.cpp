/*
 * Keeps callbook passwords in memory for the run and exchanges them with the system's secret store
 * through QtKeychain. ReadStore() and WriteStore() start a job and report through a callback,
 * while ReadStoreNow() wraps the read in a bounded wait. Neither read puts the password into
 * memory; the caller does that with setForRun().
 */
#include "services/callbook/CallbookPasswords.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <memory>
#include <qt6keychain/keychain.h>

using namespace Qt::StringLiterals;

namespace {
// Part of the address of each stored password: with another value, those saved before are no
// longer found.
const QString kStoreService = u"Marlox"_s;
}

// User n0call at QRZ.com gets "callbook/qrz/n0call". The user name is part of the key, so two
// accounts at one service keep separate passwords.
QString CallbookSecretKey(CallbookService service, const QString& user) {
  return u"callbook/"_s + CallbookServiceKey(service) + u'/' + user;
}

std::optional<QString> CallbookPasswords::password(CallbookService service) const {
  const auto it = known_.constFind(int(service));
  if (it == known_.cend()) return std::nullopt;
  return *it;
}

void CallbookPasswords::setForRun(CallbookService service, const QString& password) {
  known_.insert(int(service), password);
}

void CallbookPasswords::ReadStore(CallbookService service, const QString& user,
                                  std::function<void(std::optional<QString>, QString)> done) {
  auto* job = new QKeychain::ReadPasswordJob(kStoreService);
  job->setAutoDelete(true);
  job->setInsecureFallback(false);  // never a plain file
  job->setKey(CallbookSecretKey(service, user));
  // No receiver object is given, so the callback runs even if the caller is gone by then; it may
  // capture only what lives that long. The text is taken here because the job deletes itself after
  // finishing.
  QObject::connect(job, &QKeychain::Job::finished, [done](QKeychain::Job* j) {
    auto* r = static_cast<QKeychain::ReadPasswordJob*>(j);
    if (r->error() == QKeychain::NoError) done(r->textData(), QString());
    else done(std::nullopt, r->errorString());
  });
  job->start();
}

void CallbookPasswords::WriteStore(CallbookService service, const QString& user, const QString& password,
                                   std::function<void(QString)> done) {
  auto* job = new QKeychain::WritePasswordJob(kStoreService);
  job->setAutoDelete(true);
  job->setInsecureFallback(false);
  job->setKey(CallbookSecretKey(service, user));
  job->setTextData(password);
  QObject::connect(job, &QKeychain::Job::finished, [done](QKeychain::Job* j) {
    // An empty string tells the callback that the write succeeded.
    done(j->error() == QKeychain::NoError ? QString() : j->errorString());
  });
  job->start();
}

// Other events of the thread are handled during the wait, so callers have to expect their own
// slots to run meanwhile.
std::optional<QString> CallbookPasswords::ReadStoreNow(CallbookService service, const QString& user, int ms,
                                                       QString* reason) {
  // The job may answer after the wait is over: what it writes to lives on with it.
  struct State {
    QEventLoop loop;
    bool answered = false;
    std::optional<QString> result;
    QString why;
  };
  auto state = std::make_shared<State>();
  state->why = QCoreApplication::translate("CallbookPasswords", "хранилище паролей не ответило");
  // Held weakly by the callback: once the wait is over and the state is gone, a late answer is
  // dropped instead of reaching a dead event loop.
  std::weak_ptr<State> weak = state;
  ReadStore(service, user, [weak](std::optional<QString> pw, QString r) {
    const auto s = weak.lock();
    if (!s) return;
    s->answered = true;
    s->result = std::move(pw);
    s->why = std::move(r);
    s->loop.quit();
  });
  // If the answer came before exec(), its quit() had no effect, and entering the loop would wait
  // out the full time.
  if (!state->answered) {
    // Bound to the loop, so the timer goes with it when the answer comes first.
    QTimer::singleShot(ms, &state->loop, &QEventLoop::quit);
    state->loop.exec();
  }
  if (reason) *reason = state->why;
  return state->result;
}

// One instance for the whole process, created on first use; what the options page sets is seen by
// whoever asks here.
CallbookPasswords& RunCallbookPasswords() {
  static CallbookPasswords passwords;
  return passwords;
}
