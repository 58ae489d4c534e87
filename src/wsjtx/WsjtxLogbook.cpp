#include "wsjtx/WsjtxLogbook.h"

#include "logbook/Logbook.h"

// Today's journal takes a QSO as ADIF fields, the way the ADIF import stores one.
WsjtxListener::LogFunction LogIntoLogbook(Logbook* logbook, WsjtxStoredFunction stored) {
  return [logbook, stored = std::move(stored)](const WsjtxContact& c) {
    QString problem;
    const qint64 record = logbook->addAdifQso(AdifOfContact(c), &problem);
    if (stored) stored(c, record, problem);
  };
}
