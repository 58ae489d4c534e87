#pragma once
#include <QString>
#include <QtGlobal>

// A count as every text of the program shows it: the locale's digits with its thousands
// separator ("2,000,070"), in the status bar and in a summary alike.
QString CountText(qint64 n);
