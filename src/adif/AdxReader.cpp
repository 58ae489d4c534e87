/*
 * Pulls QSOs one at a time out of ADX held in memory. Each call of next() moves the XML stream on
 * to the following record that has fields, and readFields() gathers the children of a HEADER or
 * RECORD, naming each through fieldName(). The stream position, the RECORDS state and the warnings
 * live on between calls. An XML error goes to fail(), after which next() only returns false.
 */
#include "adif/AdxReader.h"

#include "adif/AdifText.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

// Wraps the caller's bytes without copying them. m_data is declared before m_xml, so it is ready
// when the stream reader takes it.
AdxReader::AdxReader(QByteArrayView data)
    : m_data(QByteArray::fromRawData(data.data(), data.size())), m_xml(m_data) {}

void AdxReader::fail() {
  // Set before the check below, so reading stops even when there is no error to report.
  m_done = true;
  if (m_xml.error() == QXmlStreamReader::NoError) return;
  m_warnings.add(QCoreApplication::translate("AdxReader",
                                             "строка %1: ошибка XML (%2); записи после неё не прочитаны")
                     .arg(m_xml.lineNumber())
                     .arg(m_xml.errorString()));
}

// Reads the start element the stream stands on, so it must run before readElementText() moves past
// it. PROGRAMID "abc" with FIELDNAME "x" gives "APP_ABC_X"; a USERDEF without FIELDNAME gives an
// empty name, which readFields() skips.
QByteArray AdxReader::fieldName() {
  const QString element = m_xml.name().toString().toUpper();
  const QXmlStreamAttributes attrs = m_xml.attributes();
  auto attr = [&](const char* name) {
    for (const QXmlStreamAttribute& a : attrs)
      if (a.name().compare(QLatin1StringView(name), Qt::CaseInsensitive) == 0) return a.value().toString();
    return QString();
  };
  if (element == u"APP"_s) return (u"APP_"_s + attr("PROGRAMID") + u'_' + attr("FIELDNAME")).toUpper().toUtf8();
  if (element == u"USERDEF"_s) return attr("FIELDNAME").toUpper().toUtf8();
  return element.toUtf8();
}

// Reads the child elements of the current element as fields, up to its end.
bool AdxReader::readFields(AdifRecord& into) {
  while (m_xml.readNextStartElement()) {
    const QByteArray name = fieldName();
    const QString value = m_xml.readElementText(QXmlStreamReader::IncludeChildElements);
    if (m_xml.hasError()) return false;
    // Comes before the check for repeats, so an empty element followed by a filled one of the same
    // name gives the filled value and no warning.
    if (name.isEmpty() || value.isEmpty()) continue;
    // `text` holds %1 for the line and %2 for the field.
    auto where = [&](const char* text) {
      return QCoreApplication::translate("AdxReader", text)
          .arg(QString::number(m_xml.lineNumber()), QString::fromUtf8(name));
    };
    if (into.has(name)) {
      m_warnings.add(
          where(QT_TRANSLATE_NOOP("AdxReader", "строка %1: поле %2 повторяется в записи; взято первое значение")));
      continue;
    }
    // Control characters go before the cut, so they do not use up the byte limit.
    QByteArray text = value.toUtf8();
    if (const qsizetype n = DropControlCharacters(text))
      m_warnings.add(where(QT_TRANSLATE_NOOP("AdxReader", "строка %1: поле %2: удалено управляющих символов: %3"))
                         .arg(n));
    if (CutUtf8(text, kMaxAdifValueBytes))
      m_warnings.add(
          where(QT_TRANSLATE_NOOP("AdxReader", "строка %1: поле %2: значение длиннее %3 байт; обрезано до них"))
              .arg(kMaxAdifValueBytes));
    // A value made only of control characters is empty by now and is left out.
    if (!text.isEmpty()) into.add(name, text);
  }
  // The loop ends both at the closing tag and on an error; only this tells them apart.
  return !m_xml.hasError();
}

bool AdxReader::next(AdifRecord& qso) {
  qso.clear();
  while (!m_done) {
    const QXmlStreamReader::TokenType t = m_xml.readNext();
    if (t == QXmlStreamReader::Invalid) {
      fail();
      break;
    }
    if (t == QXmlStreamReader::EndDocument) {
      m_done = true;
      break;
    }
    // A RECORD after this point is ignored until another RECORDS opens.
    if (t == QXmlStreamReader::EndElement &&
        m_xml.name().compare("RECORDS"_L1, Qt::CaseInsensitive) == 0) {
      m_inRecords = false;
      continue;
    }
    if (t != QXmlStreamReader::StartElement) continue;
    const QStringView name = m_xml.name();
    if (name.compare("HEADER"_L1, Qt::CaseInsensitive) == 0) {
      m_sawAdif = true;
      m_header.clear();
      if (!readFields(m_header)) fail();
    } else if (name.compare("RECORDS"_L1, Qt::CaseInsensitive) == 0) {
      m_sawAdif = true;
      m_inRecords = true;
    } else if (m_inRecords && name.compare("RECORD"_L1, Qt::CaseInsensitive) == 0) {
      // Taken now because readFields() moves the stream to the end of the record.
      m_recordLine = m_xml.lineNumber();
      if (!readFields(qso)) {
        // A record broken off halfway is dropped whole, not returned with the fields read so far.
        qso.clear();
        fail();
        break;
      }
      // A record without usable fields is passed over, so true always comes with at least one
      // field.
      if (!qso.isEmpty()) return true;
    }
  }
  return false;
}
