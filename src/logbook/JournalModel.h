#pragma once
#include "logbook/JournalGrid.h"
#include "store/JournalRecord.h"
#include "store/QslStates.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

class CallColumn;
class CountryTable;
class QsoStore;

// The journal grid's rows: the store's records in file order (all, or those a filter lets
// through), then always one empty row; the column titles are the header. A cell is decoded from
// the record's stored bytes when the view asks for it; a row added or edited in this session
// shows the texts as typed (longer than the file keeps) until the next start. The model follows
// the store's signals and changes nothing itself.
//
// Rows of the view are not record numbers: every command maps its row with recordAt() first, and
// the record operations take record numbers.
class JournalModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit JournalModel(const QsoStore* store, QObject* parent = nullptr);

  static QStringList ColumnTitles();
  // The marks of the LoTW/eQSL column for a record's routes' states (QslStates.h): "L" when
  // LoTW confirmed it, "l" when it was sent to LoTW and is not confirmed yet; "E" and "e" the
  // same for eQSL; both routes' marks apart by a space, nothing for neither.
  static QString QslRouteMarks(quint8 states);
  // What the marks of `states` say, for the cell's tooltip; empty for none.
  static QString QslRouteText(quint8 states);
  // The column's title tooltip: what each mark means.
  static QString QslRouteLegend();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Every record of the journal, shown or not.
  qint64 recordCount() const;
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
  const char* recordBytes() const;
  // The store's compact callsign column for the search (null until it is built).
  const CallColumn* callColumn() const;
  // Rows whose shown texts differ from the stored ones.
  const std::map<qint64, JournalTexts>& typedTexts() const;

  // Shows only `records` (ascending record numbers); clearFilter() shows every record again.
  void setFilter(std::vector<int> records);
  void clearFilter();
  bool filtered() const { return m_filtered; }
  qint64 shownCount() const { return m_filtered ? qint64(m_view.size()) : recordCount(); }

  // Room kept beyond the records loaded, so that adding does not move the whole buffer.
  static qint64 SpareRecords(qint64 count) { return JournalSpareRecords(count); }

 private:
  // The store's changes, each with the rows it moves (a reset drops the filter).
  void followStore();

  const QsoStore* m_store;
  std::shared_ptr<const CountryTable> m_countries;
  qint64 m_removedRow = -1;  // between aboutToRemove and removed
  bool m_qslKnown = false;   // the routes' states were known when last shown
  bool m_filtered = false;
  std::vector<int> m_view;  // while filtered: the records shown, ascending
};
