/*
 * Turns confirmed LoTW records into confirmations and looks for the report's end mark.
 */
#include "services/lotw/LotwReport.h"

#include <QDateTime>

bool LotwConfirmationOf(const AdifRecord& record, QslConfirmation* out) {
  if (record.value("QSL_RCVD").trimmed().compare("Y", Qt::CaseInsensitive) != 0) return false;
  out->match = QslMatchValuesOf(record);
  // Must follow the line above, which would overwrite LoTW's own group.
  out->match.group = ModeGroupByName(record.value("APP_LOTW_MODEGROUP"));
  out->receivedOn = AdifDay(record.value("QSLRDATE"));
  if (!out->receivedOn.isValid()) out->receivedOn = AdifDay(record.value("APP_LOTW_RXQSL"));
  if (!out->match.hasStart) {
    // LoTW's own ISO time stands in where the ADIF date or time is missing.
    const QByteArrayView iso = record.value("APP_LOTW_QSO_TIMESTAMP").trimmed();
    // "2024-01-31T12:34:56Z" is 20 characters; anything after that is cut off, and a shorter value
    // is taken whole.
    const QDateTime t = QDateTime::fromString(QString::fromLatin1(iso.first(qMin<qsizetype>(20, iso.size()))), Qt::ISODate);
    if (t.isValid()) {
      out->match.startUtc = t.toSecsSinceEpoch();
      out->match.hasStart = true;
    }
  }
  out->fields = record;
  return true;
}

bool LotwReportEnds(QByteArrayView tail) {
  // The raw view copies nothing; toUpper makes the search ignore case.
  return QByteArray::fromRawData(tail.data(), tail.size()).toUpper().contains("<APP_LOTW_EOF>");
}
