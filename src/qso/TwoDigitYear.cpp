/*
 * Applies the two-digit year rule to the program clock's UTC year.
 */
#include "qso/TwoDigitYear.h"

#include "platform/Clock.h"

int ThisYear() { return UtcYear(); }

int FullYearNow(int twoDigits) { return FullYearOf(twoDigits, UtcYear()); }
