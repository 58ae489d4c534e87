/*
 * Turns one raw line from a node into a spot, a notice, a refusal with its reason, or nothing.
 * ParseSpotLine trims the line and picks the path: the "DX de " prefix commits it to ParseDxDe,
 * which refuses what it cannot read, while a leading digit only tries ParseListing, whose failure
 * lets the line pass as a notice. Both forms open with ReadFrequencyAndCall and cut tokens from a
 * view that shrinks from the front. No state is kept between lines; LocateSpot is a separate step,
 * run on a spot already parsed.
 */
#include "cluster/SpotParser.h"

#include "platform/CodePage.h"
#include "qso/BandPlan.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QStringDecoder>
#include <QTime>
#include <QTimeZone>
#include <array>

namespace {

// The context must equal the one in the QT_TRANSLATE_NOOP marks below, or the lookup misses and
// the source text is shown.
QString Tr(const char* text) { return QCoreApplication::translate("SpotLine", text); }

// ASCII tests only: a byte from 0x80 up matches none of them, whether char is signed or not.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Strips control bytes as well as blanks, which is how a trailing CR or LF goes. The uchar cast
// keeps bytes from 0x80 up from counting as negative and being stripped too. The result still
// points into the caller's bytes.
QByteArrayView Trimmed(QByteArrayView v) {
  while (!v.isEmpty() && (IsBlank(v.front()) || uchar(v.front()) < 0x20)) v = v.sliced(1);
  while (!v.isEmpty() && (IsBlank(v.back()) || uchar(v.back()) < 0x20)) v.chop(1);
  return v;
}

// Splits off the next blank-separated token of `rest`.
QByteArrayView NextToken(QByteArrayView& rest) {
  qsizetype i = 0;
  while (i < rest.size() && IsBlank(rest[i])) ++i;
  qsizetype j = i;
  while (j < rest.size() && !IsBlank(rest[j])) ++j;
  // With nothing left the token is empty and so is `rest`; the callers need no end check, because
  // an empty token fails as a frequency, a call, a date and a time.
  const QByteArrayView token = rest.sliced(i, j - i);
  rest = rest.sliced(j);
  return token;
}

// Makes an owned copy, so the spot's fields outlive the line they were cut from.
QByteArray UpperAscii(QByteArrayView v) {
  QByteArray out(v.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < v.size(); ++i) out[i] = Upper(v[i]);
  return out;
}

// Text from the node: UTF-8 where the bytes are valid UTF-8, else Windows-1251 (what Russian
// nodes and old programs send); control characters become blanks; cut to `limit` characters.
QString NodeText(QByteArrayView bytes, int limit) {
  bool ascii = true;
  for (char c : bytes)
    if (uchar(c) >= 0x80) { ascii = false; break; }
  QString text;
  if (ascii) {
    text = QString::fromLatin1(bytes.data(), bytes.size());
  } else {
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for a next call. One bad sequence sends the whole text through Windows-1251; the two are not
    // mixed.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = utf8.decode(bytes);
    if (utf8.hasError()) text = FromCp1251(bytes.toByteArray());
  }
  for (QChar& c : text)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f || (c.unicode() >= 0x80 && c.unicode() < 0xa0))
      c = u' ';
  if (text.size() > limit) text.truncate(limit);
  return text.trimmed();
}

// "1234Z" as minutes of the day; -1 for anything else.
int MinuteOfDay(QByteArrayView t) {
  // The Z may be in either case. "1234Z" gives 12 * 60 + 34 = 754; "2400Z" and "1260Z" give -1.
  if (t.size() != 5 || Upper(t[4]) != 'Z') return -1;
  for (int i = 0; i < 4; ++i)
    if (!IsDigit(t[i])) return -1;
  const int h = (t[0] - '0') * 10 + (t[1] - '0');
  const int m = (t[2] - '0') * 10 + (t[3] - '0');
  return (h < 24 && m < 60) ? h * 60 + m : -1;
}

// "2-Jan-2027" or "02-Jan-2027"; invalid for anything else.
QDate ListingDate(QByteArrayView t) {
  static constexpr std::array<const char*, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  // d1 is the length of the day, and "-Jan-2027" adds nine characters: "2-Jan-2027" has d1 = 1,
  // size 10 and its second dash at index 5. The size test comes before t[d1 + 4] is read.
  const qsizetype d1 = t.indexOf('-');
  if (d1 < 1 || d1 > 2 || t.size() != d1 + 9 || t[d1 + 4] != '-') return {};
  int day = 0;
  for (qsizetype i = 0; i < d1; ++i) {
    if (!IsDigit(t[i])) return {};
    day = day * 10 + (t[i] - '0');
  }
  const QByteArray mon = UpperAscii(t.sliced(d1 + 1, 3));
  int month = 0;
  for (size_t i = 0; i < kMonths.size(); ++i)
    if (mon == kMonths[i]) month = int(i) + 1;
  int year = 0;
  for (qsizetype i = d1 + 5; i < t.size(); ++i) {
    if (!IsDigit(t[i])) return {};
    year = year * 10 + (t[i] - '0');
  }
  // An unmatched month name leaves 0. QDate checks the day against the month, so "31-Feb-2027"
  // comes out invalid as well.
  return month ? QDate(year, month, day) : QDate();
}

