// The journal grid's view of uniform rows against a plain table view over the same model: the
// same keys, clicks and scrolls give the same current row, selection, scroll position and cell
// places, while its vertical header holds no rows at all.
#include "ui/UniformTableView.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QtTest>

namespace {

// Rows of four columns; rows can be added and taken away as the journal's model does.
class Rows : public QAbstractTableModel {
 public:
  explicit Rows(int n) : m_n(n) {}
  // A flat table: a valid parent is a cell, and cells have no children, hence 0 here and in
  // columnCount.
  int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : m_n; }
  int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 4; }
  // The text is made from the position, so row 7, column 2 reads "7/2". After takeFirst() every
  // remaining row therefore shows the text of its new place.
  QVariant data(const QModelIndex& i, int role) const override {
    return role == Qt::DisplayRole ? QVariant(QString("%1/%2").arg(i.row()).arg(i.column())) : QVariant();
  }
  // The new row goes last, so its number is the old count: with 3000 rows, row 3000 is announced
  // before m_n becomes 3001. The begin call has to come before the change and the end call after
  // it, or the views would work from a wrong count.
  void add() {
    beginInsertRows({}, m_n, m_n);
    ++m_n;
    endInsertRows();
  }
  // Needs at least one row. Removing from the front moves every other row up by one, so the
  // current row and the selection of both views have to follow.
  void takeFirst() {
    beginRemoveRows({}, 0, 0);
    --m_n;
    endRemoveRows();
  }
  // A reset tells the views to forget the current cell and the selection, unlike add() and
  // takeFirst(), which keep them.
  void reset(int n) {
    beginResetModel();
    m_n = n;
    endResetModel();
  }

 private:
  int m_n;
};

// Two views over one model. The model is declared first and so destroyed last, after the views
// that point to it.
struct Pair {
  Rows model{3000};
  QTableView plain;
  UniformTableView uniform{19};
  Pair() {
    // The cast gives both list entries the type QTableView*, which the braced list needs to have a
    // single element type.
    for (QTableView* v : {&plain, static_cast<QTableView*>(&uniform)}) {
      v->setSelectionBehavior(QAbstractItemView::SelectRows);
      v->setSelectionMode(QAbstractItemView::SingleSelection);
      v->setEditTriggers(QAbstractItemView::NoEditTriggers);
      v->verticalHeader()->hide();
      v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
      // The plain view gets the same fixed 19 pixel rows that the uniform one is constructed with;
      // otherwise no position could be compared.
      v->verticalHeader()->setDefaultSectionSize(19);
      v->setModel(&model);
      v->resize(420, 310);
      v->show();
    }
    QVERIFY(QTest::qWaitForWindowExposed(&uniform));
  }
};

// What a view shows: the current cell, the selected rows, the scroll position and range, and
// where the rows in sight are drawn.
QString State(QTableView* v) {
  // Everything goes into one string, so a failed comparison prints both views' states side by
  // side.
  QStringList rows;
  for (const QModelIndex& i : v->selectionModel()->selectedRows()) rows << QString::number(i.row());
  const QScrollBar* bar = v->verticalScrollBar();
  QString s = QString("current %1,%2 selected [%3] scroll %4 of %5 page %6")
                  .arg(v->currentIndex().row()).arg(v->currentIndex().column()).arg(rows.join(','))
                  .arg(bar->value()).arg(bar->maximum()).arg(bar->pageStep());
  // Points just inside the top and bottom edges of the viewport, in the first column. Where no row
  // is drawn, indexAt gives an invalid index and the row reads -1.
  const QModelIndex top = v->indexAt(QPoint(5, 1));
  const QModelIndex bottom = v->indexAt(QPoint(5, v->viewport()->height() - 2));
  s += QString(" top %1 bottom %2").arg(top.row()).arg(bottom.row());
  // With no current cell the string says "current -1,-1" and the rectangle is left out.
  if (v->currentIndex().isValid()) {
    const QRect r = v->visualRect(v->currentIndex());
    s += QString(" at %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
  }
  return s;
}

}  // namespace

class TestUniformView : public QObject {
  Q_OBJECT

