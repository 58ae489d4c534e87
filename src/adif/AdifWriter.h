#pragma once
#include "adif/AdifRecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QXmlStreamWriter>
#include <memory>
#include <span>

// Writers of ADI and ADX.
//
// ADI, version 3.1.4: a first line of text, then ADIF_VER, PROGRAMID, PROGRAMVERSION and
// CREATED_TIMESTAMP (UTC), then <EOH>; CRLF line ends, one QSO a line, names in capitals, no
// type indicators, no field of length 0. Text is UTF-8 with lengths in bytes, or, with
// `asciiOnly`, transliterated (AdifText.h). ADI has no _INTL fields: an _INTL value is written
// under the plain name where the QSO has no plain value, and left out where it has one.
//
// ADX: UTF-8 XML. A field that ADIF also has in an _INTL form (NAME, QTH, COMMENT, ...) and
// whose text is not ASCII is written twice: transliterated under its own name and as it is
// under the _INTL name. APP_<PROGRAM>_<NAME> fields become APP elements, names that are no
// XML names USERDEF elements.

inline constexpr const char* kAdifVersion = "3.1.4";
inline constexpr const char* kProgramId = "Marlox";
inline constexpr const char* kProgramVersion = "1.0";

class AdiWriter {
 public:
  explicit AdiWriter(bool asciiOnly) : m_ascii(asciiOnly) {}
  QByteArray header(const QDateTime& createdUtc) const;
  // Appends one QSO as a line; `more` are fields of the QSO written after its own (an
  // export's country fields, made once per country instead of copied into every record).
  void append(QByteArray& out, const AdifRecord& qso, std::span<const AdifFieldView> more = {});
  // Characters that were not ASCII and were transliterated (ASCII only).
  qint64 transliterated() const { return m_changed; }

 private:
  void field(QByteArray& out, QByteArrayView name, QByteArrayView value);
  bool m_ascii;
  qint64 m_changed = 0;
};

class AdxWriter {
 public:
  explicit AdxWriter(QIODevice* device);
  void begin(const QDateTime& createdUtc);
  void append(const AdifRecord& qso, std::span<const AdifFieldView> more = {});
  void end();
  bool hasError() const { return m_xml.hasError(); }

 private:
  void field(QByteArrayView name, QByteArrayView value);
  QXmlStreamWriter m_xml;
};

// The plain field of an _INTL field ("NAME_INTL" -> "NAME"), empty for any other name.
QByteArray PlainOfIntl(QByteArrayView name);
// Whether ADIF has an _INTL form of the field `name`.
bool HasIntlForm(QByteArrayView name);
// ADIF's CREATED_TIMESTAMP form: "YYYYMMDD HHMMSS".
QByteArray AdifTimestamp(const QDateTime& utc);
