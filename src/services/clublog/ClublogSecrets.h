#pragma once
#include "services/clublog/ClublogRealtime.h"
#include "services/clublog/ClublogSettings.h"

#include <QString>

// Club Log's two secrets in the desktop's secret store (as the QSL passwords, QslSecrets.h):
// the application password under "clublog/password/<e-mail>", the API key under
// "clublog/api". Once read or typed they are held in memory for the run; where no secret store
// answers, what was typed lives in memory only. Never in options.ini, a log, a message or a
// command line.

QString ClublogPasswordKey(const QString& email);
QString ClublogApiKeyKey();

// This run's secrets, else the secret store's (waiting at most `ms` for it); what is not known
// stays empty, with the store's reason in `reason`.
ClublogCredentials ReadClublogCredentials(const ClublogSettings& settings, int ms, QString* reason = nullptr);
// Held for the run; with `store`, also written to the secret store. An empty value is left
// as it was.
void KeepClublogCredentials(const ClublogSettings& settings, const ClublogCredentials& credentials, bool store);
