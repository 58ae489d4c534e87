/*
 * Condenses the online QSL state of a QSO into one byte of QslState bits. The byte is made either
 * from a parsed Qso or straight from the ADI text of a companion row, and both ways judge a value
 * by the same two tests. ReadQslStates applies the text way to a whole journal, pairing records
 * with rows as it walks forward.
 */
#include "store/QslStates.h"

#include "store/CompanionRows.h"
#include "store/JournalRecord.h"

#include <charconv>
#include <cstring>

namespace {

// Equal lengths are required first, so memcmp stays inside both texts.
bool Is(QByteArrayView a, const char* b) {
  const size_t n = std::strlen(b);
  return size_t(a.size()) == n && std::memcmp(a.data(), b, n) == 0;
}

}  // namespace

bool QslReceivedValue(QByteArrayView v) { return v == "Y" || v == "y" || v == "V" || v == "v"; }
bool QslSentValue(QByteArrayView v) { return v == "Y" || v == "y"; }

quint8 QslStatesOf(const Qso& q) {
  quint8 s = 0;
  if (QslReceivedValue(q.lotw.received)) s |= QslState::LotwReceived;
  if (QslSentValue(q.lotw.sent)) s |= QslState::LotwSent;
  if (QslReceivedValue(q.eqsl.received)) s |= QslState::EqslReceived;
  if (QslSentValue(q.eqsl.sent)) s |= QslState::EqslSent;
  if (QslSentValue(q.clublog.sent)) s |= QslState::ClublogSent;
  return s;
}

quint8 QslStatesOfFields(QByteArrayView fields) {
  quint8 s = 0;
  const char* const begin = fields.data();
  const char* const end = begin + fields.size();
  const char* p = begin;
  // Each turn takes one <NAME:length>value. Text that does not go on with '<' right after a value
  // ends the scan, and the bits found so far stand.
  while (p < end && *p == '<') {
    const auto* colon = static_cast<const char*>(std::memchr(p, ':', size_t(end - p)));
    const auto* close = colon ? static_cast<const char*>(std::memchr(colon, '>', size_t(end - colon))) : nullptr;
    if (!close) break;
    qsizetype len = -1;
    const auto [stop, ec] = std::from_chars(colon + 1, close, len);
    // The length must be a plain number right up to '>' and fit in what is left: with only "Y"
    // after '>', 1 passes and 2 stops the scan.
    if (ec != std::errc() || stop != close || len < 0 || len > end - close - 1) break;
    const QByteArrayView name(p + 1, colon - p - 1), value(close + 1, len);
    // Moved on before the name is tested, or the `continue` below would meet the same field
    // forever.
    p = close + 1 + len;
    // Every route field starts with one of three letters: the rest are passed over at once.
    if (name.isEmpty() || (name[0] != 'L' && name[0] != 'E' && name[0] != 'C')) continue;
    if (Is(name, "LOTW_QSL_RCVD")) {
      if (QslReceivedValue(value)) s |= QslState::LotwReceived;
    } else if (Is(name, "LOTW_QSL_SENT")) {
      if (QslSentValue(value)) s |= QslState::LotwSent;
    } else if (Is(name, "EQSL_QSL_RCVD")) {
      if (QslReceivedValue(value)) s |= QslState::EqslReceived;
    } else if (Is(name, "EQSL_QSL_SENT")) {
      if (QslSentValue(value)) s |= QslState::EqslSent;
    } else if (Is(name, "CLUBLOG_QSO_UPLOAD_STATUS")) {
      if (QslSentValue(value)) s |= QslState::ClublogSent;
    }
  }
  return s;
}

bool ReadQslStates(const char* records, qint64 count, quint8* out, QString* problem) {
  std::memset(out, 0, size_t(count));
  QString why;
  CompanionRows rows(&why);
  if (!rows.open()) {
    if (problem) *problem = why;
    // An open that fails without giving a reason counts as no companion: success, with every state
    // 0.
    return why.isEmpty();
  }
  // The reader is asked for every record in ascending order, as its rows are matched along the
  // way.
  for (qint64 i = 0; i < count; ++i)
    if (const CompanionRow* row = rows.match(i, records + i * kJournalRecordSize))
      out[i] = QslStatesOfFields(row->fields);
  return true;
}
