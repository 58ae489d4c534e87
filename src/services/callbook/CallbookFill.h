#pragma once
#include <QString>

// What a lookup may do to the editor's name and QTH: fill what is empty, never touch what the
// operator typed, and when the call is corrected take back only what it filled itself.
struct FillFields {
  QString name, qth;
  bool operator==(const FillFields&) const = default;
};

// What the lookup put into the fields (empty where it put nothing).
struct FillMemory {
  QString name, qth;
  bool operator==(const FillMemory&) const = default;
};

struct FillResult {
  FillFields fields;
  FillMemory filled;
};

// The answer's name and QTH go into the fields that are empty (what an earlier answer filled
// stays, and stays known as filled), cut to `nameMax` and `qthMax` characters.
FillResult FillEmpty(const FillFields& now, const FillMemory& before, const FillFields& answer, int nameMax,
                     int qthMax);

// The call changed: a field that still holds what the lookup filled is cleared; one the
// operator has changed since stays.
FillResult ClearFilled(const FillFields& now, const FillMemory& filled);

// "Обновить из справочника": the answer replaces every field it has a value for; `typedOver`
// tells whether that replaces text the operator typed (the editor asks first).
FillResult RefillAll(const FillFields& now, const FillMemory& before, const FillFields& answer, int nameMax,
                     int qthMax, bool* typedOver);
