#pragma once
#include "services/callbook/CallbookEntry.h"

#include <QString>
#include <QUrl>

// "[CALLBOOK]" in options.ini. Every key is written only when set, so a file that never had the
// section stays byte for byte as it was.
inline const QString kIniSectionCallbook = QStringLiteral("CALLBOOK");
inline const QString kIniKeyCallbookPrimary = QStringLiteral("Primary");
inline const QString kIniKeyCallbookSecondary = QStringLiteral("Secondary");
inline const QString kIniKeyQrzUser = QStringLiteral("QrzUser");
inline const QString kIniKeyHamqthUser = QStringLiteral("HamqthUser");
inline const QString kIniKeyQrzUrl = QStringLiteral("QrzUrl");
inline const QString kIniKeyHamqthUrl = QStringLiteral("HamqthUrl");

inline const QString kDefaultQrzUrl = QStringLiteral("https://xmldata.qrz.com/xml/current/");
inline const QString kDefaultHamqthUrl = QStringLiteral("https://www.hamqth.com/xml.php");
// The program's name as the services' logs show it.
inline const QString kCallbookAgent = QStringLiteral("Marlox");

struct CallbookSettings {
  CallbookService primary = CallbookService::None;
  CallbookService secondary = CallbookService::None;
  QString qrzUser;
  QString hamqthUser;
  QString qrzUrl = kDefaultQrzUrl;
  QString hamqthUrl = kDefaultHamqthUrl;

  QString user(CallbookService s) const { return s == CallbookService::Qrz ? qrzUser : hamqthUser; }
  QString url(CallbookService s) const { return s == CallbookService::Qrz ? qrzUrl : hamqthUrl; }
  bool operator==(const CallbookSettings&) const = default;
};

CallbookSettings ReadCallbookSettings();
// Writes the keys whose value differs from what the file reads now; nothing when none does.
// False when the file could not be written.
bool WriteCallbookSettings(const CallbookSettings& settings);

// The requests, every value percent-encoded. The base may carry a query of its own.
QUrl QrzLoginUrl(const QString& base, const QString& user, const QString& password);
QUrl QrzLookupUrl(const QString& base, const QString& session, const QString& call);
QUrl HamqthLoginUrl(const QString& base, const QString& user, const QString& password);
QUrl HamqthLookupUrl(const QString& base, const QString& session, const QString& call);
