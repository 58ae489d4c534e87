// The spot window against the fake node: spots marked from the log (new country, new band,
// worked, confirmed) in the grid, newest on top, repeats collapsed with a spotter count, the
// filters, Enter and a double click tuning Hamlib's dummy radio with the band plan's mode, the
// node's other lines and the command line, a flood kept to the newest 10,000; and from the
// main window: Ctrl+K, the grid's focus, the call in the next QSO's editor, AutoConnect.
#include "app/ClusterControl.h"
#include "app/TfrmMain.h"
#include "cluster/SpotModel.h"
#include "cluster/TfrmCluster.h"
#include "store/WorkedIndex.h"
#include "fixtures/FakeNode.h"
#include "fixtures/ModalHelper.h"
#include "fixtures/PanelView.h"
#include "fixtures/RigStation.h"
#include "store/JournalRecord.h"
#include "logbook/Logbook.h"
#include "logbook/TfrmEditRecord.h"
#include "platform/AppDir.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int kDummy = 1;  // Hamlib's dummy radio

std::shared_ptr<const CountryTable> FixtureTable() {
  const QString dir = QStringLiteral(MARLOX_TEST_DATA "/cty");
  const CountryLoad load = LoadCountryFile({dir + "/cty.dat", dir + "/cty.csv"});
  if (!load.error.isEmpty()) qFatal("fixture: %s", qPrintable(load.error));
  return load.table;
}

QByteArray Record(const char* frequency, const char* call, bool confirmed) {
  JournalTexts t;
  t[colDate] = "01.01.2026";
  t[colTime] = "12:00";
  t[colFrequency] = frequency;
  t[colCallsign] = call;
  t[colName] = u"Иван"_s;
  t[colRst1] = t[colRst2] = "599";
  const JournalRecord r = PackRecord(t, confirmed);
  return QByteArray(r.bytes.data(), kJournalRecordSize);
}

void AppendIni(const QByteArray& text) {
  QFile f(OptionsIniPath());
  QVERIFY(f.open(QIODevice::Append));
  f.write(text);
}

QByteArray ClusterIni(const FakeNode& node, const char* extra = "") {
  return "[CLUSTER]\r\nHost=127.0.0.1\r\nPort=" + QByteArray::number(node.port()) +
         "\r\nLogin=RA3ABC\r\n" + extra;
}

// The grid's rows as "CALL mark spotters".
QStringList Rows(const SpotModel* m) {
  QStringList out;
  for (int r = 0; r < m->rowCount(); ++r) {
    const int mark = m->index(r, 0).data(SpotModel::MarkRole).toInt();
    out << QStringLiteral("%1 %2 %3")
               .arg(m->index(r, SpotModel::colCall).data().toString())
               .arg(mark)
               .arg(m->index(r, SpotModel::colSpotters).data().toInt());
  }
  return out;
}

QString Row(const char* call, SpotMark mark, int spotters = 1) {
  return QStringLiteral("%1 %2 %3").arg(QLatin1String(call)).arg(int(mark)).arg(spotters);
}

// A window on the fake node with a small log: Germany worked and confirmed on 20 m, worked on
// 40 m; Italy worked on 20 m (through Sicily).
struct Spots {
  FakeNode node;
  WorkedIndex index{FixtureTable()};
  QList<RigRequest> tuned;
  QStringList calls;
  std::unique_ptr<TfrmCluster> w;

  explicit Spots(bool connect = true) {
    const QByteArray journal = Record("14 074.0", "DL1AAA", true) +
                               Record("7 050.00", "DL2BBB", false) +
                               Record("14 200.0", "IT9ZZZ", false);
    index.build(journal.constData(), 3);
    ClusterServices s;
    s.tune = [this](const RigRequest& r) { tuned << r; };
    s.putCall = [this](const QString& c) { calls << c; };
    w = std::make_unique<TfrmCluster>(std::move(s));
    w->setCountries(FixtureTable());
    w->setStanding([this](int country, int band) -> std::optional<CountryStanding> {
      const auto q = index.countryQsos(country, band >= 0 ? Band(band) : kOutOfBand);
      return CountryStanding{q.all, q.onBand, q.confirmedOnBand};
    });
    if (!connect) return;
    AppendIni(ClusterIni(node));
    w->connectToNode();
    QVERIFY(node.waitForReceived("RA3ABC\r\n"));
    QTRY_COMPARE(w->client()->state(), ClusterClient::State::Connected);
  }
  SpotModel* model() const { return w->model(); }
  template <class T>
  T* find(const char* name) const { return w->findChild<T*>(QLatin1String(name)); }
  // Sends `lines` and waits until the book holds `rows` rows.
  void feed(const QByteArray& lines, int rows) {
    node.send(lines);
    QTRY_COMPARE(w->book().size(), rows);
    w->refreshNow();
  }
};

