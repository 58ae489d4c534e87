#pragma once
#include <QDateTime>
#include <QString>

// Status bar texts of the GMT clock: "GMT - 9:5:3" and "5.3.2008", no leading zeros.
QString GmtTimeText(const QDateTime& utc);
QString GmtDateText(const QDateTime& utc);
