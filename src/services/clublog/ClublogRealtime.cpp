/*
 * Turns one QSO into the body of a Club Log request and the HTTP answer into an outcome the sender
 * can act on. It holds no state and does no network work: ClublogAdif makes the record,
 * ClublogForm wraps it with the account's fields, and ReadClublogAnswer sorts the reply.
 */
#include "services/clublog/ClublogRealtime.h"

#include "adif/AdifWriter.h"
#include "store/QsoConvert.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

// Club Log's texts are short; a page of HTML is not shown whole.
constexpr qsizetype kLongestText = 300;

QString ShownText(const QByteArray& body) {
  QString text = QString::fromUtf8(body);
  if (text.contains(u'<')) text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
  text = text.simplified();
  if (text.size() > kLongestText) text = text.left(kLongestText) + QStringLiteral("...");
  return text;
}

bool SaysDuplicate(const QByteArray& body) {
  const QByteArray lower = body.toLower();
  return lower.contains("dupe") || lower.contains("duplicate");
}

}  // namespace

// Empty fields are left out, and the trim drops the line end after the record.
QByteArray ClublogAdif(const Qso& qso) {
  const AdifRecord all = AdifFromQso(qso);
  AdifRecord sent;
  for (const char* name : kClublogFields)
    if (const QByteArrayView v = all.value(name); !v.isEmpty()) sent.add(QByteArray(name), v);
  QByteArray line;
  AdiWriter(false).append(line, sent);
  return line.trimmed();
}

QByteArray ClublogForm(const ClublogSettings& settings, const ClublogCredentials& credentials, const QByteArray& adif) {
  const std::pair<const char*, QByteArray> fields[] = {
      {"email", settings.email.trimmed().toUtf8()},
      {"password", credentials.password.toUtf8()},
      {"callsign", settings.callsign.trimmed().toUpper().toUtf8()},
      {"api", credentials.apiKey.trimmed().toUtf8()},
      {"adif", adif},
  };
  QByteArray body;
  for (const auto& [name, value] : fields) {
    if (!body.isEmpty()) body += '&';
    // Encoding keeps a value from breaking the form: a password "a&b+c" goes as "a%26b%2Bc", where
    // a bare & would start a new field and a bare + would read as a space.
    body += QByteArray(name) + '=' + value.toPercentEncoding();
  }
  return body;
}

// A duplicate is recognised by the text under both 200 and 400, so a 400 saying "Dupe" counts as
// Duplicate, not Rejected. A 503 gives Retry, a 404 Refused.
ClublogAnswer ReadClublogAnswer(int status, const QByteArray& body, const QString& networkError) {
  ClublogAnswer a;
  a.text = status == 0 ? networkError : ShownText(body);
  if (status == 200) a.outcome = SaysDuplicate(body) ? ClublogOutcome::Duplicate : ClublogOutcome::Accepted;
  else if (status == 400) a.outcome = SaysDuplicate(body) ? ClublogOutcome::Duplicate : ClublogOutcome::Rejected;
  else if (status == 0 || status >= 500) a.outcome = ClublogOutcome::Retry;
  else a.outcome = ClublogOutcome::Refused;  // 403, and any answer Club Log does not give: stop and say so
  return a;
}
