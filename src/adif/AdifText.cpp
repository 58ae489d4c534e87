/*
 * Converts text between Windows-1251, UTF-8 and plain ASCII, and checks, measures, cleans and cuts
 * UTF-8. The functions that walk through UTF-8 rely on DecodeOne, which moves on by at least one
 * byte even in broken input, so their loops end and a broken byte counts as one character. One
 * table of Windows-1251 bytes in UTF-8 form serves both the plain conversion and the repair of
 * text once misread as Latin-1. Transliteration works on UTF-16 and tries Cyrillic letters first,
 * then punctuation, then Unicode decomposition.
 */
#include "adif/AdifText.h"

#include "platform/CodePage.h"

#include <QChar>
#include <QStringDecoder>
#include <array>
#include <cstring>

namespace {

// UTF-8 of each Windows-1251 byte, built once from the code page's own table.
struct Cp1251Utf8 {
  std::array<std::array<char, 4>, 256> bytes{};
  std::array<quint8, 256> size{};
  Cp1251Utf8() {
    for (int b = 0; b < 256; ++b) {
      const QByteArray u = FromCp1251ByTable(QByteArray(1, char(b))).toUtf8();
      size[size_t(b)] = quint8(u.size());
      std::memcpy(bytes[size_t(b)].data(), u.constData(), size_t(u.size()));
    }
  }
};
const Cp1251Utf8& Cp1251Table() {
  // Built on the first call; C++ makes sure that threads arriving together see it built once.
  static const Cp1251Utf8 table;
  return table;
}

// Needs p < end. A broken sequence gives U+FFFD with a length of 1, while a U+FFFD really present
// in the text has length 3; callers tell them apart by that. For D0 9F the lead byte gives 0x10,
// and shifting by six and adding 0x1F gives U+041F.
char32_t DecodeOne(const unsigned char* p, const unsigned char* end, int* len) {
  const unsigned char b = p[0];
  if (b < 0x80) {
    *len = 1;
    return b;
  }
  int n = 0;
  char32_t cp = 0, min = 0;
  if ((b & 0xE0) == 0xC0) { n = 2; cp = b & 0x1F; min = 0x80; }
  else if ((b & 0xF0) == 0xE0) { n = 3; cp = b & 0x0F; min = 0x800; }
  else if ((b & 0xF8) == 0xF0) { n = 4; cp = b & 0x07; min = 0x10000; }
  else { *len = 1; return 0xFFFD; }
  if (end - p < n) { *len = 1; return 0xFFFD; }
  for (int i = 1; i < n; ++i) {
    if ((p[i] & 0xC0) != 0x80) { *len = 1; return 0xFFFD; }
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  // `min` refuses overlong forms: C0 80 decodes to 0, which is below 0x80. Surrogates and values
  // past U+10FFFF are no characters in UTF-8 either.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { *len = 1; return 0xFFFD; }
  *len = n;
  return cp;
}

}  // namespace

void AppendCp1251AsUtf8(QByteArray& out, const char* bytes, qsizetype n) {
  if (IsAscii(QByteArrayView(bytes, n))) {
    out.append(bytes, n);
    return;
  }
  const Cp1251Utf8& t = Cp1251Table();
  const qsizetype at = out.size();
  out.resize(at + 3 * n);  // the most it can take
  char* p = out.data() + at;
  for (qsizetype i = 0; i < n; ++i) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      *p++ = char(b);
    } else {
      // Four bytes are copied whatever the character's length; p moves by the true length, so the
      // next character overwrites the surplus.
      std::memcpy(p, t.bytes[b].data(), 4);
      p += t.size[b];
    }
  }
  out.resize(p - out.data());
}

QString Utf8Text(QByteArrayView utf8) {
  // Without this flag the decoder would swallow a byte-order mark at the start of the text instead
  // of keeping it as a character.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
  return decoder(utf8);
}

QByteArray ValidUtf8(QByteArrayView bytes) {
  QByteArray out;
  out.reserve(bytes.size());
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  while (p < end) {
    int len = 1;
    const char32_t cp = DecodeOne(p, end, &len);
    // Each broken byte is replaced on its own by the three bytes of U+FFFD, so the result can be
    // longer than the input.
    if (cp == 0xFFFD && len == 1 && *p >= 0x80) out.append("\xEF\xBF\xBD");
    else out.append(reinterpret_cast<const char*>(p), len);
    p += len;
  }
  return out;
}

