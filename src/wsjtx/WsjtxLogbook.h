#pragma once
#include "wsjtx/WsjtxListener.h"

class Logbook;

// The one place where a contact from WSJT-X or JTDX enters the journal. `stored` hears of each
// contact with the index of its new record (-1 and a reason when none was stored).
using WsjtxStoredFunction = std::function<void(const WsjtxContact&, qint64 record, const QString& problem)>;
WsjtxListener::LogFunction LogIntoLogbook(Logbook* logbook, WsjtxStoredFunction stored);
