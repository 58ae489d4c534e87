// Countries in the real main window: the grid's "Страна" column, the list read at start (or
// not), the worked-before index kept in step with every change, and the record editor's
// information area as a callsign is typed.
#include "app/TfrmAbout.h"
#include "app/TfrmMain.h"
#include "dxcc/Band.h"
#include "dxcc/CountryFile.h"
#include "store/WorkedIndex.h"
#include "fixtures/FileBytes.h"
#include "fixtures/ModalHelper.h"
#include "fixtures/TempAppDir.h"
#include "logbook/JournalGrid.h"
#include "logbook/JournalModel.h"
#include "logbook/Logbook.h"
#include "logbook/TfrmEditRecord.h"
#include "logbook/TfrmStatistics.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QGraphicsTextItem>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QTableWidget>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString kFixtureDir = QStringLiteral(MARLOX_TEST_DATA "/cty");

QByteArray Rec(const QByteArray& date, const QByteArray& time, const QByteArray& freq,
               const QByteArray& call, char qsl = 0) {
  return Field(8, date) + Field(5, time) + Field(8, freq) + Field(10, call) + Field(25, "Ivan") +
         Field(3, "599") + Field(3, "599") + Field(15, "Tula") + QByteArray(1, qsl) + Field(255, "");
}

// Russia twice on 40 m, Germany on 20 m, the United States, and a call no list knows.
QByteArray Journal() {
  return Rec("1.2.24", "10:00", "7 040.00", "UA3ABC", 1) +
         Rec("2.2.24", "11:00", "7 040.00", "ua3abc/p") +
         Rec("3.2.24", "12:00", "14 195.0", "DL/UA3ABC", 1) +
         Rec("4.2.24", "13:00", "3 650.00", "K1ABC") +
         Rec("5.2.24", "14:00", "14 195.0", "QQ1XX");
}

enum class List { Fixture, Damaged };

// A main window in a temporary AppDir with `journal` and the country list in Data/.
struct Station {
  TempAppDir dir;
  std::unique_ptr<TfrmMain> w;
  QStringList errors;

  explicit Station(const QByteArray& journal, List list = List::Fixture, const QByteArray& ini = {}) {
    QDir(dir.path()).mkdir("Data");
    PutBytes(dir.path() + "/Data/journal.dat", journal);
    if (list == List::Fixture) {
      PutBytes(dir.path() + "/Data/cty.dat", Bytes(kFixtureDir + "/cty.dat"));
      PutBytes(dir.path() + "/Data/cty.csv", Bytes(kFixtureDir + "/cty.csv"));
    } else {
      PutBytes(dir.path() + "/Data/cty.dat", QByteArray("not a country list\n\x01\x02\x03", 22));
    }
    if (!ini.isEmpty()) PutBytes(dir.path() + "/options.ini", ini);
    w = std::make_unique<TfrmMain>();
    w->resize(900, 600);
    QObject::connect(w->logbook(), &Logbook::countriesLoaded,
                     [this](const QString& error, const QString&) { errors << error; });
  }
  // Starts and waits for the index the worker builds after the load.
  void start() {
    w->TimerTimer();
    QTRY_VERIFY(w->logbook()->loaded());
    QTRY_VERIFY(w->logbook()->worked() != nullptr);
  }
  JournalModel* model() const { return w->journal(); }
  Logbook* logbook() const { return w->logbook(); }
  QString country(int row) const { return model()->text(row, kCountryColumn); }
  void select(int row) { w->listRecord()->setCurrentIndex(model()->index(row, 3)); }
};

// Runs `act` in the editor once it shows, then presses `press`.
void InEditor(std::function<void(TfrmEditRecord*)> act, const char* press) {
  WhenModalShows([act, press](QWidget* w) {
    auto* ed = qobject_cast<TfrmEditRecord*>(w);
    if (!ed) {
      qWarning("the editor did not show");
      w->close();
      return;
    }
    act(ed);
    ed->findChild<QPushButton*>(press)->click();
  });
}

