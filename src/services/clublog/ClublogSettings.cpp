/*
 * Keeps the Club Log settings in one section of options.ini. Nothing is cached here: each call
 * reads the file again, so a change on disk counts at once. Reading tidies the values, and writing
 * compares against such a read, so only keys that differ go back. A refusal is kept as a
 * fingerprint in Blocked=, which ClublogBlocked compares with the settings at hand, while Since=
 * yields the cut-off for what real time sends by itself.
 */
#include "services/clublog/ClublogSettings.h"

#include "platform/Clock.h"
#include "platform/ProfileFile.h"
#include "platform/Settings.h"
#include "store/AdifCompanion.h"

using namespace Qt::StringLiterals;

namespace {

const char* const kRealtimeUrl = "https://clublog.org/realtime.php";

QString Read(const QString& key) { return ProfileFile(OptionsIniPath()).ReadString(kIniSectionClublog, key, QString()); }

QString SinceText(const QDateTime& utc) { return utc.toUTC().toString(Qt::ISODate); }

}  // namespace

ClublogSettings ReadClublogSettings() {
  ClublogSettings s;
  s.enabled = Read(u"Enabled"_s).trimmed() == u"1"_s;
  const QString url = Read(u"Url"_s).trimmed();
  s.url = QUrl(url.isEmpty() ? QString::fromLatin1(kRealtimeUrl) : url);
  s.email = Read(u"Email"_s).trimmed();
  s.callsign = Read(u"Callsign"_s).trimmed().toUpper();
  s.since = QDateTime::fromString(Read(u"Since"_s).trimmed(), Qt::ISODate);
  if (s.since.isValid()) s.since = s.since.toUTC();
  return s;
}

bool WriteClublogSettings(const ClublogSettings& settings) {
  // An empty Url= reads as the built-in address, so settings that still hold that address do not
  // write it out.
  const ClublogSettings was = ReadClublogSettings();
  QList<ProfileFile::Entry> entries;
  auto put = [&](const QString& key, const QString& value, bool differs) {
    if (differs) entries.append({kIniSectionClublog, key, value});
  };
  put(u"Enabled"_s, settings.enabled ? u"1"_s : u"0"_s, settings.enabled != was.enabled);
  // Written only on the step from off to on; a later save with real time still on keeps the first
  // moment.
  put(u"Since"_s, SinceText(UtcNow()), settings.enabled && !was.enabled);
  put(u"Email"_s, settings.email.trimmed(), settings.email.trimmed() != was.email);
  put(u"Callsign"_s, settings.callsign.trimmed().toUpper(), settings.callsign.trimmed().toUpper() != was.callsign);
  // The address stays as options.ini has it unless it was changed.
  put(u"Url"_s, settings.url.toString(), settings.url != was.url);
  if (entries.isEmpty()) return true;
  // Goes in the same write as the change, whichever key differed.
  if (!Read(u"Blocked"_s).isEmpty()) entries.append({kIniSectionClublog, u"Blocked"_s, QString()});
  return ProfileFile(OptionsIniPath()).WriteStrings(entries);
}

QByteArray ClublogSettingsPrint(const ClublogSettings& s) {
  // The separator keeps neighbouring fields apart: "ab" + "c" and "a" + "bc" would otherwise print
  // alike. Case and outer blanks are evened out, so retyping the same login does not escape the
  // block.
  const QByteArray key = s.email.trimmed().toLower().toUtf8() + '\x1f' + s.callsign.trimmed().toUpper().toUtf8() +
                         '\x1f' + s.url.toString().toUtf8();
  return QByteArray::number(StableHash(key), 16);
}

bool ClublogBlocked(const ClublogSettings& settings) {
  const QString kept = Read(u"Blocked"_s).trimmed();
  return !kept.isEmpty() && kept.toLatin1() == ClublogSettingsPrint(settings);
}

bool SetClublogBlocked(const ClublogSettings& settings) {
  return ProfileFile(OptionsIniPath()).WriteString(kIniSectionClublog, u"Blocked"_s,
                                                   QString::fromLatin1(ClublogSettingsPrint(settings)));
}

bool ClearClublogBlock() {
  if (Read(u"Blocked"_s).isEmpty()) return true;
  return ProfileFile(OptionsIniPath()).WriteString(kIniSectionClublog, u"Blocked"_s, QString());
}

QDateTime ClublogRealtimeFrom(const ClublogSettings& settings) {
  return settings.since.isValid() ? settings.since.addSecs(-3600) : QDateTime();
}

bool ClublogRealtimeWants(const ClublogSettings& settings, const QDateTime& start) {
  const QDateTime from = ClublogRealtimeFrom(settings);
  return from.isValid() && start.isValid() && start >= from;
}

bool EnsureClublogSince(ClublogSettings* settings) {
  if (settings->since.isValid()) return true;
  const QDateTime now = UtcNow().toUTC();
  // Set before the write, so the caller has it even when the write fails.
  settings->since = now;
  return ProfileFile(OptionsIniPath()).WriteString(kIniSectionClublog, u"Since"_s, SinceText(now));
}
