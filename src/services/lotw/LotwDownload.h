#pragma once
#include <QString>
#include <QUrl>

// The request of a LoTW report of confirmations: the user's login, qso_query=1, qso_qsl=yes
// (confirmations only) and qso_qslsince, the APP_LoTW_LASTQSL of the last report as it stands
// (date and time: LoTW gives back what was confirmed on or after it, so the last confirmation
// of the last report comes again and changes nothing). Without `since`, every confirmation.
QUrl LotwReportUrl(const QUrl& base, const QString& login, const QString& password, const QString& since);
