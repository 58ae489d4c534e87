#pragma once
#include <QTableView>

class QStandardItemModel;

// A table view for a model of very many rows of one height (the journal's grid: a million
// QSOs). QTableView keeps 8 bytes a row in its vertical header even when the header is
// hidden; here the vertical header stands on an empty model and the rows' places follow from
// their number and the one height, so the view holds nothing per row. Columns stay with the
// horizontal header as in any table view. Rows are never hidden, moved or spanned.
class UniformTableView : public QTableView {
  Q_OBJECT

 public:
  explicit UniformTableView(int rowHeight, QWidget* parent = nullptr);

  void setModel(QAbstractItemModel* model) override;
  QRect visualRect(const QModelIndex& index) const override;
  QModelIndex indexAt(const QPoint& pos) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  int rowHeightOfAll() const { return m_rowHeight; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void updateGeometries() override;
  void scrollContentsBy(int dx, int dy) override;
  int verticalOffset() const override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  int sizeHintForRow(int row) const override;
  void rowsInserted(const QModelIndex& parent, int start, int end) override;
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QList<int>& roles = QList<int>()) override;

 private:
  int rowCount() const;
  int rowTop(int row) const { return row * m_rowHeight - verticalOffset(); }
  int rowsInView() const;
  void setFirstRow(int row);
  void rowsChanged();

  int m_rowHeight;
  QStandardItemModel* m_noRows;
};
