/*
 * Converts QSOs between the Qso the program works with, ADIF fields, and the journal's fixed
 * record with its companion fields. The ADIF list is the middle form: AdifFromQso and QsoFromAdif
 * are its two directions, and the record functions pass through them and the journal mapping. For
 * a QSO being entered, NewQsoTexts gives the starting texts, and QsoOfNewRecord makes the Qso from
 * the final texts, putting back exact values that a packed record may not keep.
 */
#include "store/QsoConvert.h"

#include "qso/BandPlan.h"
#include "qso/FrequencyText.h"
#include "store/AdifCompanion.h"
#include "store/AdifMapping.h"

#include <QTimeZone>
#include <cstring>

namespace {

QByteArray Utf8(const QString& s) { return s.toUtf8(); }

// Two digits of 0..99 at `p`.
char* Two(char* p, int n) {
  *p++ = char('0' + n / 10);
  *p++ = char('0' + n % 10);
  return p;
}

// Made by hand: the calendar's formatter costs more than the rest of a QSO's fields.
QByteArray DateText(QDate d) {
  if (!d.isValid()) return QByteArray();
  const int y = d.year();
  // Only years of up to four digits fit the eight-byte buffer; others go to the formatter.
  if (y < 1 || y > 9999) return d.toString(u"yyyyMMdd").toLatin1();
  char buf[8];
  // The innermost call runs first and each returns the place after its two digits: 7 March 2024 is
  // written as 20, 24, 03, 07.
  Two(Two(Two(Two(buf, y / 100), y % 100), d.month()), d.day());
  return QByteArray(buf, 8);
}

// 09:05:30 gives "090530" with `seconds` and "0905" without; an invalid time gives an empty text,
// which the callers leave out.
QByteArray TimeText(QTime t, bool seconds) {
  if (!t.isValid()) return QByteArray();
  char buf[6];
  char* p = Two(Two(buf, t.hour()), t.minute());
  if (seconds) p = Two(p, t.second());
  return QByteArray(buf, p - buf);
}

QDate ReadDate(QByteArrayView v) {
  if (v.size() != 8) return QDate();
  for (char c : v)
    if (c < '0' || c > '9') return QDate();
  // Eight digits that make no real day, such as 20240231, give an invalid QDate here.
  return QDate(v.first(4).toInt(), v.sliced(4, 2).toInt(), v.sliced(6, 2).toInt());
}

// "HHMM" or "HHMMSS"; `seconds` tells which.
QTime ReadTime(QByteArrayView v, bool* seconds) {
  // A refused text may leave `seconds` untouched, so the caller has to set it beforehand.
  if (v.size() != 4 && v.size() != 6) return QTime();
  for (char c : v)
    if (c < '0' || c > '9') return QTime();
  *seconds = v.size() == 6;
  return QTime(v.first(2).toInt(), v.sliced(2, 2).toInt(), *seconds ? v.sliced(4, 2).toInt() : 0);
}

// Empty when the frequency lies in no band of the plan.
QByteArray BandOf(quint64 hz) {
  const int band = BandOfHz(hz);
  return band >= 0 ? QByteArray(kBandPlan[size_t(band)].name) : QByteArray();
}

// The ADIF names of a QSL route's four values.
struct RouteFields {
  // A null name means the route has no such value; AddRoute and TakeRoute both pass over it.
  const char *sent, *received, *sentOn, *receivedOn;
};
constexpr RouteFields kLotw{"LOTW_QSL_SENT", "LOTW_QSL_RCVD", "LOTW_QSLSDATE", "LOTW_QSLRDATE"};
constexpr RouteFields kEqsl{"EQSL_QSL_SENT", "EQSL_QSL_RCVD", "EQSL_QSLSDATE", "EQSL_QSLRDATE"};
// Club Log confirms nothing in ADIF: only the upload's state and day.
constexpr RouteFields kClublog{"CLUBLOG_QSO_UPLOAD_STATUS", nullptr, "CLUBLOG_QSO_UPLOAD_DATE", nullptr};

void AddRoute(AdifRecord& out, const RouteFields& names, const QslRoute& r) {
  auto add = [&](const char* name, const QByteArray& v) {
    if (name && !v.isEmpty()) out.add(QByteArray(name), v);
  };
  add(names.sent, r.sent);
  add(names.received, r.received);
  add(names.sentOn, DateText(r.sentOn));
  add(names.receivedOn, DateText(r.receivedOn));
}

// Takes a field into the route when it is one of its four; false when it is not.
bool TakeRoute(const RouteFields& names, const AdifField& f, QslRoute& r) {
  auto is = [&](const char* name) { return name && f.name == name; };
  // A day that cannot be read is still taken and leaves the route's date invalid, so the field
  // does not end up among otherFields.
  if (is(names.sent)) r.sent = f.value;
  else if (is(names.received)) r.received = f.value;
  else if (is(names.sentOn)) r.sentOn = ReadDate(f.value);
  else if (is(names.receivedOn)) r.receivedOn = ReadDate(f.value);
  else return false;
  return true;
}

}  // namespace

