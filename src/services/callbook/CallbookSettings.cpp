/*
 * Loads and saves the callbook section of options.ini and builds the login and lookup URLs for
 * both services. Reading replaces missing or unusable values with working ones, and writing
 * compares against that same reading, so defaults are not copied into the file. The four URL
 * functions differ only in parameter names and share WithQuery for joining and encoding.
 */
#include "services/callbook/CallbookSettings.h"

#include "platform/ProfileFile.h"
#include "platform/Settings.h"

#include <QList>
#include <utility>

using namespace Qt::StringLiterals;

CallbookSettings ReadCallbookSettings() {
  const ProfileFile ini(OptionsIniPath());
  CallbookSettings s;
  const auto read = [&ini](const QString& key, const QString& def) {
    return ini.ReadString(kIniSectionCallbook, key, def);
  };
  s.primary = CallbookServiceOfKey(read(kIniKeyCallbookPrimary, QString()));
  s.secondary = CallbookServiceOfKey(read(kIniKeyCallbookSecondary, QString()));
  // The same service twice would only repeat a lookup, so the second is dropped; this also covers
  // both being None.
  if (s.secondary == s.primary) s.secondary = CallbookService::None;
  s.qrzUser = read(kIniKeyQrzUser, QString());
  s.hamqthUser = read(kIniKeyHamqthUser, QString());
  s.qrzUrl = read(kIniKeyQrzUrl, QString());
  // A key that is present but empty counts as missing, so clearing the address brings the default
  // back.
  if (s.qrzUrl.isEmpty()) s.qrzUrl = kDefaultQrzUrl;
  s.hamqthUrl = read(kIniKeyHamqthUrl, QString());
  if (s.hamqthUrl.isEmpty()) s.hamqthUrl = kDefaultHamqthUrl;
  return s;
}

bool WriteCallbookSettings(const CallbookSettings& s) {
  ProfileFile ini(OptionsIniPath());
  // Compares with the values as read, not with the raw text: "Primary=QRZ" already reads as Qrz,
  // so saving Qrz leaves that line alone.
  const CallbookSettings now = ReadCallbookSettings();
  QList<ProfileFile::Entry> changes;
  const auto add = [&](const QString& key, const QString& was, const QString& value) {
    if (was != value) changes.append({kIniSectionCallbook, key, value});
  };
  add(kIniKeyCallbookPrimary, CallbookServiceKey(now.primary), CallbookServiceKey(s.primary));
  add(kIniKeyCallbookSecondary, CallbookServiceKey(now.secondary), CallbookServiceKey(s.secondary));
  add(kIniKeyQrzUser, now.qrzUser, s.qrzUser);
  add(kIniKeyHamqthUser, now.hamqthUser, s.hamqthUser);
  add(kIniKeyQrzUrl, now.qrzUrl, s.qrzUrl);
  add(kIniKeyHamqthUrl, now.hamqthUrl, s.hamqthUrl);
  // No changes counts as success without touching the file; otherwise all of them go in one write.
  return changes.isEmpty() || ini.WriteStrings(changes);
}

namespace {

QUrl WithQuery(const QString& base, const QList<std::pair<const char*, QString>>& items) {
  // Built as bytes so that each value is encoded exactly once: "a&b" goes out as "a%26b" and can't
  // start a new parameter. A base that already has a "?" continues with "&".
  QByteArray url = base.toUtf8();
  bool first = !url.contains('?');
  for (const auto& [key, value] : items) {
    url += first ? '?' : '&';
    first = false;
    url += key;
    url += '=';
    url += QUrl::toPercentEncoding(value);
  }
  // StrictMode doesn't repair a malformed base: the result is an invalid QUrl.
  return QUrl::fromEncoded(url, QUrl::StrictMode);
}

}  // namespace

QUrl QrzLoginUrl(const QString& base, const QString& user, const QString& password) {
  return WithQuery(base, {{"username", user}, {"password", password}, {"agent", kCallbookAgent}});
}

QUrl QrzLookupUrl(const QString& base, const QString& session, const QString& call) {
  return WithQuery(base, {{"s", session}, {"callsign", call}});
}

QUrl HamqthLoginUrl(const QString& base, const QString& user, const QString& password) {
  return WithQuery(base, {{"u", user}, {"p", password}});
}

QUrl HamqthLookupUrl(const QString& base, const QString& session, const QString& call) {
  return WithQuery(base, {{"id", session}, {"callsign", call}, {"prg", kCallbookAgent}});
}
