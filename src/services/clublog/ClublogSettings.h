#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>

// Club Log's settings in options.ini, section [CLUBLOG]: Enabled= (1: each new QSO is sent as
// it is logged), Url= (another address for realtime.php: a local stand-in for tests), Email=
// (the account's login), Callsign= (the log the QSOs go into). Each is written only when set.
// Since= (UTC, written when real time is switched on) keeps real time to the QSOs of its own
// time: switching it on over a log of years sends none of that log by itself (Club Log wants
// whole logs as a file, and a flood of single requests is what gets an address blocked).
// Blocked= holds a fingerprint of the e-mail, callsign and address that Club Log refused with
// a 403: nothing is sent with those settings again until the user changes them. The
// application password and the API key are secrets (ClublogSecrets): never here.

inline const QString kIniSectionClublog = QStringLiteral("CLUBLOG");

struct ClublogSettings {
  bool enabled = false;
  QUrl url;  // Url= where set, else Club Log's own
  QString email, callsign;
  QDateTime since;  // Since=: real time switched on then (UTC); invalid: not known
  // Both the login and the log are known.
  bool complete() const { return !email.trimmed().isEmpty() && !callsign.trimmed().isEmpty(); }
};

ClublogSettings ReadClublogSettings();
// Writes what differs from options.ini as it is (nothing that was not set before and is still
// unset); false when options.ini could not be written. A change lifts a block by the old
// settings.
bool WriteClublogSettings(const ClublogSettings& settings);

// Whether real time sends a QSO that starts at `start` by itself (at start-up, after new
// settings): from an hour before real time was switched on, so the QSO being logged at that
// moment goes too. Older ones go only when asked for ("Передать QSO в Club Log...").
bool ClublogRealtimeWants(const ClublogSettings& settings, const QDateTime& start);
// The earliest start real time sends by itself; invalid when the moment is not known.
QDateTime ClublogRealtimeFrom(const ClublogSettings& settings);
// Since= for real time switched on now, where options.ini has none; false when options.ini
// could not be written (`settings` keeps it for the run then).
bool EnsureClublogSince(ClublogSettings* settings);

// The fingerprint of the settings a 403 refers to (not of any secret).
QByteArray ClublogSettingsPrint(const ClublogSettings& settings);
// Club Log refused these settings (Blocked= holds their fingerprint).
bool ClublogBlocked(const ClublogSettings& settings);
bool SetClublogBlocked(const ClublogSettings& settings);
// The user changed the settings (or only the secrets): the block ends.
bool ClearClublogBlock();
