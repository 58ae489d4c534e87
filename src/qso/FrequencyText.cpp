#include "qso/FrequencyText.h"

#include "qso/BandPlan.h"

#include <charconv>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\xA0'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A digit run read into `value`; false past 12 digits (no frequency has so many).
bool ReadDigits(QByteArrayView text, qsizetype& p, quint64* value, int* count) {
  *value = 0;
  *count = 0;
  while (p < text.size() && IsDigit(text[p])) {
    if (++*count > 12) return false;
    *value = *value * 10 + quint64(text[p] - '0');
    ++p;
  }
  return true;
}

// The first `places` decimals at `p` as an integer (missing ones are zeros, further ones are
// read and dropped); false for a non-digit.
bool ReadDecimals(QByteArrayView text, qsizetype& p, int places, quint64* value) {
  *value = 0;
  int n = 0;
  for (; p < text.size() && IsDigit(text[p]); ++p, ++n)
    if (n < places) *value = *value * 10 + quint64(text[p] - '0');
  for (; n < places; ++n) *value *= 10;
  return p == text.size();
}

constexpr quint64 kPow10[] = {1, 10, 100, 1000, 10'000, 100'000, 1'000'000};

}  // namespace

QString FrequencyDisplayText(quint64 hz) {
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

QByteArray JournalFrequencyText(quint64 hz) {
  return FrequencyDisplayText(hz).left(kJournalFrequencyChars).toLatin1();
}

QString FrequencyShownText(const QString& stored) {
  const qsizetype blank = stored.indexOf(QLatin1Char(' '));
  if (blank <= 0 || stored.indexOf(QLatin1Char(' '), blank + 1) >= 0) return stored;
  for (qsizetype i = 0; i < stored.size(); ++i)
    if (i != blank && !stored[i].isDigit()) return stored;  // a point or anything else: as it is
  const qsizetype group = stored.size() - blank - 1;
  if (group < 1 || group >= 3) return stored;
  return stored + QString(3 - group, QLatin1Char('0'));
}

int WriteMhzText(quint64 hz, char* out) {
  char* p = std::to_chars(out, out + 24, hz / 1'000'000).ptr;
  char fraction[7];
  std::to_chars(fraction, fraction + 7, hz % 1'000'000 + 1'000'000);  // seven digits, a 1 first
  int n = 6;
  while (n > 3 && fraction[n] == '0') --n;
  *p++ = '.';
  for (int i = 1; i <= n; ++i) *p++ = fraction[i];
  return int(p - out);
}

QByteArray MhzText(quint64 hz) {
  char text[kMhzTextMax];
  return QByteArray(text, WriteMhzText(hz, text));
}

std::optional<quint64> HzFromFrequencyText(QByteArrayView text) {
  qsizetype from = 0, to = text.size();
  while (from < to && IsBlank(text[from])) ++from;
  while (to > from && IsBlank(text[to - 1])) --to;
  text = text.sliced(from, to - from);
  if (text.isEmpty()) return std::nullopt;

  qsizetype p = 0;
  quint64 whole = 0;
  int wholeDigits = 0;
  if (!ReadDigits(text, p, &whole, &wholeDigits)) return std::nullopt;
  quint64 hz = 0;
  if (p < text.size() && IsBlank(text[p])) {
    // MHz, blank, kHz.
    ++p;
    quint64 kHz = 0;
    int kHzDigits = 0;
    if (wholeDigits == 0 || !ReadDigits(text, p, &kHz, &kHzDigits) || kHzDigits == 0 ||
        kHzDigits > 3)
      return std::nullopt;
    const bool cut = p == text.size();
    if (!cut && kHzDigits < 3) return std::nullopt;  // only a cut text has a short group
    kHz *= kPow10[3 - kHzDigits];
    quint64 hzOfKHz = 0;
    if (!cut) {
      if (text[p] != '.' && text[p] != ',') return std::nullopt;
      ++p;
      if (!ReadDecimals(text, p, 3, &hzOfKHz)) return std::nullopt;
    }
    hz = whole * 1'000'000 + kHz * 1000 + hzOfKHz;
  } else {
    quint64 fraction = 0;  // in millionths
    qsizetype decimals = 0;
    if (p < text.size()) {
      if (text[p] != '.' && text[p] != ',') return std::nullopt;
      ++p;
      const qsizetype fractionAt = p;
      if (!ReadDecimals(text, p, 6, &fraction)) return std::nullopt;
      decimals = p - fractionAt;
      if (wholeDigits == 0 && decimals == 0) return std::nullopt;  // "." alone
    } else if (wholeDigits == 0) {
      return std::nullopt;
    }
    const quint64 asKHz = whole * 1000 + fraction / 1000;
    const quint64 asMHz = whole * 1'000'000 + fraction;
    // The display's own text below 1 MHz ("432.10", an NDB) is kHz whatever band its digits
    // would name as MHz: what the program writes reads back as written.
    const bool displayForm = wholeDigits == 3 && decimals == 2;
    hz = !displayForm && BandOfHz(asKHz) < 0 && BandOfHz(asMHz) >= 0 ? asMHz : asKHz;
  }
  if (hz == 0) return std::nullopt;
  return hz;
}

std::optional<quint64> HzFromFrequencyText(QStringView text) {
  char bytes[64];
  if (text.size() > qsizetype(sizeof bytes)) return std::nullopt;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c > 0xFF) return std::nullopt;
    bytes[i] = char(c);
  }
  return HzFromFrequencyText(QByteArrayView(bytes, text.size()));
}
