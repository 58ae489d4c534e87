#pragma once
#include "qso/Qso.h"
#include "services/clublog/ClublogSettings.h"

#include <QByteArray>
#include <QString>

// Club Log's real-time interface, realtime.php: one QSO per POST with the form fields email,
// password (the user's application password), callsign (the log), api (the API key Club Log
// issues to an application) and adif (one record ending in <EOR>). Its answer is an HTTP status
// with a text meant for the user.

// The two secrets of a request; held in memory only.
struct ClublogCredentials {
  QString password, apiKey;
  bool complete() const { return !password.isEmpty() && !apiKey.isEmpty(); }
};

// The fields Club Log reads from a QSO, in this order; the others (name, QTH, note, this
// program's own) stay at home.
inline constexpr const char* kClublogFields[] = {
    "CALL", "QSO_DATE", "TIME_ON", "QSO_DATE_OFF", "TIME_OFF", "BAND", "BAND_RX", "FREQ", "FREQ_RX", "MODE", "SUBMODE",
    "RST_SENT", "RST_RCVD", "QSL_SENT", "QSL_RCVD", "LOTW_QSL_RCVD", "GRIDSQUARE", "STATION_CALLSIGN", "OPERATOR",
    "DXCC", "PROP_MODE", "SAT_NAME", "CREDIT_GRANTED"};

// One QSO as the adif field's text: its Club Log fields, ending in <EOR>.
QByteArray ClublogAdif(const Qso& qso);
// The request's body (application/x-www-form-urlencoded), every value percent-encoded whole.
QByteArray ClublogForm(const ClublogSettings& settings, const ClublogCredentials& credentials, const QByteArray& adif);

enum class ClublogOutcome {
  Accepted,   // 200: logged
  Duplicate,  // Club Log has it already: as good as logged
  Rejected,   // 400: this QSO was refused (the reason says why); the others go on
  Retry,      // 500, no answer, no connection: the same QSO again later
  Refused,    // 403 (or an answer that is none of these): nothing more until the settings change
};

struct ClublogAnswer {
  ClublogOutcome outcome = ClublogOutcome::Retry;
  QString text;  // Club Log's own text (cut short), or the network's reason
};

// The answer's meaning: `status` is the HTTP status, 0 where none came (then `networkError`
// says why: a time-out, no connection).
ClublogAnswer ReadClublogAnswer(int status, const QByteArray& body, const QString& networkError = {});
