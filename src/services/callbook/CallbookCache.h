#pragma once
#include "services/callbook/CallbookEntry.h"

#include <QString>
#include <optional>

// Data/callbook.cache: the services' answers by call, with their date, in SQLite. A cache that
// cannot be opened or read is set aside and made anew; when even that fails the lookups go on
// without it. Nothing here ever stops the program.
inline constexpr int kCallbookCacheDays = 30;

class CallbookCache {
 public:
  explicit CallbookCache(QString path);
  ~CallbookCache();
  CallbookCache(const CallbookCache&) = delete;
  CallbookCache& operator=(const CallbookCache&) = delete;

  static QString DefaultPath();  // AppDir + "/Data/callbook.cache"

  struct Hit {
    CallbookEntry entry;
    CallbookService service = CallbookService::None;
    bool stale = false;  // older than kCallbookCacheDays: ask again when the network answers
  };
  std::optional<Hit> find(const QString& call, const QDateTime& nowUtc) const;
  // Under the call that was asked for (the service may answer for its base call).
  void store(const QString& call, CallbookService service, const CallbookEntry& entry);
  bool usable() const { return !connection_.isEmpty(); }

 private:
  bool open();
  QString path_;
  QString connection_;
};
