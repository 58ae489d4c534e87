/*
 * Turns QSO records into ADI text and ADX XML. For ADI, the caller takes header() once and then
 * lets append() add one line per QSO to a buffer it owns; UTF-8 lines are built in place, while
 * ASCII lines go field by field because their length is known only after transliteration. For ADX,
 * begin() opens the document, append() adds a record and end() closes it, in that order on one
 * stream. The two formats treat _INTL in opposite ways: ADI folds such a field into its plain
 * name, while ADX splits a plain field that is not ASCII into both.
 */
#include "adif/AdifWriter.h"

#include "adif/AdifText.h"

#include <charconv>
#include <cstring>


namespace {

// Fields that ADIF also has as <name>_INTL.
constexpr const char* kIntlForms[] = {
    "ADDRESS", "COMMENT", "COUNTRY", "MY_ANTENNA", "MY_CITY", "MY_COUNTRY", "MY_NAME",
    "MY_POSTAL_CODE", "MY_RIG", "MY_SIG", "MY_SIG_INFO", "MY_STREET", "NAME", "NOTES",
    "QSLMSG", "QTH", "RIG", "SIG", "SIG_INFO",
};

// Decides between an element of its own and a USERDEF element. The first character must be a
// letter or an underscore, so "2M_NOTE" fails on its digit while "NOTE_2M" passes; non-ASCII
// letters are refused too.
bool IsXmlName(QByteArrayView name) {
  if (name.isEmpty()) return false;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    const bool other = (c >= '0' && c <= '9') || c == '.' || c == '-';
    if (!letter && (i == 0 || !other)) return false;
  }
  // XML reserves names that begin with these letters for itself.
  return !name.startsWith("XML") && !name.startsWith("xml");
}

// XML 1.0 holds no control characters but tab, LF and CR.
QString XmlText(QByteArrayView utf8) {
  QString s = Utf8Text(utf8);
  // U+FFFE and U+FFFF are no XML characters either. Each bad character is replaced rather than
  // removed, so the text keeps its length.
  for (QChar& c : s)
    if ((c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c.unicode() == 0xFFFE ||
        c.unicode() == 0xFFFF)
      c = u'?';
  return s;
}

}  // namespace

QByteArray PlainOfIntl(QByteArrayView name) {
  if (!name.endsWith("_INTL")) return QByteArray();
  return name.chopped(5).toByteArray();
}

// The comparison is exact, so `name` has to be in capitals; an _INTL name itself is not in the
// list and gives false.
bool HasIntlForm(QByteArrayView name) {
  for (const char* f : kIntlForms)
    if (name == f) return true;
  return false;
}

// Converts to UTC first, so a local time passed in still gives a UTC stamp.
QByteArray AdifTimestamp(const QDateTime& utc) {
  return utc.toUTC().toString(QStringLiteral("yyyyMMdd HHmmss")).toLatin1();
}

// ---- ADI ----

QByteArray AdiWriter::header(const QDateTime& createdUtc) const {
  QByteArray h = "ADIF export from Marlox\r\n";
  auto line = [&](const char* name, const QByteArray& value) {
    // The length is that of the value alone, without the line end: "<ADIF_VER:5>3.1.4".
    h += '<' + QByteArray(name) + ':' + QByteArray::number(value.size()) + '>' + value + "\r\n";
  };
  line("ADIF_VER", kAdifVersion);
  line("PROGRAMID", kProgramId);
  line("PROGRAMVERSION", kProgramVersion);
  line("CREATED_TIMESTAMP", AdifTimestamp(createdUtc));
  h += "<EOH>\r\n";
  return h;
}

void AdiWriter::field(QByteArray& out, QByteArrayView name, QByteArrayView value) {
  if (value.isEmpty()) return;
  // Declared outside the block because `value` becomes a view of it and is read until the end of
  // the method.
  QByteArray ascii;
  if (m_ascii && !IsAscii(value)) {
    // Must come before the length is taken: "Жуков" is 10 bytes in UTF-8, but "Zhukov" is written
    // with length 6.
    ascii = TransliterateUtf8ToAscii(value, &m_changed);
    value = ascii;
  }
  char digits[24];
  const qsizetype nd = std::to_chars(digits, digits + sizeof digits, value.size()).ptr - digits;
  // "<NAME:LEN>value " in one step.
  const qsizetype at = out.size();
  // The 4 stands for '<', ':', '>' and the closing space. CALL with the value R1AB takes 4 + 1 + 4
  // + 4 = 13 bytes: "<CALL:4>R1AB ".
  out.resize(at + name.size() + nd + value.size() + 4);
  char* p = out.data() + at;
  *p++ = '<';
  std::memcpy(p, name.data(), size_t(name.size()));
  p += name.size();
  *p++ = ':';
  std::memcpy(p, digits, size_t(nd));
  p += nd;
  *p++ = '>';
  std::memcpy(p, value.data(), size_t(value.size()));
  p[value.size()] = ' ';
}

