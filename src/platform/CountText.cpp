/*
 * Formats counts through a per-call copy of the default locale.
 */
#include "platform/CountText.h"

#include <QLocale>

QString CountText(qint64 n) {
  QLocale locale;
  // Clears one flag, which the C locale sets; other options stay.
  locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  return locale.toString(n);
}
