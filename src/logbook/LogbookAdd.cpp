// Adding a QSO that another program logged (WSJT-X, JTDX): the same record and companion row
// that the ADIF import makes of the same fields.
#include "logbook/Logbook.h"

#include "adif/AdifCompanion.h"
#include "adif/AdifMapping.h"
#include "adif/AdifRecord.h"
#include "logbook/JournalModel.h"

#include <QCoreApplication>

qint64 Logbook::addAdifQso(const AdifRecord& qso, QString* problem) {
  const JournalImport imported = JournalRecordFromAdif(qso);
  if (imported.skip != ImportSkip::None) {
    if (problem)
      *problem = imported.skip == ImportSkip::NoCall
                     ? QCoreApplication::translate("Logbook", "QSO без позывного не записан")
                     : QCoreApplication::translate("Logbook", "QSO без даты не записан");
    return -1;
  }
  const JournalRecord& stored = imported.record;
  if (!appendNewRecord(UnpackRecord(stored.bytes.data()), stored)) {
    if (problem) *problem = QCoreApplication::translate("Logbook", "журнал не записан");
    return -1;
  }
  const qint64 index = m_model->recordCount() - 1;
  const JournalView journal{m_model->recordCount(), [this](qint64 i) {
                              return m_model->recordBytes() + i * kJournalRecordSize;
                            }};
  // What the record gives back by itself needs no row; the rest (mode, grid, exact frequency,
  // seconds, full texts) goes to the companion, as after an import.
  AdifRecord derived;
  AdifFieldsFromJournal(stored.bytes.data(), derived);
  const QByteArray fields = CompanionFields(qso, derived);
  if (!fields.isEmpty()) {
    const char* record = journal.recordAt(index);
    const QString failed = AppendCompanionEntries(
        CompanionEntry(MakeCompanionRow(record, index, OccurrenceBefore(journal, index, record), fields)));
    reportCompanion(failed);
  }
  showNewRecord();
  return index;
}
