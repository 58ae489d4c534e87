/*
 * Builds the address of eQSL's inbox request and sorts the page that answers it. The raw HTML is
 * searched for a file link first; only without one is the page reduced to plain text and searched
 * for a "nothing there" phrase, then for an error line. A page that fits none of these counts as
 * refused, with a fixed reason.
 */
#include "services/eqsl/EqslDownload.h"

#include "services/QslQuery.h"

#include <QCoreApplication>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

QUrl EqslInboxUrl(const QUrl& base, const QString& user, const QString& password, const QString& nickname,
                  const QDate& since) {
  std::vector<std::pair<const char*, QString>> items{{"UserName", user}, {"Password", password}};
  if (!nickname.isEmpty()) items.emplace_back("QTHNickname", nickname);
  if (since.isValid()) items.emplace_back("RcvdSince", since.toString(u"yyyyMMdd"));
  return UrlWithQuery(base, items);
}

namespace {

// The page's text without its tags, blanks run together.
QString PlainText(const QString& html) {
  QString text = html;
  // Scripts and styles go with their content first; the tag removal below would leave their code
  // behind as text, where a word such as "error" could match.
  text.remove(QRegularExpression(u"<(script|style)[^>]*>.*?</\\1>"_s,
                                 QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption));
  text.replace(QRegularExpression(u"<[^>]*>"_s), u" "_s);
  text.replace(u"&nbsp;"_s, u" "_s);
  return text.simplified();
}

}  // namespace

EqslInboxPage ReadEqslInboxPage(const QByteArray& page, const QUrl& pageUrl) {
  EqslInboxPage result;
  const QString html = QString::fromUtf8(page);
  // The address must end in ".adi" right before a quote, blank or ">", so "x.adi?y=1" does not
  // match.
  static const QRegularExpression link(u"href\\s*=\\s*[\"']?([^\"'\\s>]+\\.adi)[\"'\\s>]"_s,
                                       QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = link.match(html);
  if (m.hasMatch()) {
    result.kind = EqslInboxPage::File;
    // From a page at /a/b.cfm, "../c/x.adi" becomes /c/x.adi on the same host.
    result.file = pageUrl.resolved(QUrl(m.captured(1)));
    return result;
  }
  const QString text = PlainText(html);
  if (text.contains(u"no log entries"_s, Qt::CaseInsensitive) ||
      text.contains(u"no records"_s, Qt::CaseInsensitive)) {
    result.kind = EqslInboxPage::NothingNew;
    return result;
  }
  // The error line, as the page words it ("Error: No such Username/Password found").
  static const QRegularExpression error(u"(error[^.!]*[.!]?)"_s, QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch e = error.match(text);
  result.reason = e.hasMatch() ? e.captured(1).left(200)
                               : QCoreApplication::translate("EqslDownload", "на странице нет ссылки на файл ADIF");
  return result;
}
