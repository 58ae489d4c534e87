#pragma once
#include "logbook/JournalGrid.h"
#include "logbook/JournalRecord.h"
#include "logbook/JournalSearch.h"
#include "platform/LargeBuffer.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

class CountryTable;

// The journal grid's rows: the records in file order (all, or those a filter lets through), then
// always one empty row; the column titles are the header. Records are kept as their 342 stored
// bytes, one after the other, and a cell is decoded when the view asks for it. A row added or
// edited in this session keeps the texts as typed (longer than the file keeps) until the next
// start.
//
// Rows of the view are not record numbers: every command maps its row with recordAt() first, and
// the record operations take record numbers.
class JournalModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit JournalModel(QObject* parent = nullptr);

  static QStringList ColumnTitles();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Every record of the journal, shown or not.
  qint64 recordCount() const { return qint64(m_bytes.size()) / kJournalRecordSize; }
  // The record a row shows; -1 for the empty last row (and rows outside the grid).
  qint64 recordAt(qint64 row) const;
  // The row that shows a record; -1 when the filter hides it.
  qint64 rowOf(qint64 record) const;

  // The country list the "Страна" column looks callsigns up in; none: the column stays blank.
  // Repaints that column.
  void setCountries(std::shared_ptr<const CountryTable> countries);

  // The text of a row's grid column; empty for the empty last row.
  QString text(qint64 row, int column) const;
  JournalTexts texts(qint64 row) const;
  // A field of a record as shown.
  QString recordText(qint64 record, JournalColumn field) const;

  // The stored bytes of every record, for rewriting the file and searching.
  const char* recordBytes() const { return m_bytes.data(); }
  // The compact callsign column of every record for the search, built on a worker (null until
  // then and after setRecords); taken only when it holds as many records as the model, and
  // kept in step with every change from then on.
  void setCallColumn(std::unique_ptr<CallColumn> calls);
  const CallColumn* callColumn() const { return m_calls.get(); }
  // Rows whose shown texts differ from the stored ones.
  const std::map<qint64, JournalTexts>& typedTexts() const { return m_typed; }

  // Replaces every record at once (one reset) and drops the filter. `bytes` holds whole records.
  void setRecords(LargeBuffer&& bytes);
  // Takes `bytes` in place of the records held, which it must equal (a fresh mapping of the file
  // just written from them); the rows do not change.
  void rebaseRecords(LargeBuffer&& bytes);
  LargeBuffer& buffer() { return m_bytes; }

  // The empty last row takes the texts shown and the record stored; a new empty row follows.
  // Throws std::bad_alloc when there is no memory for it, and nothing changes.
  void appendRecord(const JournalTexts& shown, const JournalRecord& stored);
  void replaceRecord(qint64 record, const JournalTexts& shown, const JournalRecord& stored);
  void removeRecord(qint64 record);

  // Shows only `records` (ascending record numbers); clearFilter() shows every record again.
  void setFilter(std::vector<int> records);
  void clearFilter();
  bool filtered() const { return m_filtered; }
  qint64 shownCount() const { return m_filtered ? qint64(m_view.size()) : recordCount(); }

  // Room kept beyond the records loaded, so that adding does not move the whole buffer.
  static qint64 SpareRecords(qint64 count) { return JournalSpareRecords(count); }

 private:
  void keepShown(qint64 record, const JournalTexts& shown, const JournalRecord& stored);

  LargeBuffer m_bytes;
  std::shared_ptr<const CountryTable> m_countries;
  std::unique_ptr<CallColumn> m_calls;
  std::map<qint64, JournalTexts> m_typed;  // records whose shown texts differ from the stored ones
  bool m_filtered = false;
  std::vector<int> m_view;  // while filtered: the records shown, ascending
};
