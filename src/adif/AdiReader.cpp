#include "adif/AdiReader.h"

#include "adif/AdifText.h"

#include <QStringDecoder>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// Longest name (with its type indicator) that a tag may have; keeps a stray "<" cheap.
constexpr qint64 kMaxTagLength = 256;
// Longest length a tag may give: past it the digits are not a length.
constexpr int kMaxLengthDigits = 15;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Characters that may not appear in a field name.
bool IsNameChar(char c) {
  return !IsSpace(c) && c != '<' && c != '>' && c != ':' && c != ',' && c != '{' && c != '}';
}

bool IsEor(QByteArrayView name) { return name.compare("EOR", Qt::CaseInsensitive) == 0; }
bool IsEoh(QByteArrayView name) { return name.compare("EOH", Qt::CaseInsensitive) == 0; }

}  // namespace

AdiReader::AdiReader(QByteArrayView data) : m_data(data) {
  if (m_data.startsWith("\xEF\xBB\xBF")) m_start = 3;
  m_pos = m_start;
  decideEncoding();

  // QSOs to expect: the <EOR> tags.
  for (qint64 at = m_start; (at = findTag(at, m_data.size())) >= 0;) {
    Tag tag;
    parseTag(at, &tag);
    if (tag.length < 0 && IsEor(tag.name)) ++m_expected;
    at = tag.end;
  }

  // The header's free text: everything before the first tag.
  const qint64 first = findTag(m_start, m_data.size());
  const QByteArrayView text = m_data.sliced(m_start, (first < 0 ? m_data.size() : first) - m_start);
  AdifRecord one;
  appendValue(one, QByteArray(), text);
  m_headerText = QString::fromUtf8(one[0].value).trimmed();
}

bool AdiReader::isBoundary(qint64 at) const {
  return at >= m_data.size() || m_data[at] == '<' || IsSpace(m_data[at]);
}

bool AdiReader::parseTag(qint64 at, Tag* tag) const {
  // at: a "<". Name, then ">" or ":" length [":" type] ">".
  const qint64 end = qMin(m_data.size(), at + kMaxTagLength);
  qint64 i = at + 1;
  while (i < end && IsNameChar(m_data[i])) ++i;
  if (i == at + 1 || i >= end) return false;
  tag->name = m_data.sliced(at + 1, i - at - 1);
  if (m_data[i] == '>') {
    tag->length = -1;
    tag->end = i + 1;
    return true;
  }
  if (m_data[i] != ':') return false;
  ++i;
  qint64 len = 0;
  int digits = 0;
  while (i < end && m_data[i] >= '0' && m_data[i] <= '9' && digits < kMaxLengthDigits) {
    len = len * 10 + (m_data[i] - '0');
    ++i;
    ++digits;
  }
  if (digits == 0 || i >= end) return false;
  if (m_data[i] == ':') {  // type indicator: letters only
    ++i;
    while (i < end && ((m_data[i] >= 'A' && m_data[i] <= 'Z') || (m_data[i] >= 'a' && m_data[i] <= 'z'))) ++i;
    if (i >= end) return false;
  }
  if (m_data[i] != '>') return false;
  tag->length = len;
  tag->end = i + 1;
  return true;
}

qint64 AdiReader::findTag(qint64 from, qint64 to) const {
  while (from < to) {
    const void* lt = std::memchr(m_data.data() + from, '<', size_t(to - from));
    if (!lt) return -1;
    const qint64 at = static_cast<const char*>(lt) - m_data.data();
    Tag tag;
    if (parseTag(at, &tag)) return at;
    from = at + 1;
  }
  return -1;
}

qint64 AdiReader::findFieldTag(qint64 from, qint64 to) const {
  while ((from = findTag(from, to)) >= 0) {
    Tag tag;
    parseTag(from, &tag);
    if (tag.length >= 0 || IsEor(tag.name) || IsEoh(tag.name)) return from;
    ++from;
  }
  return -1;
}

