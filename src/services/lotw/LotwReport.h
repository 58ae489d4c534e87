#pragma once
#include "adif/AdifRecord.h"
#include "services/QslFile.h"

#include <QByteArrayView>

// Logbook of the World's report (lotwreport.adi): a header with APP_LoTW_LASTQSL (when the
// newest confirmation in it was made, where the next download starts) and APP_LoTW_NUMREC, one
// record per QSO with QSL_RCVD Y where the other station confirmed it, QSLRDATE its day and
// APP_LoTW_MODEGROUP the group LoTW matched it in, and a bare <APP_LoTW_EOF> at the end of a
// download that came whole.

// The confirmation a record holds; false for a QSO that is uploaded but not confirmed.
bool LotwConfirmationOf(const AdifRecord& record, QslConfirmation* out);

// Whether the end of a report (its last few kilobytes) holds the end mark.
bool LotwReportEnds(QByteArrayView tail);
