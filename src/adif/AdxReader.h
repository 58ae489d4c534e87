#pragma once
#include "adif/AdifRecord.h"

#include <QByteArrayView>
#include <QXmlStreamReader>

// Reader of ADX, the XML form of ADIF. Element and attribute names are matched without regard
// to case. <APP PROGRAMID="P" FIELDNAME="F"> becomes the field APP_P_F, <USERDEF FIELDNAME="F">
// the field F; an empty element is absent. Broken XML ends the reading with a warning; the
// QSOs before it count. As in ADI, a field that comes again in a record is left out (the first
// wins), control characters are dropped and a value is cut to kMaxAdifValueBytes, each with a
// warning.

class AdxReader {
 public:
  // `data` must stay valid while the reader is used.
  explicit AdxReader(QByteArrayView data);

  bool next(AdifRecord& qso);
  const AdifRecord& header() const { return m_header; }
  qint64 offset() const { return m_xml.characterOffset(); }
  const AdifWarnings& warnings() const { return m_warnings; }
  // Whether a <HEADER> or <RECORDS> element was seen, and the line of the last QSO's <RECORD>.
  bool sawAdif() const { return m_sawAdif; }
  qint64 recordLine() const { return m_recordLine; }

 private:
  bool readFields(AdifRecord& into);
  QByteArray fieldName();
  void fail();

  QByteArray m_data;
  QXmlStreamReader m_xml;
  AdifRecord m_header;
  AdifWarnings m_warnings;
  bool m_inRecords = false;
  bool m_done = false;
  bool m_sawAdif = false;
  qint64 m_recordLine = 0;
};
