/*
 * Turns the fixed-size texts of a journal record into ADIF fields, and an ADIF QSO back into such
 * a record. Both directions parse into plain numbers first (Ymd, ClockTime, whole Hz) and write
 * the other side's text from those, so a date or time that is not real never passes through.
 * Export builds the key fields and then appends the remaining texts to the same AdifRecord. Import
 * sorts the QSO's fields into Slots in one pass, stops when callsign or date is missing, and
 * otherwise fills the record field by field, noting what was cut, replaced or unreadable.
 */
#include "store/AdifMapping.h"

#include "adif/AdifText.h"
#include "platform/CodePage.h"
#include "platform/RecordFile.h"
#include "qso/BandPlan.h"
#include "qso/FrequencyText.h"
#include "qso/TwoDigitYear.h"

#include <charconv>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A day of the Gregorian calendar, checked without QDate (which works from a day number and
// takes it apart again for every part).
struct Ymd {
  int y, m, d;
};
// The month is checked before it indexes kDays. Century years are leap only when 400 divides them:
// 29.2.2000 is a day, 29.2.1900 is not.
bool IsRealDay(int y, int m, int d) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1 || m < 1 || m > 12 || d < 1) return false;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

// Reads `min` to `max` digits at `p`, no more digits after them; advances `p`.
bool Digits(QByteArrayView text, qsizetype& p, int min, int max, int* value) {
  // With at most four digits asked for by the callers here, `v` cannot overflow.
  int n = 0, v = 0;
  while (p < text.size() && IsDigit(text[p]) && n < max) {
    v = v * 10 + (text[p] - '0');
    ++p;
    ++n;
  }
  *value = v;
  // A longer run of digits is refused, not split: "123" with max 2 stops before the 3 and fails.
  // `p` and `*value` have changed by then, so a caller must give up on false.
  return n >= min && !(p < text.size() && IsDigit(text[p]));
}

// A decimal number "digits[.digits]": leading zeros of the whole part dropped (one kept),
// "," read as ".", blanks inside dropped where the journal's text may have them.
struct Decimal {
  char whole[16];
  int wholeSize = 0;
  char fraction[24];
  int fractionSize = 0;  // the first 24 digits after the point; the rest are read, not kept
};
// `d` must be fresh, since digits are appended to what it holds. A second point or comma fails, so
// "1,234.5" is no number; ".5" is read as 0.5, and a lone "." fails for want of a digit.
bool ParseDecimal(QByteArrayView text, bool dropInnerBlanks, Decimal* d) {
  bool point = false, any = false;
  for (char c : text.trimmed()) {
    if (IsDigit(c)) {
      any = true;
      if (point) {
        if (d->fractionSize < int(sizeof d->fraction)) d->fraction[d->fractionSize++] = c;
      } else if (d->wholeSize > 0 || c != '0') {
        // Thirteen whole digits scaled by 6 make at most 19 digits, which quint64 still holds.
        if (d->wholeSize == 13) return false;  // no frequency has so many digits
        d->whole[d->wholeSize++] = c;
      }
    } else if ((c == '.' || c == ',') && !point) {
      point = true;
    } else if (!(dropInnerBlanks && (c == ' ' || c == '\xA0'))) {
      return false;
    }
  }
  if (!any) return false;
  // Zeros at the front were dropped, so "0.5" and ".5" arrive here with no whole digit; one is put
  // back.
  if (d->wholeSize == 0) d->whole[d->wholeSize++] = '0';
  return true;
}

// whole.fraction * 10^shift, cut to an integer.
quint64 Scaled(const Decimal& d, int shift) {
  quint64 v = 0;
  for (int i = 0; i < d.wholeSize; ++i) v = v * 10 + quint64(d.whole[i] - '0');
  // Missing fraction digits count as zeros and surplus ones are ignored: "14.074" with shift 6
  // takes 14, then 0, 7, 4, 0, 0, 0, giving 14074000.
  for (int i = 0; i < shift; ++i) v = v * 10 + (i < d.fractionSize ? quint64(d.fraction[i] - '0') : 0);
  return v;
}

