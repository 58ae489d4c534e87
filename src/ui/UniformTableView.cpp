/*
 * Shows a table whose rows all have one height, so that a row's place comes from arithmetic and
 * not from a vertical header that tracks each row. The header is given an empty model, and the
 * view replaces the QTableView methods that would ask it for row positions. Scrolling, hit
 * testing, selection and painting all start from verticalOffset, which turns the scroll bar's
 * value into pixels. Changes in the number of rows pass through rowsChanged, which sets the scroll
 * range anew and repaints. Columns still follow the horizontal header, including their order,
 * widths and hidden state.
 */
#include "ui/UniformTableView.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <algorithm>

// The height is a divisor throughout the class, so it is kept at 1 or more.
UniformTableView::UniformTableView(int rowHeight, QWidget* parent)
    : QTableView(parent), m_rowHeight(std::max(1, rowHeight)), m_noRows(new QStandardItemModel(this)) {
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(m_rowHeight);
  verticalHeader()->hide();
}

void UniformTableView::setModel(QAbstractItemModel* model) {
  // Connections from the replaced model go first; otherwise its later changes would still reach
  // this view.
  if (QAbstractItemModel* old = this->model()) disconnect(old, nullptr, this, nullptr);
  QTableView::setModel(model);
  // The table view gave its model to the vertical header too: take it back before it holds rows.
  verticalHeader()->setModel(m_noRows);
  if (model) {
    // Insertions are not connected here because the base view already delivers them to the
    // rowsInserted override.
    connect(model, &QAbstractItemModel::rowsRemoved, this, &UniformTableView::rowsChanged);
    connect(model, &QAbstractItemModel::modelReset, this, &UniformTableView::rowsChanged);
    connect(model, &QAbstractItemModel::layoutChanged, this, &UniformTableView::rowsChanged);
  }
  rowsChanged();
}

void UniformTableView::rowsInserted(const QModelIndex& parent, int start, int end) {
  QTableView::rowsInserted(parent, start, end);
  rowsChanged();
}

// Repaints the whole viewport, as rows added or removed shift those below them. The geometry comes
// first, so that the paint uses an offset within the new range.
void UniformTableView::rowsChanged() {
  updateGeometries();
  viewport()->update();
}

int UniformTableView::rowCount() const { return model() ? model()->rowCount(rootIndex()) : 0; }

// Counts whole rows only, at least 1 so that a page step still moves in a very low view: 110
// pixels at 20 a row give 5.
int UniformTableView::rowsInView() const { return std::max(1, viewport()->height() / m_rowHeight); }

// In per-item mode the bar counts rows. With 10 rows of 20 pixels in a view of 110 its maximum is
// 5: value 4 gives 80, but value 5 gives 200 - 110 = 90 and not 100, so no blank strip is left
// below the last row.
int UniformTableView::verticalOffset() const {
  const QScrollBar* bar = verticalScrollBar();
  const int value = bar->value();
  if (verticalScrollMode() != ScrollPerItem) return value;
  // At the end the last row sits on the view's bottom edge, whole, as in a table view.
  if (value > 0 && value >= bar->maximum())
    return int(std::max<qint64>(0, qint64(rowCount()) * m_rowHeight - viewport()->height()));
  return value * m_rowHeight;
}

// Callers may pass a negative row or one past the end: the scroll bar clamps the value to its
// range.
void UniformTableView::setFirstRow(int row) {
  verticalScrollBar()->setValue(verticalScrollMode() == ScrollPerItem ? row : row * m_rowHeight);
}

void UniformTableView::updateGeometries() {
  // Saved before the base call, which sets the vertical range from a header without rows and would
  // so pull the value to 0.
  const int value = verticalScrollBar()->value();
  QTableView::updateGeometries();  // the columns; it sees no rows
  const int rows = rowCount(), height = viewport()->height();
  QScrollBar* bar = verticalScrollBar();
  if (verticalScrollMode() == ScrollPerItem) {
    bar->setSingleStep(1);
    bar->setPageStep(rowsInView());
    bar->setRange(0, std::max(0, rows - height / m_rowHeight));
  } else {
    bar->setSingleStep(m_rowHeight);
    bar->setPageStep(height);
    // Computed in 64 bits and capped, since rows times height can exceed an int; content shorter
    // than the view gives an empty range.
    bar->setRange(0, std::max(0, int(std::min<qint64>(qint64(rows) * m_rowHeight - height, INT_MAX))));
  }
  // Restores the position under the new range; if rows have gone, the bar clamps it to the new
  // maximum.
  bar->setValue(value);
}