// Looser than LooksLikeCall: no digit is required, and '-' and '#' may stand anywhere, as in
// "SP5XYZ-2".
bool LooksLikeSpotter(QByteArrayView t) {
  if (t.isEmpty() || t.size() > 20) return false;
  bool letter = false;
  for (char c : t) {
    if (IsLetter(c)) letter = true;
    else if (!IsDigit(c) && c != '/' && c != '-' && c != '#') return false;
  }
  return letter;
}

// Two letters A to R and two digits, optionally two letters A to X, in any case: "JO62" or
// "jo62qm".
bool LooksLikeLocator(QByteArrayView t) {
  if (t.size() != 4 && t.size() != 6) return false;
  const char a = Upper(t[0]), b = Upper(t[1]);
  if (a < 'A' || a > 'R' || b < 'A' || b > 'R' || !IsDigit(t[2]) || !IsDigit(t[3])) return false;
  if (t.size() == 6) {
    const char c = Upper(t[4]), d = Upper(t[5]);
    if (c < 'A' || c > 'X' || d < 'A' || d > 'X') return false;
  }
  return true;
}

SpotLine Refuse(QByteArrayView line, const QString& reason) {
  SpotLine out;
  out.kind = SpotLine::Refused;
  out.text = NodeText(line, kMaxNoticeChars);
  out.reason = reason;
  return out;
}

bool StartsWithNoCase(QByteArrayView v, QByteArrayView prefix) {
  // The size is tested first because first() must not be asked for more bytes than there are.
  return v.size() >= prefix.size() &&
         v.first(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0;
}

// The frequency and the call that open both forms; a refusal names what is wrong.
bool ReadFrequencyAndCall(QByteArrayView& rest, Spot& spot, QString* reason) {
  const QByteArrayView freq = NextToken(rest);
  const std::optional<quint64> hz = HzFromKhzText(freq);
  if (!hz) {
    *reason = Tr(QT_TRANSLATE_NOOP("SpotLine", "не частота: \"%1\"")).arg(NodeText(freq, 20));
    return false;
  }
  const QByteArrayView call = NextToken(rest);
  if (!LooksLikeCall(call)) {
    *reason = Tr(QT_TRANSLATE_NOOP("SpotLine", "не позывной: \"%1\"")).arg(NodeText(call, 20));
    return false;
  }
  spot.hz = *hz;
  spot.call = UpperAscii(call);
  return true;
}

// "DX de SPOTTER: freq call comment HHMMZ [locator]"
SpotLine ParseDxDe(QByteArrayView line, QByteArrayView body) {
  SpotLine out;
  const qsizetype colon = body.indexOf(':');
  if (colon < 0 || colon > 24) return Refuse(line, Tr(QT_TRANSLATE_NOOP("SpotLine", "нет двоеточия после спотера")));
  const QByteArrayView spotter = Trimmed(body.first(colon));
  if (!LooksLikeSpotter(spotter))
    return Refuse(line, Tr(QT_TRANSLATE_NOOP("SpotLine", "не спотер: \"%1\"")).arg(NodeText(spotter, 24)));
  QByteArrayView rest = body.sliced(colon + 1);
  QString reason;
  if (!ReadFrequencyAndCall(rest, out.spot, &reason)) return Refuse(line, reason);
  out.spot.spotter = UpperAscii(spotter);
  // From the end: an optional locator, then the time; what lies between is the comment.
  rest = Trimmed(rest);
  QByteArrayView comment = rest;
  // Index where the last blank-separated token starts; 0 when there is no blank or no text.
  auto lastToken = [](QByteArrayView v) {
    qsizetype i = v.size();
    while (i > 0 && !IsBlank(v[i - 1])) --i;
    return i;
  };
  qsizetype at = lastToken(comment);
  QByteArrayView last = comment.sliced(at);
  // A final word shaped like a locator counts as one only with a time before it. In "FT8 1234Z
  // JO62" the word starts at 10, the time at 4, and "FT8" remains as the comment; "TNX JO62" has
  // no time, so it stays a comment whole.
  if (LooksLikeLocator(last) && at > 0) {
    const QByteArrayView before = Trimmed(comment.first(at));
    const qsizetype t = lastToken(before);
    if (MinuteOfDay(before.sliced(t)) >= 0) {
      out.spot.locator = UpperAscii(last);
      comment = before;
      at = t;
      last = comment.sliced(at);
    }
  }
  // The time is optional: without one the line is still a spot and the whole tail is its comment.
  if (const int minute = MinuteOfDay(last); minute >= 0) {
    out.spot.minuteOfDay = minute;
    comment = comment.first(at);
  }
  out.spot.comment = NodeText(comment, kMaxSpotComment);
  out.kind = SpotLine::Spot;
  return out;
}

// "freq call d-Mon-yyyy HHMMZ comment <SPOTTER>"; false when the line is not of this form.
bool ParseListing(QByteArrayView line, SpotLine* out) {
  QByteArrayView rest = line;
  Spot spot;
  QString reason;
  // The reason is dropped: a notice may also begin with a digit, so a mismatch here is no refusal.
  if (!ReadFrequencyAndCall(rest, spot, &reason)) return false;
  const QDate date = ListingDate(NextToken(rest));
  const int minute = MinuteOfDay(NextToken(rest));
  if (!date.isValid() || minute < 0) return false;
  rest = Trimmed(rest);
  // The last '<' opens the spotter, so an earlier one stays in the comment. With '>' at the end,
  // the length below cannot be negative: "<SP5XYZ>" has size 8 and open 0, which leaves 6.
  const qsizetype open = rest.lastIndexOf('<');
  if (open < 0 || !rest.endsWith('>')) return false;
  const QByteArrayView spotter = rest.sliced(open + 1, rest.size() - open - 2);
  if (!LooksLikeSpotter(spotter)) return false;
  spot.spotter = UpperAscii(spotter);
  spot.comment = NodeText(rest.first(open), kMaxSpotComment);
  spot.minuteOfDay = minute;
  // The listing carries its date, so the spot gets an absolute time; a "DX de" line sets only the
  // minute of the day.
  spot.utcMs = QDateTime(date, QTime(minute / 60, minute % 60), Qt::UTC).toMSecsSinceEpoch();
  // `out` is written only after every check has passed, so ParseSpotLine can go on using it after
  // a false.
  out->kind = SpotLine::Spot;
  out->spot = std::move(spot);
  return true;
}

}  // namespace

