/*
 * Adds the items after any query the base address already carries, so parameters set in a
 * configured address are kept.
 */
#include "services/QslQuery.h"

QUrl UrlWithQuery(const QUrl& base, const std::vector<std::pair<const char*, QString>>& items) {
  QByteArray query = base.query(QUrl::FullyEncoded).toLatin1();
  for (const auto& [name, value] : items) {
    if (!query.isEmpty()) query += '&';
    query += QByteArray(name) + '=' + QUrl::toPercentEncoding(value);
  }
  QUrl url = base;
  url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
  return url;
}
