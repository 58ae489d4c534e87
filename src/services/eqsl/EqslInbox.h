#pragma once
#include "adif/AdifRecord.h"
#include "services/QslFile.h"

#include <QDate>

// eQSL's inbox download (DownloadInBox): one record per eQSL received, with the QSO as the
// sender logged it (CALL is the sender, BAND, MODE and SUBMODE, QSO_DATE, TIME_ON). It says
// no day of receipt; `today` stands for it.
QslConfirmation EqslConfirmationOf(const AdifRecord& record, const QDate& today);