// dy is the change of the bar's value, which in per-item mode means rows and not pixels. The
// vertical part is therefore kept from the base class and the viewport is redrawn at the new
// offset.
void UniformTableView::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, 0);  // the columns
  if (dy) viewport()->update();
}

QRect UniformTableView::visualRect(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != model() || index.parent() != rootIndex()) return {};
  // The grid line takes the last pixel of the cell on the right and at the bottom, so the cell
  // proper is one pixel smaller each way.
  const int grid = showGrid() ? 1 : 0;
  return QRect(columnViewportPosition(index.column()), rowTop(index.row()),
               columnWidth(index.column()) - grid, m_rowHeight - grid);
}

QModelIndex UniformTableView::indexAt(const QPoint& pos) const {
  const int y = pos.y() + verticalOffset();
  // Tested before dividing: integer division rounds towards zero, so -5 / 20 would name row 0.
  if (y < 0 || !model()) return {};
  const int row = y / m_rowHeight, column = columnAt(pos.x());
  if (row >= rowCount() || column < 0) return {};
  return model()->index(row, column, rootIndex());
}

void UniformTableView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!index.isValid() || index.model() != model()) return;
  // The columns as any table view does them; the rows here.
  const int value = verticalScrollBar()->value();
  // The base call also moves the vertical bar, by positions from the empty header; the saved value
  // undoes that before the row is placed.
  QTableView::scrollTo(index, hint);
  verticalScrollBar()->setValue(value);
  const int row = index.row(), first = verticalOffset() / m_rowHeight;
  const int full = std::max(1, viewport()->height() / m_rowHeight);
  switch (hint) {
    case EnsureVisible:
      if (row < first) setFirstRow(row);
      else if (row >= first + full) setFirstRow(row - full + 1);
      break;
    case PositionAtTop: setFirstRow(row); break;
    case PositionAtBottom: setFirstRow(row - full + 1); break;
    case PositionAtCenter: setFirstRow(row - full / 2); break;
  }
  update(index);
}

// QTableView finds a changed range's place through the vertical header, which holds no rows
// here, and so would repaint nothing of a range wider than one cell (a column filled in when
// the countries or the QSL states are known): the rows in sight of the range are repainted.
void UniformTableView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                   const QList<int>& roles) {
  QTableView::dataChanged(topLeft, bottomRight, roles);
  // Without a usable range under the current root there is no place to work out, so everything in
  // sight is repainted.
  if (!topLeft.isValid() || !bottomRight.isValid() || topLeft.parent() != rootIndex()) {
    viewport()->update();
    return;
  }
  const QRect view = viewport()->rect();
  // The range is cut to the viewport, so a change out of sight leaves top at or below bottom and
  // repaints nothing. QRect::bottom() is the last pixel inside, hence the + 1 for an exclusive
  // edge.
  const int top = std::max(rowTop(std::min(topLeft.row(), bottomRight.row())), view.top());
  const int bottom = std::min(rowTop(std::max(topLeft.row(), bottomRight.row())) + m_rowHeight, view.bottom() + 1);
  if (top < bottom) viewport()->update(QRect(view.left(), top, view.width(), bottom - top));
}