const QByteArray kFiveSpots =
    "DX de SP5XYZ:     14025.0  DK9XX        CW 599                         1200Z\r\n"
    "DX de SP5XYZ:     7025.0   DK9XX        CW                             1201Z\r\n"
    "DX de SP5XYZ:     21025.0  DK9XX        CW                             1202Z\r\n"
    "To ALL de SP5XYZ: LA1ABC QRV soon\r\n"
    "DX de OH2BH:      14025.5  LA1ABC       CW up 1                        1203Z\r\n"
    "DX de G4ABC:      3700.0   I1ABC        SSB                            1204Z\r\n"
    "DX de DK8NE-#:    14025.9  LA1ABC       CW 25 dB                       1205Z\r\n"
    "DX de W1AW:       14195.0  XX9XX        ?                              1205Z\r\n";

}  // namespace

class TestClusterWindow : public QObject {
  Q_OBJECT
 private slots:
  void marksCollapsesNewestOnTop();
  void filters();
  void tunesTheDummyRadio();
  void nodeLinesAndCommands();
  void floodKeepsTheNewest();
  void countriesReadLater();
  void fromTheMainWindow();
  void autoConnectAtStart();
};

void TestClusterWindow::marksCollapsesNewestOnTop() {
  TempAppDir dir;
  Spots s;
  s.feed(kFiveSpots, 6);
  // LA1ABC's second spot made its row the newest but one.
  QCOMPARE(Rows(s.model()),
           (QStringList{Row("XX9XX", SpotMark::Unknown), Row("LA1ABC", SpotMark::NewCountry, 2),
                        Row("I1ABC", SpotMark::NewBand),
                        Row("DK9XX", SpotMark::NewBand), Row("DK9XX", SpotMark::Worked),
                        Row("DK9XX", SpotMark::Confirmed)}));
  // The collapsed row shows its latest spot, and who spotted it on hover.
  const int la = 1;
  QCOMPARE(s.model()->index(la, SpotModel::colFrequency).data().toString(), u"14 025.90"_s);
  QCOMPARE(s.model()->index(la, SpotModel::colSpotters).data(Qt::ToolTipRole).toString(),
           u"OH2BH, DK8NE-#"_s);
  QCOMPARE(s.model()->index(la, SpotModel::colCountry).data().toString(), u"Norway"_s);
  QCOMPARE(s.model()->index(la, SpotModel::colContinent).data().toString(), u"EU"_s);
  QCOMPARE(s.model()->index(la, SpotModel::colTime).data().toString(), u"1205Z"_s);
  // Colours: tints of the grid's base for the needed ones, a dimmed text for confirmed.
  const QPalette p = s.find<QTableView>("gridSpots")->palette();
  const QColor newCountry = s.model()->index(la, 0).data(Qt::BackgroundRole).value<QColor>();
  const QColor newBand = s.model()->index(2, 0).data(Qt::BackgroundRole).value<QColor>();
  QVERIFY(newCountry.isValid() && newBand.isValid() && newCountry != newBand);
  QVERIFY(newCountry != p.color(QPalette::Base));
  QVERIFY(!s.model()->index(4, 0).data(Qt::BackgroundRole).isValid());  // worked
  const QColor confirmed = s.model()->index(5, 0).data(Qt::ForegroundRole).value<QColor>();
  QVERIFY(confirmed.isValid() && confirmed != p.color(QPalette::Text));
  // The log changes (Norway worked on 20 m): the marks follow.
  const QByteArray more = Record("14 010.0", "LA9ZZ", false);
  s.index.append(more.constData());
  s.w->remark();
  QCOMPARE(s.model()->index(la, 0).data(SpotModel::MarkRole).toInt(), int(SpotMark::Worked));
}

