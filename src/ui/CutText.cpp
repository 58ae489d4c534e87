#include "ui/CutText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QStyle>
#include <QTextLayout>
#include <QToolTip>

bool CellTextIsCut(const QStyleOptionViewItem& option, const QWidget* widget) {
  if (option.text.isEmpty()) return false;
  const QStyle* style = widget ? widget->style() : QApplication::style();
  // The room as the style lays the text out: its rect less a margin on each side, the text's
  // width in fractions of a pixel.
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  const qreal room =
      style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget).width() - 2 * margin;
  QTextLayout layout(option.text, option.font);
  QTextOption text;
  text.setWrapMode(QTextOption::ManualWrap);  // one line, as a grid cell is
  layout.setTextOption(text);
  layout.beginLayout();
  bool cut = false;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(room);
    cut = cut || line.naturalTextWidth() > room;
  }
  layout.endLayout();
  return cut;
}

bool CutTextDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (event->type() != QEvent::ToolTip || !index.isValid())
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  QStyleOptionViewItem o = option;
  initStyleOption(&o, index);
  // A cut text shows itself; a cell whose model says more about it shows that.
  const QString more = index.data(Qt::ToolTipRole).toString();
  if (CellTextIsCut(o, view))
    QToolTip::showText(event->globalPos(), more.isEmpty() ? o.text : o.text + u'\n' + more, view->viewport(), option.rect);
  else if (!more.isEmpty())
    QToolTip::showText(event->globalPos(), more, view->viewport(), option.rect);
  else
    QToolTip::hideText();
  return true;
}
