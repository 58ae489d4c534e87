// The question dialog on the offscreen platform: layout, buttons, keys, countdown.
#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>
#include <functional>

#include "app/TimedMsgBox.h"
#include "app/TimedMsgForm.h"
#include "fixtures/ModalHelper.h"
#include "ui/HelpWindow.h"
#include "ui/QtTranslations.h"
#include <QMessageBox>
#include <QDialogButtonBox>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace {

// Drives the question dialog from inside its own modal loop and checks what it looks like, what it
// answers and how its countdown behaves. Because the dialog call blocks, a test first registers a
// callback, then opens the dialog; the callback inspects the live form, presses keys or buttons,
// and has to end it or leave that to the countdown. Once the call returns, the test checks the
// answer and the countdown value handed back through the reference argument. Tests share the
// static tick interval and application-wide state such as the window icon and translators, so
// whatever changes these has to put them back.
const QString kQuestion = u"Сохранить изменения?"_s;

// Runs TimedMsgDlg and hands the open form to `act`. A failed check inside `act`, or an act
// that leaves the window open by mistake, closes it so the test does not hang.
int RunDialog(const QString& msg, quint16 buttons, quint8 defaultButton, qint32& countdown,
              const std::function<void(TTimedMsgForm*)>& act, const QString& caption = {},
              quint8 type = mtConfirmation, bool* seen = nullptr, int watchdogMs = 30000) {
  // Stays false if no modal window came up. Checks inside the callback would then be skipped
  // without failing, so a caller that passes `seen` can tell a real pass from an empty one.
  bool shown = false;
  // Must be registered before TimedMsgDlg below, which does not return until the dialog has ended.
  WhenModalShows([&](QWidget* w) {
    shown = true;
    QPointer<TTimedMsgForm> f = qobject_cast<TTimedMsgForm*>(w);
    if (!f) {
      qWarning("the modal window is not the question dialog");
      w->close();
      return;
    }
    // The timer belongs to qApp and can fire long after this dialog has gone, possibly during a
    // later test. The QPointer captured by value is null by then, so the late shot does nothing.
    QTimer::singleShot(watchdogMs, qApp, [f] {
      if (f && f->isVisible()) {
        qWarning("watchdog closed the dialog");
        f->close();
      }
    });
    act(f);
    // QVERIFY and QCOMPARE return only from the lambda they stand in. A check that fails in `act`
    // therefore skips the click or close that was to follow, and the dialog would stay open. The
    // pointer is tested first because `act` may already have ended the form.
    if (f && f->isVisible() && QTest::currentTestFailed()) f->close();
  });
  // The countdown goes in by reference: on return it holds the seconds left, which the countdown
  // tests compare.
  const int result = TimedMsgDlg(msg, caption, type, buttons, defaultButton, countdown, 0);
  if (seen) *seen = shown;
  return result;
}

// Looks a button up by object name, not by caption, because the caption of the default button
// changes while counting. Gives null when the set has no such button.
QPushButton* Btn(TTimedMsgForm* f, const char* name) {
  return f->findChild<QPushButton*>(QString::fromLatin1(name));
}

