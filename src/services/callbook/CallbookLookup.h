#pragma once
#include "services/callbook/CallbookCache.h"
#include "services/callbook/CallbookClient.h"
#include "services/callbook/CallbookSettings.h"

#include <QObject>
#include <memory>
#include <vector>

// What the editor and the command line get for a call.
struct CallbookResult {
  enum class Status { Found, NotFound, Failed };
  Status status = Status::NotFound;
  QString call;
  CallbookEntry entry;
  CallbookService service = CallbookService::None;
  bool fromCache = false;
  // One line for the status bar naming the service and the reason; empty when all went well.
  QString problem;
  // Failures the command line tells apart: a refused login or a network/reply fault.
  bool loginFailed = false;
};

// The callbooks of the settings in their order, behind the cache: a fresh cached answer comes at
// once; otherwise the primary service, then the secondary when the first has no entry or fails;
// when both fail, an old cached answer is better than none.
class CallbookLookup : public QObject {
  Q_OBJECT
 public:
  using PasswordFor = std::function<std::optional<QString>(CallbookService)>;
  CallbookLookup(const CallbookSettings& settings, PasswordFor password, QString cachePath,
                 QObject* parent = nullptr);
  ~CallbookLookup() override;

  bool enabled() const { return !clients_.empty(); }
  // Drops a lookup under way; the result comes through found() after the caller has returned.
  void lookup(const QString& call);
  void cancel();
  // For tests: the clients' deadlines and login pauses.
  void setTimeoutMs(int ms);
  void setLoginPauseMs(qint64 ms);

 signals:
  void finished(const CallbookResult& result);

 private:
  void next();
  void onClient(const QString& call, const CallbookOutcome& outcome);
  void deliver(CallbookResult result);

  std::vector<CallbookClient*> clients_;
  std::unique_ptr<CallbookCache> cache_;
  QString call_;
  size_t index_ = 0;
  quint64 generation_ = 0;
  std::optional<CallbookCache::Hit> stale_;
  QStringList problems_;
  bool anyLoginFailed_ = false;
  bool subsetSaid_ = false;
};