namespace {

bool IsControl(char c) {
  const auto b = static_cast<unsigned char>(c);
  // Bytes from 0x80 up never match, so removing matches byte by byte cannot damage a multi-byte
  // character. The unsigned cast matters: as negative chars those bytes would pass for values
  // below 0x20.
  return (b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F;
}

}  // namespace

bool HasControlCharacters(QByteArrayView bytes) {
  for (char c : bytes)
    if (IsControl(c)) return true;
  return false;
}

qsizetype DropControlCharacters(QByteArray& utf8) {
  const qsizetype before = utf8.size();
  utf8.removeIf(IsControl);
  return before - utf8.size();
}

bool CutUtf8(QByteArray& utf8, qsizetype max) {
  if (utf8.size() <= max) return false;
  // Cutting three two-byte letters to 5 bytes starts at offset 5, inside the third letter, and
  // steps back to 4, which leaves two whole letters.
  qsizetype end = max;
  // Back to the first byte of the character the cut falls into.
  while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
  utf8.truncate(end);
  return true;
}

bool IsAscii(QByteArrayView bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// The maximum is exact only from 0x80 up, because the fast path skips ASCII runs without looking
// at their values. On invalid text `maxCodePoint` is not written.
bool IsValidUtf8(QByteArrayView bytes, char32_t* maxCodePoint) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  char32_t max = 0;
  while (p < end) {
    // ASCII runs, eight bytes at a time.
    while (end - p >= 8) {
      quint64 w;
      std::memcpy(&w, p, 8);
      // The mask picks the top bit of each of the eight bytes; one that is set means a byte
      // outside ASCII.
      if (w & 0x8080808080808080ULL) break;
      p += 8;
    }
    if (p == end) break;
    if (*p < 0x80) {
      if (*p > max) max = *p;
      ++p;
      continue;
    }
    int len = 0;
    const char32_t cp = DecodeOne(p, end, &len);
    if (cp == 0xFFFD && !(len == 3 && p[0] == 0xEF && p[1] == 0xBF && p[2] == 0xBD)) return false;
    if (cp > max) max = cp;
    p += len;
  }
  if (maxCodePoint) *maxCodePoint = max;
  return true;
}

qsizetype Utf8Length(QByteArrayView utf8) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = p + utf8.size();
  qsizetype n = 0;
  while (p < end) {
    int len = 1;
    if (*p >= 0x80) DecodeOne(p, end, &len);
    p += len;
    ++n;
  }
  return n;
}

qsizetype Utf8Advance(QByteArrayView utf8, qint64 chars, bool* reached) {
  const auto* begin = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* p = begin;
  const auto* end = p + utf8.size();
  qint64 n = 0;
  for (; n < chars && p < end; ++n) {
    int len = 1;
    if (*p >= 0x80) DecodeOne(p, end, &len);
    p += len;
  }
  // False when the text ends before `chars` characters were passed; the returned offset is then
  // the text's size.
  if (reached) *reached = n == chars;
  return p - begin;
}

QByteArray RepairLatin1Mojibake(QByteArrayView utf8) {
  QByteArray out;
  out.reserve(utf8.size());
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = p + utf8.size();
  const Cp1251Utf8& t = Cp1251Table();
  while (p < end) {
    int len = 1;
    const char32_t cp = *p < 0x80 ? *p : DecodeOne(p, end, &len);
    // A code point up to U+00FF is taken as the Windows-1251 byte of the same number: U+00CF
    // stands for byte CF and comes out as "П".
    if (cp < 0x80) out.append(char(cp));
    else if (cp <= 0xFF) out.append(t.bytes[cp].data(), t.size[cp]);
    else out.append(reinterpret_cast<const char*>(p), len);  // not mojibake: kept
    p += len;
  }
  return out;
}

bool LooksLikeRepairedCyrillic(QStringView text) {
  bool cyrillic = false;
  bool wordLatin = false, wordCyrillic = false;
  for (QChar c : text) {
    if (!c.isLetter()) {
      wordLatin = wordCyrillic = false;
      continue;
    }
    const bool isCyr = c.script() == QChar::Script_Cyrillic;
    const bool isLat = c.script() == QChar::Script_Latin;
    wordLatin |= isLat;
    wordCyrillic |= isCyr;
    cyrillic |= isCyr;
    // A single word mixing both scripts rejects the whole text, while separate words may differ:
    // "QTH Москва" passes. Anything that is not a letter ends a word.
    if (wordLatin && wordCyrillic) return false;
  }
  return cyrillic;
}

// ---- Transliteration ----