// Empty values are left out, so a missing field and an empty one look the same to a reader. Times
// are turned to UTC first, since the date may change with them.
AdifRecord AdifFromQso(const Qso& q) {
  AdifRecord out;
  auto add = [&](const char* name, const QByteArray& v) {
    if (!v.isEmpty()) out.add(QByteArray(name), v);
  };
  const QDateTime start = q.start.toUTC(), end = q.end.toUTC();
  add("CALL", Utf8(q.callsign));
  add("QSO_DATE", DateText(start.date()));
  add("TIME_ON", TimeText(start.time(), q.startHasSeconds));
  add("QSO_DATE_OFF", DateText(end.date()));
  // Always six digits, unlike TIME_ON, whose seconds are written only when startHasSeconds says
  // they are known.
  add("TIME_OFF", TimeText(end.time(), true));
  if (q.hz > 0) add("FREQ", MhzText(q.hz));
  if (q.rxHz > 0) add("FREQ_RX", MhzText(q.rxHz));
  // The QSO's own band is written when it has one; the frequency gives it only when that is empty.
  add("BAND", q.band.isEmpty() && q.hz > 0 ? BandOf(q.hz) : q.band);
  if (q.rxHz > 0) add("BAND_RX", BandOf(q.rxHz));
  add("MODE", q.mode.mode);
  add("SUBMODE", q.mode.submode);
  add("RST_RCVD", Utf8(q.rstReceived));
  add("RST_SENT", Utf8(q.rstSent));
  add("NAME", Utf8(q.name));
  add("QTH", Utf8(q.qth));
  add("GRIDSQUARE", Utf8(q.dxGrid));
  add("COMMENT", Utf8(q.note));
  add("QSL_RCVD", q.paperQslReceived ? "Y" : "N");
  AddRoute(out, kLotw, q.lotw);
  AddRoute(out, kEqsl, q.eqsl);
  AddRoute(out, kClublog, q.clublog);
  add("STATION_CALLSIGN", Utf8(q.ownCall));
  add("MY_GRIDSQUARE", Utf8(q.ownLocator));
  // Added last: QsoFromAdif counts the first field of a name, so one written above wins over a
  // namesake here.
  for (const auto& [name, value] : q.otherFields) add(name.constData(), value);
  return out;
}

// Names are compared byte for byte, so they must come in upper case to be recognised; an unknown
// name is kept in otherFields. The steps after the loop combine fields that may come in any order.
Qso QsoFromAdif(const AdifRecord& fields) {
  Qso q;
  QDate date, dateOff;
  QTime time, timeOff;
  bool seconds = false, secondsOff = false;
  QString name, nameIntl, qth, qthIntl, note, noteIntl;
  QByteArray bandRx;
  thread_local std::vector<QByteArrayView> seen;  // its buffer kept from QSO to QSO
  // The views point into the names of an earlier call's fields, which may be gone by now, so they
  // are dropped before anything is compared.
  seen.clear();
  for (const AdifField& f : fields) {
    bool repeated = false;
    for (QByteArrayView s : seen) repeated |= s == f.name;
    if (repeated) continue;  // the first one counts
    // Noted whatever the value is: an empty first field still shuts out a later one of the same
    // name.
    seen.push_back(f.name);
    const QByteArray& n = f.name;
    auto text = [&f] { return QString::fromUtf8(f.value); };  // made only for the texts
    if (n == "CALL") q.callsign = text().toUpper();
    else if (n == "QSO_DATE") date = ReadDate(f.value);
    else if (n == "TIME_ON") time = ReadTime(f.value, &seconds);
    else if (n == "QSO_DATE_OFF") dateOff = ReadDate(f.value);
    else if (n == "TIME_OFF") timeOff = ReadTime(f.value, &secondsOff);
    else if (n == "FREQ") q.hz = HzFromMhzText(f.value).value_or(0);
    else if (n == "FREQ_RX") q.rxHz = HzFromMhzText(f.value).value_or(0);
    else if (n == "BAND") q.band = f.value.toLower();
    else if (n == "BAND_RX") bandRx = f.value;
    else if (n == "MODE") q.mode.mode = f.value.toUpper();
    else if (n == "SUBMODE") q.mode.submode = f.value.toUpper();
    else if (n == "RST_RCVD") q.rstReceived = text();
    else if (n == "RST_SENT") q.rstSent = text();
    else if (n == "NAME") name = text();
    else if (n == "NAME_INTL") nameIntl = text();
    else if (n == "QTH") qth = text();
    else if (n == "QTH_INTL") qthIntl = text();
    else if (n == "COMMENT") note = text();
    else if (n == "COMMENT_INTL") noteIntl = text();
    else if (n == "GRIDSQUARE") q.dxGrid = text();
    else if (n == "QSL_RCVD") q.paperQslReceived = f.value == "Y" || f.value == "y" || f.value == "V" || f.value == "v";
    else if (n == "STATION_CALLSIGN") q.ownCall = text();
    else if (n == "MY_GRIDSQUARE") q.ownLocator = text();
    else if (!TakeRoute(kLotw, f, q.lotw) && !TakeRoute(kEqsl, f, q.eqsl) && !TakeRoute(kClublog, f, q.clublog))
      q.otherFields.emplace_back(f.name, f.value);
  }
  // Without a date there is no start, even if a time was read. A date alone gives midnight UTC
  // with startHasSeconds false.
  if (date.isValid()) {
    q.start = QDateTime(date, time.isValid() ? time : QTime(0, 0), Qt::UTC);
    q.startHasSeconds = time.isValid() && seconds;
  }
  // The end needs both its day and its time; neither is filled in from the start.
  if (dateOff.isValid() && timeOff.isValid()) q.end = QDateTime(dateOff, timeOff, Qt::UTC);
  // The frequency overrules BAND when it lies in the plan: 14.1 MHz with BAND 40m becomes the 20 m
  // band. Outside the plan the given band stays.
  if (q.hz > 0 && !BandOf(q.hz).isEmpty()) q.band = BandOf(q.hz);
  // The _INTL text wins over the plain one whenever it is not empty.
  q.name = nameIntl.isEmpty() ? name : nameIntl;
  q.qth = qthIntl.isEmpty() ? qth : qthIntl;
  q.note = noteIntl.isEmpty() ? note : noteIntl;
  return q;
}

