/*
 * Finds and keeps the two Club Log secrets, trying this run's memory before the desktop's secret
 * store. What the store gives is copied into memory, so later reads need not wait for it again.
 */
#include "services/clublog/ClublogSecrets.h"

#include "services/QslSecrets.h"

using namespace Qt::StringLiterals;

// Trimmed and lowercased, so the same e-mail typed with other capitals or stray spaces finds the
// same entry.
QString ClublogPasswordKey(const QString& email) { return u"clublog/password/"_s + email.trimmed().toLower(); }

QString ClublogApiKeyKey() { return u"clublog/api"_s; }

ClublogCredentials ReadClublogCredentials(const ClublogSettings& settings, int ms, QString* reason) {
  ClublogCredentials c;
  const QString passwordKey = ClublogPasswordKey(settings.email);
  c.password = RunSecret(passwordKey).value_or(QString());
  c.apiKey = RunSecret(ClublogApiKeyKey()).value_or(QString());
  // Without an e-mail the key would name no account, so the store is not asked.
  if (c.password.isEmpty() && !settings.email.trimmed().isEmpty()) {
    c.password = ReadSecret(passwordKey, ms, reason).value_or(QString());
    if (!c.password.isEmpty()) SetRunSecret(passwordKey, c.password);
  }
  if (c.apiKey.isEmpty()) {
    c.apiKey = ReadSecret(ClublogApiKeyKey(), ms, reason).value_or(QString());
    if (!c.apiKey.isEmpty()) SetRunSecret(ClublogApiKeyKey(), c.apiKey);
  }
  return c;
}

// The password is kept only with an e-mail to file it under; the API key does not depend on the
// account.
void KeepClublogCredentials(const ClublogSettings& settings, const ClublogCredentials& c, bool store) {
  if (!c.password.isEmpty() && !settings.email.trimmed().isEmpty()) {
    SetRunSecret(ClublogPasswordKey(settings.email), c.password);
    if (store) WriteSecret(ClublogPasswordKey(settings.email), c.password);
  }
  if (!c.apiKey.isEmpty()) {
    SetRunSecret(ClublogApiKeyKey(), c.apiKey);
    if (store) WriteSecret(ClublogApiKeyKey(), c.apiKey);
  }
}