namespace {

// Copies the `n` bytes at `from` to `p`; returns the end. Names and values are mostly a few
// bytes long: two fixed-size moves that may overlap cost less than a call to memcpy.
inline char* Copy(char* p, const char* from, size_t n) {
  // For n = 10 the moves cover bytes 0 to 7 and 2 to 9; the overlap gets the same bytes twice. The
  // 4 to 7 byte case works the same way with halves of 4.
  if (n >= 8 && n <= 16) {
    char head[8], tail[8];
    std::memcpy(head, from, 8);
    std::memcpy(tail, from + n - 8, 8);
    std::memcpy(p, head, 8);
    std::memcpy(p + n - 8, tail, 8);
  } else if (n >= 4 && n < 8) {
    char head[4], tail[4];
    std::memcpy(head, from, 4);
    std::memcpy(tail, from + n - 4, 4);
    std::memcpy(p, head, 4);
    std::memcpy(p + n - 4, tail, 4);
  } else if (n > 0 && n < 4) {
    // First, middle and last byte cover all three lengths without a loop: n = 2 writes positions
    // 0, 1, 1 and n = 3 writes 0, 1, 2.
    p[0] = from[0];
    p[n / 2] = from[n / 2];
    p[n - 1] = from[n - 1];
  } else if (n > 16) {
    std::memcpy(p, from, n);
  }
  return p + n;
}

// "<NAME:LEN>value " at `p`; returns the end.
char* PutField(char* p, QByteArrayView name, QByteArrayView value) {
  *p++ = '<';
  p = Copy(p, name.data(), size_t(name.size()));
  *p++ = ':';
  const qsizetype n = value.size();
  if (n < 10) {
    *p++ = char('0' + n);
  } else if (n < 100) {
    p[0] = char('0' + n / 10);
    p[1] = char('0' + n % 10);
    p += 2;
  } else {
    p = std::to_chars(p, p + 20, n).ptr;
  }
  *p++ = '>';
  p = Copy(p, value.data(), size_t(n));
  *p++ = ' ';
  return p;
}

}  // namespace

namespace {

// The value of `name` among the QSO's fields and the ones written after them.
QByteArrayView ValueOf(const AdifRecord& qso, std::span<const AdifFieldView> more, QByteArrayView name) {
  // An empty value in the QSO counts as absent here, so the search goes on to `more`.
  if (const QByteArrayView v = qso.value(name); !v.isEmpty()) return v;
  for (const AdifFieldView& f : more)
    if (f.name == name) return f.value;
  return {};
}

// Unlike ValueOf, asks for the presence of the name, whatever its value.
bool HasField(const AdifRecord& qso, std::span<const AdifFieldView> more, QByteArrayView name) {
  if (qso.has(name)) return true;
  for (const AdifFieldView& f : more)
    if (f.name == name) return true;
  return false;
}

}  // namespace

