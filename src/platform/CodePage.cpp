#include "platform/CodePage.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>
#include <array>

namespace {

// Unicode of the bytes 0x80..0xFF.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    // C0..FF: А..я in order.
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

char EncodeOne(char32_t cp) {
  if (cp < 0x80) return char(cp);
  if (cp >= 0x0410 && cp <= 0x044F) return char(0xC0 + (cp - 0x0410));
  for (int i = 0; i < 0x40; ++i)
    if (kHighHalf[i] == cp) return char(0x80 + i);
  return '?';
}

// ICU writes its substitute byte 0x1A for an unmappable character; Windows writes "?".
// The output has one byte per code point, so the two can be walked side by side.
bool ReplaceSubstitutes(const QString& text, QByteArray& out) {
  qsizetype i = 0;
  for (uint cp : text.toUcs4()) {
    if (i >= out.size()) return false;
    if (out[i] == '\x1A' && cp != 0x1A) out[i] = '?';
    ++i;
  }
  return i == out.size();
}

}  // namespace

char16_t Cp1251Char(unsigned char byte) {
  return byte < 0x80 ? char16_t(byte) : kHighHalf[byte - 0x80];
}

void DecodeCp1251(const char* bytes, int n, QChar* out) {
  for (int i = 0; i < n; ++i) out[i] = QChar(Cp1251Char(static_cast<unsigned char>(bytes[i])));
}

bool EncodeCp1251Char(char32_t c, unsigned char* byte) {
  const char b = EncodeOne(c);
  if (b == '?' && c != U'?') return false;
  *byte = static_cast<unsigned char>(b);
  return true;
}

unsigned char FoldCp1251(unsigned char byte) { return Cp1251FoldTable()[byte]; }

const unsigned char* Cp1251FoldTable() {
  // Built once from the code page's own characters, so every letter pair it holds folds.
  static const std::array<unsigned char, 256> fold = [] {
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b) {
      t[size_t(b)] = static_cast<unsigned char>(b);
      const QChar lower = QChar(Cp1251Char(static_cast<unsigned char>(b))).toLower();
      unsigned char l = 0;
      if (lower.unicode() != Cp1251Char(static_cast<unsigned char>(b)) &&
          EncodeCp1251Char(lower.unicode(), &l))
        t[size_t(b)] = l;
    }
    return t;
  }();
  return fold.data();
}

QByteArray ToCp1251ByTable(const QString& text) {
  QByteArray out;
  const QList<uint> cps = text.toUcs4();
  out.reserve(cps.size());
  for (uint cp : cps) out.append(EncodeOne(cp));
  return out;
}

QString FromCp1251ByTable(const QByteArray& bytes) {
  QString out(bytes.size(), Qt::Uninitialized);
  QChar* d = out.data();
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const uchar b = uchar(bytes[i]);
    d[i] = b < 0x80 ? QChar(b) : QChar(kHighHalf[b - 0x80]);
  }
  return out;
}

QByteArray ToCp1251(const QString& text) {
  // Opening a converter is costly; the record files convert many short fields.
  thread_local QStringEncoder enc("windows-1251");
  if (!enc.isValid()) return ToCp1251ByTable(text);
  enc.resetState();
  QByteArray out = enc(text);
  if (!out.contains('\x1A')) return out;
  if (!ReplaceSubstitutes(text, out)) return ToCp1251ByTable(text);
  return out;
}

QString FromCp1251(const QByteArray& bytes) {
  thread_local QStringDecoder dec("windows-1251");
  if (!dec.isValid()) return FromCp1251ByTable(bytes);
  dec.resetState();
  QString out = dec(bytes);
  // A converter that maps differently would break the one-character-per-byte rule that
  // fixed-size record fields rely on.
  if (dec.hasError() || out.size() != bytes.size()) return FromCp1251ByTable(bytes);
  return out;
}
