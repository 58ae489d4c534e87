#pragma once
#include "rig/ft840/CatProtocol.h"
#include "rig/RigState.h"

#include <QString>
#include <optional>
#include <vector>

// Tuning the radio to a stored record: the frequency text as the display shows it ("756.43",
// "7 000.00", "14 195.00") back into a frequency, and the mode text into a mode: one plain
// (Hz, mode) request that any rig carries out.

struct TuningPlan {
  enum Outcome {
    Send,        // ask the rig for `request`
    Nothing,     // a text of another length: nothing is sent, nothing is said
    BadDigits,   // not a digit where one is read: the general error report with `error`
  };
  Outcome outcome = Nothing;
  RigRequest request;
  // What `request` puts on the built-in FT-840 link: SetFrequency, then Mode when the mode
  // text names one.
  std::vector<CatCommand> commands;
  QString error;
};

// The frequency text in units of 10 Hz: the text brought to ten characters by a prefix of
// zeros ("000 " for 6 characters, "00" for 8, "0" for 9), then the digits at places 1-3, 5-7
// and 9-10 (the blank and the point are not read). None for another length; `badDigit` is set
// when a place read holds anything but 0-9.
std::optional<quint32> FrequencyFromText(const QString& text, bool* badDigit);

// The mode of "LSB", "USB", "CW", "AM" or "FM" (exactly); none for any other text.
std::optional<CatMode> ModeFromText(const QString& text);

// What "Установить как текущую частоту" asks for a row.
TuningPlan PlanTuning(const QString& frequency, const QString& mode);
