#pragma once
#include "services/callbook/CallbookEntry.h"

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

// The callbook passwords: kept in the desktop's secret store (QtKeychain, the same store as the
// QSL services); for this run also in memory once read, typed or given on standard input.
// Never in a file, a log or a command line.
class CallbookPasswords {
 public:
  std::optional<QString> password(CallbookService service) const;
  void setForRun(CallbookService service, const QString& password);

  // Reads the secret store; `done` gets the password, or none with the store's reason.
  static void ReadStore(CallbookService service, const QString& user,
                        std::function<void(std::optional<QString>, QString)> done);
  // Writes it; `done` gets an empty text or the store's reason.
  static void WriteStore(CallbookService service, const QString& user, const QString& password,
                         std::function<void(QString)> done);
  // The store's reading, waiting at most `ms` for it (the command line only: no window waits).
  static std::optional<QString> ReadStoreNow(CallbookService service, const QString& user, int ms,
                                             QString* reason);

 private:
  QHash<int, QString> known_;
};

// The secret store's entry: one per service and user.
QString CallbookSecretKey(CallbookService service, const QString& user);

// The passwords of this run, shared by every window; the secret store's answers land here.
CallbookPasswords& RunCallbookPasswords();
