#pragma once
#include "services/QslFile.h"

#include <QString>
#include <QUrl>

// The services' settings in options.ini: [LOTW] and [EQSL]. Url= points a service at another
// address (a local stand-in for tests); User= is the login, Nickname= eQSL's QTH nickname;
// Since= where the next download starts (LoTW's APP_LoTW_LASTQSL, eQSL's day of the last
// download), written after a download was applied. Passwords are never kept here.

inline const QString kIniSectionLotw = QStringLiteral("LOTW");
inline const QString kIniSectionEqsl = QStringLiteral("EQSL");

QString QslSection(QslService service);
// The service's download address: Url= where it is set, else the service's own.
QUrl QslDownloadUrl(QslService service);
// eQSL's upload address (ImportADIF.cfm): [EQSL] UploadUrl= where it is set, else eQSL's own.
// Url= stays the inbox page's: the two are different programs of the service.
QUrl EqslUploadUrl();
QString QslSetting(QslService service, const QString& key);
// False when options.ini could not be written (then it is as it was).
bool SetQslSetting(QslService service, const QString& key, const QString& value);
