#pragma once
#include "store/AdifJob.h"

#include <QString>

// ADIF for a person: the file dialog's filter and the summaries of an export or an import.
// The work itself is the store's (store/AdifJob.h, QsoStore::exportAdif and importAdif).

// The filter of a file dialog that offers ADI and ADX.
QString AdifFileFilter();

// The summaries as a person reads them (Russian, several lines).
QString ExportSummaryText(const AdifExportSummary& s);
QString ImportSummaryText(const AdifImportSummary& s);