void TestClusterWindow::filters() {
  TempAppDir dir;
  Spots s;
  s.feed(kFiveSpots, 6);
  auto* band = s.find<QComboBox>("cmbBand");
  auto* mode = s.find<QComboBox>("cmbMode");
  auto* continent = s.find<QComboBox>("cmbContinent");
  auto* needed = s.find<QCheckBox>("chkNeeded");
  band->setCurrentIndex(band->findText("20m"));
  QCOMPARE(Rows(s.model()), (QStringList{Row("XX9XX", SpotMark::Unknown),
                                         Row("LA1ABC", SpotMark::NewCountry, 2),
                                         Row("DK9XX", SpotMark::Confirmed)}));
  mode->setCurrentIndex(mode->findText(u"Телефон"_s));
  QCOMPARE(Rows(s.model()), (QStringList{Row("XX9XX", SpotMark::Unknown)}));
  band->setCurrentIndex(0);
  QCOMPARE(Rows(s.model()), (QStringList{Row("XX9XX", SpotMark::Unknown), Row("I1ABC", SpotMark::NewBand)}));
  mode->setCurrentIndex(mode->findText(u"CW"_s));
  needed->setChecked(true);
  QCOMPARE(Rows(s.model()), (QStringList{Row("LA1ABC", SpotMark::NewCountry, 2),
                                         Row("DK9XX", SpotMark::NewBand)}));
  // A repeat while the station is selected: its row moves to the top, and stays selected.
  auto* grid = s.find<QTableView>("gridSpots");
  grid->setCurrentIndex(s.model()->index(1, 0));
  s.node.send("DX de K1XX:        21025.2  DK9XX        CW                             1206Z\r\n");
  QTRY_COMPARE(s.w->book().rows().back().spot.hz, quint64(21'025'200));
  s.w->refreshNow();
  QCOMPARE(Rows(s.model()), (QStringList{Row("DK9XX", SpotMark::NewBand, 2),
                                         Row("LA1ABC", SpotMark::NewCountry, 2)}));
  QCOMPARE(grid->currentIndex().row(), 0);
  mode->setCurrentIndex(0);
  continent->setCurrentIndex(continent->findText("EU"));
  QCOMPARE(s.model()->rowCount(), 3);  // I1ABC, LA1ABC, DK9XX on 15 m
  // New spots pass the same filters as they come: a new band of Germany does, a call of no
  // country does not.
  s.feed("DX de SP5XYZ:  28025.0  DL5ABC  CW  1210Z\r\nDX de SP5XYZ:  28026.0  JA1ABC  CW  1210Z\r\n", 8);
  QCOMPARE(s.model()->rowCount(), 4);
  QCOMPARE(s.model()->index(0, SpotModel::colCall).data().toString(), u"DL5ABC"_s);
  continent->setCurrentIndex(0);
  QCOMPARE(s.model()->rowCount(), 4);
  needed->setChecked(false);
  QCOMPARE(s.model()->rowCount(), 8);
}