int LeadingDigits(QByteArrayView text) {
  int n = 0;
  while (n < text.size() && IsDigit(text[n])) ++n;
  return n;
}


// Made once and implicitly shared, so copying a name allocates nothing. SameName in
// CompanionFields.cpp can then settle a match by comparing data pointers.
const QByteArray kCall("CALL"), kQsoDate("QSO_DATE"), kTimeOn("TIME_ON"), kFreq("FREQ"),
    kBand("BAND"), kMode("MODE"), kRstRcvd("RST_RCVD"), kRstSent("RST_SENT"), kName("NAME"),
    kQth("QTH"), kComment("COMMENT"), kQslRcvd("QSL_RCVD");

// Two digits at `out`.
char* Two(char* out, int v) {
  // `v` must lie in 0 to 99; a larger one would give a character that is no digit. No terminator
  // is written.
  out[0] = char('0' + v / 10);
  out[1] = char('0' + v % 10);
  return out + 2;
}
// Needs 24 bytes of room at `out`, more than the 20 digits of the largest quint64; the callers'
// buffers are sized for that even after a date's first parts.
char* Number(char* out, quint64 v) { return std::to_chars(out, out + 24, v).ptr; }

}  // namespace

// ---- Pieces ----

namespace {

// `thisYear` 0: the clock's.
std::optional<Ymd> JournalYmd(QByteArrayView text, int thisYear = 0) {
  qsizetype p = 0;
  int d = 0, m = 0, y = 0;
  // The end is tested before the character is read, so a text that stops after the day, such as
  // "5", fails without reading past the view.
  if (!Digits(text, p, 1, 2, &d) || p >= text.size() || text[p++] != '.') return std::nullopt;
  if (!Digits(text, p, 1, 2, &m) || p >= text.size() || text[p++] != '.') return std::nullopt;
  const qsizetype yearAt = p;
  if (!Digits(text, p, 2, 4, &y) || p != text.size()) return std::nullopt;
  const qsizetype yearDigits = p - yearAt;
  // Three digits are neither a full year nor a short one.
  if (yearDigits == 3) return std::nullopt;
  // A loop over a journal passes the year in, which spares a look at the clock for each record.
  if (yearDigits == 2) y = thisYear > 0 ? FullYearOf(y, thisYear) : FullYearNow(y);
  if (!IsRealDay(y, m, d)) return std::nullopt;
  return Ymd{y, m, d};
}

}  // namespace

std::optional<int> JournalTextDay(QByteArrayView text) {
  const std::optional<Ymd> d = JournalYmd(text);
  if (!d) return std::nullopt;
  // 5.3.2024 becomes 20240305, so comparing two of these numbers compares the days.
  return d->y * 10000 + d->m * 100 + d->d;
}

std::optional<QDate> JournalTextDate(QByteArrayView text) {
  const std::optional<Ymd> d = JournalYmd(text);
  if (!d) return std::nullopt;
  return QDate(d->y, d->m, d->d);
}