// The index kept in step must count exactly what a fresh pass over the records counts.
void CheckIndexMatchesRecords(const Station& s) {
  const JournalStatistics kept = s.logbook()->worked()->statistics();
  const JournalStatistics fresh = ComputeStatistics(s.logbook()->countries(), s.model()->recordBytes(),
                                                    s.model()->recordCount());
  QCOMPARE(kept.qsos, fresh.qsos);
  QCOMPARE(kept.confirmedQsos, fresh.confirmedQsos);
  QCOMPARE(kept.withoutCountry, fresh.withoutCountry);
  QCOMPARE(kept.perYear, fresh.perYear);
  QCOMPARE(kept.perBand, fresh.perBand);
  QCOMPARE(kept.countriesWorked, fresh.countriesWorked);
  QCOMPARE(kept.countriesConfirmed, fresh.countriesConfirmed);
  QCOMPARE(kept.countriesWorkedPerBand, fresh.countriesWorkedPerBand);
}

// The label of each bar of a chart: the band axis names every bar; the year axis names some
// (placed on the bar they name) and the others are empty.
QStringList BarLabels(QChartView* view) {
  QAbstractAxis* axis = view->chart()->axes(Qt::Horizontal).value(0);
  auto* bars = qobject_cast<QBarSeries*>(view->chart()->series().value(0));
  QStringList out;
  if (!bars) return out;
  if (auto* names = qobject_cast<QBarCategoryAxis*>(axis)) return names->categories();
  for (int i = 0; i < bars->barSets().value(0)->count(); ++i) out << QString();
  if (auto* years = qobject_cast<QCategoryAxis*>(axis))
    for (const QString& l : years->categoriesLabels()) out[int(years->endValue(l))] = l;
  return out;
}

// The texts the chart draws for its axes and values, as they stand in its scene.
QStringList DrawnTexts(QChartView* view) {
  QStringList out;
  for (QGraphicsItem* item : view->scene()->items())
    if (auto* t = dynamic_cast<QGraphicsTextItem*>(item); t && t->isVisible())
      out << t->toPlainText();
  return out;
}

}  // namespace

class CountriesTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { QStandardPaths::setTestModeEnabled(true); }

  // The column follows the ten of the file and is computed from each row's callsign.
  void gridColumnShowsCountries() {
    Station s(Journal());
    s.start();
    QCOMPARE(s.model()->headerData(kCountryColumn, Qt::Horizontal, Qt::DisplayRole).toString(),
             u"Страна"_s);
    const QStringList expected = {u"European Russia"_s, u"European Russia"_s, u"Germany"_s,
                                  u"United States"_s, QString(), QString()};
    for (int row = 0; row < expected.size(); ++row) QCOMPARE(s.country(row), expected[row]);
    QCOMPARE(s.errors, QStringList({QString()}));
    QCOMPARE(s.w->countryListVersion(), u"20240115"_s);
    TfrmAbout about;
    about.setCountryListVersion(s.w->countryListVersion());
    QCOMPARE(about.findChild<QLabel*>("CountryList")->text(), u"Список стран: 20240115"_s);
    // The note keeps its rule; the country column is shown before it, the ten keep their order
    // (the LoTW/eQSL marks stand between the paper QSL and the country).
    s.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.w.get()));
    s.w->FormResize();
    auto* h = s.w->listRecord()->horizontalHeader();
    QCOMPARE(h->sectionSize(9), s.w->width() - 730);
    QCOMPARE(h->sectionSize(kCountryColumn), kCountryColumnWidth);
    QCOMPARE(h->visualIndex(kCountryColumn), int(colNote) + 1);
    for (int c = 0; c < colNote; ++c) QCOMPARE(h->visualIndex(c), c);
    QCOMPARE(h->visualIndex(kQslRoutesColumn), int(colQsl) + 1);
    QCOMPARE(h->visualIndex(colNote), int(colNote) + 2);
  }

  // A damaged list never stops the program: the journal shows, the countries stay blank, and
  // the status bar says why, once.
  void damagedListLeavesCountriesBlank() {
    Station s(Journal(), List::Damaged);
    s.start();
    QCOMPARE(s.model()->recordCount(), 5);
    QCOMPARE(s.model()->text(2, colCallsign), u"DL/UA3ABC"_s);
    for (int row = 0; row < 5; ++row) QCOMPARE(s.country(row), QString());
    QCOMPARE(s.errors.size(), 1);
    QVERIFY(s.errors[0].contains(u"cty.dat"_s));
    QCOMPARE(s.w->statusPanel(0)->text(), s.errors[0]);
    QVERIFY(s.logbook()->countries()->isEmpty());
    QCOMPARE(s.w->countryListVersion(), QString());
    // Worked-before still counts the QSOs of a call.
    QCOMPARE(s.logbook()->worked()->query(u"UA3ABC"_s, u"7040"_s).qsos, 3);
  }

  // Add, edit and delete go to the index as to the grid, also while a filter shows other
  // rows than records; a reload of the journal gives a new index.
  void indexFollowsEveryChange() {
    Station s(Journal());
    s.start();
    CheckIndexMatchesRecords(s);
    s.w->mnuSearchClick();
    s.w->findChild<QLineEdit*>("edtSearch")->setText(u"K1*"_s);
    QCOMPARE(s.model()->shownCount(), 1);

    // Adding: the filter goes, the new QSO is counted.
    InEditor([](TfrmEditRecord* ed) {
      ed->Data2->setText(u"21 300.0"_s);
      ed->Data3->setText(u"LA1AB"_s);
      ed->Data4->setText(u"Ola"_s);
      ed->Data5->setText(u"599"_s);
      ed->Data6->setText(u"599"_s);
      ed->Data7->setText(u"Oslo"_s);
    }, "btnOk");
    s.w->mnuAddRecordClick();
    QCOMPARE(s.model()->recordCount(), 6);
    QCOMPARE(s.logbook()->worked()->query(u"LA1AB"_s, u"21300"_s).qsos, 1);
    QCOMPARE(s.country(5), u"Norway"_s);
    CheckIndexMatchesRecords(s);

    // Editing record 3 (K1ABC), selected through a filter that shows it as row 0.
    s.w->findChild<QLineEdit*>("edtSearch")->setText(u"K1*"_s);
    QCOMPARE(s.model()->recordAt(0), 3);
    s.select(0);
    InEditor([](TfrmEditRecord* ed) { ed->Data3->setText(u"KH6AA"_s); }, "btnOk");
    PressInNextModal("Yes");
    s.w->mnuEditRecordClick();
    QCOMPARE(s.model()->recordText(3, colCallsign), u"KH6AA"_s);
    QCOMPARE(s.logbook()->worked()->query(u"K1ABC"_s, QString()).qsos, 0);
    QCOMPARE(s.logbook()->worked()->query(u"KH6AA"_s, QString()).qsos, 1);
    QCOMPARE(s.country(0), u"Hawaii"_s);
    CheckIndexMatchesRecords(s);

    // Deleting record 1 (ua3abc/p) through a filter: the records after it move down.
    s.w->findChild<QLineEdit*>("edtSearch")->setText(u"UA3*"_s);
    QCOMPARE(s.model()->recordAt(1), 1);
    s.select(1);
    PressInNextModal("Yes");
    s.w->mnuDelRecordClick();
    QCOMPARE(s.model()->recordCount(), 5);
    const WorkedInfo ua = s.logbook()->worked()->query(u"UA3ABC"_s, QString());
    QCOMPARE(ua.qsos, 2);
    QCOMPARE(ua.lastRecords, std::vector<qint64>({1, 0}));  // DL/UA3ABC moved down to 1
    CheckIndexMatchesRecords(s);
  }

  // The information area: where the station is, the beam from the own square, whether it is
  // new, and the last QSOs, as the callsign and frequency are typed. It sits where the note's
  // empty text was; no other control moves.
  void editorInformationArea() {
    Station s(Journal(), List::Fixture, "[STATION]\r\nLocator=KO85ut\r\n");
    s.start();
    QStringList seen;
    QRect area;
    QSize size;
    InEditor([&](TfrmEditRecord* ed) {
      size = ed->size();
      area = ed->NoteText->geometry();
      auto shown = [ed] { return ed->NoteText->text(); };
      seen << shown();  // nothing typed yet
      ed->Data2->setText(u"21 300.0"_s);
      ed->Data3->setFocus();
      QTest::keyClicks(ed->Data3, "la1ab");  // a new country
      seen << shown();
      ed->Data3->clear();
      QTest::keyClicks(ed->Data3, "ua3abc");  // worked on 40 m and 20 m, not on 15 m
      seen << shown();
      ed->Data2->setText(u"7 040.00"_s);  // worked on this band
      seen << shown();
      ed->Data3->setText(u"QQ1XX"_s);
      seen << shown();
      // The three lines fit the area.
      QVERIFY(ed->NoteText->sizeHint().height() <= ed->NoteText->height());
    }, "btnCancel");
    s.w->mnuAddRecordClick();
    QCOMPARE(size, QSize(520, 295));
    QCOMPARE(area, QRect(8, 200, 489, 41));
    QCOMPARE(seen.size(), 5);
    QCOMPARE(seen[0], QString());
    for (const QString& part : {u"Norway"_s, u"LA"_s, u"EU"_s, u"CQ 14"_s, u"ITU 18"_s,
                                u"азимут"_s, u" км"_s, u"Новая страна!"_s, u"Связей не было"_s})
      QVERIFY2(seen[1].contains(part), qPrintable(part + u" in "_s + seen[1]));
    for (const QString& part : {u"European Russia"_s, u"Новый диапазон!"_s, u"Связей: 3"_s,
                                u"3.2.24  12:00  14 195.0"_s, u"1.2.24  10:00  7 040.00"_s})
      QVERIFY2(seen[2].contains(part), qPrintable(part + u" in "_s + seen[2]));
    QVERIFY(!seen[3].contains(u"Новый"_s));
    QVERIFY(!seen[3].contains(u"Новая"_s));
    QVERIFY(seen[3].contains(u"Связей: 3"_s));
    QVERIFY(seen[4].contains(u"Страна не определена"_s));
    QVERIFY(seen[4].contains(u"Связей: 1"_s));
    QCOMPARE(s.model()->recordCount(), 5);
  }

  // The statistics window from the menu: the table per band and the two charts, for the same
  // journal; it follows a QSO added while it is open.
  void statisticsWindow() {
    Station s(Journal());
    s.start();
    s.w->findChild<QAction*>("mnuStatistics")->trigger();
    TfrmStatistics* st = s.w->statistics();
    QVERIFY(st && st->isVisible());
    auto table = [st] {
      QStringList rows;
      for (int r = 0; r < st->CountryTable->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 4; ++c) cells << st->CountryTable->item(r, c)->text();
        rows << cells.join(u'|');
      }
      return rows;
    };
    // Countries: Russia (confirmed), Germany (confirmed), the United States; QQ1XX has none.
    QCOMPARE(table(), QStringList({u"Всего|5|3|2"_s, u"80m|1|1|0"_s, u"40m|2|1|1"_s,
                                   u"20m|2|1|1"_s}));
    QVERIFY(st->Summary->text().contains(u"Без страны: 1"_s));
    auto bars = [](QChartView* view) {
      const auto series = view->chart()->series();
      auto* bars = qobject_cast<QBarSeries*>(series.value(0));
      QStringList out;
      if (!bars) return out;
      const QStringList labels = BarLabels(view);
      for (int i = 0; i < labels.size(); ++i)
        out << labels[i] + u'=' + QString::number(bars->barSets().value(0)->at(i));
      return out;
    };
    QCOMPARE(bars(st->YearChart), QStringList({u"2024=5"_s}));
    QCOMPARE(bars(st->BandChart), QStringList({u"80m=1"_s, u"40m=2"_s, u"20m=2"_s}));

    InEditor([](TfrmEditRecord* ed) {
      ed->Data2->setText(u"144 300"_s);
      ed->Data3->setText(u"LA1AB"_s);
      ed->Data4->setText(u"Ola"_s);
      ed->Data5->setText(u"599"_s);
      ed->Data6->setText(u"599"_s);
      ed->Data7->setText(u"Oslo"_s);
    }, "btnOk");
    s.w->mnuAddRecordClick();
    // Followed once the change's turn of the event loop is over.
    QTRY_COMPARE(table().first(), u"Всего|6|4|2"_s);
    QCOMPARE(table().last(), u"2m|1|1|0"_s);
  }

  // The charts at 1 and at 35 years, in the window as it opens and wider: every label drawn is
  // whole (never cut to "..."), the labelled years are evenly stepped, a value is written whole
  // on its bar or not at all, and the tooltip gives it whole.
  void statisticsAtScale_data() {
    QTest::addColumn<int>("years");
    QTest::addColumn<bool>("undated");  // QSOs without a date too
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("step");      // between labelled years
    QTest::addColumn<bool>("values");   // written on the year bars
    QTest::newRow("1 year") << 1 << false << 760 << 1 << true;
    QTest::newRow("5 years") << 5 << false << 760 << 1 << true;
    QTest::newRow("35 years") << 35 << false << 760 << 10 << false;
    QTest::newRow("35 years, wide") << 35 << false << 1270 << 5 << false;
    QTest::newRow("35 years and undated, wide") << 35 << true << 1270 << 5 << false;
    QTest::newRow("35 years, full screen") << 35 << false << 2400 << 2 << false;
  }
  void statisticsAtScale() {
    QFETCH(int, years);
    QFETCH(bool, undated);
    QFETCH(int, width);
    QFETCH(int, step);
    QFETCH(bool, values);
    JournalStatistics s;
    if (undated) s.perYear.push_back({0, 12});
    for (int y = 0; y < years; ++y) {
      // 143 087 QSOs in the second year, 71 102 in the first, a year of 7.
      const qint64 qsos = y == 4 ? 7 : y % 2 ? 143087 + 900 * y : 71102 + 900 * y;
      s.perYear.push_back({2024 - years + 1 + y, qsos});
      s.qsos += qsos;
    }
    // The bands of a busy HF station with some VHF and UHF.
    const Band bands[] = {BandNamed("160m"), BandNamed("80m"), BandNamed("40m"), BandNamed("30m"),
                          BandNamed("20m"),  BandNamed("17m"), BandNamed("15m"), BandNamed("12m"),
                          BandNamed("10m"),  BandNamed("6m"),  BandNamed("2m"),  BandNamed("70cm")};
    for (Band b : bands) s.perBand[size_t(b)] = 1000 * (int(b) + 1);
    s.countriesWorked = 211;
    s.countriesConfirmed = 187;
    TfrmStatistics st;
    st.resize(width, 560);
    st.setStatistics(s, true);
    st.show();
    QVERIFY(QTest::qWaitForWindowExposed(&st));
    QCoreApplication::processEvents();
    if (qEnvironmentVariableIsSet("MARLOX_SCREENSHOTS"))
      st.grab().save(qEnvironmentVariable("MARLOX_SCREENSHOTS") +
                     u"/statistics-%1-%2.png"_s.arg(years).arg(width));
    const QStringList labels = BarLabels(st.YearChart);
    QCOMPARE(labels.size(), years + (undated ? 1 : 0));
    if (undated) QCOMPARE(labels[0], u"без даты"_s);
    QList<int> labelled;
    for (const QString& l : labels)
      if (!l.isEmpty() && l.front().isDigit()) labelled << l.toInt();
    QVERIFY(!labelled.isEmpty());
    for (int i = 0; i < int(labelled.size()); ++i) {
      QCOMPARE(labelled[i] % step, 0);
      if (i > 0) QCOMPARE(labelled[i] - labelled[i - 1], step);
    }
    for (QChartView* chart : {st.YearChart, st.BandChart}) {
      const QStringList drawn = DrawnTexts(chart);
      for (const QString& t : drawn)
        QVERIFY2(!t.contains(u"..."_s) && !t.contains(u'…'), qPrintable(t));
      for (const QString& l : BarLabels(chart))
        if (!l.isEmpty()) QVERIFY2(drawn.contains(l), qPrintable(l));
    }
    // The values: each whole above its bar, or none of them.
    const QStringList drawn = DrawnTexts(st.YearChart);
    auto* series = qobject_cast<QBarSeries*>(st.YearChart->chart()->series().value(0));
    QBarSet* set = series->barSets()[0];
    QCOMPARE(series->isLabelsVisible(), values);
    if (values)
      for (int i = 0; i < set->count(); ++i)
        QVERIFY(drawn.contains(QString::number(qint64(set->at(i)))));
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    const int bar = years > 1 ? 1 : 0;
    emit set->hovered(true, bar + (undated ? 1 : 0));
    QCOMPARE(QToolTip::text(), u"%1: %2 QSO"_s.arg(2024 - years + 1 + bar)
                                   .arg(locale.toString(years > 1 ? 143087 + 900 : 71102)));
    emit set->hovered(false, bar);
  }

  // Which years the chart shows and labels.
  void yearBars() {
    QCOMPARE(YearBars({}), QList<int>());
    QCOMPARE(YearBars({{2020, 5}}), QList<int>({2020}));
    QCOMPARE(YearBars({{0, 1}, {1998, 5}, {2001, 2}}), QList<int>({0, 1998, 1999, 2000, 2001}));
    // Bar spacing and label width in pixels: the smallest step that leaves each label room
    // beside the next and within its share of the axis (less 5 pixels each side).
    QList<int> years35;
    for (int y = 1990; y <= 2024; ++y) years35 << y;
    QCOMPARE(YearLabelStep(years35, 60, 30), 1);
    QCOMPARE(YearLabelStep(years35, 40, 30), 2);  // beside the next, but not in its share
    QCOMPARE(YearLabelStep(years35, 8.6, 26), 5);
    QCOMPARE(YearLabelStep(years35, 3, 26), 50);  // 2000 and 2020 would not fit their shares
    QCOMPARE(YearLabelStep({2024}, 300, 26), 1);
    QCOMPARE(LabelledYearBars({1990, 1991, 1992, 1993, 1994, 1995}, 1),
             QList<int>({0, 1, 2, 3, 4, 5}));
    QCOMPARE(LabelledYearBars({1998, 1999, 2000, 2001, 2002}, 2), QList<int>({0, 2, 4}));
    QCOMPARE(LabelledYearBars({1998, 1999, 2000, 2001, 2002}, 5), QList<int>({2}));
    // The bar without a date keeps `clear` bars after it free for its longer text.
    QCOMPARE(LabelledYearBars({0, 2000, 2001, 2002, 2003}, 1, 2), QList<int>({0, 3, 4}));
    QCOMPARE(LabelledYearBars({0, 2000, 2001, 2002, 2003}, 2, 0), QList<int>({0, 1, 3}));
  }

  // Editing a QSO does not count the QSO itself; without an own square, no beam.
  void editorLeavesOutTheRecordEdited() {
    Station s(Journal());
    s.start();
    s.select(3);  // K1ABC, the only QSO with the United States
    QString shown;
    InEditor([&](TfrmEditRecord* ed) { shown = ed->NoteText->text(); }, "btnCancel");
    s.w->mnuEditRecordClick();
    QVERIFY2(shown.contains(u"United States"_s), qPrintable(shown));
    QVERIFY(shown.contains(u"Новая страна!"_s));
    QVERIFY(shown.contains(u"Связей не было"_s));
    QVERIFY(!shown.contains(u"азимут"_s));
  }
};

QTEST_MAIN(CountriesTest)
#include "test_countries.moc"
