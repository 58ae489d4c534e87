/*
 * Converts between the journal's fixed-layout records and ADIF fields, in both directions. Export
 * takes the text columns of a record, parses date, time and frequency with the JournalText
 * functions, and leaves out what cannot be parsed. Import checks the ADIF values, turns them into
 * the texts the journal shows, and packs those into a record; a missing call or an unusable date
 * skips the QSO, while other trouble is only flagged in the result. Frequencies are carried in
 * whole hertz, and both directions ask the same band table about them.
 */
#include "adif/AdifMapping.h"

#include "adif/AdifBands.h"
#include "adif/AdifText.h"
#include "platform/CodePage.h"
#include "platform/RecordFile.h"

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads 1 to `max` digits at `p`; advances it.
bool Digits(QByteArrayView text, qsizetype& p, int min, int max, int* value) {
  int n = 0, v = 0;
  while (p < text.size() && IsDigit(text[p]) && n < max) {
    v = v * 10 + (text[p] - '0');
    ++p;
    ++n;
  }
  *value = v;
  // A digit left over after `max` is a failure, not the start of the next part: "123" read with a
  // maximum of 2 stops after 12, sees the 3 and returns false.
  return n >= min && !(p < text.size() && IsDigit(text[p]));
}

// A decimal number "digits[.digits]" split in its two parts, blanks dropped, "," read as ".".
struct DecimalText {
  QByteArray whole, fraction;
};
std::optional<DecimalText> SplitDecimal(QByteArrayView text, bool dropInnerBlanks) {
  DecimalText d;
  bool point = false;
  for (char c : text.trimmed()) {
    if (IsDigit(c)) (point ? d.fraction : d.whole).append(c);
    else if ((c == '.' || c == ',') && !point) point = true;
    else if (dropInnerBlanks && (c == ' ' || c == '\xA0')) continue;
    else return std::nullopt;
  }
  if (d.whole.isEmpty() && d.fraction.isEmpty()) return std::nullopt;
  // Leading zeros say nothing, and too many digits are no frequency.
  while (d.whole.size() > 1 && d.whole[0] == '0') d.whole.remove(0, 1);
  // ".5" is accepted and gets a whole part of "0", so later code can count on at least one digit
  // there.
  if (d.whole.isEmpty()) d.whole = "0";
  // This limit keeps Scaled from overflowing: 13 digits shifted by 6 places make 19 digits, which
  // still fit in 64 bits.
  if (d.whole.size() > 13) return std::nullopt;
  return d;
}

// whole.fraction * 10^shift, cut to an integer.
quint64 Scaled(const DecimalText& d, int shift) {
  // Missing fraction digits count as zeros and surplus ones are dropped without rounding: "14" and
  // "25" give 14250 with shift 3 and 14250000 with shift 6.
  quint64 v = 0;
  for (char c : d.whole) v = v * 10 + quint64(c - '0');
  for (int i = 0; i < shift; ++i) v = v * 10 + (i < d.fraction.size() ? quint64(d.fraction[i] - '0') : 0);
  return v;
}

QByteArray MhzText(const QByteArray& whole, QByteArray fraction) {
  while (fraction.size() < 3) fraction.append('0');
  while (fraction.size() > 3 && fraction.endsWith('0')) fraction.chop(1);
  // The fraction has at least three digits, and zeros go only beyond the third: "25" becomes
  // "250", and "2500700" becomes "25007".
  return whole + '.' + fraction;
}

int LeadingDigits(QByteArrayView text) {
  int n = 0;
  while (n < text.size() && IsDigit(text[n])) ++n;
  return n;
}

QByteArrayView FieldBytes(const char* record, int column) {
  const JournalField& f = kJournalLayout[size_t(column)];
  // The text starts one byte after the field's offset. The view points into `record` itself, so it
  // is good only as long as that memory is.
  return QByteArrayView(record + f.offset + 1, TextFieldLength(record + f.offset, f.capacity));
}

const QByteArray kCall("CALL"), kQsoDate("QSO_DATE"), kTimeOn("TIME_ON"), kFreq("FREQ"),
    kBand("BAND"), kMode("MODE"), kRstRcvd("RST_RCVD"), kRstSent("RST_SENT"), kName("NAME"),
    kQth("QTH"), kComment("COMMENT"), kQslRcvd("QSL_RCVD");

// The value of the _INTL field where there is one, else of the plain one.
QByteArrayView Intl(const AdifRecord& qso, const char* intl, const QByteArray& plain) {
  const QByteArrayView v = qso.value(intl);
  return v.isEmpty() ? qso.value(plain) : v;
}

}  // namespace

