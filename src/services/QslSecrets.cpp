/*
 * Keeps passwords in two separate places: a map in memory that lasts for the run, and the
 * desktop's secret store reached through QtKeychain jobs. The Qsl functions only build the key and
 * pass on to the general ones. Neither place fills the other: a caller that reads or writes the
 * store must also call the run setter if the value is to be remembered.
 */
#include "services/QslSecrets.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QTimer>
#include <memory>
#include <qt6keychain/keychain.h>

using namespace Qt::StringLiterals;

namespace {

const QString kStoreName = u"Marlox"_s;

QHash<QString, QString>& RunPasswords() {
  static QHash<QString, QString> passwords;
  return passwords;
}

}  // namespace

QString QslSecretKey(QslService service, const QString& user) {
  return u"qsl/"_s + (service == QslService::Lotw ? u"lotw"_s : u"eqsl"_s) + u'/' + user;
}

// An empty stored value is still returned as a value; only a missing key gives nullopt.
std::optional<QString> RunSecret(const QString& key) {
  const auto it = RunPasswords().constFind(key);
  if (it == RunPasswords().cend()) return std::nullopt;
  return *it;
}

void SetRunSecret(const QString& key, const QString& value) { RunPasswords().insert(key, value); }

void ForgetRunSecret(const QString& key) { RunPasswords().remove(key); }

std::optional<QString> QslRunPassword(QslService service, const QString& user) {
  return RunSecret(QslSecretKey(service, user));
}

void SetQslRunPassword(QslService service, const QString& user, const QString& password) {
  SetRunSecret(QslSecretKey(service, user), password);
}

void ForgetQslRunPassword(QslService service, const QString& user) { ForgetRunSecret(QslSecretKey(service, user)); }

std::optional<QString> ReadQslSecret(QslService service, const QString& user, int ms, QString* reason) {
  return ReadSecret(QslSecretKey(service, user), ms, reason);
}

void WriteQslSecret(QslService service, const QString& user, const QString& password) {
  WriteSecret(QslSecretKey(service, user), password);
}

// Turns the asynchronous job into a blocking call by running a local event loop until the job
// finishes or `ms` has passed. Other events are handled meanwhile, so the caller can be
// re-entered.
std::optional<QString> ReadSecret(const QString& key, int ms, QString* reason) {
  // The job may answer after the wait: what it writes to lives as long as it does.
  struct Answer {
    QEventLoop loop;
    bool done = false;
    std::optional<QString> password;
    QString why = QCoreApplication::translate("QslSecrets", "хранилище паролей не ответило");
  };
  auto answer = std::make_shared<Answer>();
  // The handler holds only a weak pointer: after a timeout the answer is gone, and a late job
  // finds nothing to write to.
  std::weak_ptr<Answer> weak = answer;
  auto* job = new QKeychain::ReadPasswordJob(kStoreName);
  job->setAutoDelete(true);
  job->setInsecureFallback(false);  // never a plain file
  job->setKey(key);
  QObject::connect(job, &QKeychain::Job::finished, [weak](QKeychain::Job* j) {
    const auto a = weak.lock();
    if (!a) return;
    a->done = true;
    if (j->error() == QKeychain::NoError) a->password = static_cast<QKeychain::ReadPasswordJob*>(j)->textData();
    else a->why = j->errorString();
    a->loop.quit();
  });
  job->start();
  // A job that finished inside start() has already called quit(), which does not stop a loop
  // started later, so the loop is skipped.
  if (!answer->done) {
    QTimer::singleShot(ms, &answer->loop, &QEventLoop::quit);
    answer->loop.exec();
  }
  // Written on success too, where it still holds the no-answer text; it means something only when
  // no password is returned.
  if (reason) *reason = answer->why;
  return answer->password;
}

// Returns before the store has answered, and the outcome is not reported to the caller.
void WriteSecret(const QString& key, const QString& value) {
  auto* job = new QKeychain::WritePasswordJob(kStoreName);
  job->setAutoDelete(true);
  job->setInsecureFallback(false);
  job->setKey(key);
  job->setTextData(value);
  job->start();
}
