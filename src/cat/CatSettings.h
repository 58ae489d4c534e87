#pragma once
#include <QString>

// Reads "ComPort" (default empty) and "Pacing" (default 0) of section "CAT" from the
// settings file, fresh at every call.
void ReadCatSettings(QString& port, int& pacing);