qint64 AdiReader::valueEnd(qint64 start, qint64 length, bool charsFirst, LengthEvidence* evidence) {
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
    if (m_encoding != AdifTextEncoding::Cp1251 && (!byFits || charsFirst || evidence)) {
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
  if (tag < 0) {
    if (pastEnd && !evidence) warn(start, u"длина поля выходит за конец файла; взято до конца файла"_s);
    return end;
  }
  if (!evidence) {
    Tag t;
    parseTag(tag, &t);
    warn(start, u"длина поля захватывает следующий тег <%1>; значение обрезано до него"_s
                    .arg(QString::fromUtf8(t.name)));
  }
  return tag;
}

void AdiReader::decideEncoding() {
  const QByteArrayView text = m_data.sliced(m_start);
  char32_t max = 0;
  if (m_start == 0 && !IsValidUtf8(text, &max)) {
    m_encoding = AdifTextEncoding::Cp1251;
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
  while ((at = findTag(at, m_data.size())) >= 0) {
    Tag tag;
    parseTag(at, &tag);
    at = tag.end;
    if (tag.length <= 0) continue;
    const qint64 end = valueEnd(at, tag.length, false, evidence);
    const QByteArrayView value = m_data.sliced(at, end - at);
    if (!IsAscii(value) &&
        !LooksLikeRepairedCyrillic(QString::fromUtf8(RepairLatin1Mojibake(value))))
      evidence->allLookCyrillic = false;
    at = end;
  }
}

const QByteArray& AdiReader::internName(QByteArrayView raw) {
  const QByteArray key = QByteArray::fromRawData(raw.data(), raw.size());
  auto it = m_names.constFind(key);
  if (it == m_names.constEnd()) it = m_names.insert(raw.toByteArray(), raw.toByteArray().toUpper());
  return it.value();
}

void AdiReader::appendValue(AdifRecord& qso, const QByteArray& name, QByteArrayView raw) {
  if (IsAscii(raw)) {
    qso.add(name, raw);
    return;
  }
  m_scratch.clear();
  switch (m_encoding) {
    case AdifTextEncoding::Utf8: qso.add(name, raw); return;
    case AdifTextEncoding::Cp1251: AppendCp1251AsUtf8(m_scratch, raw.data(), raw.size()); break;
    case AdifTextEncoding::Latin1Mojibake: m_scratch = RepairLatin1Mojibake(raw); break;
  }
  qso.add(name, m_scratch);
}

bool AdiReader::next(AdifRecord& qso) {
  qso.clear();
  const bool charsFirst = m_encoding == AdifTextEncoding::Latin1Mojibake;
  while (m_pos < m_data.size()) {
    const qint64 at = findTag(m_pos, m_data.size());
    if (at < 0) {
      m_pos = m_data.size();
      break;
    }
    Tag tag;
    parseTag(at, &tag);
    m_pos = tag.end;
    if (tag.length < 0) {
      if (IsEor(tag.name)) {
        if (!qso.isEmpty()) return true;
      } else if (IsEoh(tag.name)) {
        m_header = qso;
        qso.clear();
      }
      continue;  // any other bare tag says nothing
    }
    const qint64 end = valueEnd(m_pos, tag.length, charsFirst, nullptr);
    if (end > m_pos) appendValue(qso, internName(tag.name), m_data.sliced(m_pos, end - m_pos));
    m_pos = end;
  }
  if (qso.isEmpty()) return false;
  warn(m_data.size(), u"последняя запись не закрыта тегом <EOR>; она прочитана"_s);
  return true;
}

int AdiReader::lineAt(qint64 at) {
  if (at < m_lineAt) {  // warnings come in order; start again for one that does not
    m_lineAt = 0;
    m_line = 1;
  }
  const qint64 to = qMin(at, m_data.size());
  for (const char* p = m_data.data() + m_lineAt; p < m_data.data() + to; ++p)
    if (*p == '\n') ++m_line;
  m_lineAt = to;
  return m_line;
}

void AdiReader::warn(qint64 at, const QString& text) {
  m_warnings.add(u"строка %1: %2"_s.arg(lineAt(at)).arg(text));
}