// Gives what the record alone holds; no companion row is looked at.
Qso QsoFromRecord(const char* record) {
  AdifRecord fields;
  AdifFieldsFromJournal(record, fields);
  return QsoFromAdif(fields);
}

JournalRecord RecordFromQso(const Qso& qso) { return JournalRecordFromAdif(AdifFromQso(qso)).record; }

// Sets the whole QSO against what the record gives back by itself, so `record` has to be the one
// these fields will be kept beside.
QByteArray CompanionFieldsOf(const Qso& qso, const char* record) {
  AdifRecord derived;
  AdifFieldsFromJournal(record, derived);
  return CompanionFields(AdifFromQso(qso), derived);
}

JournalTexts NewQsoTexts(const QDateTime& utc, quint64 hz) {
  const QDateTime t = utc.toUTC();
  JournalTexts texts;
  // Numbers are not padded: 7 March 2024, 09:05:03 reads "7.3.2024" and "9:5:3".
  texts[colDate] = QStringLiteral("%1.%2.%3").arg(t.date().day()).arg(t.date().month()).arg(t.date().year());
  texts[colTime] = QStringLiteral("%1:%2:%3").arg(t.time().hour()).arg(t.time().minute()).arg(t.time().second());
  if (hz > 0) texts[colFrequency] = FrequencyDisplayText(hz);
  texts[colQsl] = kNoQsl;
  return texts;
}

Qso QsoOfNewRecord(const JournalTexts& shown, bool confirmed, const JournalTexts& opened,
                   const QDateTime& utc, quint64 hz, const AdifMode& mode) {
  // Packed and read back first, so that every value not replaced below is just what the stored
  // record will give.
  const JournalRecord stored = PackRecord(shown, confirmed);
  Qso q = QsoFromRecord(stored.bytes.data());
  // These come from the texts as typed, so whatever packing does to them does not reach the Qso.
  q.callsign = shown[colCallsign].trimmed().toUpper();
  q.name = shown[colName];
  q.qth = shown[colQth];
  q.note = shown[colNote];
  q.rstReceived = shown[colRst1];
  q.rstSent = shown[colRst2];
  // The clock's seconds go with the radio's reading; a QSO typed without the radio (from a
  // paper log, say) is what its record holds.
  const bool radio = hz > 0 || !mode.isEmpty();
  // Unchanged date and time texts mean the clock's reading still holds, so its exact moment
  // replaces the record's. If either was edited, the typed start stays.
  if (radio && shown[colDate] == opened[colDate] && shown[colTime] == opened[colTime] && utc.isValid()) {
    q.start = utc.toUTC();
    q.startHasSeconds = true;
  }
  // Likewise the exact frequency returns only while its text is untouched; an edited one keeps the
  // frequency and band read from the record.
  if (hz > 0 && shown[colFrequency] == opened[colFrequency]) {
    q.hz = hz;
    q.band = BandOf(hz);
  }
  if (!mode.isEmpty()) q.mode = mode;
  return q;
}
