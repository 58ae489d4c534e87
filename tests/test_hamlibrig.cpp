// Radios driven by Hamlib: its dummy radio in this process, a rigctld daemon that other
// programs share, and Hamlib's own FT-840 driver against the simulated radio, whose answers
// must agree with the built-in link's.
#include "rig/CatControl.h"
#include "fixtures/FileBytes.h"
#include "fixtures/PanelView.h"
#include "fixtures/ModalHelper.h"
#include "fixtures/RigStation.h"
#include "fixtures/Rigctld.h"
#include "fixtures/SimRadio.h"
#include "fixtures/TempAppDir.h"
#include "platform/Settings.h"
#include "freqdb/FreqFile.h"
#include "freqdb/FreqRecord.h"
#include "freqdb/TfrmBaseFreq.h"
#include "rig/FrontPanel.h"
#include "rig/HamlibRig.h"

#include <QApplication>
#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTableWidget>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kDummy = 1;
constexpr int kRigctld = 2;
constexpr int kHamlibFt840 = 1011;

// The window's event loop runs a zero-delay timer within `boundMs`.
bool UiResponds(int boundMs) {
  bool fired = false;
  QTimer::singleShot(0, qApp, [&fired] { fired = true; });
  QElapsedTimer t;
  t.start();
  while (!fired && t.elapsed() < boundMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return fired;
}

// Waits for `done` while checking, all along, that the window answers within a second.
bool RespondingUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms || !UiResponds(1000)) return false;
  }
  return true;
}

// Counts the modal windows that open while it lives, closing each.
class ModalCount {
 public:
  ModalCount() : m_count(std::make_shared<int>(0)), m_live(std::make_shared<bool>(true)) { watch(); }
  ~ModalCount() { *m_live = false; }
  int count() const { return *m_count; }

 private:
  void watch() {
    auto count = m_count;
    auto live = m_live;
    WhenModalShows(
        [count, live](QWidget* w) {
          if (!*live) return;
          ++*count;
          w->close();
        },
        60000);
  }
  std::shared_ptr<int> m_count;
  std::shared_ptr<bool> m_live;
};

}  // namespace

class TestHamlibRig : public QObject {
  Q_OBJECT
 private slots:
  // ---- Hamlib's dummy radio, in this process ----

  void modelList() {
    const std::vector<HamlibModel> models = HamlibModels();
    QVERIFY(models.size() > 100);
    auto has = [&models](int model, const char* maker, const char* name) {
      for (const HamlibModel& m : models)
        if (m.model == model) return m.maker == QLatin1String(maker) && m.name == QLatin1String(name);
      return false;
    };
    QVERIFY(has(kDummy, "Hamlib", "Dummy"));
    QVERIFY(has(kRigctld, "Hamlib", "NET rigctl"));
    QVERIFY(has(kHamlibFt840, "Yaesu", "FT-840"));
    for (std::size_t i = 1; i < models.size(); ++i)
      QVERIFY(QString::compare(models[i - 1].maker, models[i].maker, Qt::CaseInsensitive) <= 0);
    QVERIFY(std::none_of(models.begin(), models.end(),
                         [](const HamlibModel& m) { return m.model == 999999; }));
  }

  // Frequency and mode set and read back through the Rig interface alone.
  void dummyThroughRig() {
    HamlibRig rig(kDummy);
    QCOMPARE(rig.name(), u"Hamlib Dummy"_s);
    CatSettings s;
    s.port = u"dummy"_s;
    QVERIFY(rig.open(s));
    QCOMPARE(rig.state().link, RigLink::Waiting);
    auto pollUntil = [&rig](const std::function<bool()>& done) {
      QElapsedTimer t;
      t.start();
      while (!done() && t.elapsed() < 5000) {
        rig.poll();
        QTest::qWait(20);
      }
      return done();
    };
    QVERIFY(pollUntil([&] { return rig.state().link == RigLink::On; }));

    rig.request(RigRequest::TuneTo(14'195'000, RigMode::Usb));
    QVERIFY(pollUntil([&] { return rig.state().frequencyHz == 14'195'000; }));
    QCOMPARE(rig.state().mode, RigMode::Usb);
    QVERIFY(rig.state().lit[Ind::Usb]);
    rig.request(RigRequest::Mode(RigMode::Cw));
    QVERIFY(pollUntil([&] { return rig.state().mode == RigMode::Cw; }));
    QVERIFY(rig.state().lit[Ind::Cw] && !rig.state().lit[Ind::Usb]);
    rig.request(RigRequest::Step(RigRequest::BandStep, true, true));
    QVERIFY(pollUntil([&] { return rig.state().frequencyHz == 15'195'000; }));
    rig.request(RigRequest::Step(RigRequest::DialStep, false));
    // The dummy's finest step is 1 Hz; the dial moves by at least the display's 10 Hz.
    QVERIFY(pollUntil([&] { return rig.state().frequencyHz < 15'195'000; }));
    QCOMPARE(rig.state().frequencyHz, 15'194'990);

    QVERIFY(rig.close());
    QCOMPARE(rig.state().link, RigLink::Off);
    QVERIFY(rig.waitForEndedSessions(10000));
  }