namespace {

// Capital Cyrillic letters of Windows-1251 and their ICAO Doc 9303 forms; the small letters
// follow from them.
struct Translit {
  char16_t letter;
  const char* latin;
};
constexpr Translit kCyrillic[] = {
    {u'А', "A"},  {u'Б', "B"},  {u'В', "V"},  {u'Г', "G"},    {u'Ґ', "G"},  {u'Д', "D"},
    {u'Ђ', "D"},  {u'Ѓ', "G"},  {u'Е', "E"},  {u'Ё', "E"},    {u'Є', "IE"}, {u'Ж', "ZH"},
    {u'З', "Z"},  {u'Ѕ', "DZ"}, {u'И', "I"},  {u'І', "I"},    {u'Ї', "I"},  {u'Й', "I"},
    {u'Ј', "J"},  {u'К', "K"},  {u'Л', "L"},  {u'Љ', "LJ"},   {u'М', "M"},  {u'Н', "N"},
    {u'Њ', "NJ"}, {u'О', "O"},  {u'П', "P"},  {u'Р', "R"},    {u'С', "S"},  {u'Т', "T"},
    {u'Ћ', "C"},  {u'Ќ', "K"},  {u'У', "U"},  {u'Ў', "U"},    {u'Ф', "F"},  {u'Х', "KH"},
    {u'Ц', "TS"}, {u'Ч', "CH"}, {u'Џ', "DZ"}, {u'Ш', "SH"},   {u'Щ', "SHCH"},
    {u'Ъ', "IE"}, {u'Ы', "Y"},  {u'Ь', ""},   {u'Э', "E"},    {u'Ю', "IU"}, {u'Я', "IA"},
};

const char* CyrillicLatin(QChar upper) {
  for (const Translit& t : kCyrillic)
    if (t.letter == upper.unicode()) return t.latin;
  return nullptr;
}

// Punctuation that has a plain ASCII form.
const char* PunctuationAscii(char32_t c) {
  switch (c) {
    case 0x00A0: return " ";
    case 0x00AB: case 0x00BB: case 0x201C: case 0x201D: case 0x201E: return "\"";
    case 0x2018: case 0x2019: case 0x201A: return "'";
    case 0x2013: case 0x2014: case 0x2212: return "-";
    case 0x2026: return "...";
    default: return nullptr;
  }
}

}  // namespace

QByteArray TransliterateToAscii(QStringView text, qint64* changed) {
  QByteArray out;
  out.reserve(text.size());
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c.unicode() < 0x80) {
      out.append(char(c.unicode()));
      continue;
    }
    // Adds to the caller's count without resetting it. A surrogate pair counts once, since the
    // loop skips its second half.
    if (changed) ++*changed;
    char32_t cp = c.unicode();
    if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
      cp = QChar::surrogateToUcs4(c, text[i + 1]);
      ++i;
    }
    if (const char* latin = c.script() == QChar::Script_Cyrillic ? CyrillicLatin(c.toUpper()) : nullptr) {
      QByteArray l(latin);
      if (c.isLower()) {
        l = l.toLower();
      } else if (l.size() > 1) {
        // A capital keeps the rest of a multi-letter form small when the word goes on small.
        const bool nextLower = i + 1 < n && text[i + 1].isLower();
        // "Щука" becomes "Shchuka" and "ЩУКА" becomes "SHCHUKA"; a capital at the end of the text
        // keeps its whole form in capitals.
        if (nextLower) l = l.left(1) + l.mid(1).toLower();
      }
      out.append(l);
      continue;
    }
    if (const char* p = PunctuationAscii(cp)) {
      out.append(p);
      continue;
    }
    // Letters with marks: the decomposition's ASCII part ("é" -> "e", "№" -> "No").
    const QString decomposed = QString::fromUcs4(&cp, 1).normalized(QString::NormalizationForm_KD);
    QByteArray ascii;
    for (QChar d : decomposed) {
      if (d.unicode() < 0x80) ascii.append(char(d.unicode()));
      else if (d.category() != QChar::Mark_NonSpacing) {
        // Any remaining character that is neither ASCII nor a mark spoils the whole form: "½"
        // decomposes to 1, a fraction slash and 2, and so becomes "?", not "12".
        ascii.clear();
        break;
      }
    }
    out.append(ascii.isEmpty() ? QByteArray("?") : ascii);
  }
  return out;
}

QByteArray TransliterateUtf8ToAscii(QByteArrayView utf8, qint64* changed) {
  // ASCII text comes back as a copy, with `changed` left as it was.
  if (IsAscii(utf8)) return utf8.toByteArray();
  return TransliterateToAscii(Utf8Text(utf8), changed);
}