void TestClusterWindow::tunesTheDummyRadio() {
  Station st;
  st.use(kDummy, u"dummy"_s);
  st.click("btnCAT");
  QVERIFY(st.ctl->isCatOn());
  QTRY_VERIFY_WITH_TIMEOUT(!st.frequency().isEmpty(), 5000);
  FakeNode node;
  AppendIni(ClusterIni(node));
  QStringList calls;
  ClusterServices services;
  services.tune = [&](const RigRequest& r) { st.ctl->request(r); };
  services.putCall = [&](const QString& c) { calls << c; };
  TfrmCluster w(services);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  w.connectToNode();
  QVERIFY(node.waitForReceived("RA3ABC\r\n"));
  node.send("DX de SP5XYZ:  14025.0  LA1ABC  CW  1200Z\r\n"
            "DX de SP5XYZ:  3700.0   DL1ABC  SSB 1201Z\r\n"
            "DX de SP5XYZ:  14074.0  JA1ABC  FT8 1202Z\r\n");
  QTRY_COMPARE(w.book().size(), 3);
  w.refreshNow();
  auto* grid = w.findChild<QTableView*>("gridSpots");
  QCOMPARE(QApplication::focusWidget(), grid);
  // Enter on the CW spot (the bottom row): 14,025.00 in CW.
  grid->setCurrentIndex(w.model()->index(2, 0));
  QTest::keyClick(grid, Qt::Key_Return);
  QTRY_COMPARE_WITH_TIMEOUT(ShownFreqText(&st.panel), u"14 025.00"_s, 5000);
  QTRY_COMPARE_WITH_TIMEOUT(st.shownModes(), u"iCw"_s, 5000);
  QCOMPARE(calls, QStringList{"LA1ABC"});
  // A double click on the 80 m phone spot: LSB.
  const QRect cell = grid->visualRect(w.model()->index(1, SpotModel::colCall));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  QCOMPARE(calls.size(), 2);
  QTRY_COMPARE_WITH_TIMEOUT(ShownFreqText(&st.panel), u"3 700.00"_s, 5000);
  QTRY_COMPARE_WITH_TIMEOUT(st.shownModes(), u"iLsb"_s, 5000);
  // The data spot on 20 m: the upper sideband.
  grid->setCurrentIndex(w.model()->index(0, 0));
  QTest::keyClick(grid, Qt::Key_Enter);
  QTRY_COMPARE_WITH_TIMEOUT(ShownFreqText(&st.panel), u"14 074.00"_s, 5000);
  QTRY_COMPARE_WITH_TIMEOUT(st.shownModes(), u"iUsb"_s, 5000);
  QCOMPARE(calls, (QStringList{"LA1ABC", "DL1ABC", "JA1ABC"}));
  // Ctrl+Home goes to the newest, also after more came.
  node.send("DX de SP5XYZ:  7010.0  K1ABC  CW  1203Z\r\n");
  QTRY_COMPARE(w.book().size(), 4);
  grid->setCurrentIndex(w.model()->index(3, 0));
  QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
  QCOMPARE(grid->currentIndex().row(), 0);
  QCOMPARE(w.model()->index(0, SpotModel::colCall).data().toString(), u"K1ABC"_s);
}

void TestClusterWindow::nodeLinesAndCommands() {
  TempAppDir dir;
  Spots s;
  auto* memo = s.find<QPlainTextEdit>("memoNode");
  QTRY_VERIFY(memo->toPlainText().contains("Hello RA3ABC, this is FAKE-1"));
  s.node.send("WWV de W0MU <18>:   SFI=150, A=8\r\nDX de SP5XYZ: 14O74.0 DL1ABC x 1234Z\r\n");
  QTRY_VERIFY(memo->toPlainText().contains("WWV de W0MU <18>:   SFI=150, A=8"));
  // Not a spot: shown with the reason.
  QTRY_VERIFY(memo->toPlainText().contains(u"DX de SP5XYZ: 14O74.0 DL1ABC x 1234Z    [не спот: не частота: \"14O74.0\"]"_s));
  QCOMPARE(s.w->book().size(), 0);
  auto* command = s.find<QLineEdit>("edtCommand");
  QTest::keyClicks(command, "SH/DX 5");
  QTest::keyClick(command, Qt::Key_Return);
  QVERIFY(s.node.waitForReceived("SH/DX 5\r\n"));
  QVERIFY(command->text().isEmpty());
  // The listing's spots come into the grid.
  s.feed("  14074.0  DL1ABC       2-Jan-2027 1234Z  FT8 -12dB   <SP5XYZ>\r\n", 1);
  QCOMPARE(s.model()->index(0, SpotModel::colCall).data().toString(), u"DL1ABC"_s);
  // The node hangs up: the state says so; Disconnect ends the attempts.
  s.node.dropClients();
  QTRY_COMPARE(s.w->client()->state(), ClusterClient::State::Waiting);
  QVERIFY(s.find<QLabel>("lblState")->text().contains(u"новая попытка"_s));
  s.find<QPushButton>("btnConnect")->click();
  QCOMPARE(s.w->client()->state(), ClusterClient::State::Off);
  QTest::keyClicks(command, "SH/DX");
  QTest::keyClick(command, Qt::Key_Return);
  QCOMPARE(command->text(), u"SH/DX"_s);  // kept: nothing was sent
}