  // The panel with the dummy: the display follows it, band and mode buttons act through
  // Hamlib, and the one thing the dummy cannot do (PTT) is not offered.
  void dummyThroughPanel() {
    Station st;
    st.use(kDummy, u"dummy"_s);
    st.click("btnCAT");
    QVERIFY(st.ctl->isCatOn());
    QTRY_VERIFY_WITH_TIMEOUT(!st.frequency().isEmpty(), 5000);
    QCOMPARE(ShownFreqText(&st.panel), st.frequency());
    QVERIFY(!st.button("btnMOX")->isEnabled());
    for (const char* b : {"btnSSB", "btnCW", "btnAM", "btnFM", "btnUP", "btnDOWN", "btnAB",
                          "btnSPLIT", "btnFreqUp", "btnFreqDown", "btn160", "btn20", "btn10"})
      QVERIFY2(st.button(b)->isEnabled(), b);

    st.click("btn20");
    QTRY_COMPARE_WITH_TIMEOUT(ShownFreqText(&st.panel), u"14 100.00"_s, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(st.shownModes(), u"iUsb"_s, 5000);
    st.click("btnCW");
    QTRY_COMPARE_WITH_TIMEOUT(st.shownModes(), u"iCw"_s, 5000);
    st.click("btnSSB");  // from CW: LSB
    QTRY_COMPARE_WITH_TIMEOUT(st.shownModes(), u"iLsb"_s, 5000);
    st.click("btnSSB");
    QTRY_COMPARE_WITH_TIMEOUT(st.shownModes(), u"iUsb"_s, 5000);
    st.click("btnUP");
    QTRY_COMPARE_WITH_TIMEOUT(ShownFreqText(&st.panel), u"14 200.00"_s, 5000);
    st.click("btn160");
    QTRY_COMPARE_WITH_TIMEOUT(ShownFreqText(&st.panel), u"1 840.00"_s, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(st.shownModes(), u"iLsb"_s, 5000);
    // Indicators the dummy cannot report stay dark.
    for (const char* dark : {"iTx", "iRx", "iGen", "iMTune", "iNar", "iSwr", "iTuner", "iWait",
                             "iFast", "iMinus", "iPlus", "iTone", "iScan", "iClar"})
      QVERIFY2(!st.shown(dark), dark);

    st.click("btnCAT");
    QVERIFY(!st.ctl->isCatOn());
    QCOMPARE(ShownFreqText(&st.panel), u"Off..."_s);
    for (const char* b : {"btnSSB", "btn20", "btnMOX"}) QVERIFY(!st.button(b)->isEnabled());
  }

  // The frequency database tunes a radio beyond the FT-840's range: rows as freq.dat holds
  // them for 2 m, 23 cm and 3 cm, each sent to Hamlib's dummy as its exact frequency.
  void baseFreqTunesVhfRows() {
    Station st;
    QVERIFY(QDir().mkdir(st.dir.path() + "/Data"));
    QByteArray dat;
    for (const FreqRow& row : {FreqRow{u"144 300.0"_s, u"FM"_s, u"2m"_s},
                               FreqRow{u"1296 200."_s, u"USB"_s, u"23cm"_s},
                               FreqRow{u"10368 100"_s, u"USB"_s, u"3cm"_s}}) {
      const FreqRecord r = PackFreqRecord(u"VHF"_s, row);
      dat.append(r.bytes.data(), kFreqRecordSize);
    }
    PutBytes(FreqFilePath(), dat);
    PutBytes(FreqCatPath(), JoinCategoryLines({u"Без категории"_s, u"VHF"_s}));

    HamlibRig rig(kDummy);
    CatSettings settings;
    settings.port = u"dummy"_s;
    QVERIFY(rig.open(settings));
    auto pollUntil = [&rig](const std::function<bool()>& done) {
      QElapsedTimer t;
      t.start();
      while (!done() && t.elapsed() < 5000) {
        rig.poll();
        QTest::qWait(20);
      }
      return done();
    };
    QVERIFY(pollUntil([&] { return rig.state().link == RigLink::On; }));

    ModalCount errors;  // "неверное значение частоты." would be one
    TfrmBaseFreq window(nullptr, {[](const QString&) { return 7; },
                                  [&rig] { return rig.state(); },
                                  [&rig](const RigRequest& r) { rig.request(r); }});
    QVERIFY(window.created());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.findChild<QListWidget*>(u"FreqCategory"_s)->setCurrentRow(1);
    auto* grid = window.findChild<QTableWidget*>(u"ListFreq"_s);
    auto* setFreq = window.findChild<QAction*>(u"mnuSetFreq"_s);
    const qint64 expected[] = {144'300'000, 1'296'200'000, 10'368'100'000};
    for (int row = 0; row < 3; ++row) {
      grid->setCurrentCell(row, 0);
      window.ListFreqClick();
      QVERIFY2(setFreq->isEnabled(), qPrintable(grid->item(row, 0)->text()));
      setFreq->trigger();
      QVERIFY2(pollUntil([&] { return rig.state().frequencyHz == expected[row]; }),
               qPrintable(QString::number(rig.state().frequencyHz)));
    }
    QCOMPARE(rig.state().mode, RigMode::Usb);
    QCOMPARE(errors.count(), 0);
    window.hide();
    QVERIFY(rig.close());
    QVERIFY(rig.waitForEndedSessions(10000));
  }

  // ---- A radio shared through rigctld ----

  void rigctldShared() {
    Rigctld daemon;
    Station st;
    st.use(kRigctld, daemon.address());

    // Nobody listens yet: the port message, naming the address, and CAT control stays off.
    ModalSeen seen;
    RecordAndPressInNextModal(&seen, u"OK"_s, 10000);
    st.click("btnCAT");
    QTRY_VERIFY_WITH_TIMEOUT(seen.seen, 10000);
    QCOMPARE(seen.text, u"Не могу открыть порт "_s + daemon.address());
    QVERIFY(!st.ctl->isCatOn());
    QTRY_VERIFY(st.panel.findChild<QLabel*>(u"iFreq"_s)->isHidden());

    QVERIFY2(daemon.start(), qPrintable(daemon.error()));
    ModalCount modals;
    st.click("btnCAT");
    QVERIFY(st.ctl->isCatOn());
    QTRY_VERIFY_WITH_TIMEOUT(!st.frequency().isEmpty(), 5000);

    // Another program tunes the radio: the display follows.
    QVERIFY2(daemon.rigctl({u"F"_s, u"7074000"_s}), qPrintable(daemon.error()));
    QTRY_COMPARE_WITH_TIMEOUT(ShownFreqText(&st.panel), u"7 074.00"_s, 5000);
    // A band button here: the other program reads it back.
    st.click("btn40");
    QTRY_COMPARE_WITH_TIMEOUT(daemon.rigctl({u"f"_s}).value_or(QString()), u"7040000"_s, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(ShownFreqText(&st.panel), u"7 040.00"_s, 5000);

    // The daemon dies: "Нет связи", the window answering all along; nothing modal.
    daemon.kill();
    QVERIFY(RespondingUntil([&] { return ShowsNoLink(&st.panel); }, 10000));
    QVERIFY(st.ctl->isCatOn());
    QCOMPARE(st.frequency(), QString());
    QCOMPARE(ShownFreqText(&st.panel), u"7 040.00"_s);  // greyed

    // It comes back (a fresh dummy, on its own frequency): the display does too.
    QVERIFY2(daemon.start(), qPrintable(daemon.error()));
    QVERIFY(RespondingUntil([&] { return !ShowsNoLink(&st.panel); }, 10000));
    QVERIFY(!st.frequency().isEmpty());
    QVERIFY2(daemon.rigctl({u"F"_s, u"3600000"_s}), qPrintable(daemon.error()));
    QTRY_COMPARE_WITH_TIMEOUT(ShownFreqText(&st.panel), u"3 600.00"_s, 5000);
    QCOMPARE(modals.count(), 0);

    st.click("btnCAT");
    QVERIFY(!st.ctl->isCatOn());
  }

  // Split set by another program shows, and a press of SPLIT toggles what the radio reports
  // (the first press after "S 1 VFOB" turns it off). When the radio goes silent, nothing of
  // its last answer stays lit.
  void splitFromTheRadio() {
    Rigctld daemon;
    QVERIFY2(daemon.start(), qPrintable(daemon.error()));
    Station st;
    st.use(kRigctld, daemon.address());
    ModalCount modals;  // a box (no open, no answer) is closed and counted, never waited on
    st.click("btnCAT");
    QTRY_VERIFY_WITH_TIMEOUT(st.ctl->reading().valid || modals.count() > 0, 12000);
    QCOMPARE(modals.count(), 0);
    QVERIFY(!st.shown("iSplit"));
    auto radioSplit = [&daemon] {
      return daemon.rigctl({u"s"_s}).value_or(QString()).section(u'\n', 0, 0);
    };

    QVERIFY2(daemon.rigctl({u"M"_s, u"PKTUSB"_s, u"0"_s, u"S"_s, u"1"_s, u"VFOB"_s}),
             qPrintable(daemon.error()));
    QTRY_VERIFY_WITH_TIMEOUT(st.shown("iSplit"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(st.modeRow(), u"PKTUSB"_s, 5000);
    QVERIFY(st.ctl->reading().split);
    QVERIFY(st.ctl->reading().txHz > 0);

    st.click("btnSPLIT");
    QTRY_COMPARE_WITH_TIMEOUT(radioSplit(), u"0"_s, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!st.shown("iSplit"), 5000);
    QCOMPARE(st.ctl->reading().txHz, 0);
    st.click("btnSPLIT");
    QTRY_COMPARE_WITH_TIMEOUT(radioSplit(), u"1"_s, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(st.shown("iSplit"), 5000);

    daemon.kill();
    QTRY_VERIFY_WITH_TIMEOUT(ShowsNoLink(&st.panel), 10000);
    QCOMPARE(st.modeRow(), QString());
    for (const IndicatorRow& row : kIndicators) QVERIFY2(!st.shown(row.name), row.name);
    QCOMPARE(st.ctl->reading(), RigReading{});
    st.click("btnCAT");
  }

  // ---- Two drivers of the same radio ----

  void hamlibFt840AgreesWithBuiltIn_data() {
    QTest::addColumn<quint32>("frequency");  // units of 10 Hz, as the radio reports it
    QTest::addColumn<int>("modeCode");
    QTest::addColumn<bool>("transmit");
    QTest::newRow("14 195.00 USB") << quint32(1419500) << 1 << false;
    QTest::newRow("7 040.00 LSB") << quint32(704000) << 0 << false;
    QTest::newRow("3 650.50 CW") << quint32(365050) << 2 << false;
    QTest::newRow("21 300.00 AM") << quint32(2130000) << 3 << false;
    QTest::newRow("29 600.00 FM transmitting") << quint32(2960000) << 4 << true;
  }
  void hamlibFt840AgreesWithBuiltIn() {
    QFETCH(quint32, frequency);
    QFETCH(int, modeCode);
    QFETCH(bool, transmit);
    SimRadio radio;
    QVERIFY(radio.isOk());
    SimRadio::State s = radio.state();
    s.frequency = frequency;
    s.modeCode = std::uint8_t(modeCode);
    if (transmit) s.flags3 |= 0x80;
    radio.setState(s);

    struct Seen {
      QString text, modes, txRx;
      qint64 hz = 0;
      RigMode mode = RigMode::None;
    };
    Station st;
    auto look = [&st](int model, const QString& port) {
      Seen seen;
      st.use(model, port);
      st.click("btnCAT");
      if (!st.ctl->isCatOn()) return seen;
      if (!QTest::qWaitFor([&] { return !st.frequency().isEmpty(); }, 10000)) return seen;
      seen.text = ShownFreqText(&st.panel);
      seen.modes = st.shownModes();
      seen.txRx = st.shown("iTx") ? u"TX"_s : st.shown("iRx") ? u"BUSY"_s : QString();
      seen.hz = st.ctl->rigState().frequencyHz;
      seen.mode = st.ctl->rigState().mode;
      st.click("btnCAT");
      return seen;
    };
    const Seen builtIn = look(0, radio.portName());
    QVERIFY(!builtIn.text.isEmpty());
    const Seen hamlib = look(kHamlibFt840, radio.portName());
    QCOMPARE(hamlib.text, builtIn.text);
    QCOMPARE(hamlib.hz, builtIn.hz);
    QCOMPARE(hamlib.mode, builtIn.mode);
    QCOMPARE(hamlib.modes, builtIn.modes);
    // Hamlib's FT-840 driver cannot read PTT back: TX and BUSY stay dark with it.
    QCOMPARE(builtIn.txRx, transmit ? u"TX"_s : u"BUSY"_s);
    QCOMPARE(hamlib.txRx, QString());
  }

  // A band button through Hamlib's FT-840 driver tunes the simulated radio as the built-in
  // link's does.
  void hamlibFt840Tunes() {
    SimRadio radio;
    QVERIFY(radio.isOk());
    Station st;
    st.use(kHamlibFt840, radio.portName());
    st.click("btnCAT");
    QTRY_VERIFY_WITH_TIMEOUT(!st.frequency().isEmpty(), 10000);
    st.click("btn20");
    QTRY_COMPARE_WITH_TIMEOUT(radio.state().frequency, 1410000u, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(ShownFreqText(&st.panel), u"14 100.00"_s, 10000);
    st.click("btnCAT");
  }
};

QTEST_MAIN(TestHamlibRig)
#include "test_hamlibrig.moc"
