#pragma once
#include "cluster/SpotBook.h"

#include <QAbstractTableModel>
#include <QColor>
#include <memory>
#include <vector>

class CountryTable;

// The spot grid's rows: the book's rows that pass the filter, newest on top. The model keeps
// only their serials and reads each cell from the book when it is asked for; it follows the
// book in steps (refresh): the rows that moved up leave their places, the new rows come in at
// the top in one insert and the rows the book let go leave the bottom in one removal, so a
// flood costs a few signals per step.
class SpotModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { colTime, colFrequency, colCall, colCountry, colContinent, colSpotters, colComment,
                colSpotter, kColumns };
  static constexpr int SerialRole = Qt::UserRole;
  static constexpr int MarkRole = Qt::UserRole + 1;

  explicit SpotModel(const SpotBook* book, QObject* parent = nullptr);

  void setCountries(std::shared_ptr<const CountryTable> countries);
  // The colours of the marks, made from the grid's own palette.
  void setPalette(const QPalette& palette);
  void setFilter(const SpotFilter& filter);
  const SpotFilter& filter() const { return m_filter; }
  // Follows the book: rows it dropped, rows it added since the last step, `replaced` rows (a
  // repeat moved them up as new ones); `remarked`: every mark may have changed.
  void refresh(const std::vector<qint64>& replaced, bool remarked = false);
  qint64 serialAt(int row) const;
  int rowOfSerial(qint64 serial) const;  // -1 when not shown

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;

 private:
  void rebuild();
  bool passes(const SpotRow& row) const { return PassesFilter(m_filter, row.spot, row.mark); }

  const SpotBook* m_book;
  std::shared_ptr<const CountryTable> m_countries;
  SpotFilter m_filter;
  std::vector<qint64> m_serials;  // shown, oldest first (row 0 is the last)
  qint64 m_seen = 0;              // the book's nextSerial at the last step
  QColor m_newCountry, m_newBand, m_confirmedText;
};
