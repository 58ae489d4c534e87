#pragma once
#include "adif/AdifRecord.h"
#include "services/QslMatch.h"

#include <QDate>
#include <QString>
#include <vector>

// A file of confirmations from an online QSL service, read into plain values: a LoTW report
// (lotwreport.adi) or an eQSL inbox download. Either comes from a file the user names or from
// a download saved first.

enum class QslService { Lotw, Eqsl };

// The service's name as a user reads it ("LoTW", "eQSL").
QString QslServiceName(QslService service);

struct QslConfirmation {
  QslMatchValues match;
  QDate receivedOn;    // the day the service confirmed it (eQSL says none: the day it was read)
  AdifRecord fields;   // as it came, for saving the ones that match no QSO
};

struct QslFile {
  QString error;       // not empty: the file was refused (not a report, cannot be read)
  QslService service = QslService::Lotw;
  std::vector<QslConfirmation> confirmations;
  qint64 records = 0;       // QSO records in the file
  qint64 notConfirmed = 0;  // LoTW records of QSOs uploaded but not confirmed
  qint64 unreadable = 0;    // records without a callsign or a readable date and time
  // False when the file ends before the service's end: a LoTW report without its end mark or
  // with fewer records than its header counts, a record cut before its <EOR> (which is left out).
  bool complete = true;
  QString lastQsl;          // LoTW: APP_LoTW_LASTQSL, where the next download starts
  QByteArray programId;     // the header's PROGRAMID
  AdifWarnings warnings;
};

// Reads `path`. A file that is not a LoTW report or an eQSL inbox is refused, saying what it
// is. `today` (UTC) stands for the receipt day that an eQSL inbox does not give.
QslFile ReadQslFile(const QString& path, const QDate& today);

// ---- Pieces the services' readers share ----

// ADIF's QSO_DATE and TIME_ON (HHMM or HHMMSS) as seconds since 1970, UTC; false when either
// is not a date or time.
bool AdifStartUtc(QByteArrayView date, QByteArrayView time, qint64* seconds);
// A date as ADIF writes it ("20260127") or as LoTW's own fields do ("2026-01-27 06:51:11").
QDate AdifDay(QByteArrayView text);
// The values a match looks at, from a record's CALL, BAND (else FREQ), MODE, SUBMODE, QSO_DATE
// and TIME_ON; hasStart false when the date or time cannot be read.
QslMatchValues QslMatchValuesOf(const AdifRecord& record);