void AdiWriter::append(QByteArray& out, const AdifRecord& qso, std::span<const AdifFieldView> more) {
  if (!m_ascii) {
    // The whole line in one step: room for the longest it can be, then cut to what it is.
    qsizetype room = 7;
    // 24 covers the four marks around a field and up to 20 digits of length; the 7 above is the
    // size of "<EOR>\r\n". An _INTL field written under its plain name only gets shorter, so the
    // bound holds for it too.
    for (const AdifField& f : qso) room += f.name.size() + f.value.size() + 24;
    for (const AdifFieldView& f : more) room += f.name.size() + f.value.size() + 24;
    const qsizetype at = out.size();
    out.resize(at + room);
    // `p` points into the buffer of `out`, so nothing may resize `out` until the line is complete.
    char* const begin = out.data() + at;
    char* p = begin;
    auto put = [&](QByteArrayView name, QByteArrayView value) {
      if (value.isEmpty()) return;
      const qsizetype ns = name.size();
      if (ns < 5 || std::memcmp(name.data() + ns - 5, "_INTL", 5) != 0) {
        p = PutField(p, name, value);
        return;
      }
      const QByteArrayView plain = name.chopped(5);
      // NAME_INTL goes out as NAME only if neither the QSO nor `more` has a NAME with text;
      // otherwise the line would hold NAME twice.
      if (ValueOf(qso, more, plain).isEmpty()) p = PutField(p, plain, value);
    };
    for (const AdifField& f : qso) put(f.name, f.value);
    for (const AdifFieldView& f : more) put(f.name, f.value);
    std::memcpy(p, "<EOR>\r\n", 7);
    // Gives back the room that empty or left out fields and short lengths did not use.
    out.resize(at + (p + 7 - begin));
    return;
  }
  // Same _INTL rule as above, but through field(), which transliterates, counts the changes and
  // grows `out` for each field.
  auto put = [&](QByteArrayView name, QByteArrayView value) {
    if (!name.endsWith("_INTL")) {
      field(out, name, value);
      return;
    }
    const QByteArrayView plain = name.chopped(5);
    if (ValueOf(qso, more, plain).isEmpty()) field(out, plain, value);
  };
  for (const AdifField& f : qso) put(f.name, f.value);
  for (const AdifFieldView& f : more) put(f.name, f.value);
  out += "<EOR>\r\n";
}

// ---- ADX ----

AdxWriter::AdxWriter(QIODevice* device) : m_xml(device) { m_xml.setAutoFormatting(true); }

// Leaves ADX and RECORDS open, so that each append() lands inside RECORDS; end() closes them.
void AdxWriter::begin(const QDateTime& createdUtc) {
  m_xml.writeStartDocument();
  m_xml.writeStartElement("ADX");
  m_xml.writeStartElement("HEADER");
  m_xml.writeTextElement("ADIF_VER", QString::fromLatin1(kAdifVersion));
  m_xml.writeTextElement("PROGRAMID", QString::fromLatin1(kProgramId));
  m_xml.writeTextElement("PROGRAMVERSION", QString::fromLatin1(kProgramVersion));
  m_xml.writeTextElement("CREATED_TIMESTAMP", QString::fromLatin1(AdifTimestamp(createdUtc)));
  m_xml.writeEndElement();
  m_xml.writeStartElement("RECORDS");
}

void AdxWriter::field(QByteArrayView name, QByteArrayView value) {
  if (value.isEmpty()) return;
  const QString text = XmlText(value);
  if (name.startsWith("APP_")) {
    // The search starts after "APP_" and takes the first underscore, so the rest may hold more of
    // them: APP_ABC_MY_RIG has split = 7, which gives PROGRAMID "ABC" and FIELDNAME "MY_RIG". With
    // no program or no field part the name falls through to the cases below.
    const qsizetype split = name.indexOf('_', 4);
    if (split > 4 && split + 1 < name.size()) {
      m_xml.writeStartElement("APP");
      m_xml.writeAttribute("PROGRAMID", QString::fromLatin1(name.sliced(4, split - 4)));
      m_xml.writeAttribute("FIELDNAME", QString::fromLatin1(name.sliced(split + 1)));
      m_xml.writeCharacters(text);
      m_xml.writeEndElement();
      return;
    }
  }
  if (!IsXmlName(name)) {
    m_xml.writeStartElement("USERDEF");
    m_xml.writeAttribute("FIELDNAME", QString::fromUtf8(name));
    m_xml.writeCharacters(text);
    m_xml.writeEndElement();
    return;
  }
  m_xml.writeTextElement(QString::fromLatin1(name), text);
}

void AdxWriter::append(const AdifRecord& qso, std::span<const AdifFieldView> more) {
  m_xml.writeStartElement("RECORD");
  auto put = [&](QByteArrayView name, QByteArrayView value) {
    // ASCII text needs no second form and is written once. An _INTL field of the QSO also takes
    // the plain path and keeps its text.
    if (HasIntlForm(name) && !IsAscii(value)) {
      field(name, TransliterateUtf8ToAscii(value));
      const QByteArray intl = name.toByteArray() + "_INTL";
      // An _INTL field that the record brings itself is written on its own turn, so making one
      // here would double it.
      if (!HasField(qso, more, intl)) field(intl, value);
      return;
    }
    field(name, value);
  };
  for (const AdifField& f : qso) put(f.name, f.value);
  for (const AdifFieldView& f : more) put(f.name, f.value);
  m_xml.writeEndElement();
}

void AdxWriter::end() {
  m_xml.writeEndElement();  // RECORDS
  m_xml.writeEndElement();  // ADX
  m_xml.writeEndDocument();
}
