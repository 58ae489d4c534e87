#pragma once
#include <QStyledItemDelegate>

class QHelpEvent;

// Whether a view cell's text is wider than the room the style gives it, so that it is drawn cut
// to "…". `option` as QStyledItemDelegate::initStyleOption fills it for the cell.
bool CellTextIsCut(const QStyleOptionViewItem& option, const QWidget* widget);

// A delegate (of one-line cells) whose cut cells show their whole text as a tooltip (with the
// model's tooltip of the cell, where it has one, which an uncut cell shows alone); the columns
// keep their widths.
class CutTextDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
};