 private slots:
  // Each step done to both views, then both compared.
  void behavesAsATableView_data() {
    // A step is a word, with an argument after the first space where it needs one. The number of
    // "click" counts rows from the top of the viewport, not rows of the model.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("arrows") << QStringList{"click 2", "down", "down", "up"};
    QTest::newRow("page down and up") << QStringList{"click 1", "pgdn", "pgdn", "pgdn", "pgup"};
    QTest::newRow("to the end and back") << QStringList{"click 3", "ctrl+end", "up", "ctrl+home"};
    QTest::newRow("columns") << QStringList{"click 4", "right", "right", "end", "left", "home"};
    QTest::newRow("past the ends") << QStringList{"ctrl+end", "down", "pgdn", "ctrl+home", "up", "pgup"};
    // The scroll bar counts rows, so after "scroll 1234" the click on visible row 5 lands on model
    // row 1239.
    QTest::newRow("scroll bar then click") << QStringList{"scroll 1234", "click 5", "down"};
    QTest::newRow("wheel") << QStringList{"wheel -3", "click 0", "wheel 1", "click 7"};
    QTest::newRow("scroll to a row") << QStringList{"to 2500", "to 10", "bottom", "top"};
    QTest::newRow("rows added and taken") << QStringList{"ctrl+end", "add", "add", "down", "take", "reset 40", "ctrl+end"};
    // A new height changes how many rows a page holds, so page down is tried both before and after
    // it.
    QTest::newRow("resized") << QStringList{"click 6", "pgdn", "size 420x200", "pgdn", "ctrl+end", "size 500x400"};
  }
  void behavesAsATableView() {
    QFETCH(QStringList, steps);
    Pair p;
    for (const QString& step : steps) {
      // Steps done to a view run once for each of the two views; steps that change the shared
      // model come after this loop, or they would be applied twice.
      for (QTableView* v : {&p.plain, static_cast<QTableView*>(&p.uniform)}) {
        // Only one window is active at a time, so each view is made active and focused before its
        // turn.
        QApplication::setActiveWindow(v);
        v->setFocus();
        const QString arg = step.section(' ', 1);
        // Aims at the middle of the visible row: "click 2" gives y = 2 * 19 + 9 = 47, and row 2
        // covers 38 to 56.
        if (step.startsWith("click"))
          QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(30, arg.toInt() * 19 + 9));
        else if (step == "down") QTest::keyClick(v, Qt::Key_Down);
        else if (step == "up") QTest::keyClick(v, Qt::Key_Up);
        else if (step == "right") QTest::keyClick(v, Qt::Key_Right);
        else if (step == "left") QTest::keyClick(v, Qt::Key_Left);
        else if (step == "home") QTest::keyClick(v, Qt::Key_Home);
        else if (step == "end") QTest::keyClick(v, Qt::Key_End);
        else if (step == "pgdn") QTest::keyClick(v, Qt::Key_PageDown);
        else if (step == "pgup") QTest::keyClick(v, Qt::Key_PageUp);
        else if (step == "ctrl+end") QTest::keyClick(v, Qt::Key_End, Qt::ControlModifier);
        else if (step == "ctrl+home") QTest::keyClick(v, Qt::Key_Home, Qt::ControlModifier);
        else if (step.startsWith("scroll")) v->verticalScrollBar()->setValue(arg.toInt());
        else if (step.startsWith("wheel")) {
          const QPoint at(30, 30);
          // One notch of a wheel is 120, and a negative angle scrolls down: "wheel -3" sends -360.
          QWheelEvent e(at, v->viewport()->mapToGlobal(at), {}, QPoint(0, 120 * arg.toInt()),
                        Qt::NoButton, {}, Qt::NoScrollPhase, false);
          QCoreApplication::sendEvent(v->viewport(), &e);
        } else if (step.startsWith("to")) v->scrollTo(p.model.index(arg.toInt(), 0));
        else if (step == "bottom") v->scrollToBottom();
        else if (step == "top") v->scrollToTop();
        else if (step.startsWith("size")) v->resize(arg.section('x', 0, 0).toInt(), arg.section('x', 1).toInt());
      }
      if (step == "add") p.model.add();
      if (step == "take") p.model.takeFirst();
      if (step.startsWith("reset")) p.model.reset(step.section(' ', 1).toInt());
      // Views put off part of their layout and scrolling to the event loop, so it is run before
      // the states are read.
      QCoreApplication::processEvents();
      QCOMPARE(State(&p.uniform), State(&p.plain));
    }
    // The model has rows, yet the header of the uniform view was never given a section for them.
    QCOMPARE(p.uniform.verticalHeader()->count(), 0);
  }

  // Every row in sight is found where it is drawn, and drawn with its own text.
  void rowsAreDrawnWhereTheyAreFound() {
    Pair p;
    p.uniform.verticalScrollBar()->setValue(1500);
    QCoreApplication::processEvents();
    const QImage shown = p.uniform.viewport()->grab().toImage();
    // The comma operator scrolls the plain view, lets the events run and then grabs it, all in one
    // initializer.
    const QImage plainShown = (p.plain.verticalScrollBar()->setValue(1500), QCoreApplication::processEvents(),
                               p.plain.viewport()->grab().toImage());
    QCOMPARE(shown, plainShown);
    // Steps through one point near the top of each visible row: y = 1, 20, 39 and so on.
    for (int y = 1; y < p.uniform.viewport()->height(); y += 19) {
      const QModelIndex i = p.uniform.indexAt(QPoint(3, y));
      QVERIFY(i.isValid());
      // At y = 39, 39 / 19 is 2, so the row found must be 1502.
      QCOMPARE(i.row(), 1500 + y / 19);
      QVERIFY(p.uniform.visualRect(i).contains(QPoint(3, y)));
    }
  }

  // A change of many rows at once (a column filled in for every row) repaints the rows of it in
  // sight, as the plain view does; one that lies out of sight repaints nothing of them.
  void changedRowsAreRepainted_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("inSight");
    QTest::newRow("whole column") << 0 << 2999 << true;
    QTest::newRow("rows in sight") << 1502 << 1505 << true;
    QTest::newRow("one cell") << 1503 << 1503 << true;
    QTest::newRow("above") << 10 << 20 << false;
    QTest::newRow("below") << 2000 << 2999 << false;
  }
  void changedRowsAreRepainted() {
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(bool, inSight);
    Pair p;
    for (QTableView* v : {&p.plain, static_cast<QTableView*>(&p.uniform)}) {
      v->verticalScrollBar()->setValue(1500);
      QCoreApplication::processEvents();
    }
    // Adds up the regions of the paint events sent to a viewport. It returns false, so the
    // viewport still handles the event and paints.
    struct Painted : QObject {
      QRegion region;
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(e)->region();
        return false;
      }
    } plainPainted, uniformPainted;
    // The filters go in after the scrolling has been processed, so its repaints are not counted.
    p.plain.viewport()->installEventFilter(&plainPainted);
    p.uniform.viewport()->installEventFilter(&uniformPainted);
    // The data stays the same; the signal alone has to cause the repaint.
    emit p.model.dataChanged(p.model.index(first, 2), p.model.index(last, 2));
    QCoreApplication::processEvents();
    for (auto [v, painted] : {std::pair<QTableView*, Painted*>{&p.plain, &plainPainted},
                              std::pair<QTableView*, Painted*>{&p.uniform, &uniformPainted}}) {
      // Clips the changed rows to those fully in sight. For the whole column and a viewport 280
      // high, 280 / 19 is 14, so rows 1500 to 1513 are meant.
      const int top = std::max(first, 1500), bottom = std::min(last, 1500 + v->viewport()->height() / 19 - 1);
      const QRect cells = inSight ? v->visualRect(p.model.index(top, 2)).united(v->visualRect(p.model.index(bottom, 2)))
                                  : QRect();
      QVERIFY2(painted->region.contains(cells.intersected(v->viewport()->rect())) || !inSight,
               v == &p.plain ? "plain" : "uniform");
      // A change out of sight must not cause any painting, in the plain view as in the uniform
      // one.
      if (!inSight) QVERIFY(painted->region.isEmpty());
    }
  }

  // A million rows: the view itself holds none of them.
  void aMillionRowsCostNothingPerRow() {
    Rows big(1000000);
    UniformTableView v(19);
    v.setModel(&big);
    v.resize(400, 300);
    v.show();
    v.scrollToBottom();
    QCoreApplication::processEvents();
    QCOMPARE(v.verticalHeader()->count(), 0);
    // The last row, 999999, has to be found at the bottom edge although the header knows no rows.
    QCOMPARE(v.indexAt(QPoint(3, v.viewport()->height() - 2)).row(), 999999);
    big.reset(1000001);
    QCOMPARE(v.verticalHeader()->count(), 0);
  }
};

// Widgets need a QApplication, which QTEST_MAIN creates.
QTEST_MAIN(TestUniformView)
#include "test_uniformview.moc"
