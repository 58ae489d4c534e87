#pragma once
#include "rig/ft840/CatProtocol.h"
#include "rig/RigState.h"

#include <QString>
#include <optional>

// Tuning the radio to a stored record: the frequency text as the list holds it ("756.43",
// "7 000.00", "14 195.00", "144 300.0", "1296 200.", "10368 100") back into Hz by the program's
// one frequency rule, and the mode text into a mode: one plain (Hz, mode) request that any rig
// carries out.

struct TuningPlan {
  enum Outcome {
    Send,        // ask the rig for `request`
    Nothing,     // not a text the list's field holds (6, 8 or 9 characters): nothing happens
    BadDigits,   // not a frequency: the general error report with `error`
  };
  Outcome outcome = Nothing;
  RigRequest request;
  QString error;
};

// The mode of "LSB", "USB", "CW", "AM" or "FM" (exactly); none for any other text.
std::optional<CatMode> ModeFromText(const QString& text);

// What "Установить как текущую частоту" asks for a row.
TuningPlan PlanTuning(const QString& frequency, const QString& mode);
