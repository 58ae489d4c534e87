#pragma once

// A two-digit year ("14.12.65") is the latest year ending in those digits that is not after
// next year: a QSO is never in the future, so 65 is 1965 and 24 is 2024 (in 2027), and the
// window slides with the clock instead of breaking at a fixed pivot.

// The full year of `twoDigits` (0-99) when the clock says `thisYear`.
constexpr int FullYearOf(int twoDigits, int thisYear) {
  const int latest = thisYear + 1;
  return latest - ((latest - twoDigits) % 100 + 100) % 100;
}

// The same for the program's clock (UtcNow), read once per call.
int FullYearNow(int twoDigits);

// The program clock's year: for loops over many records that read it once.
int ThisYear();