std::optional<QDate> JournalTextDate(QByteArrayView text) {
  qsizetype p = 0;
  int d = 0, m = 0, y = 0;
  if (!Digits(text, p, 1, 2, &d) || p >= text.size() || text[p++] != '.') return std::nullopt;
  if (!Digits(text, p, 1, 2, &m) || p >= text.size() || text[p++] != '.') return std::nullopt;
  const qsizetype yearAt = p;
  if (!Digits(text, p, 2, 4, &y) || p != text.size()) return std::nullopt;
  const qsizetype yearDigits = p - yearAt;
  if (yearDigits == 3) return std::nullopt;
  // Two-digit years turn at 70: 69 is 2069 and 70 is 1970. Three digits were refused above because
  // they fit neither form.
  if (yearDigits == 2) y += y < 70 ? 2000 : 1900;
  const QDate date(y, m, d);
  return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<ClockTime> JournalTextTime(QByteArrayView text) {
  ClockTime t;
  qsizetype p = 0;
  if (!Digits(text, p, 1, 2, &t.hour) || p >= text.size() || text[p++] != ':') return std::nullopt;
  if (!Digits(text, p, 1, 2, &t.minute)) return std::nullopt;
  // Without a second colon t.second is left untouched, so the export can tell a time without
  // seconds from one with zero seconds.
  if (p < text.size()) {
    if (text[p++] != ':') return std::nullopt;
    if (p < text.size()) {  // "9:30:" is a time cut just after its minutes
      int s = 0;
      if (!Digits(text, p, 1, 2, &s) || p != text.size()) return std::nullopt;
      t.second = s;
    }
  }
  if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
  return t;
}

// The number is first taken as kHz, and as MHz only if that puts it in a band when kHz does not.
// "14250" is 14250000 Hz at once; "14.250" would be 14250 Hz, in no band, so it becomes 14250000
// Hz. A number outside the bands either way stays kHz.
std::optional<Frequency> JournalTextFrequency(QByteArrayView text) {
  const std::optional<DecimalText> d = SplitDecimal(text, true);
  if (!d) return std::nullopt;
  Frequency f;
  f.hz = Scaled(*d, 3);
  const quint64 asMhz = Scaled(*d, 6);
  if (AdifBandForHz(f.hz) < 0 && AdifBandForHz(asMhz) >= 0) {
    f.hz = asMhz;
    f.mhz = MhzText(d->whole, d->fraction);
  } else {
    // kHz to MHz: the decimal point moves three places to the left.
    const QByteArray padded = QByteArray(qMax<qsizetype>(0, 4 - d->whole.size()), '0') + d->whole;
    // The padding to four digits leaves a digit before the point: 137.5 kHz is padded to "0137"
    // and gives "0.1375", and 7050.5 kHz gives "7.0505".
    f.mhz = MhzText(padded.left(padded.size() - 3), padded.right(3) + d->fraction);
  }
  if (f.hz == 0) return std::nullopt;
  return f;
}

// Both readings are built up in a single pass, frac3 for kHz and frac6 for MHz. The rules for
// digits, blanks and bands have to stay equal to those of SplitDecimal and JournalTextFrequency,
// or the two functions will disagree about the same text.
std::optional<quint64> JournalTextHz(QByteArrayView text) {
  // As JournalTextFrequency, without building the MHz text.
  quint64 whole = 0, frac3 = 0, frac6 = 0;
  int wholeDigits = 0, fracDigits = 0;
  bool point = false, any = false;
  for (char c : text.trimmed()) {
    if (IsDigit(c)) {
      any = true;
      if (!point) {
        if (whole > 0 || c != '0') ++wholeDigits;
        whole = whole * 10 + quint64(c - '0');
      } else if (fracDigits < 6) {
        if (fracDigits < 3) frac3 = frac3 * 10 + quint64(c - '0');
        frac6 = frac6 * 10 + quint64(c - '0');
        ++fracDigits;
      }
    } else if ((c == '.' || c == ',') && !point) {
      point = true;
    } else if (c != ' ' && c != '\xA0') {
      return std::nullopt;
    }
    // Checked after each character, so `whole` is refused before it can overflow; leading zeros
    // were not counted.
    if (wholeDigits > 13) return std::nullopt;
  }
  if (!any) return std::nullopt;
  // Fills both fractions up to full length: for "14.25" both hold 25 after two digits, then frac3
  // becomes 250 and frac6 becomes 250000.
  for (int i = fracDigits; i < 6; ++i) {
    if (i < 3) frac3 *= 10;
    frac6 *= 10;
  }
  quint64 hz = whole * 1000 + frac3;
  const quint64 asMhz = whole * 1'000'000 + frac6;
  if (AdifBandForHz(hz) < 0 && AdifBandForHz(asMhz) >= 0) hz = asMhz;
  if (hz == 0) return std::nullopt;
  return hz;
}

// The value is taken as MHz with no guess at the unit, and a blank inside the number makes it
// unreadable, unlike in the journal's own text.
std::optional<quint64> HzFromMhzText(QByteArrayView mhz) {
  const std::optional<DecimalText> d = SplitDecimal(mhz, false);
  if (!d || d->whole.size() > 7) return std::nullopt;
  return Scaled(*d, 6);
}

// The last digit of the hertz is dropped, not rounded. 14250000 becomes "1425000", with the blank
// after its second digit and the point after its fifth: "14 250.00".
QString FrequencyDisplayText(quint64 hz) {
  // The front panel's layout for any number of digits: a blank before the thousands of kHz,
  // a point before the last two digits.
  const QString s = QString::number(hz / 10);
  const qsizetype len = s.size();
  QString out;
  out.reserve(len + 2);
  for (qsizetype i = 1; i <= len; ++i) {
    out += s[i - 1];
    if (i == len - 5) out += QLatin1Char(' ');
    if (i == len - 2) out += QLatin1Char('.');
  }
  return out;
}

QByteArray ModeFromReports(QByteArrayView rst1, QByteArrayView rst2) {
  // The first report with two or three leading digits decides: "599" means CW, "59+20" means SSB.
  // Any other digit count passes the question to the second report.
  for (QByteArrayView rst : {rst1, rst2}) {
    const int n = LeadingDigits(rst);
    if (n == 3) return "CW";
    if (n == 2) return "SSB";
  }
  return QByteArray();
}

void AdifFieldsFromJournal(const char* record, AdifRecord& out, JournalExportStatus* status) {
  // Kept between calls so that a long export reuses one buffer, and held per thread so that
  // parallel exports do not share it.
  thread_local QByteArray scratch;
  out.clear();
  auto text = [&](const QByteArray& name, int column) {
    const QByteArrayView v = FieldBytes(record, column);
    if (v.isEmpty()) return;
    scratch.clear();
    AppendCp1251AsUtf8(scratch, v.data(), v.size());
    out.add(name, scratch);
  };

  text(kCall, colCallsign);

  const std::optional<QDate> date = JournalTextDate(FieldBytes(record, colDate));
  if (date) {
    char buf[32];
    // The remainder keeps the year to four digits, so the text has exactly the eight characters
    // taken below.
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", date->year() % 10000, date->month(), date->day());
    out.add(kQsoDate, QByteArrayView(buf, 8));
  }
  const std::optional<ClockTime> time = JournalTextTime(FieldBytes(record, colTime));
  if (time) {
    char buf[32];
    // Seconds that were not in the journal are left out of the field, not written as "00".
    if (time->second >= 0) std::snprintf(buf, sizeof buf, "%02d%02d%02d", time->hour, time->minute, time->second);
    else std::snprintf(buf, sizeof buf, "%02d%02d", time->hour, time->minute);
    out.add(kTimeOn, QByteArrayView(buf));
  }
  if (status) {
    status->dateRead = date.has_value();
    status->timeRead = time.has_value();
  }

  if (const std::optional<Frequency> f = JournalTextFrequency(FieldBytes(record, colFrequency))) {
    out.add(kFreq, f->mhz);
    const int band = AdifBandForHz(f->hz);
    // A frequency outside the bands still gives FREQ, just without a BAND.
    if (band >= 0) out.add(kBand, QByteArrayView(kAdifBands[size_t(band)].name));
  }

  const QByteArray mode = ModeFromReports(FieldBytes(record, colRst1), FieldBytes(record, colRst2));
  if (!mode.isEmpty()) out.add(kMode, mode);
  text(kRstRcvd, colRst1);
  text(kRstSent, colRst2);
  text(kName, colName);
  text(kQth, colQth);
  text(kComment, colNote);
  out.add(kQslRcvd, RecordConfirmed(record) ? "Y" : "N");
}

namespace {

// Code points of `text`, a surrogate pair counting one (as the record fields count them).
qsizetype CodePoints(const QString& text) {
  qsizetype n = 0;
  for (QChar c : text)
    if (!c.isLowSurrogate()) ++n;
  return n;
}

// Characters of the first `capacity` that Windows-1251 cannot hold.
int Unstorable(const QString& text, int capacity) {
  // ToCp1251 marks what it cannot hold with "?", so a "?" in the bytes counts as a loss only if
  // the text had something else there. The comparison relies on one byte for each code point.
  const QByteArray bytes = ToCp1251(text);
  int n = 0, i = 0;
  for (const uint cp : text.toUcs4()) {
    if (i >= capacity || i >= bytes.size()) break;
    if (bytes[i] == '?' && cp != '?') ++n;
    ++i;
  }
  return n;
}

// "HHMM" or "HHMMSS" as the clock text "h:m:s".
std::optional<QString> ClockText(QByteArrayView v) {
  if (v.size() != 4 && v.size() != 6) return std::nullopt;
  for (char c : v)
    if (!IsDigit(c)) return std::nullopt;
  const int h = (v[0] - '0') * 10 + (v[1] - '0');
  const int m = (v[2] - '0') * 10 + (v[3] - '0');
  const int s = v.size() == 6 ? (v[4] - '0') * 10 + (v[5] - '0') : 0;
  if (h > 23 || m > 59 || s > 59) return std::nullopt;
  // Parts are written without leading zeros, and missing seconds become 0: "0930" gives "9:30:0".
  return u"%1:%2:%3"_s.arg(h).arg(m).arg(s);
}

// "YYYYMMDD" as the status bar's date text "d.m.yyyy".
std::optional<QString> DateText(QByteArrayView v) {
  if (v.size() != 8) return std::nullopt;
  // Tested before toInt, which would also accept a sign.
  for (char c : v)
    if (!IsDigit(c)) return std::nullopt;
  const int y = v.first(4).toInt(), m = v.sliced(4, 2).toInt(), d = v.sliced(6, 2).toInt();
  const QDate date(y, m, d);
  if (!date.isValid() || y < 1900 || y > 2099) return std::nullopt;
  return u"%1.%2.%3"_s.arg(d).arg(m).arg(y);
}

}  // namespace

JournalImport JournalRecordFromAdif(const AdifRecord& qso) {
  JournalImport r;
  const QString call = QString::fromUtf8(qso.value(kCall)).toUpper();
  if (call.trimmed().isEmpty()) {
    r.skip = ImportSkip::NoCall;
    return r;
  }
  const std::optional<QString> date = DateText(qso.value(kQsoDate));
  if (!date) {
    r.skip = ImportSkip::NoDate;
    return r;
  }

  JournalTexts t;
  t[colDate] = *date;
  const std::optional<QString> time = ClockText(qso.value(kTimeOn));
  // This is set for a missing TIME_ON as well as for an unreadable one, whereas frequencyUnread
  // needs a FREQ value that was there. The QSO is imported in either case.
  r.timeUnread = !time;
  if (time) t[colTime] = *time;

  const QByteArrayView freq = qso.value(kFreq);
  if (!freq.isEmpty()) {
    const std::optional<quint64> hz = HzFromMhzText(freq);
    if (hz && *hz > 0) {
      t[colFrequency] = FrequencyDisplayText(*hz);
      r.band = AdifBandForHz(*hz);
    } else {
      r.frequencyUnread = true;
    }
  }
  // BAND is consulted only when the frequency gave no band. It sets r.band alone and puts no text
  // in the frequency column.
  if (r.band < 0) r.band = AdifBandByName(qso.value(kBand));

  t[colCallsign] = call;
  t[colName] = QString::fromUtf8(Intl(qso, "NAME_INTL", kName));
  t[colRst1] = QString::fromUtf8(qso.value(kRstRcvd));
  t[colRst2] = QString::fromUtf8(qso.value(kRstSent));
  t[colQth] = QString::fromUtf8(Intl(qso, "QTH_INTL", kQth));
  t[colNote] = QString::fromUtf8(Intl(qso, "COMMENT_INTL", kComment));
  const QByteArrayView qsl = qso.value(kQslRcvd);
  const bool confirmed = qsl.compare("Y", Qt::CaseInsensitive) == 0 || qsl.compare("V", Qt::CaseInsensitive) == 0;

  // The losses are counted on the full texts, before PackRecord fits them into the record.
  for (int c : {int(colCallsign), int(colName), int(colRst1), int(colRst2), int(colQth), int(colNote)}) {
    const int capacity = kJournalLayout[size_t(c)].capacity;
    r.cut[size_t(c)] = CodePoints(t[size_t(c)]) > capacity;
    r.replaced += Unstorable(t[size_t(c)], capacity);
  }
  r.record = PackRecord(t, confirmed);
  return r;
}

// Names are compared exactly, so they must come in capitals. BAND shares the frequency column, and
// an _INTL name shares the column of its plain twin; a field without a column, such as MODE, gives
// -1.
int JournalColumnOfField(QByteArrayView name) {
  struct Tie {
    const char* name;
    int column;
  };
  static constexpr Tie kTies[] = {
      {"CALL", colCallsign}, {"QSO_DATE", colDate},   {"TIME_ON", colTime},
      {"FREQ", colFrequency}, {"BAND", colFrequency},  {"RST_RCVD", colRst1},
      {"RST_SENT", colRst2},  {"NAME", colName},       {"NAME_INTL", colName},
      {"QTH", colQth},        {"QTH_INTL", colQth},    {"COMMENT", colNote},
      {"COMMENT_INTL", colNote}, {"QSL_RCVD", colQsl},
  };
  for (const Tie& t : kTies)
    if (name == t.name) return t.column;
  return -1;
}
