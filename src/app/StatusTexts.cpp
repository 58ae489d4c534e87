/*
 * Formats a moment as GMT clock texts, converting first: 12:05:03 at UTC+3 gives "GMT - 9:5:3".
 */
#include "app/StatusTexts.h"

QString GmtTimeText(const QDateTime& utc) {
  const QTime t = utc.toUTC().time();
  return QStringLiteral("GMT - %1:%2:%3").arg(t.hour()).arg(t.minute()).arg(t.second());
}

QString GmtDateText(const QDateTime& utc) {
  const QDate d = utc.toUTC().date();
  return QStringLiteral("%1.%2.%3").arg(d.day()).arg(d.month()).arg(d.year());
}
