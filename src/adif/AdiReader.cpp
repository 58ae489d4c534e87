#include "adif/AdiReader.h"

#include "adif/AdifText.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <cstring>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Longest name (with its type indicator) that a tag may have; keeps a stray "<" cheap.
constexpr qint64 kMaxTagLength = 256;
// Longest length a tag may give: past it the digits are not a length.
constexpr int kMaxLengthDigits = 15;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Characters that may appear in a field name: printable ASCII but < > : , { }.
struct NameChars {
  bool ok[256];
  constexpr NameChars() : ok{} {
    for (int c = 0x21; c < 0x7F; ++c) ok[c] = !(c == '<' || c == '>' || c == ':' || c == ',' || c == '{' || c == '}');
  }
};
constexpr NameChars kNameChars;
bool IsNameChar(char c) { return kNameChars.ok[static_cast<unsigned char>(c)]; }

// The whole text's UTF-8 check and its count of <EOR> tags, in parts on a few threads when
// it is large. A part begins at an ASCII byte, so that no character is split between parts;
// a tag is counted in the part where its "<" is.
struct TextScan {
  bool validUtf8 = true;
  char32_t maxCodePoint = 0;
  qint64 eors = 0;
};

qint64 CountEors(const char* p, const char* partEnd, const char* end) {
  qint64 n = 0;
  while (p < partEnd && (p = static_cast<const char*>(std::memchr(p, '<', size_t(partEnd - p))))) {
    if (end - p >= 5 && (p[1] | 0x20) == 'e' && (p[2] | 0x20) == 'o' && (p[3] | 0x20) == 'r' && p[4] == '>') ++n;
    ++p;
  }
  return n;
}

TextScan ScanText(QByteArrayView text) {
  constexpr qsizetype kPartMin = qsizetype(8) << 20;
  const qsizetype threads = qBound(1, int(std::thread::hardware_concurrency()), 8);
  const int parts = int(qBound<qsizetype>(1, text.size() / kPartMin, threads));
  std::vector<qsizetype> from(size_t(parts) + 1, text.size());
  from[0] = 0;
  for (int i = 1; i < parts; ++i) {
    qsizetype at = qMax(from[size_t(i) - 1], text.size() * i / parts);
    while (at < text.size() && static_cast<unsigned char>(text[at]) >= 0x80) ++at;
    from[size_t(i)] = at;
  }
  std::vector<TextScan> done(static_cast<size_t>(parts));
  auto scan = [&](int i) {
    const QByteArrayView part = text.sliced(from[size_t(i)], from[size_t(i) + 1] - from[size_t(i)]);
    TextScan& t = done[size_t(i)];
    t.validUtf8 = IsValidUtf8(part, &t.maxCodePoint);
    t.eors = CountEors(part.data(), part.data() + part.size(), text.data() + text.size());
  };
  std::vector<std::thread> helpers;
  for (int i = 1; i < parts; ++i) helpers.emplace_back(scan, i);
  scan(0);
  for (std::thread& t : helpers) t.join();
  TextScan all;
  for (const TextScan& t : done) {
    all.validUtf8 = all.validUtf8 && t.validUtf8;
    all.maxCodePoint = qMax(all.maxCodePoint, t.maxCodePoint);
    all.eors += t.eors;
  }
  return all;
}

bool IsEor(QByteArrayView name) { return name.compare("EOR", Qt::CaseInsensitive) == 0; }
bool IsEoh(QByteArrayView name) { return name.compare("EOH", Qt::CaseInsensitive) == 0; }

}  // namespace

AdiReader::AdiReader(QByteArrayView data) : m_data(data) {
  if (m_data.startsWith("\xEF\xBB\xBF")) m_start = 3;
  m_pos = m_start;
  // QSOs to expect: the <EOR> tags (a guess for the progress display: one inside a value
  // counts too).
  const TextScan scan = ScanText(m_data.sliced(m_start));
  m_expected = scan.eors;
  decideEncoding(scan.validUtf8, scan.maxCodePoint);

  // The header's free text: everything before the first tag.
  const qint64 first = findTag(m_start, m_data.size());
  const QByteArrayView text = m_data.sliced(m_start, (first < 0 ? m_data.size() : first) - m_start);
  AdifRecord one;
  appendValue(one, QByteArray(), text, -1);
  m_headerText = QString::fromUtf8(one[0].value).trimmed();
}