// findChildren returns children in an order unrelated to their place on screen, so they are sorted
// by x. Callers can then treat the first and last entries as the ends of the row.
QList<QPushButton*> RowButtons(TTimedMsgForm* f) {
  QList<QPushButton*> list = f->findChildren<QPushButton*>();
  std::sort(list.begin(), list.end(),
            [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
  return list;
}

// Renders to an image because icons cannot be compared directly, while two QImages compare by
// their pixels.
QImage IconImage(const QIcon& icon, int size) { return icon.pixmap(size, size).toImage(); }

// What is expected of one button: its number, object name, caption with mnemonic, glyph file under
// :/glyphs and the answer it gives. A result of 0 means that pressing the button does not end the
// dialog.
struct ButtonRow {
  int kind;
  const char* name;
  const char* caption;
  const char* glyph;
  int result;
};
// The order matters: RowOf uses the button number as an index here, and the geometry test takes
// the position in this table as the button's rank. A new row has to stand at the index equal to
// its number.
const ButtonRow kRows[] = {
    {mbYes, "Yes", "&Да", "ok", 6},
    {mbNo, "No", "&Нет", "no", 7},
    {mbOK, "OK", "ОК", "ok", 1},
    {mbCancel, "Cancel", "Отмена", "cancel", 2},
    {mbAbort, "Abort", "&Прервать", "abort", 3},
    {mbRetry, "Retry", "Пов&тор", "retry", 4},
    {mbIgnore, "Ignore", "Пр&опустить", "ignore", 5},
    {mbAll, "All", "&Все", "yestoall", 8},
    {mbNoToAll, "NoToAll", "Нет для все&х", "notoall", 9},
    {mbYesToAll, "YesToAll", "Да д&ля всех", "yestoall", 10},
    {mbHelp, "Help", "&Справка", "help", 0},
};
// No bounds check: `kind` must be a button number that has a row in kRows.
const ButtonRow& RowOf(int kind) { return kRows[kind]; }
// Returns -1 for an unknown name, which stays distinct from Help's 0. Tests for a known name must
// therefore use >= 0, not > 0.
int ResultOf(const QString& name) {
  for (const ButtonRow& r : kRows)
    if (name == QLatin1String(r.name)) return r.result;
  return -1;
}

// The rectangles of the dialog's children that must not overlap, in its own coordinates.
QList<QPair<QString, QRect>> Parts(TTimedMsgForm* f) {
  // The clock is listed only while visible, since a hidden widget still has a geometry and would
  // give false overlaps.
  QList<QPair<QString, QRect>> parts{{"icon", f->iIcon->geometry()}, {"message", f->lMessage->geometry()}};
  if (f->bTimer->isVisible()) parts.append({"clock", f->bTimer->geometry()});
  for (QPushButton* b : RowButtons(f)) parts.append({b->objectName(), b->geometry()});
  return parts;
}

QString Text(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

// Qt Test runs each private slot as a test; a slot whose name ends in _data fills the table for
// its namesake, which then runs once per row.
class TestTimedMsgBox : public QObject {
  Q_OBJECT

 private slots:
  // Qt's own buttons in Russian, as the program's own texts are: a question box with Yes and
  // No beside boxes with Да and Нет would speak two languages.
  void qtButtonsSpeakRussian() {
    QVERIFY2(InstallQtRussian(qApp), "qtbase_ru.qm not found (qt6-translations-l10n)");
    // Translators act on the whole application, so they are taken out again on leaving this test,
    // even after a failed check. Otherwise later tests would run with them installed.
    const auto undo = qScopeGuard([] {
      for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
      }
    });
    QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No);
    // The mnemonic mark is stripped so that the test depends on the word alone, not on which
    // letter the translation underlines.
    QCOMPARE(box.button(QMessageBox::Yes)->text().remove(u'&'), QString::fromUtf8("Да"));
    QCOMPARE(box.button(QMessageBox::No)->text().remove(u'&'), QString::fromUtf8("Нет"));
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text().remove(u'&'), QString::fromUtf8("Отмена"));
  }
  // Qt Test calls this before each test function and each data row. It restores the one-second
  // tick after countdownByTimer has shortened it, so the order of tests does not matter.
  void init() { TTimedMsgForm::TickIntervalMs = 1000; }

  void mulDiv_data() {
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("expected");
    QTest::newRow("exact") << 8 << 6 << 4 << 12;
    // 10 * 13 / 8 = 16.25 goes down to 16, while 5 * 3 / 2 = 7.5 in the next row goes up to 8.
    // Halves move away from zero, so -7.5 gives -8.
    QTest::newRow("quarter down") << 10 << 13 << 8 << 16;
    QTest::newRow("half up") << 5 << 3 << 2 << 8;
    QTest::newRow("half away from zero, negative") << -5 << 3 << 2 << -8;
    QTest::newRow("negative denominator") << 5 << 3 << -2 << -8;
    QTest::newRow("below half") << 7 << 1 << 3 << 2;
    // The product 10,000,000,000 does not fit in 32 bits though the quotient does, so the
    // multiplication has to be done in a wider type.
    QTest::newRow("product beyond 32 bits") << 100000 << 100000 << 100000 << 100000;
    QTest::newRow("zero denominator") << 1 << 1 << 0 << -1;
    // 2000000000 * 4 / 2 is 4000000000, above the largest int, and is reported as -1, the same
    // value as for a zero denominator. A caller cannot tell these from a true result of -1.
    QTest::newRow("result too big") << 2000000000 << 4 << 2 << -1;
  }
  void mulDiv() {
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(int, expected);
    QCOMPARE(MulDiv(a, b, c), expected);
  }

  void layoutSizes_data() {
    QTest::addColumn<int>("avg");
    QTest::addColumn<int>("height");
    QTest::addColumn<QList<int>>("expected");
    // The figures agree with units of a quarter of the character width and an eighth of its
    // height, rounded as in mulDiv. Ten units at 6x13 give 10 * 6 / 4 = 15 across and 10 * 13 / 8
    // = 16.25, so 16, down. The 7x16 row exercises the halves: 17.5 becomes 18 and 87.5 becomes
    // 88.
    QTest::newRow("6x13") << 6 << 13 << QList<int>{12, 13, 15, 16, 75, 26, 6};
    QTest::newRow("7x16") << 7 << 16 << QList<int>{14, 16, 18, 20, 88, 32, 7};
    QTest::newRow("5x11") << 5 << 11 << QList<int>{10, 11, 13, 14, 63, 22, 5};
  }
  void layoutSizes() {
    QFETCH(int, avg);
    QFETCH(int, height);
    QFETCH(QList<int>, expected);
    const MsgLayoutSizes s = ComputeMsgLayoutSizes(avg, height);
    QCOMPARE((QList<int>{s.MarginX, s.MarginY, s.SpacingX, s.SpacingY, s.MinButtonWidth,
                         s.ButtonHeight, s.ButtonGap}),
             expected);
  }

  // What every layout must satisfy: the parts inside the margins and apart, the message
  // shown whole, the buttons in one centred row below it, the window centred by its frame.
  void geometry_data() {
    QTest::addColumn<QString>("msg");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("countdown");
    const QString longText = u"Очень длинное сообщение о том, что "_s.repeated(12);
    QTest::newRow("short question") << kQuestion << int(ButtonSet({mbYes, mbNo})) << int(mbNo) << 0;
    QTest::newRow("short, counting") << kQuestion << int(ButtonSet({mbYes, mbNo})) << int(mbNo) << 12;
    QTest::newRow("long wrapped, counting") << longText << int(ButtonSet({mbOK, mbCancel}))
                                            << int(mbOK) << 30;
    QTest::newRow("lines and tabs") << u"Строка 1\nСтрока 2\tс табуляцией\nСтрока 3"_s
                                    << int(ButtonSet({mbAbort, mbRetry, mbIgnore})) << int(mbRetry) << 0;
    // 0x7FF has bits 0 to 10 set, one for each row of kRows. With a one-letter message the button
    // row decides the window's width.
    QTest::newRow("all eleven buttons") << QStringLiteral("x") << 0x7FF << int(mbHelp) << 100;
    QTest::newRow("empty message") << QString() << int(ButtonSet({mbOK})) << int(mbOK) << 0;
  }
  void geometry() {
    QFETCH(QString, msg);
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(int, countdown);
    qint32 cd = countdown;
    bool seen = false;
    RunDialog(msg, quint16(buttons), quint8(defaultButton), cd, [&](TTimedMsgForm* f) {
      // Closes the form however the lambda ends. Without it a passing run would leave the dialog
      // open until the countdown or the watchdog ended it.
      const auto close = qScopeGuard([f] { f->close(); });
      // Recomputed from the form's own font metrics, so these checks hold for whatever font the
      // machine supplies; literalLayouts is the test tied to one font.
      const MsgLayoutSizes s = ComputeMsgLayoutSizes(f->AvgCharWidth, f->CharHeight);
      QCOMPARE(f->minimumSize(), f->maximumSize());  // fixed border
      const QRect inner = f->rect().adjusted(s.MarginX, s.MarginY, -s.MarginX, -s.MarginY);

      const QList<QPair<QString, QRect>> parts = Parts(f);
      for (int i = 0; i < parts.size(); ++i) {
        QVERIFY2(inner.contains(parts[i].second),
                 qPrintable(parts[i].first + " " + Text(parts[i].second) + " outside " + Text(inner)));
        // Starting at i + 1 compares each pair once and never a part with itself.
        for (int j = i + 1; j < parts.size(); ++j)
          QVERIFY2(!parts[i].second.intersects(parts[j].second),
                   qPrintable(parts[i].first + " overlaps " + parts[j].first));
      }

      // The message whole: the label needs no more room than it has.
      QVERIFY(f->lMessage->wordWrap());
      QVERIFY2(f->lMessage->heightForWidth(f->lMessage->width()) <= f->lMessage->height(),
               qPrintable(QString("needs %1, has %2").arg(f->lMessage->heightForWidth(f->lMessage->width()))
                              .arg(f->lMessage->height())));
      // Word wrap does not split a word, so a word wider than the label would be cut off without
      // raising heightForWidth. Each word is therefore measured by itself.
      const QFontMetrics fm(f->lMessage->font());
      for (const QString& line : msg.split('\n'))
        for (const QString& word : line.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
          QVERIFY2(fm.horizontalAdvance(word) <= f->lMessage->width(), qPrintable(word));
      QVERIFY(f->lMessage->x() > f->iIcon->geometry().right());  // right of the icon
      QCOMPARE(f->lMessage->y(), f->iIcon->y());

      // One row, in button-number order, equal gaps, centred, each caption shown whole.
      const QList<QPushButton*> row = RowButtons(f);
      int expectedCount = 0;
      // Counts the set bits among the eleven button numbers; a Yes/No set gives 2.
      for (int b = 0; b < 11; ++b) expectedCount += (buttons >> b) & 1;
      QCOMPARE(row.size(), expectedCount);
      int lastKind = -1;
      for (int i = 0; i < row.size(); ++i) {
        QPushButton* b = row[i];
        QCOMPARE(b->y(), row[0]->y());
        QCOMPARE(b->height(), s.ButtonHeight);
        QVERIFY(b->y() > f->lMessage->geometry().bottom() && b->y() > f->iIcon->geometry().bottom());
        // The button's index in kRows. Requiring it to grow strictly from left to right proves the
        // order and also rules out a button appearing twice.
        const int kind = ResultOf(b->objectName()) >= 0 ? int(std::find_if(std::begin(kRows), std::end(kRows),
            [b](const ButtonRow& r) { return b->objectName() == QLatin1String(r.name); }) - std::begin(kRows)) : -1;
        QVERIFY(kind > lastKind);
        lastKind = kind;
        // QRect::right() is x + width - 1, hence the extra 1. A button at x 18 and 75 wide has
        // right 92; with the next at 99 the gap is 99 - 92 - 1 = 6.
        if (i > 0) QCOMPARE(b->x() - row[i - 1]->geometry().right() - 1, s.ButtonGap);
        QString caption = b->text();
        caption.remove('&');
        // The ampersand is removed because it only marks the mnemonic and is not drawn. The glyph
        // shares the button with the text, so its width is added, and the strict comparison leaves
        // some room over.
        QVERIFY2(QFontMetrics(b->font()).horizontalAdvance(caption) + b->iconSize().width() < b->width(),
                 qPrintable(caption));
      }
      const int leftGap = row.first()->x();
      const int rightGap = f->width() - 1 - row.last()->geometry().right();
      // One pixel of difference is allowed, as an odd remainder cannot be split evenly: a row of
      // 156 in a width of 239 leaves 83, that is 41 and 42.
      QVERIFY2(qAbs(leftGap - rightGap) <= 1, qPrintable(QString("%1 vs %2").arg(leftGap).arg(rightGap)));

      // The clock at the top right, only while counting.
      QCOMPARE(f->bTimer->isVisible(), countdown > 0);
      if (countdown > 0) {
        QCOMPARE(f->bTimer->geometry().right(), inner.right());
        QCOMPARE(f->bTimer->y(), inner.top());
      }

      // Nothing wasted: the widest part reaches the margins.
      int widest = 0;
      for (const auto& p : parts) widest = std::max(widest, p.second.right());
      // Together with the containment check above this fixes the width exactly: no part passes the
      // right margin and at least one touches it.
      QCOMPARE(widest, inner.right());
      QCOMPARE(row.first()->geometry().bottom(), inner.bottom());

      // Centred by the frame; one wider than the screen starts at its left edge instead.
      const QRect area = f->screen()->availableGeometry();
      const QRect frame = f->frameGeometry();
      if (frame.width() <= area.width()) {
        QVERIFY2(qAbs(frame.center().x() - area.center().x()) <= 1, qPrintable(Text(frame)));
      } else {
        QCOMPARE(frame.left(), area.left());
      }
      QVERIFY2(qAbs(frame.center().y() - area.center().y()) <= 1, qPrintable(Text(frame)));
    }, {}, mtConfirmation, &seen);
    // Fails the row if the dialog never appeared, in which case none of the checks in the lambda
    // ran.
    QVERIFY(seen);
  }

  // Two layouts written out, in the dialog's font (DejaVu Sans Condensed 8 pt at 96 dpi).
  void literalLayouts_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("countdown");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<QRect>>("rects");  // icon, message, clock, then the buttons
    // Across: 12 margin + 32 icon + 15 spacing puts the message at 59, and 59 + 121 + 12 = 192.
    // Down: 13 + 32 + 16 = 61 for the buttons, then 61 + 26 + 13 = 100. The row takes 75 + 6 + 75
    // = 156, so it starts at (192 - 156) / 2 = 18. The empty rectangle keeps the clock's slot,
    // since the buttons are read from index 3 on.
    QTest::newRow("Завершить работу?, yes/no")
        << int(ButtonSet({mbYes, mbNo})) << 0 << QSize(192, 100)
        << QList<QRect>{{12, 13, 32, 32}, {59, 13, 121, 13}, {}, {18, 61, 75, 26}, {99, 61, 75, 26}};
    // The clock adds a spacing and its own width: 59 + 121 + 15 = 195, and 195 + 32 + 12 = 239.
    // The row is centred in the wider window, (239 - 156) / 2 = 41.5, which becomes 41.
    QTest::newRow("ok/cancel, counting 5")
        << int(ButtonSet({mbOK, mbCancel})) << 5 << QSize(239, 100)
        << QList<QRect>{{12, 13, 32, 32}, {59, 13, 121, 13}, {195, 13, 32, 32},
                        {41, 61, 75, 26}, {122, 61, 75, 26}};
  }
  void literalLayouts() {
    QFETCH(int, buttons);
    QFETCH(int, countdown);
    QFETCH(QSize, size);
    QFETCH(QList<QRect>, rects);
    qint32 cd = countdown;
    bool seen = false;
    RunDialog(kQuestion, quint16(buttons), mbOK, cd, [&](TTimedMsgForm* f) {
      const auto close = qScopeGuard([f] { f->close(); });
      seen = true;
      QCOMPARE(f->size(), size);
      QCOMPARE(f->iIcon->geometry(), rects[0]);
      QCOMPARE(f->lMessage->geometry(), rects[1]);
      if (countdown > 0) QCOMPARE(f->bTimer->geometry(), rects[2]);
      const QList<QPushButton*> row = RowButtons(f);
      // The first three rectangles are icon, message and clock, so the rest must match the buttons
      // one for one.
      QCOMPARE(row.size(), rects.size() - 3);
      for (int i = 0; i < row.size(); ++i) QCOMPARE(row[i]->geometry(), rects[3 + i]);
    });
    QVERIFY(seen);
  }

  // A one-line message is lower than the icon: the buttons go below the icon.
  void shortMessageButtonsBelowIcon() {
    qint32 cd = 0;
    RunDialog(QStringLiteral("Ok?"), ButtonSet({mbYes, mbNo}), mbNo, cd, [](TTimedMsgForm* f) {
      QVERIFY(f->lMessage->height() < 32);
      QCOMPARE(f->IconTextHeight, 32);
      const int top = Btn(f, "Yes")->y();
      // The icon's 32 pixels count here, not the lower text. With the 6x13 sizes that is 32 + 13 +
      // 16 = 61, the button top in literalLayouts.
      QCOMPARE(top, 32 + f->Sizes.MarginY + f->Sizes.SpacingY);
      QVERIFY(top > f->iIcon->geometry().bottom());
      QCOMPARE(f->height(), top + f->Sizes.ButtonHeight + f->Sizes.MarginY);
      f->close();
    });
  }

  // Half the screen is a limit for wrapping, not for the message as such: text with spaces stays
  // within it, while a single unbreakable word pushes the width beyond it and the window grows to
  // suit.
  void longTextWrapsAtHalfScreen() {
    const QString words = u"слово "_s.repeated(400);
    const QString oneWord = QStringLiteral("W").repeated(400);
    qint32 cd = 0;
    RunDialog(words, ButtonSet({mbOK}), mbOK, cd, [](TTimedMsgForm* f) {
      const int half = f->screen()->geometry().width() / 2;
      QVERIFY(f->MsgWidth <= half);
      QVERIFY(f->MsgHeight > 3 * f->CharHeight);
      f->close();
    });
    RunDialog(oneWord, ButtonSet({mbOK}), mbOK, cd, [](TTimedMsgForm* f) {
      QVERIFY(f->MsgWidth > f->screen()->geometry().width() / 2);
      QVERIFY(f->width() > f->MsgWidth);
      f->close();
    });
    RunDialog(QStringLiteral("a\tb"), ButtonSet({mbOK}), mbOK, cd, [](TTimedMsgForm* f) {
      // The tab reaches a tab stop, wider than a space.
      QVERIFY(f->MsgWidth > QFontMetrics(f->font()).horizontalAdvance(QStringLiteral("a  b")));
      f->close();
    });
  }

  void buttonTable_data() {
    QTest::addColumn<int>("kind");
    for (const ButtonRow& r : kRows) QTest::newRow(r.name) << r.kind;
  }
  void buttonTable() {
    QFETCH(int, kind);
    const ButtonRow& row = RowOf(kind);
    QVERIFY(QFile::exists(QStringLiteral(":/glyphs/%1.svg").arg(QLatin1String(row.glyph))));
    qint32 cd = 0;
    bool stayedOpen = false;
    // With No as a neighbour so every kind is tried next to another button.
    const quint16 set = ButtonSet({kind, kind == mbNo ? mbYes : mbNo});
    const int result = RunDialog(kQuestion, set, quint8(kind), cd, [&](TTimedMsgForm* f) {
      QPushButton* b = Btn(f, row.name);
      QVERIFY(b);
      QCOMPARE(b->text(), QString::fromUtf8(row.caption));
      QCOMPARE(b->property("modalResult").toInt(), row.result);
      QVERIFY(!b->icon().isNull());
      const QImage glyph = IconImage(QIcon(QStringLiteral(":/glyphs/%1.svg").arg(QLatin1String(row.glyph))), 16);
      QVERIFY(!glyph.isNull());
      QCOMPARE(IconImage(b->icon(), 16), glyph);
      b->click();
      // Help opens the help window and leaves the question unanswered, so the form has to be
      // closed by hand. Closing it gives mrCancel, which is why the result is checked separately
      // below.
      if (kind == mbHelp) {
        stayedOpen = f->isVisible();
        QVERIFY(HelpWindow());
        QVERIFY(HelpWindow()->isVisible());
        f->close();
      }
    });
    if (kind == mbHelp) {
      QVERIFY(stayedOpen);
      QCOMPARE(result, mrCancel);
    } else {
      QCOMPARE(result, row.result);
    }
  }

  // The rows fix how the two special buttons are chosen. A requested default counts if it is in
  // the set; otherwise Yes, OK or Retry is preferred over a lower number (OK beats No, Retry beats
  // Abort), and failing those the lowest number wins. Escape goes to Cancel, then No, then OK; a
  // set with none of them has no cancel button.
  void defaultAndCancel_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("requested");
    QTest::addColumn<QString>("defaultName");
    QTest::addColumn<QString>("cancelName");  // empty: Escape does nothing
    QTest::newRow("yes/no, default no") << int(ButtonSet({mbYes, mbNo})) << int(mbNo) << "No" << "No";
    QTest::newRow("yes/no, default outside") << int(ButtonSet({mbYes, mbNo})) << int(mbCancel) << "Yes" << "No";
    QTest::newRow("ok/cancel, default outside") << int(ButtonSet({mbOK, mbCancel})) << int(mbHelp) << "OK" << "Cancel";
    QTest::newRow("yes/no/cancel") << int(ButtonSet({mbYes, mbNo, mbCancel})) << int(mbAll) << "Yes" << "Cancel";
    QTest::newRow("ok/no") << int(ButtonSet({mbOK, mbNo})) << int(mbYes) << "OK" << "No";
    QTest::newRow("abort/retry/ignore, ignore") << int(ButtonSet({mbAbort, mbRetry, mbIgnore})) << int(mbIgnore) << "Ignore" << "";
    QTest::newRow("abort/retry/ignore, outside") << int(ButtonSet({mbAbort, mbRetry, mbIgnore})) << int(mbHelp) << "Retry" << "";
    QTest::newRow("abort/ignore: lowest") << int(ButtonSet({mbAbort, mbIgnore})) << int(mbYesToAll) << "Abort" << "";
    QTest::newRow("ignore/all/notoall: lowest") << int(ButtonSet({mbIgnore, mbAll, mbNoToAll})) << int(mbYes) << "Ignore" << "";
    QTest::newRow("no/yestoall: lowest is no") << int(ButtonSet({mbNo, mbYesToAll})) << int(mbOK) << "No" << "No";
    QTest::newRow("help/all: lowest") << int(ButtonSet({mbAll, mbHelp})) << int(mbYes) << "All" << "";
    QTest::newRow("ok alone") << int(ButtonSet({mbOK})) << int(mbOK) << "OK" << "OK";
  }
  void defaultAndCancel() {
    QFETCH(int, buttons);
    QFETCH(int, requested);
    QFETCH(QString, defaultName);
    QFETCH(QString, cancelName);
    qint32 cd = 0;
    bool escapeIgnored = false;
    const int result = RunDialog(kQuestion, quint16(buttons), quint8(requested), cd, [&](TTimedMsgForm* f) {
      QVERIFY(f->DefaultBtn);
      QCOMPARE(f->DefaultBtn->objectName(), defaultName);
      // Checks both sides: the chosen button is marked as default and no other one is.
      for (QPushButton* b : f->findChildren<QPushButton*>())
        QCOMPARE(b->isDefault(), b == f->DefaultBtn);
      QCOMPARE(f->focusWidget(), static_cast<QWidget*>(f->DefaultBtn));
      QCOMPARE(f->CancelBtn ? f->CancelBtn->objectName() : QString(), cancelName);

      QTest::keyClick(f->focusWidget(), Qt::Key_Escape);
      // The form has been answered by now, so it gets no further input. The Enter key below is for
      // sets without a cancel button, where the dialog must have survived Escape.
      if (!cancelName.isEmpty()) return;  // Escape ended the dialog
      escapeIgnored = f->isVisible();
      // Enter presses the focused button, at first the default one.
      QTest::keyClick(f->focusWidget(), Qt::Key_Return);
      if (f->isVisible()) f->close();
    });
    if (cancelName.isEmpty()) {
      QVERIFY(escapeIgnored);
      QCOMPARE(result, ResultOf(defaultName));
    } else {
      QCOMPARE(result, ResultOf(cancelName));
    }
  }

  void enterPressesFocusedButton() {
    qint32 cd = 0;
    const int result = RunDialog(kQuestion, ButtonSet({mbYes, mbNo}), mbNo, cd, [](TTimedMsgForm* f) {
      // The default here is No, so an answer of Yes shows that the focus decides what Enter
      // presses, not the default mark.
      Btn(f, "Yes")->setFocus();
      QTest::keyClick(Btn(f, "Yes"), Qt::Key_Return);
    });
    QCOMPARE(result, mrYes);
  }

  // Five ticks on No: the caption counts down and the dialog ends with No.
  void countdownRunsOut() {
    // The ticks are made by calling TimerTimer directly. The lambda does not return to the event
    // loop in between, so the real one-second timer cannot add ticks of its own and each caption
    // can be checked exactly.
    qint32 cd = 5;
    const int result = RunDialog(kQuestion, ButtonSet({mbYes, mbNo}), mbNo, cd, [](TTimedMsgForm* f) {
      QPushButton* no = Btn(f, "No");
      QCOMPARE(no->text(), u"&Нет (5)"_s);
      QCOMPARE(Btn(f, "Yes")->text(), u"&Да"_s);
      QVERIFY(f->bTimer->isVisible());
      QVERIFY(f->bTimer->isChecked());
      QVERIFY(f->bTimer->isCheckable());
      QVERIFY(f->bTimer->autoRaise());
      QCOMPARE(f->bTimer->size(), QSize(32, 32));
      QCOMPARE(f->bTimer->property("hint").toString(), u"Приостановить отсчет"_s);
      QCOMPARE(f->bTimer->toolTip(), u"Приостановить отсчет"_s);
      QVERIFY(f->Timer->isActive());
      QCOMPARE(f->Timer->interval(), 1000);
      // Kept to show that the button does not change size as the number in its caption changes.
      const int width = no->width();
      f->TimerTimer();
      QCOMPARE(no->text(), u"&Нет (4)"_s);
      for (int n = 3; n >= 1; --n) {
        f->TimerTimer();
        QCOMPARE(no->text(), u"&Нет (%1)"_s.arg(n));
        QVERIFY(f->isVisible());
      }
      // The fifth tick takes 1 to 0: the counting stops, the clock button pops up and the dialog
      // ends with No, although nothing was clicked.
      f->TimerTimer();
      QCOMPARE(no->text(), u"&Нет (0)"_s);
      QCOMPARE(no->width(), width);
      QVERIFY(!f->bTimer->isChecked());
      QVERIFY(!f->Timer->isActive());
    });
    QCOMPARE(result, mrNo);
    QCOMPARE(cd, 0);
  }

  // The same run driven by the real timer, shortened.
  void countdownByTimer() {
    // Has to be set before the dialog is opened, so that its timer starts with the short interval.
    TTimedMsgForm::TickIntervalMs = 10;
    qint32 cd = 3;
    const int result = RunDialog(kQuestion, ButtonSet({mbOK, mbCancel}), mbCancel, cd,
                                 [](TTimedMsgForm* f) { QVERIFY(f->Timer->isActive()); });
    QCOMPARE(result, mrCancel);
    // mrCancel alone would not prove that the time ran out, because closing the window gives the
    // same answer. The zero shows that the count went all the way down.
    QCOMPARE(cd, 0);
  }

  void pausedThenYes() {
    qint32 cd = 5;
    const int result = RunDialog(kQuestion, ButtonSet({mbYes, mbNo}), mbNo, cd, [](TTimedMsgForm* f) {
      f->TimerTimer();
      f->TimerTimer();
      QCOMPARE(f->Countdown, 3);
      // The clock is a checkable button: checked means counting, and a click flips it. Timer and
      // hint follow, the hint naming what the next click will do.
      f->bTimer->click();
      QVERIFY(!f->bTimer->isChecked());
      QVERIFY(!f->Timer->isActive());
      QCOMPARE(f->bTimer->property("hint").toString(), u"Продолжить отсчет"_s);
      QCOMPARE(f->bTimer->toolTip(), u"Продолжить отсчет"_s);
      f->bTimer->click();
      QVERIFY(f->bTimer->isChecked());
      QVERIFY(f->Timer->isActive());
      QCOMPARE(f->bTimer->property("hint").toString(), u"Приостановить отсчет"_s);
      f->bTimer->click();
      QVERIFY(!f->Timer->isActive());
      QCOMPARE(f->Countdown, 3);
      Btn(f, "Yes")->click();
    });
    QCOMPARE(result, mrYes);
    // The value at the moment of the answer comes back to the caller: 5 less two ticks, with
    // nothing lost while paused.
    QCOMPARE(cd, 3);
  }

  void helpDefaultCountdownStaysOpen() {
    qint32 cd = 2;
    bool open = false;
    const int result = RunDialog(kQuestion, ButtonSet({mbYes, mbNo, mbHelp}), mbHelp, cd,
                                 [&](TTimedMsgForm* f) {
      QCOMPARE(Btn(f, "Help")->text(), u"&Справка (2)"_s);
      // Running out presses the default button, and Help does not answer the question. So after
      // two ticks the counting is over but the form is still open with result 0, waiting for a
      // real choice.
      f->TimerTimer();
      f->TimerTimer();
      QCOMPARE(Btn(f, "Help")->text(), u"&Справка (0)"_s);
      open = f->isVisible();
      QVERIFY(!f->bTimer->isChecked());
      QVERIFY(!f->Timer->isActive());
      QCOMPARE(f->result(), 0);
      Btn(f, "No")->click();
    });
    QVERIFY(open);
    QCOMPARE(result, mrNo);
    QCOMPARE(cd, 0);
  }

  void noCountdown_data() {
    QTest::addColumn<int>("countdown");
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -3;
  }
  void noCountdown() {
    QFETCH(int, countdown);
    qint32 cd = countdown;
    const int result = RunDialog(kQuestion, ButtonSet({mbYes, mbNo}), mbNo, cd, [&](TTimedMsgForm* f) {
      QVERIFY(!f->bTimer->isVisible());
      QVERIFY(!f->Timer->isActive());
      for (QPushButton* b : f->findChildren<QPushButton*>()) QVERIFY(!b->text().contains('('));
      // No room is kept for the clock: the message or the row reaches the right margin.
      const int right = std::max(f->lMessage->geometry().right(), RowButtons(f).last()->geometry().right());
      // With the Yes/No sizes of literalLayouts, 192 - 1 - 179 = 12 is within the limit of 13.
      // Room kept for a clock would add its 32 pixels and a spacing and fail.
      QVERIFY(f->width() - 1 - right <= f->Sizes.MarginX + 1);
      Btn(f, "Yes")->click();
    });
    QCOMPARE(result, mrYes);
    // A start value that does not count comes back unchanged; -3 is not turned into 0.
    QCOMPARE(cd, countdown);
  }

  void emptyButtonsGiveOk() {
    qint32 cd = 0;
    // An empty set is shown as a lone OK. The requested Yes is not in it, so OK becomes the
    // default and also the cancel button, which makes Escape answer mrOk.
    const int result = RunDialog(kQuestion, 0, mbYes, cd, [](TTimedMsgForm* f) {
      const QList<QPushButton*> all = f->findChildren<QPushButton*>();
      QCOMPARE(all.size(), 1);
      QCOMPARE(all[0]->objectName(), QStringLiteral("OK"));
      QCOMPARE(all[0]->text(), u"ОК"_s);
      QCOMPARE(f->DefaultBtn, all[0]);
      QCOMPARE(f->CancelBtn, all[0]);
      QVERIFY(all[0]->isDefault());
      QTest::keyClick(f->focusWidget(), Qt::Key_Escape);
    });
    QCOMPARE(result, mrOk);
  }

  void titleAndIcon_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    // A given caption replaces the title that goes with the type; the type still decides the icon.
    QTest::newRow("warning") << 0 << QString() << u"Предупреждение"_s;
    QTest::newRow("error") << 1 << QString() << u"Ошибка"_s;
    QTest::newRow("information") << 2 << QString() << u"Сообщение"_s;
    QTest::newRow("confirmation") << 3 << QString() << u"Подтверждение"_s;
    QTest::newRow("custom") << 4 << QString() << QStringLiteral("Marlox FT-840");
    QTest::newRow("own caption, warning") << 0 << QStringLiteral("Мой заголовок") << QStringLiteral("Мой заголовок");
    QTest::newRow("own caption, custom") << 4 << QStringLiteral("Другой") << QStringLiteral("Другой");
  }
  void titleAndIcon() {
    QFETCH(int, type);
    QFETCH(QString, caption);
    QFETCH(QString, title);
    // A recognisable application icon for the custom type.
    QPixmap appPix(32, 32);
    // A flat colour that the style's own message icons will not match, so the custom type can only
    // pass by using the application icon.
    appPix.fill(QColor(10, 200, 30));
    const QIcon oldIcon = QApplication::windowIcon();
    QApplication::setWindowIcon(QIcon(appPix));
    qint32 cd = 0;
    RunDialog(kQuestion, ButtonSet({mbOK}), mbOK, cd, [&](TTimedMsgForm* f) {
      QCOMPARE(f->windowTitle(), title);
      QCOMPARE(f->lMessage->text(), kQuestion);
      QVERIFY(f->lMessage->wordWrap());
      const QStyle::StandardPixmap sp[] = {QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical,
                                           QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxQuestion};
      // `sp` has four entries, so type 4 must not index it and takes the application icon instead.
      const QIcon want = type < 4 ? f->style()->standardIcon(sp[type]) : QApplication::windowIcon();
      QCOMPARE(f->iIcon->pixmap().toImage(), IconImage(want, 32));
      QVERIFY(!f->iIcon->pixmap().isNull());
      f->close();
    }, caption, quint8(type));
    // Reached even when a check in the lambda fails, since that leaves only the lambda. Later
    // tests thus get the old icon back.
    QApplication::setWindowIcon(oldIcon);
  }

  // Closing the window answers mrCancel whatever buttons there are. It differs from Escape, which
  // presses the cancel button: a lone OK gives mrOk on Escape but mrCancel here.
  void closeBoxAnswersCancel_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("countdown");
    QTest::newRow("yes/no") << int(ButtonSet({mbYes, mbNo})) << 0;
    QTest::newRow("ok") << int(ButtonSet({mbOK})) << 0;
    QTest::newRow("abort/retry/ignore") << int(ButtonSet({mbAbort, mbRetry, mbIgnore})) << 0;
    QTest::newRow("counting") << int(ButtonSet({mbYes, mbNo})) << 9;
  }
  void closeBoxAnswersCancel() {
    QFETCH(int, buttons);
    QFETCH(int, countdown);
    qint32 cd = countdown;
    const int result = RunDialog(kQuestion, quint16(buttons), mbYes, cd, [](TTimedMsgForm* f) {
      // One tick first, so the counting row proves that the remaining time is handed back on
      // closing too: 9 becomes 8.
      if (f->Countdown > 0) f->TimerTimer();
      QVERIFY(f->close());
    });
    QCOMPARE(result, mrCancel);
    QCOMPARE(cd, countdown > 0 ? countdown - 1 : countdown);
  }

  // Centred on the screen, not over the window that owns it.
  void centredOnTheScreenNotOnItsOwner() {
    QWidget owner;
    // Small and near the top left corner, so its centre is far from the screen's and the two
    // placements cannot be confused.
    owner.setGeometry(10, 40, 200, 100);
    owner.show();
    QApplication::setActiveWindow(&owner);
    // Activation arrives through the event loop. The dialog takes the active window as its parent,
    // so opening it earlier could leave it without an owner.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &owner, 10000);
    qint32 cd = 0;
    bool seen = false;
    RunDialog(kQuestion, ButtonSet({mbYes, mbNo}), mbNo, cd, [&](TTimedMsgForm* f) {
      const auto close = qScopeGuard([f] { f->close(); });
      seen = true;
      QCOMPARE(f->parentWidget(), &owner);
      const QPoint centre = f->screen()->availableGeometry().center();
      QVERIFY2((f->frameGeometry().center() - centre).manhattanLength() <= 1,
               qPrintable(Text(f->frameGeometry())));
    });
    QVERIFY(seen);
  }

  void formIsOwnedByActiveWindowAndDeleted() {
    QWidget owner;
    owner.resize(200, 100);
    owner.show();
    QApplication::setActiveWindow(&owner);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &owner, 10000);
    QPointer<TTimedMsgForm> form;
    qint32 cd = 0;
    RunDialog(kQuestion, ButtonSet({mbYes, mbNo}), mbNo, cd, [&](TTimedMsgForm* f) {
      form = f;
      QCOMPARE(f->parentWidget(), &owner);
      QVERIFY(f->isModal());
      QCOMPARE(f->HelpFile, QStringLiteral("Marlox.hlp"));
      Btn(f, "No")->click();
    });
    // The owner is still alive here, so the form was not deleted along with its parent; the dialog
    // call itself disposed of it. Pointers to the form must not be used after RunDialog returns.
    QVERIFY(form.isNull());
  }

  void askYesNo_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes") << "Yes" << true;
    QTest::newRow("no") << "No" << false;
    // The close box counts as yes, while Escape counts as no because it presses No. Enter gives no
    // as well, which shows that No is the default button.
    QTest::newRow("close box") << "close" << true;
    QTest::newRow("escape") << "escape" << false;
    QTest::newRow("enter") << "enter" << false;
  }
  void askYesNo() {
    QFETCH(QString, action);
    QFETCH(bool, answer);
    // Copied out while the form exists, because it may be gone when AskYesNo returns.
    QString title;
    int buttons = 0;
    // AskYesNo opens the dialog itself, so RunDialog cannot be used and the callback is registered
    // directly. This path has no watchdog: each action has to end the dialog.
    WhenModalShows([&](QWidget* w) {
      auto* f = qobject_cast<TTimedMsgForm*>(w);
      if (!f) {
        w->close();
        return;
      }
      title = f->windowTitle();
      buttons = f->findChildren<QPushButton*>().size();
      if (action == QLatin1String("close")) f->close();
      else if (action == QLatin1String("escape")) QTest::keyClick(f->focusWidget(), Qt::Key_Escape);
      else if (action == QLatin1String("enter")) QTest::keyClick(f->focusWidget(), Qt::Key_Return);
      else Btn(f, qPrintable(action))->click();
    });
    QCOMPARE(AskYesNo(u"Завершить работу?"_s), answer);
    QCOMPARE(title, u"Подтверждение"_s);
    QCOMPARE(buttons, 2);
  }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestTimedMsgBox)
#include "test_timedmsgbox.moc"
