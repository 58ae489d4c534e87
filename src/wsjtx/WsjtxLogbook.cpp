#include "wsjtx/WsjtxLogbook.h"

#include "logbook/Logbook.h"
#include "store/QsoConvert.h"

// The journal takes a Qso: the contact's ADIF fields read as the ADIF import reads a QSO.
WsjtxListener::LogFunction LogIntoLogbook(Logbook* logbook, WsjtxStoredFunction stored) {
  return [logbook, stored = std::move(stored)](const WsjtxContact& c) {
    QString problem;
    const qint64 record = logbook->addQso(QsoFromAdif(AdifOfContact(c)), &problem);
    if (stored) stored(c, record, problem);
  };
}