void TestClusterWindow::floodKeepsTheNewest() {
  TempAppDir dir;
  Spots s;
  s.w->show();
  s.node.startFlood(20000);
  QTRY_VERIFY_WITH_TIMEOUT(s.node.floodSent() >= 12000, 20000);
  s.node.stopFlood();
  const qint64 sent = s.node.floodSent();
  // Every spot is read (the calls differ: no collapse); the book keeps the newest 10,000.
  QTRY_VERIFY_WITH_TIMEOUT(s.w->book().nextSerial() - 1 == sent, 20000);
  QCOMPARE(s.w->book().size(), kMaxSpots);
  s.w->refreshNow();
  QCOMPARE(s.model()->rowCount(), kMaxSpots);
  // Newest on top: the last spot sent.
  const SpotRow& newest = s.w->book().rows().back();
  QCOMPARE(s.model()->index(0, SpotModel::colCall).data().toString(), QString::fromLatin1(newest.spot.call));
  QCOMPARE(s.w->client()->state(), ClusterClient::State::Connected);
}

// Spots that came before the country list was read get their countries and marks once it is.
void TestClusterWindow::countriesReadLater() {
  TempAppDir dir;
  Spots s(false);
  s.w->setCountries(nullptr);
  s.w->takeLines({"DX de SP5XYZ:  14025.0  LA1ABC  CW  1200Z"});
  s.w->refreshNow();
  QCOMPARE(Rows(s.model()), QStringList{Row("LA1ABC", SpotMark::Unknown)});
  s.w->setCountries(FixtureTable());
  QCOMPARE(Rows(s.model()), QStringList{Row("LA1ABC", SpotMark::NewCountry)});
  QCOMPARE(s.model()->index(0, SpotModel::colCountry).data().toString(), u"Norway"_s);
}

void TestClusterWindow::fromTheMainWindow() {
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  TfrmMain main;
  main.show();
  main.TimerTimer();
  QTRY_VERIFY(main.logbook()->loaded());
  main.findChild<QAction*>("mnuCluster")->trigger();
  TfrmCluster* w = main.cluster()->window();
  QVERIFY(w && w->isVisible());
  QCOMPARE(w->windowTitle(), u"DX-кластер"_s);
  QVERIFY(QTest::qWaitForWindowActive(w));
  QCOMPARE(QApplication::focusWidget(), w->findChild<QTableView*>("gridSpots"));
  w->takeLines({"DX de SP5XYZ:  14025.0  LA1ABC/P  CW  1200Z"});
  w->refreshNow();
  // With CAT off nothing is tuned; the call still goes to the next QSO.
  auto* grid = w->findChild<QTableView*>("gridSpots");
  grid->setCurrentIndex(w->model()->index(0, 0));
  QTest::keyClick(grid, Qt::Key_Return);
  QString shown;
  WhenModalShows([&](QWidget* m) {
    auto* ed = qobject_cast<TfrmEditRecord*>(m);
    shown = ed ? ed->Data3->text() : u"?"_s;
    m->findChild<QPushButton*>("btnCancel")->click();
  });
  main.mnuAddRecordClick();
  QCOMPARE(shown, u"LA1ABC/P"_s);
  // Used once: the QSO after it starts empty.
  WhenModalShows([&](QWidget* m) {
    auto* ed = qobject_cast<TfrmEditRecord*>(m);
    shown = ed ? ed->Data3->text() : u"?"_s;
    m->findChild<QPushButton*>("btnCancel")->click();
  });
  main.mnuAddRecordClick();
  QCOMPARE(shown, QString());
}

void TestClusterWindow::autoConnectAtStart() {
  FakeNode node;
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  AppendIni(ClusterIni(node, "AutoConnect=1\r\n"));
  TfrmMain main;
  main.TimerTimer();
  QVERIFY(node.waitForReceived("RA3ABC\r\n"));
  QVERIFY(main.cluster()->window());
  QVERIFY(!main.cluster()->window()->isVisible());  // it connects; the window opens on Ctrl+K
}

QTEST_MAIN(TestClusterWindow)
#include "test_clusterwindow.moc"