std::optional<quint64> HzFromKhzText(QByteArrayView text) {
  quint64 khz = 0;
  int intDigits = 0;
  qsizetype i = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    // Ten digits, leading zeros included, keep the product with 1000 far inside 64 bits.
    if (++intDigits > 10) return std::nullopt;
    khz = khz * 10 + quint64(text[i] - '0');
  }
  if (intDigits == 0) return std::nullopt;
  quint64 hz = khz * 1000;
  if (i < text.size()) {
    if (text[i] != '.' && text[i] != ',') return std::nullopt;
    ++i;
    // Whole numbers throughout, so nothing is rounded: "1840.25" is 1,840,000 + 2 * 100 + 5 * 10 =
    // 1,840,250 Hz. A fourth decimal refuses the text; a point with nothing after it is accepted.
    quint64 scale = 100;
    int decimals = 0;
    for (; i < text.size(); ++i) {
      if (!IsDigit(text[i]) || ++decimals > 3) return std::nullopt;
      hz += quint64(text[i] - '0') * scale;
      scale /= 10;
    }
  }
  if (hz == 0) return std::nullopt;
  return hz;
}

bool LooksLikeCall(QByteArrayView text) {
  if (text.size() < 3 || text.size() > 20) return false;
  bool letter = false, digit = false;
  for (char c : text) {
    if (IsLetter(c)) letter = true;
    else if (IsDigit(c)) digit = true;
    else if (c != '/') return false;
  }
  // The size check above guarantees that front() and back() exist.
  return letter && digit && text.front() != '/' && text.back() != '/';
}

SpotLine ParseSpotLine(QByteArrayView line) {
  const QByteArrayView body = Trimmed(line);
  SpotLine out;
  if (body.isEmpty()) return out;
  // The body is already trimmed, so a bare "DX de" lacks the closing blank and becomes a notice.
  if (StartsWithNoCase(body, "DX de ")) return ParseDxDe(line, body.sliced(6));
  if (IsDigit(body.front()) && ParseListing(body, &out)) return out;
  out.kind = SpotLine::Notice;
  out.text = NodeText(body, kMaxNoticeChars);
  // The text can still be empty here: Trimmed keeps a 0x7f byte, which NodeText then turns into a
  // blank and trims away.
  if (out.text.isEmpty()) out.kind = SpotLine::Empty;
  return out;
}

void LocateSpot(Spot& spot, const CountryTable& countries) {
  spot.band = BandOfHz(spot.hz);
  const CountryMatch m =
      countries.lookupNormalized(std::string_view(spot.call.constData(), size_t(spot.call.size())));
  spot.entity = m.entity;
  // The table is asked for the entity only after a match; -1 makes MarkSpot answer Unknown.
  spot.country = m.found() ? countries.entity(m.entity).country : -1;
  spot.continent = m.continent;
}
