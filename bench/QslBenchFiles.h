#pragma once
// The files the QSL benches start from: a journal imported from an ADIF log (so every QSO has a
// companion row, as after an import from another program) and a LoTW report confirming some of
// its QSOs.
#include "exchange/AdifExchange.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdio>
#include <functional>

namespace qslbench {

// Distinct callsigns: two letters, a digit, three letters.
inline QByteArray Call(qint64 i) {
  QByteArray c(6, 'A');
  c[0] = char('A' + i % 26);
  c[1] = char('A' + (i / 26) % 26);
  c[2] = char('0' + (i / 676) % 10);
  c[3] = char('A' + (i / 6760) % 26);
  c[4] = char('A' + (i / 175760) % 26);
  c[5] = char('A' + (i / 4569760) % 26);
  return c;
}

inline QByteArray Field(const char* name, const QByteArray& v) {
  return '<' + QByteArray(name) + ':' + QByteArray::number(v.size()) + '>' + v;
}

inline QByteArray Date(qint64 i) {
  return "2025" + QByteArray::number(1 + (i / 28) % 12).rightJustified(2, '0') +
         QByteArray::number(1 + i % 28).rightJustified(2, '0');
}
inline QByteArray Time(qint64 i) {
  return QByteArray::number((i / 60) % 24).rightJustified(2, '0') + QByteArray::number(i % 60).rightJustified(2, '0');
}

inline bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// `qsos` FT8 QSOs on 20 m imported into the journal of the current AppDir (its Data/ exists);
// `more` adds fields to QSO i (a service's state), where given. The log file is removed after.
inline bool MakeImportedJournal(const QString& scratchDir, qint64 qsos,
                                const std::function<QByteArray(qint64)>& more = {}) {
  QByteArray log = "<EOH>\r\n";
  log.reserve(qsos * 120);
  for (qint64 i = 0; i < qsos; ++i)
    log += Field("CALL", Call(i)) + Field("QSO_DATE", Date(i)) + Field("TIME_ON", Time(i)) + Field("FREQ", "14.074") +
           Field("MODE", "FT8") + (more ? more(i) : QByteArray()) + "<EOR>\r\n";
  const QString path = scratchDir + "/log.adi";
  if (!WriteFile(path, log)) return false;
  const AdifImportResult r = ImportAdif(path);
  QFile::remove(path);
  if (!r.ok) std::fprintf(stderr, "import: %s\n", qPrintable(r.error));
  return r.ok;
}

// A whole LoTW report confirming `confirmations` of those QSOs, spread over the journal.
inline bool MakeLotwReport(const QString& path, qint64 qsos, qint64 confirmations) {
  QByteArray report =
      "ARRL Logbook of the World Status Report\r\n<PROGRAMID:4>LoTW\r\n<APP_LoTW_LASTQSL:19>2026-01-27 06:51:11\r\n<eoh>\r\n";
  const qint64 step = qMax<qint64>(1, qsos / confirmations);
  for (qint64 k = 0; k < confirmations; ++k) {
    const qint64 i = (k * step) % qsos;
    report += Field("APP_LoTW_OWNCALL", "R3LO") + "\r\n" + Field("CALL", Call(i)) + "\r\n" + Field("BAND", "20M") +
              "\r\n" + Field("MODE", "FT8") + "\r\n" + Field("APP_LoTW_MODEGROUP", "DATA") + "\r\n" +
              Field("QSO_DATE", Date(i)) + "\r\n" + Field("TIME_ON", Time(i) + "00") + "\r\n" + Field("QSL_RCVD", "Y") +
              "\r\n" + Field("QSLRDATE", "20260127") + "\r\n<eor>\r\n\r\n";
  }
  report += "<APP_LoTW_EOF>\r\n";
  return WriteFile(path, report);
}

}  // namespace qslbench
