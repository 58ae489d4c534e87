#pragma once
#include "qso/Qso.h"
#include "services/QslFile.h"
#include "store/QsoConfirm.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// What an upload to a QSL service hands over: the QSOs not yet sent to it (or edited since they
// were), found in the journal on the disk, and the ADIF file of them. The same rule for every
// service; each keeps its own sent state and fingerprint.

// The companion fields that keep a fingerprint of what was uploaded.
inline constexpr const char* kLotwSentPrintField = "APP_MARLOX_LOTW_SENT";
inline constexpr const char* kEqslSentPrintField = "APP_MARLOX_EQSL_SENT";

// A fingerprint of the fields the services match by: callsign, date and time, band, mode,
// frequency.
QByteArray QslUploadPrint(const Qso& qso);
QByteArray QslUploadPrint(const AdifRecord& qso);  // the same from the QSO's ADIF fields
// The same for the QSO that `fields` make (QsoFromAdif), without making it: equal to
// QslUploadPrint(QsoFromAdif(fields)).
QByteArray QslUploadPrintOfFields(const AdifRecord& fields);

// The service's rule: its sent state, its fingerprint field, the fingerprint.
UnsentRule QslUnsentRule(QslService service);
QslRouteKind QslRouteOf(QslService service);
// Whether `qso` is to be uploaded to `service` (UnsentWanted with the service's state).
bool QslUploadWanted(QslService service, const Qso& qso);

struct QslPending {
  QString error;  // journal.dat could not be read
  QString companionProblem;
  std::vector<SentMark> marks;  // each with its fingerprint
  QByteArray adi;               // the ADI file of those QSOs
  QStringList calls;            // eQSL: their callsigns, in the file's order
};
QslPending FindQslUploads(QslService service);
