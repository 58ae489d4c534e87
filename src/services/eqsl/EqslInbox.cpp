/*
 * Builds a confirmation from one ADIF record and the day given.
 */
#include "services/eqsl/EqslInbox.h"

QslConfirmation EqslConfirmationOf(const AdifRecord& record, const QDate& today) {
  QslConfirmation c;
  c.match = QslMatchValuesOf(record);
  c.receivedOn = today;
  c.fields = record;
  return c;
}
