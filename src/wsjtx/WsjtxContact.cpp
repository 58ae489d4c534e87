#include "wsjtx/WsjtxContact.h"

#include "adif/AdiReader.h"
#include "store/AdifMapping.h"
#include "qso/BandPlan.h"
#include "qso/FrequencyText.h"

#include <QTimeZone>
#include <array>

namespace {

struct ModeRow {
  const char* program;  // as WSJT-X and JTDX send it
  const char* mode;
  const char* submode;
};
// The modes of ADIF 3.1 for the programs' names: the newer digital modes are SUBMODEs of MFSK.
constexpr std::array<ModeRow, 14> kModes = {{
    {"FT8", "FT8", ""},
    {"FT4", "MFSK", "FT4"},
    {"JT65", "JT65", ""},
    {"JT9", "JT9", ""},
    {"JT4", "JT4", ""},
    {"Q65", "MFSK", "Q65"},
    {"MSK144", "MSK144", ""},
    {"FST4", "MFSK", "FST4"},
    {"FST4W", "MFSK", "FST4W"},
    {"WSPR", "WSPR", ""},
    {"ISCAT", "ISCAT", ""},
    {"JS8", "MFSK", "JS8"},
    {"FSK441", "FSK441", ""},
    {"T10", "T10", ""},
}};

QString Trimmed(const QString& s) { return s.trimmed(); }

QDateTime AdifDateTime(QByteArrayView date, QByteArrayView time) {
  if (date.size() != 8) return {};
  const QDate d = QDate::fromString(QString::fromLatin1(date), QStringLiteral("yyyyMMdd"));
  if (!d.isValid()) return {};
  int h = 0, m = 0, s = 0;
  if (time.size() == 4 || time.size() == 6) {
    bool ok1 = false, ok2 = false, ok3 = true;
    h = time.sliced(0, 2).toByteArray().toInt(&ok1);
    m = time.sliced(2, 2).toByteArray().toInt(&ok2);
    if (time.size() == 6) s = time.sliced(4, 2).toByteArray().toInt(&ok3);
    if (!ok1 || !ok2 || !ok3 || !QTime::isValid(h, m, s)) h = m = s = 0;
  }
  return QDateTime(d, QTime(h, m, s), Qt::UTC);
}

template <typename T>
void Fill(T& mine, const T& theirs) {
  if (mine.isEmpty()) mine = theirs;
}

}  // namespace

QByteArray WsjtxContact::band() const {
  const int b = BandOfHz(hz);
  return b < 0 ? QByteArray() : QByteArray(kBandPlan[size_t(b)].name);
}

void WsjtxContact::fillFrom(const WsjtxContact& o) {
  Fill(programId, o.programId);
  if (!start.isValid()) start = o.start;
  if (!end.isValid()) end = o.end;
  Fill(call, o.call);
  Fill(grid, o.grid);
  if (hz == 0) hz = o.hz;
  if (mode.isEmpty()) {
    mode = o.mode;
    submode = o.submode;
  }
  Fill(submode, o.submode);
  Fill(reportSent, o.reportSent);
  Fill(reportReceived, o.reportReceived);
  Fill(txPower, o.txPower);
  Fill(name, o.name);
  Fill(comment, o.comment);
  Fill(operatorCall, o.operatorCall);
  Fill(myCall, o.myCall);
  Fill(myGrid, o.myGrid);
  Fill(exchangeSent, o.exchangeSent);
  Fill(exchangeReceived, o.exchangeReceived);
  Fill(propMode, o.propMode);
}

WsjtxAdifMode AdifModeOfWsjtx(QStringView mode) {
  const QString m = mode.trimmed().toString().toUpper();
  for (const ModeRow& r : kModes)
    if (m == QLatin1String(r.program)) return {r.mode, r.submode};
  // JT65A, JT9H and the like: the letter is the ADIF submode of the mode before it.
  for (const char* base : {"JT65", "JT9", "JT4", "Q65"}) {
    const QLatin1String b(base);
    if (m.size() == b.size() + 1 && m.startsWith(b) && m.back().isLetter()) {
      if (b == QLatin1String("Q65")) return {"MFSK", "Q65"};
      return {QByteArray(base), m.toLatin1()};
    }
  }
  return {m.toLatin1(), {}};
}

