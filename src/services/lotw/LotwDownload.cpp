/*
 * Puts the login and the fixed report options into the query, and adds the starting point only
 * when `since` is not blank.
 */
#include "services/lotw/LotwDownload.h"

#include "services/QslQuery.h"

using namespace Qt::StringLiterals;

QUrl LotwReportUrl(const QUrl& base, const QString& login, const QString& password, const QString& since) {
  std::vector<std::pair<const char*, QString>> items{
      {"login", login}, {"password", password}, {"qso_query", u"1"_s}, {"qso_qsl", u"yes"_s}};
  if (!since.trimmed().isEmpty()) items.emplace_back("qso_qslsince", since.trimmed());
  return UrlWithQuery(base, items);
}
