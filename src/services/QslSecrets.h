#pragma once
#include "services/QslFile.h"

#include <QString>
#include <optional>

// The QSL services' passwords: in the desktop's secret store (QtKeychain, entries
// "qsl/<service>/<user>" of the service "Marlox"), and for this run in memory once read or
// typed. Where no secret store answers (no D-Bus secret service), a password typed is held in
// memory only, for the run. Never in options.ini, a log, a message or a command line.

// The entry's key in the secret store.
QString QslSecretKey(QslService service, const QString& user);

// This run's password of `user` at `service`, if one was read or typed.
std::optional<QString> QslRunPassword(QslService service, const QString& user);
void SetQslRunPassword(QslService service, const QString& user, const QString& password);
// A password the service refused: forgotten for the run (the store keeps it until replaced).
void ForgetQslRunPassword(QslService service, const QString& user);

// The secret store's password, waiting at most `ms` for its answer (the event loop runs
// meanwhile); none with `reason` when it has none or does not answer.
std::optional<QString> ReadQslSecret(QslService service, const QString& user, int ms, QString* reason = nullptr);
// Stores it; the store answers later, and a store that does not answer leaves it in memory.
void WriteQslSecret(QslService service, const QString& user, const QString& password);

// The same for any entry of the store by its key (the Club Log secrets: "clublog/...").
std::optional<QString> RunSecret(const QString& key);
void SetRunSecret(const QString& key, const QString& value);
void ForgetRunSecret(const QString& key);
std::optional<QString> ReadSecret(const QString& key, int ms, QString* reason = nullptr);
void WriteSecret(const QString& key, const QString& value);