WsjtxContact ContactFromQso(const QString& programId, const WsjtxQsoLogged& q) {
  WsjtxContact c;
  c.programId = programId;
  c.start = q.timeOn;
  c.end = q.timeOff;
  // The stored times keep whole seconds, as the ADIF record of the same QSO does.
  for (QDateTime* t : {&c.start, &c.end})
    if (t->isValid()) *t = t->addMSecs(-t->time().msec());
  c.call = Trimmed(q.dxCall).toUpper();
  c.grid = Trimmed(q.dxGrid);
  c.hz = q.txHz;
  const WsjtxAdifMode m = AdifModeOfWsjtx(q.mode);
  c.mode = m.mode;
  c.submode = m.submode;
  c.reportSent = Trimmed(q.reportSent);
  c.reportReceived = Trimmed(q.reportReceived);
  c.txPower = Trimmed(q.txPower);
  c.name = Trimmed(q.name);
  c.comment = Trimmed(q.comments);
  c.operatorCall = Trimmed(q.operatorCall);
  c.myCall = Trimmed(q.myCall);
  c.myGrid = Trimmed(q.myGrid);
  c.exchangeSent = Trimmed(q.exchangeSent);
  c.exchangeReceived = Trimmed(q.exchangeReceived);
  c.propMode = Trimmed(q.propMode);
  return c;
}

std::optional<WsjtxContact> ContactFromAdif(const QString& programId, QByteArrayView adif) {
  AdiReader reader(adif);
  AdifRecord r;
  if (!reader.next(r)) return std::nullopt;
  WsjtxContact c;
  c.programId = programId;
  c.call = r.text("CALL").trimmed().toUpper();
  c.start = AdifDateTime(r.value("QSO_DATE"), r.value("TIME_ON"));
  if (c.call.isEmpty() || !c.start.isValid()) return std::nullopt;
  const QByteArrayView offDate = r.has("QSO_DATE_OFF") ? r.value("QSO_DATE_OFF") : r.value("QSO_DATE");
  if (r.has("TIME_OFF")) c.end = AdifDateTime(offDate, r.value("TIME_OFF"));
  if (const auto hz = HzFromMhzText(r.value("FREQ"))) c.hz = *hz;
  const QByteArray mode = r.value("MODE").toByteArray().toUpper();
  const QByteArray submode = r.value("SUBMODE").toByteArray().toUpper();
  if (!submode.isEmpty() || mode == "MFSK") {
    c.mode = mode;
    c.submode = submode;
  } else if (!mode.isEmpty()) {
    // Older senders put FT4 in MODE: the same table as the type 5 message.
    const WsjtxAdifMode m = AdifModeOfWsjtx(QString::fromUtf8(mode));
    c.mode = m.mode;
    c.submode = m.submode;
  }
  c.grid = r.text("GRIDSQUARE").trimmed();
  c.reportSent = r.text("RST_SENT").trimmed();
  c.reportReceived = r.text("RST_RCVD").trimmed();
  c.txPower = r.text("TX_PWR").trimmed();
  c.name = r.text("NAME").trimmed();
  c.comment = r.text("COMMENT").trimmed();
  c.operatorCall = r.text("OPERATOR").trimmed();
  c.myCall = r.text("STATION_CALLSIGN").trimmed();
  c.myGrid = r.text("MY_GRIDSQUARE").trimmed();
  c.exchangeSent = r.text("STX_STRING").trimmed();
  c.exchangeReceived = r.text("SRX_STRING").trimmed();
  c.propMode = r.text("PROP_MODE").trimmed();
  return c;
}


AdifRecord AdifOfContact(const WsjtxContact& c) {
  AdifRecord r;
  auto text = [&](const char* name, const QString& v) {
    if (!v.isEmpty()) r.add(QByteArray(name), v.toUtf8());
  };
  auto bytes = [&](const char* name, const QByteArray& v) {
    if (!v.isEmpty()) r.add(QByteArray(name), v);
  };
  text("CALL", c.call);
  if (c.start.isValid()) {
    const QDateTime on = c.start.toUTC();
    bytes("QSO_DATE", on.toString(QStringLiteral("yyyyMMdd")).toLatin1());
    bytes("TIME_ON", on.toString(QStringLiteral("HHmmss")).toLatin1());
  }
  if (c.end.isValid()) {
    const QDateTime off = c.end.toUTC();
    bytes("QSO_DATE_OFF", off.toString(QStringLiteral("yyyyMMdd")).toLatin1());
    bytes("TIME_OFF", off.toString(QStringLiteral("HHmmss")).toLatin1());
  }
  if (c.hz != 0) {
    bytes("FREQ", MhzText(c.hz));
    bytes("BAND", c.band());
  }
  bytes("MODE", c.mode);
  bytes("SUBMODE", c.submode);
  text("RST_SENT", c.reportSent);
  text("RST_RCVD", c.reportReceived);
  text("TX_PWR", c.txPower);
  text("NAME", c.name);
  text("COMMENT", c.comment);
  text("GRIDSQUARE", c.grid);
  text("OPERATOR", c.operatorCall);
  text("STATION_CALLSIGN", c.myCall);
  text("MY_GRIDSQUARE", c.myGrid);
  text("STX_STRING", c.exchangeSent);
  text("SRX_STRING", c.exchangeReceived);
  text("PROP_MODE", c.propMode);
  return r;
}