// Works on the column's visual position, so that moves follow the order on the screen, and
// converts back to the logical column at the end. The row may leave the table on the way; the
// clamp after the switch brings it back.
QModelIndex UniformTableView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const int rows = rowCount();
  QHeaderView* columns = horizontalHeader();
  if (rows == 0 || columns->count() == 0) return {};
  const QModelIndex current = currentIndex();
  // Columns in their visual order, the hidden ones skipped.
  auto visibleFrom = [&](int visual, int step) {
    // Steps over hidden sections in the given direction; -1 means that none was left that way.
    while (visual >= 0 && visual < columns->count() && columns->isSectionHidden(columns->logicalIndex(visual)))
      visual += step;
    return visual >= 0 && visual < columns->count() ? visual : -1;
  };
  const int firstColumn = visibleFrom(0, 1), lastColumn = visibleFrom(columns->count() - 1, -1);
  if (!current.isValid()) return model()->index(0, columns->logicalIndex(firstColumn), rootIndex());
  int row = current.row(), column = columns->visualIndex(current.column());
  switch (action) {
    case MoveUp: row -= 1; break;
    case MoveDown: row += 1; break;
    case MovePageUp: {
      // As a table view takes it: the row a view's height above the current row's bottom, or
      // the first; the row a view's height below its top, or the last.
      const int grid = showGrid() ? 1 : 0;
      // With rows of 20, a grid and a view of 100, row 7 gives 140 + 20 - 1 - 1 - 100 = 58, which
      // is row 2; paging down from row 7 gives 240 / 20 = row 12.
      const int y = row * m_rowHeight + m_rowHeight - grid - 1 - viewport()->height();
      row = y < 0 ? 0 : y / m_rowHeight;
      break;
    }
    case MovePageDown:
      row = (row * m_rowHeight + viewport()->height()) / m_rowHeight;
      break;
    case MoveHome:
      column = firstColumn;
      if (modifiers & Qt::ControlModifier) row = 0;
      break;
    case MoveEnd:
      column = lastColumn;
      if (modifiers & Qt::ControlModifier) row = rows - 1;
      break;
    case MoveLeft:
    case MovePrevious: {
      // Left stops at the first visible column, while Previous goes on to the last column of the
      // row above; Right and Next mirror this.
      const int to = visibleFrom(column - 1, -1);
      if (to >= 0) column = to;
      else if (action == MovePrevious && row > 0) { --row; column = lastColumn; }
      break;
    }
    case MoveRight:
    case MoveNext: {
      const int to = visibleFrom(column + 1, 1);
      if (to >= 0) column = to;
      else if (action == MoveNext && row + 1 < rows) { ++row; column = firstColumn; }
      break;
    }
  }
  row = std::clamp(row, 0, rows - 1);
  if (column < 0) column = firstColumn;
  return model()->index(row, columns->logicalIndex(column), rootIndex());
}

// Turns a viewport rectangle into a block of cells. With rows of 20 and an offset of 40, y from 5
// to 50 covers 45 / 20 = row 2 to 90 / 20 = row 4. Clamping lets a drag beyond the table reach its
// first or last row.
void UniformTableView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
  if (!selectionModel() || rowCount() == 0) return;
  const QRect r = rect.normalized();
  const int offset = verticalOffset();
  const int top = std::clamp((r.top() + offset) / m_rowHeight, 0, rowCount() - 1);
  const int bottom = std::clamp((r.bottom() + offset) / m_rowHeight, 0, rowCount() - 1);
  int left = columnAt(r.left()), right = columnAt(r.right());
  // columnAt gives -1 where there is no column, as in the space beside the last one; the edge
  // column then stands in.
  if (left < 0) left = horizontalHeader()->logicalIndexAt(0);
  if (right < 0) right = horizontalHeader()->logicalIndex(horizontalHeader()->count() - 1);
  if (left < 0 || right < 0) return;
  const QModelIndex tl = model()->index(top, std::min(left, right), rootIndex());
  const QModelIndex br = model()->index(bottom, std::max(left, right), rootIndex());
  selectionModel()->select(QItemSelection(tl, br), command);
}

QRegion UniformTableView::visualRegionForSelection(const QItemSelection& selection) const {
  QRegion region;
  const QRect view = viewport()->rect();
  for (const QItemSelectionRange& range : selection) {
    if (!range.isValid() || range.parent() != rootIndex()) continue;
    // These start values survive if all columns of the range are hidden, which leaves left above
    // right and skips the range.
    int left = INT_MAX, right = INT_MIN;
    for (int c = range.left(); c <= range.right(); ++c) {
      if (isColumnHidden(c)) continue;
      left = std::min(left, columnViewportPosition(c));
      right = std::max(right, columnViewportPosition(c) + columnWidth(c));
    }
    if (left > right) continue;
    const int top = rowTop(range.top()), bottom = rowTop(range.bottom()) + m_rowHeight;
    // Cut to one row height beyond the viewport, so a selection of very many rows still gives a
    // small rectangle.
    region += QRect(QPoint(left, std::max(top, view.top() - m_rowHeight)),
                    QPoint(right, std::min(bottom, view.bottom() + m_rowHeight)));
  }
  return region;
}

