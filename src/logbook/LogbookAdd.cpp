// Adding a QSO that another program logged (WSJT-X, JTDX): the same record and companion row
// that the ADIF import makes of the same fields.
#include "logbook/Logbook.h"

#include "adif/AdifCompanion.h"
#include "adif/AdifMapping.h"
#include "adif/AdifRecord.h"
#include "logbook/JournalModel.h"
#include "platform/FileUnit.h"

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
  // What the record gives back by itself needs no row; the rest (mode, grid, exact frequency,
  // seconds, full texts) goes to the companion, as after an import, in one unit with the record.
  AdifRecord derived;
  AdifFieldsFromJournal(stored.bytes.data(), derived);
  const QByteArray fields = CompanionFields(qso, derived);
  const bool added = appendNewRecord(UnpackRecord(stored.bytes.data()), stored, [&](FileUnit& unit) {
    if (fields.isEmpty()) return QString();
    const JournalView journal{m_model->recordCount(), [this](qint64 i) {
                                return m_model->recordBytes() + i * kJournalRecordSize;
                              }};
    const qint64 index = journal.count - 1;
    const char* record = journal.recordAt(index);
    return AddCompanionEntries(
        unit, CompanionEntry(MakeCompanionRow(record, index, OccurrenceBefore(journal, index, record), fields)));
  });
  if (!added) {
    if (problem) *problem = QCoreApplication::translate("Logbook", "журнал не записан");
    return -1;
  }
  const qint64 index = m_model->recordCount() - 1;
  showNewRecord();
  return index;
}
