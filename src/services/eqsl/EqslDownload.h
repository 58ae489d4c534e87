#pragma once
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QUrl>

// eQSL's inbox download in two steps: DownloadInBox.cfm with UserName, Password, QTHNickname
// (where the user has several QTHs) and RcvdSince (eQSLs received since that day, YYYYMMDD)
// answers with a web page that links the .adi file it made, or says why not; then the file.

QUrl EqslInboxUrl(const QUrl& base, const QString& user, const QString& password, const QString& nickname,
                  const QDate& since);

// What the page says.
struct EqslInboxPage {
  enum Kind { File, NothingNew, Refused } kind = Refused;
  QUrl file;       // File: the .adi link, made absolute against the page's address
  QString reason;  // Refused: the page's own words (its error line), or what was missing
};
EqslInboxPage ReadEqslInboxPage(const QByteArray& page, const QUrl& pageUrl);
