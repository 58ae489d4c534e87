/*
 * Reads and writes the services' settings in the options file and picks the addresses to use. Each
 * call goes through a new ProfileFile and nothing is cached here, so a changed setting counts from
 * the next call.
 */
#include "services/QslSettings.h"

#include "platform/ProfileFile.h"
#include "platform/Settings.h"

using namespace Qt::StringLiterals;

namespace {
const char* const kLotwReportUrl = "https://lotw.arrl.org/lotwuser/lotwreport.adi";
const char* const kEqslInboxUrl = "https://www.eqsl.cc/qslcard/DownloadInBox.cfm";
const char* const kEqslUploadUrl = "https://www.eqsl.cc/qslcard/ImportADIF.cfm";
}  // namespace

QString QslSection(QslService service) { return service == QslService::Lotw ? kIniSectionLotw : kIniSectionEqsl; }

QString QslSetting(QslService service, const QString& key) {
  return ProfileFile(OptionsIniPath()).ReadString(QslSection(service), key, QString());
}

bool SetQslSetting(QslService service, const QString& key, const QString& value) {
  return ProfileFile(OptionsIniPath()).WriteString(QslSection(service), key, value);
}

QUrl QslDownloadUrl(QslService service) {
  // A missing Url and an empty one read the same, so clearing the setting brings back the built-in
  // address.
  const QString url = QslSetting(service, u"Url"_s);
  if (!url.isEmpty()) return QUrl(url);
  return QUrl(QString::fromLatin1(service == QslService::Lotw ? kLotwReportUrl : kEqslInboxUrl));
}

QUrl EqslUploadUrl() {
  const QString url = QslSetting(QslService::Eqsl, u"UploadUrl"_s);
  return QUrl(url.isEmpty() ? QString::fromLatin1(kEqslUploadUrl) : url);
}
