// Adding a QSO that another program logged (WSJT-X, JTDX): stored and shown as the add command
// stores and shows one typed in the editor.
#include "logbook/Logbook.h"

#include "logbook/JournalModel.h"
#include "logbook/JournalStops.h"
#include "store/QsoConvert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QSignalBlocker>

bool Logbook::clearFilterForNewQso() {
  const bool wasFiltered = m_model->filtered();
  if (!wasFiltered) return false;
  const QSignalBlocker block(m_c.searchLine);
  m_c.searchLine->clear();
  if (m_c.searchQsl) {
    const QSignalBlocker blockQsl(m_c.searchQsl);
    m_c.searchQsl->setCurrentIndex(0);
  }
  m_model->clearFilter();
  return true;
}

qint64 Logbook::addQso(const Qso& qso, QString* problem) {
  if (qso.callsign.trimmed().isEmpty() || !qso.start.isValid()) {
    if (problem)
      *problem = qso.callsign.trimmed().isEmpty()
                     ? QCoreApplication::translate("Logbook", "QSO без позывного не записан")
                     : QCoreApplication::translate("Logbook", "QSO без даты не записан");
    return -1;
  }
  const JournalRecord record = RecordFromQso(qso);
  const JournalTexts shown = UnpackRecord(record.bytes.data());
  // A new QSO shows among all the others.
  const bool wasFiltered = clearFilterForNewQso();
  if (Stopped(m_store->add(qso, shown, qso.paperQslReceived))) {
    if (problem) *problem = QCoreApplication::translate("Logbook", "журнал не записан");
    return -1;
  }
  const qint64 index = m_model->recordCount() - 1;
  ShowRecordCount();
  if (wasFiltered)
    selectRecordOrEmptyRow(index);
  else
    selectEmptyLastRow();
  ListRecordClick();
  return index;
}