std::optional<ClockTime> JournalTextTime(QByteArrayView text) {
  ClockTime t;
  qsizetype p = 0;
  if (!Digits(text, p, 1, 2, &t.hour) || p >= text.size() || text[p++] != ':') return std::nullopt;
  // When the text ends here, `second` keeps its -1, which tells the export to write HHMM instead
  // of inventing seconds.
  if (!Digits(text, p, 1, 2, &t.minute)) return std::nullopt;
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

std::optional<Frequency> JournalTextFrequency(QByteArrayView text) {
  const std::optional<quint64> hz = HzFromFrequencyText(text);
  if (!hz) return std::nullopt;
  return Frequency{*hz, MhzText(*hz)};
}

std::optional<quint64> HzFromMhzText(QByteArrayView mhz) {
  Decimal d;
  // Inner blanks are refused here, unlike in the journal's kHz text. Seven whole digits and six
  // more from the scaling stay far within quint64.
  if (!ParseDecimal(mhz, false, &d) || d.wholeSize > 7) return std::nullopt;
  return Scaled(d, 6);
}

QByteArray ModeFromReports(QByteArrayView rst1, QByteArrayView rst2) {
  // A report with any other count of leading digits decides nothing and leaves it to the next: ""
  // and "599" give CW, "59" and "599" give SSB.
  for (QByteArrayView rst : {rst1, rst2}) {
    const int n = LeadingDigits(rst);
    // Literals: no allocation for each record of an export.
    if (n == 3) return QByteArrayLiteral("CW");
    if (n == 2) return QByteArrayLiteral("SSB");
  }
  return QByteArray();
}

// ---- Journal -> ADIF ----

void AdifKeyFieldsFromJournal(const char* record, AdifRecord& out, JournalExportStatus* status, int thisYear) {
  // A loop can hand in the same AdifRecord again; nothing of the previous QSO may remain in it.
  out.clear();
  auto text = [&](const QByteArray& name, int column) {
    const QByteArrayView v = JournalFieldChars(record, column);
    if (!v.isEmpty()) AppendCp1251AsUtf8(out.addValue(name), v.data(), v.size());
  };
  char buf[48];

  text(kCall, colCallsign);

  const std::optional<Ymd> date = JournalYmd(JournalFieldChars(record, colDate), thisYear);
  if (date) {
    // 2024 is split into 20 and 24. A journal year has at most four digits, so both halves suit
    // Two().
    char* p = Two(Two(buf, date->y / 100), date->y % 100);
    p = Two(Two(p, date->m), date->d);
    out.add(kQsoDate, QByteArrayView(buf, p - buf));
  }
  const std::optional<ClockTime> time = JournalTextTime(JournalFieldChars(record, colTime));
  if (time) {
    char* p = Two(Two(buf, time->hour), time->minute);
    if (time->second >= 0) p = Two(p, time->second);
    out.add(kTimeOn, QByteArrayView(buf, p - buf));
  }
  // An unreadable date or time merely leaves its field out, so this is how the caller learns of
  // it.
  if (status) {
    status->dateRead = date.has_value();
    status->timeRead = time.has_value();
  }

  if (const std::optional<quint64> hz = HzFromFrequencyText(JournalFieldChars(record, colFrequency))) {
    char mhz[kMhzTextMax];
    out.add(kFreq, QByteArrayView(mhz, WriteMhzText(*hz, mhz)));
    // A frequency outside the band plan still gives FREQ, just without BAND.
    const int band = BandOfHz(*hz);
    if (band >= 0) out.add(kBand, QByteArrayView(kBandPlan[size_t(band)].name));
  }

  const QByteArrayView rst1 = JournalFieldChars(record, colRst1), rst2 = JournalFieldChars(record, colRst2);
  if (const QByteArray mode = ModeFromReports(rst1, rst2); !mode.isEmpty()) out.add(kMode, mode);
}

void AdifFieldsFromJournal(const char* record, AdifRecord& out, JournalExportStatus* status, int thisYear) {
  AdifKeyFieldsFromJournal(record, out, status, thisYear);  // the first fields, in their order
  auto text = [&](const QByteArray& name, int column) {
    const QByteArrayView v = JournalFieldChars(record, column);
    if (!v.isEmpty()) AppendCp1251AsUtf8(out.addValue(name), v.data(), v.size());
  };
  text(kRstRcvd, colRst1);
  text(kRstSent, colRst2);
  text(kName, colName);
  text(kQth, colQth);
  text(kComment, colNote);
  // Written for each record, also when the QSO is not confirmed, unlike the texts, which are left
  // out when empty.
  out.add(kQslRcvd, RecordConfirmed(record) ? "Y" : "N");
}

// ---- ADIF -> journal ----

namespace {

// "YYYYMMDD" with a year the journal can show again (1900 to 2099).
std::optional<Ymd> AdifDate(QByteArrayView v) {
  // Makes the fixed indexes below valid, and turns away a missing field, which arrives as an empty
  // view.
  if (v.size() != 8) return std::nullopt;
  for (char c : v)
    if (!IsDigit(c)) return std::nullopt;
  const int y = (v[0] - '0') * 1000 + (v[1] - '0') * 100 + (v[2] - '0') * 10 + (v[3] - '0');
  const int m = (v[4] - '0') * 10 + (v[5] - '0'), d = (v[6] - '0') * 10 + (v[7] - '0');
  if (!IsRealDay(y, m, d) || y < 1900 || y > 2099) return std::nullopt;
  return Ymd{y, m, d};
}

// "HHMM" or "HHMMSS" as hour, minute, second.
std::optional<ClockTime> AdifTime(QByteArrayView v) {
  if (v.size() != 4 && v.size() != 6) return std::nullopt;
  for (char c : v)
    if (!IsDigit(c)) return std::nullopt;
  ClockTime t;
  t.hour = (v[0] - '0') * 10 + (v[1] - '0');
  t.minute = (v[2] - '0') * 10 + (v[3] - '0');
  // "HHMM" gives second 0, not the -1 of a journal text, because the import writes all three
  // parts.
  t.second = v.size() == 6 ? (v[4] - '0') * 10 + (v[5] - '0') : 0;
  if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
  return t;
}

// Fills a text field from UTF-8 as PackTextField does from the decoded text, and counts the
// characters and the "?" the way the editor's path does. ASCII is stored as it is; other text
// goes through the code page's own conversion, which (through ICU) may even drop a character
// such as U+FEFF, so that the result is always PackRecord's.
struct Stored {
  qint64 chars = 0;
  int replaced = 0;
};
// The field's first byte is the length and the text follows it. `chars` counts the whole text, not
// the stored part, so that the caller can tell that something was cut.
Stored StoreUtf8(char* field, int capacity, QByteArrayView text) {
  Stored s;
  if (IsAscii(text)) {
    const int n = int(qMin<qsizetype>(text.size(), capacity));
    field[0] = char(n);
    // A missing field comes as a null view, and memcpy must not be given a null pointer even for
    // no bytes.
    if (n > 0) std::memcpy(field + 1, text.data(), size_t(n));
    s.chars = text.size();
    return s;
  }
  const QString decoded = Utf8Text(text);
  PackTextField(field, capacity, decoded);
  s.chars = TextCodePoints(decoded);
  // Only characters within the capacity count as replaced; those beyond it are reported as cut.
  s.replaced = UnstorableChars(decoded, capacity);
  return s;
}

// Plain characters (a date, a time, a frequency) cut to the field.
void StoreAscii(char* field, int capacity, const char* text, int size) {
  const int n = qMin(size, capacity);
  field[0] = char(n);
  std::memcpy(field + 1, text, size_t(n));
}

// Points at the field's first byte: the length for a text, the flag itself for colQsl.
char* FieldAt(JournalRecord& r, int column) { return r.bytes.data() + kJournalLayout[size_t(column)].offset; }
int Capacity(int column) { return kJournalLayout[size_t(column)].capacity; }

// The whole value has to match, in either case: "y" confirms, "yes" does not.
bool IsConfirmed(QByteArrayView qsl) {
  return qsl.compare("Y", Qt::CaseInsensitive) == 0 || qsl.compare("V", Qt::CaseInsensitive) == 0;
}

}  // namespace

namespace {

// The fields the journal takes, found in one pass over a QSO.
enum Slot { sCall, sDate, sTime, sFreq, sBand, sName, sNameIntl, sRstRcvd, sRstSent, sQth, sQthIntl,
            sComment, sCommentIntl, sQsl, kSlots };
// Switching on the size first makes each memcmp compare names of equal length. Names match in
// capitals only.
int SlotOf(const QByteArray& name) {
  auto is = [&](const char* s) { return std::memcmp(name.constData(), s, size_t(name.size())) == 0; };
  switch (name.size()) {
    case 3: return is("QTH") ? sQth : -1;
    case 4: return is("CALL") ? sCall : is("FREQ") ? sFreq : is("BAND") ? sBand : is("NAME") ? sName : -1;
    case 7: return is("TIME_ON") ? sTime : is("COMMENT") ? sComment : -1;
    case 8: return is("QSO_DATE") ? sDate : is("RST_RCVD") ? sRstRcvd : is("RST_SENT") ? sRstSent : is("QTH_INTL") ? sQthIntl : is("QSL_RCVD") ? sQsl : -1;
    case 9: return is("NAME_INTL") ? sNameIntl : -1;
    case 12: return is("COMMENT_INTL") ? sCommentIntl : -1;
    default: return -1;
  }
}
struct Slots {
  // Views into the QSO, not copies: it must stay alive and unchanged while the Slots are used.
  std::array<QByteArrayView, kSlots> v{};
  explicit Slots(const AdifRecord& qso) {
    for (const AdifField& f : qso) {
      const int s = SlotOf(f.name);
      if (s >= 0 && v[size_t(s)].isNull()) v[size_t(s)] = f.value;  // the first one counts
    }
  }
  QByteArrayView operator[](Slot s) const { return v[size_t(s)]; }
  // The international text wins unless it is absent or empty; then the plain one is taken.
  QByteArrayView intl(Slot intl, Slot plain) const { return v[size_t(intl)].isEmpty() ? v[size_t(plain)] : v[size_t(intl)]; }
};

}  // namespace

JournalImport JournalRecordFromAdif(const AdifRecord& qso) {
  JournalImport r;
  const Slots f(qso);
  const QByteArrayView call = f[sCall];
  const bool ascii = IsAscii(call);
  // Text beyond ASCII is decoded before trimming, so that a callsign made only of blanks such as
  // U+00A0 counts as missing too.
  if (ascii ? call.trimmed().isEmpty() : Utf8Text(call).trimmed().isEmpty()) {
    r.skip = ImportSkip::NoCall;
    return r;
  }
  // Callsign and date are the only things a QSO is skipped for, and both are settled before a
  // field is written.
  const std::optional<Ymd> date = AdifDate(f[sDate]);
  if (!date) {
    r.skip = ImportSkip::NoDate;
    return r;
  }

  char buf[48];
  // The status bar's "d.m.yyyy", kept as "d.m.yy" when longer than the field.
  char* p = Number(buf, quint64(date->d));
  *p++ = '.';
  p = Number(p, quint64(date->m));
  *p++ = '.';
  char* year = p;
  p = Number(p, quint64(date->y));
  // "5.3.2024" just fits the 8 characters. "25.12.2024" does not, so the year's last two digits
  // move over its first two: "25.12.24". AdifDate lets only four-digit years through, which these
  // indexes rely on.
  if (p - buf > Capacity(colDate)) {
    year[0] = year[2];
    year[1] = year[3];
    p = year + 2;
  }
  StoreAscii(FieldAt(r.record, colDate), Capacity(colDate), buf, int(p - buf));

  // The clock's "h:m:s", cut to the field.
  if (const std::optional<ClockTime> t = AdifTime(f[sTime])) {
    // No leading zeros: 070509 is stored as "7:5:9".
    p = Number(buf, quint64(t->hour));
    *p++ = ':';
    p = Number(p, quint64(t->minute));
    *p++ = ':';
    p = Number(p, quint64(t->second));
    StoreAscii(FieldAt(r.record, colTime), Capacity(colTime), buf, int(p - buf));
  } else {
    // The QSO is still taken, with the time field as a new record has it.
    r.timeUnread = true;
  }

  // The front panel's text of the frequency in units of 10 Hz, cut to the field.
  const QByteArrayView freq = f[sFreq];
  if (!freq.isEmpty()) {
    const std::optional<quint64> hz = HzFromMhzText(freq);
    // A FREQ of zero is treated like one that is no number: nothing is stored and the flag is set.
    if (hz && *hz > 0) {
      char digits[24];
      const int len = int(Number(digits, *hz / 10) - digits);
      int n = 0;
      // Separators are placed counting from the right: 14074000 Hz gives the digits 1407400 (len
      // 7), a blank after the 2nd and a point after the 5th, "14 074.00". With five digits the
      // blank's place is never reached: 500 kHz becomes "500.00".
      for (int i = 1; i <= len; ++i) {
        buf[n++] = digits[i - 1];
        if (i == len - 5) buf[n++] = ' ';
        if (i == len - 2) buf[n++] = '.';
      }
      StoreAscii(FieldAt(r.record, colFrequency), Capacity(colFrequency), buf, n);
      // Taken from the exact Hz, not from the text, which has lost its last digits.
      r.band = BandOfHz(*hz);
    } else {
      r.frequencyUnread = true;
    }
  }
  // BAND helps out when FREQ is missing, unreadable or outside the band plan; a band found from
  // FREQ is not overruled.
  if (r.band < 0) r.band = BandByName(f[sBand]);

  // The callsign field turns letters into capitals as they are typed.
  thread_local QByteArray upper;
  // The ASCII path fills the thread's buffer in place and avoids decoding for the usual callsign.
  // `texts` below holds a view of `upper`, so it must not change until the loop is done.
  if (ascii) {
    upper.resize(call.size());
    for (qsizetype i = 0; i < call.size(); ++i)
      upper[i] = call[i] >= 'a' && call[i] <= 'z' ? char(call[i] - 32) : call[i];
  } else {
    // Capitals can be longer than the letters typed ("ß" becomes "SS"), so the cut is judged on
    // this text.
    upper = Utf8Text(call).toUpper().toUtf8();
  }
  struct Text {
    int column;
    QByteArrayView value;
  };
  const Text texts[] = {{colCallsign, upper},
                        {colName, f.intl(sNameIntl, sName)},
                        {colRst1, f[sRstRcvd]},
                        {colRst2, f[sRstSent]},
                        {colQth, f.intl(sQthIntl, sQth)},
                        {colNote, f.intl(sCommentIntl, sComment)}};
  for (const Text& t : texts) {
    const Stored s = StoreUtf8(FieldAt(r.record, t.column), Capacity(t.column), t.value);
    // Set for these texts alone; a shortened date, time or frequency is not reported as cut.
    r.cut[size_t(t.column)] = s.chars > Capacity(t.column);
    r.replaced += s.replaced;
  }
  *FieldAt(r.record, colQsl) = IsConfirmed(f[sQsl]) ? 1 : 0;
  return r;
}

qsizetype TextCodePoints(const QString& text) {
  qsizetype n = 0;
  // A character outside the basic plane is two QChars; skipping the low surrogate counts the pair
  // once.
  for (QChar c : text)
    if (!c.isLowSurrogate()) ++n;
  return n;
}

int UnstorableChars(const QString& text, int capacity) {
  const QByteArray bytes = ToCp1251(text);
  int n = 0, i = 0;
  // Characters and bytes are walked in step, one byte to a character. A "?" counts only where the
  // text had something else: "A?★" gives 1 with capacity 3, and 0 with capacity 2.
  for (const uint cp : text.toUcs4()) {
    if (i >= capacity || i >= bytes.size()) break;
    if (bytes[i] == '?' && cp != '?') ++n;
    ++i;
  }
  return n;
}

// Covers the same names as SlotOf, and the two must stay in step. MergeCompanion uses the column
// to see whether the record has changed since a value was kept; for a name with -1 it takes the
// kept value without that check.
int JournalColumnOfField(QByteArrayView name) {
  auto is = [&](const char* s) { return std::memcmp(name.data(), s, size_t(name.size())) == 0; };
  switch (name.size()) {
    case 3: return is("QTH") ? colQth : -1;
    // FREQ and BAND share one column, so a changed frequency text makes the kept values of both
    // invalid.
    case 4: return is("CALL") ? colCallsign : is("FREQ") || is("BAND") ? colFrequency : is("NAME") ? colName : -1;
    case 7: return is("TIME_ON") ? colTime : is("COMMENT") ? colNote : -1;
    case 8:
      return is("QSO_DATE") ? colDate : is("RST_RCVD") ? colRst1 : is("RST_SENT") ? colRst2
             : is("QTH_INTL") ? colQth : is("QSL_RCVD") ? colQsl : -1;
    case 9: return is("NAME_INTL") ? colName : -1;
    case 12: return is("COMMENT_INTL") ? colNote : -1;
    default: return -1;
  }
}
