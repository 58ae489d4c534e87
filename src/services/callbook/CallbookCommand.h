#pragma once
#include "services/callbook/CallbookEntry.h"

#include <QString>
#include <QStringList>

// `marlox --lookup CALL [--password-stdin]`: asks the callbooks of options.ini (and their cache)
// for a call under a running QCoreApplication, prints the source and the fields found. Exit 0
// when found, 1 when no callbook knows the call, 2 when a login or the network failed (the
// reason on standard error).
int RunCallbookLookup(const QString& call, bool passwordFromStdin);

// The fields of an entry as "Имя: Иван" lines, the empty ones left out.
QStringList CallbookEntryLines(const CallbookEntry& entry);