bool AdiReader::isBoundary(qint64 at) const {
  return at >= m_data.size() || m_data[at] == '<' || IsSpace(m_data[at]);
}

bool AdiReader::parseTag(qint64 at, Tag* tag) const {
  // at: a "<". Name, then ">" or ":" length [":" type] ">".
  const char* const base = m_data.data();
  const char* const end = base + qMin(m_data.size(), at + kMaxTagLength);
  const char* p = base + at + 1;
  while (p < end && IsNameChar(*p)) ++p;
  if (p == base + at + 1 || p >= end) return false;
  tag->name = QByteArrayView(base + at + 1, p - (base + at + 1));
  if (*p == '>') {
    tag->length = -1;
    tag->end = p + 1 - base;
    return true;
  }
  if (*p++ != ':') return false;
  qint64 len = 0;
  const char* digits = p;
  while (p < end && *p >= '0' && *p <= '9' && p - digits < kMaxLengthDigits) len = len * 10 + (*p++ - '0');
  if (p == digits || p >= end) return false;
  if (*p == ':') {  // type indicator: letters only
    ++p;
    while (p < end && ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'))) ++p;
    if (p >= end) return false;
  }
  if (*p != '>') return false;
  tag->length = len;
  tag->end = p + 1 - base;
  return true;
}

qint64 AdiReader::findTag(qint64 from, qint64 to, Tag* tag) const {
  Tag scratch;
  if (!tag) tag = &scratch;
  const char* const base = m_data.data();
  while (from < to) {
    const void* lt = std::memchr(base + from, '<', size_t(to - from));
    if (!lt) return -1;
    const qint64 at = static_cast<const char*>(lt) - base;
    if (parseTag(at, tag)) return at;
    from = at + 1;
  }
  return -1;
}

qint64 AdiReader::findFieldTag(qint64 from, qint64 to) const {
  Tag tag;
  while ((from = findTag(from, to, &tag)) >= 0) {
    if (tag.length >= 0 || IsEor(tag.name) || IsEoh(tag.name)) return from;
    ++from;
  }
  return -1;
}

qint64 AdiReader::valueEnd(const Tag& field, qint64 start, bool charsFirst, LengthEvidence* evidence) {
  const qint64 length = field.length;
  const qint64 size = m_data.size();
  qint64 end = size;
  const bool pastEnd = length > size - start;  // however it is counted
  bool fits = false;
  if (!pastEnd) {
    const qint64 byEnd = start + length;
    const bool byFits = isBoundary(byEnd);
    qint64 chEnd = byEnd;
    bool chFits = byFits;
    // Counting characters matters only where bytes do not fit, or to weigh the two.
    if ((m_encoding != AdifTextEncoding::Cp1251 || m_mixed) && (!byFits || charsFirst || evidence)) {
      bool reached = false;
      chEnd = start + Utf8Advance(m_data.sliced(start), length, &reached);
      chFits = reached && isBoundary(chEnd);
    }
    if (evidence && byEnd != chEnd) {
      if (byFits && !chFits) ++evidence->bytesOnly;
      if (chFits && !byFits) ++evidence->charsOnly;
    }
    fits = byFits || chFits;
    if (charsFirst) end = chFits || !byFits ? chEnd : byEnd;
    else end = byFits || !chFits ? byEnd : chEnd;
    // A value that fits neither way keeps whole characters.
    if (!fits) end = chEnd;
  }
  if (fits) return end;  // a value that ends where a value can end may hold any text

  // A length that takes in the next field is cut back to it. Only a field's tag or <EOR> or
  // <EOH> counts: "a<b>c" is a value.
  const qint64 tag = findFieldTag(start, end);
  // What a cut leaves ends without the blanks and line breaks before the next tag.
  auto trimmed = [&](qint64 cut) {
    while (cut > start && IsSpace(m_data[cut - 1])) --cut;
    return cut;
  };
  if (tag < 0) {
    if (!pastEnd) return end;
    if (!evidence)
      warn(start, QCoreApplication::translate("AdiReader",
          "поле %1: длина %2 выходит за конец файла; взято до конца файла")
                      .arg(QString::fromLatin1(field.name)).arg(length));
    return trimmed(end);
  }
  if (!evidence) {
    Tag t;
    parseTag(tag, &t);
    warn(start, QCoreApplication::translate("AdiReader",
        "поле %1: длина %2 захватывает следующий тег <%3>; значение обрезано до него")
                    .arg(QString::fromLatin1(field.name)).arg(length).arg(QString::fromLatin1(t.name)));
  }
  return trimmed(tag);
}

void AdiReader::decideEncoding(bool validUtf8, char32_t max) {
  if (!validUtf8) {
    // A byte-order mark says UTF-8 all the same: broken sequences become U+FFFD.
    if (m_start > 0) {
      m_brokenUtf8 = true;
      return;
    }
    m_encoding = AdifTextEncoding::Cp1251;
    // One Windows-1251 value must not turn the UTF-8 of all the others: are there any?
    // (Values are cut as in a mixed file, so that one counted in characters is seen whole.)
    m_mixed = true;
    bool utf8Value = false;
    qint64 at = m_start;
    Tag tag;
    LengthEvidence ignored;
    while ((at = findTag(at, m_data.size(), &tag)) >= 0) {
      at = tag.end;
      if (tag.length <= 0) continue;
      const qint64 end = valueEnd(tag, at, false, &ignored);
      const QByteArrayView value = m_data.sliced(at, end - at);
      if (!IsAscii(value) && IsValidUtf8(value)) {
        utf8Value = true;
        break;
      }
      at = end;
    }
    m_mixed = utf8Value;
    return;
  }
  m_encoding = AdifTextEncoding::Utf8;
  if (max < 0x80 || max > 0xFF) return;
  // Only Latin-1 code points: the text may be Windows-1251 that went through Latin-1.
  LengthEvidence evidence;
  scanForEvidence(&evidence);
  if (evidence.charsOnly > 0 && evidence.bytesOnly == 0 && evidence.allLookCyrillic)
    m_encoding = AdifTextEncoding::Latin1Mojibake;
}

void AdiReader::scanForEvidence(LengthEvidence* evidence) {
  qint64 at = m_start;
  Tag tag;
  while ((at = findTag(at, m_data.size(), &tag)) >= 0) {
    at = tag.end;
    if (tag.length <= 0) continue;
    const qint64 end = valueEnd(tag, at, false, evidence);
    const QByteArrayView value = m_data.sliced(at, end - at);
    if (!IsAscii(value) &&
        !LooksLikeRepairedCyrillic(QString::fromUtf8(RepairLatin1Mojibake(value))))
      evidence->allLookCyrillic = false;
    at = end;
  }
}

const QByteArray& AdiReader::internName(QByteArrayView raw) {
  // QSOs mostly repeat the field order of the one before: try the name after the last first.
  auto same = [&](size_t i) { return m_names[i].raw == raw; };
  size_t i = m_lastName + 1;
  if (i >= m_names.size() || !same(i)) {
    i = 0;
    while (i < m_names.size() && !same(i)) ++i;
    if (i == m_names.size()) m_names.push_back({raw.toByteArray(), raw.toByteArray().toUpper()});
  }
  m_lastName = i;
  return m_names[i].upper;
}

void AdiReader::appendValue(AdifRecord& qso, const QByteArray& name, QByteArrayView raw, qint64 at) {
  const bool ascii = IsAscii(raw);
  const bool clean = at < 0 || (raw.size() <= kMaxAdifValueBytes && !HasControlCharacters(raw));
  if (clean && (ascii || (m_encoding == AdifTextEncoding::Utf8 && !m_brokenUtf8))) {
    qso.add(name, raw);
    return;
  }
  const QString field = QString::fromLatin1(name);
  m_scratch.clear();
  if (ascii) {
    m_scratch.append(raw);
  } else {
    switch (m_encoding) {
      case AdifTextEncoding::Utf8:
        if (m_brokenUtf8) m_scratch = ValidUtf8(raw);
        else m_scratch.append(raw);
        break;
      case AdifTextEncoding::Cp1251:
        if (m_mixed && IsValidUtf8(raw)) {
          m_scratch.append(raw);
          break;
        }
        if (m_mixed && at >= 0)
          warn(at, QCoreApplication::translate("AdiReader",
              "поле %1: текст не в UTF-8, как другие в файле; прочитан как Windows-1251").arg(field));
        AppendCp1251AsUtf8(m_scratch, raw.data(), raw.size());
        break;
      case AdifTextEncoding::Latin1Mojibake: m_scratch = RepairLatin1Mojibake(raw); break;
    }
  }
  if (at >= 0) {
    if (const qsizetype n = DropControlCharacters(m_scratch))
      warn(at, QCoreApplication::translate("AdiReader",
          "поле %1: удалено управляющих символов: %2").arg(field).arg(n));
    if (CutUtf8(m_scratch, kMaxAdifValueBytes))
      warn(at, QCoreApplication::translate("AdiReader",
          "поле %1: значение длиннее %2 байт; обрезано до них").arg(field).arg(kMaxAdifValueBytes));
    if (m_scratch.isEmpty()) return;
  }
  qso.add(name, m_scratch);
}

bool AdiReader::next(AdifRecord& qso) {
  qso.clear();
  const bool charsFirst = m_encoding == AdifTextEncoding::Latin1Mojibake;
  while (m_pos < m_data.size()) {
    Tag tag;
    const qint64 at = nextTag(m_pos, &tag);
    if (at < 0) {
      m_pos = m_data.size();
      break;
    }
    m_pos = tag.end;
    if (tag.length < 0) {
      if (IsEor(tag.name)) {
        m_sawAdif = true;
        if (!qso.isEmpty()) return true;
      } else if (IsEoh(tag.name)) {
        m_sawAdif = true;
        m_header = qso;
        qso.clear();
      }
      continue;  // any other bare tag says nothing
    }
    m_sawAdif = true;
    const qint64 end = valueEnd(tag, m_pos, charsFirst, nullptr);
    if (end > m_pos) {
      const QByteArray& name = internName(tag.name);
      if (qso.isEmpty()) m_recordStart = at;
      if (qso.has(name))
        warn(m_pos, QCoreApplication::translate("AdiReader",
            "поле %1 повторяется в записи; взято первое значение").arg(QString::fromLatin1(name)));
      else
        appendValue(qso, name, m_data.sliced(m_pos, end - m_pos), m_pos);
    }
    m_pos = end;
  }
  if (qso.isEmpty()) return false;
  warn(m_data.size(), QCoreApplication::translate("AdiReader",
      "последняя запись не закрыта тегом <EOR>; она прочитана"));
  return true;
}

qint64 AdiReader::nextTag(qint64 from, Tag* tag) {
  const char* const base = m_data.data();
  const qint64 size = m_data.size();
  while (from < size) {
    const void* lt = std::memchr(base + from, '<', size_t(size - from));
    if (!lt) return -1;
    const qint64 at = static_cast<const char*>(lt) - base;
    if (parseTag(at, tag)) return at;
    warnIfBrokenTag(at);
    from = at + 1;
  }
  return -1;
}

void AdiReader::warnIfBrokenTag(qint64 at) {
  // "<NAME:" and then, on the same line, no "<" before ">": a field tag meant, its length
  // unreadable. Anything else is text.
  const char* const base = m_data.data();
  const qint64 limit = qMin(m_data.size(), at + kMaxTagLength);
  qint64 p = at + 1;
  while (p < limit && IsNameChar(base[p])) ++p;
  if (p == at + 1 || p >= limit || base[p] != ':') return;
  qint64 q = p + 1;
  while (q < limit && base[q] != '>' && base[q] != '<' && base[q] != '\n') ++q;
  if (q >= limit || base[q] != '>') return;
  warn(at, QCoreApplication::translate("AdiReader",
      "тег %1 испорчен: длина не читается; поле пропущено").arg(
               QString::fromUtf8(m_data.sliced(at, q + 1 - at))));
}

int AdiReader::LineCursor::lineAt(QByteArrayView data, qint64 offset) {
  if (offset < at) {  // asked in order; start again for one that is not
    at = 0;
    line = 1;
  }
  const qint64 to = qMin(offset, data.size());
  const char* p = data.data() + at;
  const char* const end = data.data() + to;
  while ((p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p))))) {
    ++line;
    ++p;
  }
  at = to;
  return line;
}

void AdiReader::warn(qint64 at, const QString& text) {
  m_warnings.add(QCoreApplication::translate("AdiReader", "строка %1: %2")
                     .arg(QString::number(m_warnLines.lineAt(m_data, at)), text));
}
