// Every text on the screen passes through a translation lookup in the context lupdate gave it.
// The translator loaded here (made by scripts/check-tr --marker-qm) turns each collected text
// into itself between ⟦ and ⟧; a Cyrillic letter outside the marks is a text that either never
// reached tr() or was looked up under another context than the one a translation would carry.
#include "app/Forms.h"
#include "app/TfrmMain.h"
#include "app/TimedMsgForm.h"
#include "dxcc/CountryFile.h"
#include "dxcc/Locator.h"
#include "store/WorkedSummary.h"
#include "fixtures/TempAppDir.h"
#include "freqdb/FreqFile.h"
#include "logbook/TfrmStatistics.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QBarCategoryAxis>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTranslator>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

bool HasCyrillic(QStringView text) {
  for (QChar c : text)
    if (c.unicode() >= 0x400 && c.unicode() <= 0x4ff) return true;
  return false;
}

// `text` without its marked parts, innermost first (a marked text may hold another through arg()).
QString WithoutMarked(QString text) {
  static const QRegularExpression marked(u"⟦[^⟦⟧]*⟧"_s);
  for (;;) {
    const QString shorter = QString(text).remove(marked);
    if (shorter == text) return text;
    text = shorter;
  }
}

// Every text a user can read on `o` itself (not its children).
QStringList TextsOf(const QObject* o) {
  QStringList texts;
  if (const auto* w = qobject_cast<const QWidget*>(o)) {
    texts << w->windowTitle() << w->toolTip() << w->statusTip() << w->whatsThis()
          << w->property("hint").toString();
  }
  if (const auto* l = qobject_cast<const QLabel*>(o)) texts << l->text();
  if (const auto* b = qobject_cast<const QAbstractButton*>(o)) texts << b->text();
  if (const auto* g = qobject_cast<const QGroupBox*>(o)) texts << g->title();
  if (const auto* e = qobject_cast<const QLineEdit*>(o)) texts << e->placeholderText();
  if (const auto* m = qobject_cast<const QMenu*>(o)) texts << m->title();
  if (const auto* c = qobject_cast<const QComboBox*>(o))
    for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
  if (const auto* t = qobject_cast<const QTabWidget*>(o))
    for (int i = 0; i < t->count(); ++i) texts << t->tabText(i) << t->tabToolTip(i);
  if (const auto* v = qobject_cast<const QAbstractItemView*>(o); v && v->model())
    for (int c = 0; c < v->model()->columnCount(); ++c)
      texts << v->model()->headerData(c, Qt::Horizontal).toString();
  if (const auto* v = qobject_cast<const QChartView*>(o); v && v->chart()) {
    texts << v->chart()->title();
    for (QAbstractAxis* axis : v->chart()->axes())
      if (auto* bars = qobject_cast<QBarCategoryAxis*>(axis)) texts << bars->categories();
      else if (auto* years = qobject_cast<QCategoryAxis*>(axis)) texts << years->categoriesLabels();
  }
  if (const auto* a = qobject_cast<const QAction*>(o))
    texts << a->text() << a->statusTip() << a->toolTip() << a->iconText();
  texts.removeAll(QString());
  return texts;
}

struct Walk {
  QStringList unmarked;  // "objectName (class): text"
  int marked = 0;
  QSet<const QObject*> seen;  // a dialog is a top-level window and a child of the main window
};

void WalkTexts(const QObject* root, Walk* walk) {
  QList<const QObject*> all{root};
  for (const QObject* o : root->findChildren<QObject*>()) all << o;
  for (const QObject* o : all) {
    if (walk->seen.contains(o)) continue;
    walk->seen.insert(o);
    for (const QString& text : TextsOf(o)) {
      if (text.contains(u'⟦')) ++walk->marked;
      if (HasCyrillic(WithoutMarked(text)))
        walk->unmarked << u"%1 (%2): %3"_s.arg(o->objectName(), QLatin1String(o->metaObject()->className()), text);
    }
  }
}

}  // namespace

class TrMarkerTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void everyWindowShowsLookedUpTexts();
  void statisticsTexts();
  void coreTexts_data();
  void coreTexts();
  void timedBoxTexts();

 private:
  QTranslator m_marker;
};

void TrMarkerTest::initTestCase() {
  QVERIFY2(m_marker.load(QStringLiteral(MARLOX_MARKER_QM)), MARLOX_MARKER_QM);
  QVERIFY(QCoreApplication::installTranslator(&m_marker));
}

void TrMarkerTest::everyWindowShowsLookedUpTexts() {
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  QFile freq(FreqFilePath());  // an empty frequency database: no question at start
  QVERIFY(freq.open(QIODevice::WriteOnly));
  freq.close();
  QVERIFY(CreateForms());
  Walk walk;
  for (QWidget* w : QApplication::topLevelWidgets()) WalkTexts(w, &walk);
  DestroyForms();
  for (const QString& line : walk.unmarked) qWarning().noquote() << "not looked up:" << line;
  QVERIFY2(walk.unmarked.isEmpty(), qPrintable(QString::number(walk.unmarked.size())));
  // The walk saw the windows' texts, not an empty screen.
  QVERIFY2(walk.marked > 100, qPrintable(QString::number(walk.marked)));
}

void TrMarkerTest::statisticsTexts() {
  JournalStatistics s;
  s.qsos = 3;
  s.withoutCountry = 1;
  s.perYear = {{0, 1}, {2024, 2}};
  s.perBand[0] = 3;
  TfrmStatistics w;
  w.show();  // the charts label their bars once laid out
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  for (bool countryListRead : {false, true}) {
    w.setStatistics(s, countryListRead);
    QCoreApplication::processEvents();
    Walk walk;
    WalkTexts(&w, &walk);
    for (const QString& line : walk.unmarked) qWarning().noquote() << "not looked up:" << line;
    QVERIFY2(walk.unmarked.isEmpty(), qPrintable(QString::number(walk.unmarked.size())));
    QVERIFY(walk.marked > 5);
  }
  w.setWaiting();
  QVERIFY2(!HasCyrillic(WithoutMarked(w.Summary->text())), qPrintable(w.Summary->text()));
}

void TrMarkerTest::coreTexts_data() {
  QTest::addColumn<QString>("text");
  for (int code = int(FreqFailure::F1); code <= int(FreqFailure::F12); ++code)
    QTest::addRow("freq failure %d", code) << FreqFailureText(FreqFailure(code));
  QTest::addRow("no country") << CountryLine(CountryInfo{}, QString());
  QTest::addRow("locator entry") << LocatorEntryError(u"XYZ"_s);
  QTest::addRow("no country file") << LoadCountryFile(CountrySource{}).error;
}

void TrMarkerTest::coreTexts() {
  QFETCH(QString, text);
  QVERIFY2(text.startsWith(u'⟦') && !HasCyrillic(WithoutMarked(text)), qPrintable(text));
}

void TrMarkerTest::timedBoxTexts() {
  for (int button = 0; button <= 10; ++button) {
    const QString caption = TTimedMsgForm::ButtonCaption(button);
    QVERIFY2(!HasCyrillic(WithoutMarked(caption)), qPrintable(caption));
  }
  for (int type : {mtWarning, mtError, mtInformation, mtConfirmation}) {
    const QString title = TTimedMsgForm::TypeTitle(type);
    QVERIFY2(title.startsWith(u'⟦'), qPrintable(title));
  }
  TTimedMsgForm form;
  Walk walk;
  WalkTexts(&form, &walk);
  QVERIFY2(walk.unmarked.isEmpty(), qPrintable(walk.unmarked.join(u'\n')));
}

QTEST_MAIN(TrMarkerTest)
#include "test_trmarker.moc"