// The height is fixed, so no cell contents are measured.
int UniformTableView::sizeHintForRow(int) const { return m_rowHeight; }

void UniformTableView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const int rows = rowCount();
  if (rows == 0 || !model()) return;
  QHeaderView* columns = horizontalHeader();
  const QRect area = event->rect();
  const int offset = verticalOffset();
  // Only rows touching the exposed area are drawn, so the cost does not grow with the table: at
  // offset 90 with rows of 20, an area from 0 to 109 covers rows 4 to 9.
  const int first = std::max(0, (area.top() + offset) / m_rowHeight);
  const int last = std::min(rows - 1, (area.bottom() + offset) / m_rowHeight);
  int firstColumn = columns->visualIndexAt(area.left());
  int lastColumn = columns->visualIndexAt(area.right());
  // The area may reach past the columns, where the header gives -1; the outermost column is taken
  // instead.
  if (firstColumn < 0) firstColumn = 0;
  if (lastColumn < 0) lastColumn = columns->count() - 1;
  const int grid = showGrid() ? 1 : 0;
  const QColor gridColor = QColor::fromRgba(
      quint32(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
  const QModelIndex current = currentIndex();
  const bool focus = hasFocus() && current.isValid();
  const bool alternate = alternatingRowColors();
  const QStyle::State base = option.state;
  int rightEdge = 0;
  for (int row = first; row <= last; ++row) {
    const int y = row * m_rowHeight - offset;
    for (int v = firstColumn; v <= lastColumn; ++v) {
      const int column = columns->logicalIndex(v);
      if (column < 0 || columns->isSectionHidden(column)) continue;
      const int x = columnViewportPosition(column), w = columnWidth(column);
      rightEdge = std::max(rightEdge, x + w);
      const QModelIndex index = model()->index(row, column, rootIndex());
      option.rect = QRect(x, y, w - grid, m_rowHeight - grid);
      // One option object serves all the cells, so its state starts from the base each time;
      // otherwise the selection or focus of one cell would carry over to the next.
      option.state = base;
      if (selectionModel() && selectionModel()->isSelected(index)) option.state |= QStyle::State_Selected;
      if (focus && index == current) option.state |= QStyle::State_HasFocus;
      if (!(model()->flags(index) & Qt::ItemIsEnabled)) option.state &= ~QStyle::State_Enabled;
      option.features = alternate && row % 2 ? option.features | QStyleOptionViewItem::Alternate
                                             : option.features & ~QStyleOptionViewItem::Alternate;
      // The row panel, with its alternate colour, goes down first, as the delegate paints the cell
      // over it.
      style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, this);
      itemDelegateForIndex(index)->paint(&painter, option, index);
    }
  }
  if (!grid) return;
  // The grid once over the rows drawn: a line under each row, one right of each column.
  painter.setPen(gridColor);
  painter.setBrush(Qt::NoBrush);
  // Both ends are viewport pixels: the top of the first row drawn and the last pixel of the last
  // one, so the column lines stop with the rows.
  const int top = first * m_rowHeight - offset, bottom = (last + 1) * m_rowHeight - offset - 1;
  int leftEdge = rightEdge;
  for (int v = firstColumn; v <= lastColumn; ++v) {
    const int column = columns->logicalIndex(v);
    if (column < 0 || columns->isSectionHidden(column)) continue;
    const int x = columnViewportPosition(column), w = columnWidth(column);
    leftEdge = std::min(leftEdge, x);
    painter.drawLine(x + w - 1, top, x + w - 1, bottom);
  }
  for (int row = first; row <= last; ++row) {
    // The row's last pixel, which the cell rectangles above left free: row 0 of height 20 at
    // offset 0 has its line at 19.
    const int y = (row + 1) * m_rowHeight - offset - 1;
    painter.drawLine(leftEdge, y, rightEdge - 1, y);
  }
}
