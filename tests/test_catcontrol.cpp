// The transceiver panel against a simulated radio on a real pseudo-terminal: switching CAT
// control, polling, the display and what each front-panel button puts on the line.
#include "platform/Settings.h"
#include "rig/CatControl.h"
#include "rig/FrontPanel.h"
#include "rig/Rig.h"
#include "rig/ft840/CommCAT.h"
#include "rig/SMeterBar.h"
#include "rig/ft840/StatusDecode.h"
#include "fixtures/PanelView.h"
#include "fixtures/CatText.h"
#include "fixtures/ModalHelper.h"
#include "fixtures/TempAppDir.h"
#include "fixtures/SimRadio.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

namespace {

using namespace Qt::StringLiterals;

const QString kFrontPanel[] = {
    "btnSSB", "btnCW",       "btnAM",     "btnFM",  "btnDOWN", "btnUP",  "btnLock", "btnMOX",
    "btnAB",  "btnA_B",      "btnSPLIT",  "btnFreqDown", "btnFreqUp", "btn160", "btn80", "btn40",
    "btn30",  "btn20",       "btn17",     "btn15",  "btn12",   "btn10"};

bool IsPoll(const CatBlock& b) { return b[4] == 0xF7 || b[4] == 0xFA || b[4] == 0x10; }

// The barrier's marker: an A=B block with a value the panel never sends (the radio ignores it).
constexpr std::uint8_t kMarkerValue = 0xA5;
bool IsMarker(const CatBlock& b) {
  return b == BuildCatCommand(CatCommandKind::VfoCopy, kMarkerValue);
}

// The panel's timers as the tests run them: a quick poll and blanking, so that a test waits
// for events, not for the real intervals (checked once, in panelPieces). WaitTimer keeps its
// 2 s unless a test wants it to fire: a radio that answers must never lose that race.
constexpr int kTestPollMs = 50;
constexpr int kTestBlankMs = 100;

// One panel, its timers and a radio, in a fresh AppDir.
struct PanelRig {
  enum Timers { Quick, Real };

  TempAppDir dir;
  SimRadio radio;
  QWidget panel;
  QObject timers;
  QAction mnuOptions{u"Настройка"_s};
  QToolButton btnOptions;
  CatControl* ctl = nullptr;

  explicit PanelRig(Timers t = Quick) {
    panel.resize(829, 104);
    ctl = new CatControl(&panel, &timers);
    ctl->setOptionsEntries(&mnuOptions, &btnOptions);
    if (t == Quick) {
      timer("TimerSent")->setInterval(kTestPollMs);
      timer("TimerBay")->setInterval(kTestBlankMs);
    }
    panel.show();
  }
  ~PanelRig() {
    if (ctl->isCatOn()) ctl->btnCATClick();
    delete ctl;
    MainSettings.DownUpStep = QStringLiteral("100 kHz");
  }

  void writeIni(const QString& port, const QString& pacing = QStringLiteral("0")) {
    QFile f(OptionsIniPath());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QByteArray text = "[CAT]\r\nComPort=" + port.toUtf8() + "\r\n";
    if (!pacing.isNull()) text += "Pacing=" + pacing.toUtf8() + "\r\n";
    text += "DOWN/UPStep=100 kHz\r\n";
    f.write(text);
  }
  void useRadio(const QString& pacing = QStringLiteral("0")) { writeIni(radio.portName(), pacing); }

  QToolButton* button(const QString& name) const {
    return panel.findChild<QToolButton*>(name);
  }
  QLabel* label(const QString& name) const { return panel.findChild<QLabel*>(name); }
  bool shown(const char* name) const { return !label(QLatin1String(name))->isHidden(); }
  QTimer* timer(const char* name) const {
    return timers.findChild<QTimer*>(QLatin1String(name));
  }
  SMeterBar* meter() const { return panel.findChild<SMeterBar*>(QStringLiteral("SMetr")); }

  void clickCat() { QTest::mouseClick(button(QStringLiteral("btnCAT")), Qt::LeftButton); }

  // Returns once the radio has everything the program wrote before the call: the line keeps
  // its order, so the arrival of a marker block sent now proves it. The thread waits without
  // running events, so no timer of the panel writes in between. Needs the port open.
  bool barrier(int timeoutMs = 5000) {
    const std::size_t from = radio.received().size();
    if (!SendCatCommand(CatCommandKind::VfoCopy, kMarkerValue)) return false;
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
      const auto blocks = radio.received();
      for (std::size_t i = from; i < blocks.size(); ++i)
        if (IsMarker(blocks[i])) return true;
      if (deadline.hasExpired()) return false;
      const int left = int(std::max<qint64>(1, deadline.remainingTime()));
      radio.waitForBlocks(int(blocks.size()) + 1, left);
    }
  }

  // Command blocks received apart from the poll and the barriers' markers.
  std::vector<CatBlock> commands() const {
    std::vector<CatBlock> out;
    for (const CatBlock& b : radio.received())
      if (!IsPoll(b) && !IsMarker(b)) out.push_back(b);
    return out;
  }
  int commandCount() const { return int(commands().size()); }
};

bool WaitShowing(PanelRig& r, const QString& text, int ms = 5000) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    if (ShownFreqText(&r.panel) == text) return true;
    QTest::qWait(10);
  }
  return ShownFreqText(&r.panel) == text;
}

// Watches for modal windows from its creation until it goes (or `ms` have passed), closing
// any that opens. Created before the action, it also catches a box the action opens at once.
class ModalWatch {
 public:
  explicit ModalWatch(int ms = 5000) : m_state(std::make_shared<State>()) {
    WhenModalShows(
        [state = m_state](QWidget* w) {
          if (!state->active) return;
          state->seen = true;
          w->close();
        },
        ms);
  }
  ~ModalWatch() { m_state->active = false; }
  bool seen() const { return m_state->seen; }

 private:
  struct State {
    bool active = true;
    bool seen = false;
  };
  std::shared_ptr<State> m_state;
};

// Sees whether a modal window opens within `ms`, closing it if one does.
bool ModalAppears(int ms) {
  ModalWatch watch(ms);
  QTest::qWait(ms + 100);
  return watch.seen();
}

bool UiResponds(int boundMs) {
  bool fired = false;
  QTimer::singleShot(0, qApp, [&fired] { fired = true; });
  QElapsedTimer t;
  t.start();
  while (!fired && t.elapsed() < boundMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return fired;
}

// Runs one tick of a timer now, as its expiry would.
bool Tick(QTimer* t) { return QMetaObject::invokeMethod(t, "timeout", Qt::DirectConnection); }

}  // namespace

class TestCatControl : public QObject {
  Q_OBJECT
 private slots:
  // Any frequency reads whole on the display: above 1 GHz the digits get smaller, none is cut.
  void displayFitsMicrowaveFrequencies_data() {
    QTest::addColumn<qint64>("hz");
    QTest::addColumn<QString>("text");
    QTest::newRow("20m") << qint64(14'195'000) << "14 195.00";
    QTest::newRow("2m") << qint64(144'300'000) << "144 300.00";
    QTest::newRow("70cm") << qint64(432'100'000) << "432 100.00";
    QTest::newRow("23cm") << qint64(1'296'200'000) << "1296 200.00";
    QTest::newRow("3cm") << qint64(10'368'100'000) << "10368 100.00";
    QTest::newRow("1.25cm") << qint64(24'048'100'000) << "24048 100.00";
  }
  void displayFitsMicrowaveFrequencies() {
    QFETCH(qint64, hz);
    QFETCH(QString, text);
    QWidget trx;
    trx.resize(829, 104);
    FrontPanel panel(&trx);
    RigState state;
    state.link = RigLink::On;
    state.frequencyHz = hz;
    panel.showState(state);
    QCOMPARE(ShownFreqText(&trx), text);
    QLabel* label = panel.freqLabel();
    QVERIFY(QFontMetrics(label->font()).horizontalAdvance(text) <= label->contentsRect().width());
    // HF keeps the display's own size.
    if (hz < 1'000'000'000) QCOMPARE(label->font().pixelSize(), 27);
  }

  // ---- the panel as built ----

  void buttonsPlaced_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("bold");
    QTest::newRow("btnCAT") << "btnCAT" << "CAT on" << QRect(8, 8, 105, 17) << true;
    QTest::newRow("btnSSB") << "btnSSB" << "SSB" << QRect(8, 32, 49, 17) << false;
    QTest::newRow("btnCW") << "btnCW" << "CW" << QRect(8, 56, 49, 17) << false;
    QTest::newRow("btnAM") << "btnAM" << "AM" << QRect(64, 32, 49, 17) << false;
    QTest::newRow("btnFM") << "btnFM" << "FM" << QRect(64, 56, 49, 17) << false;
    QTest::newRow("btnDOWN") << "btnDOWN" << "DOWN" << QRect(8, 80, 49, 17) << false;
    QTest::newRow("btnUP") << "btnUP" << "UP" << QRect(64, 80, 49, 17) << false;
    QTest::newRow("btnMOX") << "btnMOX" << "MOX" << QRect(464, 8, 105, 17) << true;
    QTest::newRow("btnAB") << "btnAB" << "A/B" << QRect(464, 32, 49, 17) << false;
    QTest::newRow("btnA_B") << "btnA_B" << "A=B" << QRect(520, 32, 49, 17) << false;
    QTest::newRow("btnLock") << "btnLock" << "LOCK" << QRect(464, 56, 49, 17) << false;
    QTest::newRow("btnSPLIT") << "btnSPLIT" << "SPLIT" << QRect(520, 56, 49, 17) << false;
    QTest::newRow("btnFreqDown") << "btnFreqDown" << "<" << QRect(464, 80, 49, 17) << false;
    QTest::newRow("btnFreqUp") << "btnFreqUp" << ">" << QRect(520, 80, 49, 17) << false;
    QTest::newRow("btn160") << "btn160" << "160" << QRect(584, 16, 65, 17) << false;
    QTest::newRow("btn80") << "btn80" << "80" << QRect(584, 32, 33, 17) << false;
    QTest::newRow("btn17") << "btn17" << "17" << QRect(616, 32, 33, 17) << false;
    QTest::newRow("btn40") << "btn40" << "40" << QRect(584, 48, 33, 17) << false;
    QTest::newRow("btn15") << "btn15" << "15" << QRect(616, 48, 33, 17) << false;
    QTest::newRow("btn30") << "btn30" << "30" << QRect(584, 64, 33, 17) << false;
    QTest::newRow("btn12") << "btn12" << "12" << QRect(616, 64, 33, 17) << false;
    QTest::newRow("btn20") << "btn20" << "20" << QRect(584, 80, 33, 17) << false;
    QTest::newRow("btn10") << "btn10" << "10" << QRect(616, 80, 33, 17) << false;
  }
  void buttonsPlaced() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    QFETCH(bool, bold);
    PanelRig r;
    QToolButton* b = r.button(name);
    QVERIFY(b);
    QCOMPARE(b->parentWidget(), &r.panel);
    QCOMPARE(b->text(), caption);
    QCOMPARE(b->geometry(), geometry);
    QCOMPARE(b->font().bold(), bold);
    QCOMPARE(b->isEnabled(), name == "btnCAT");
  }

  void displayPlaced_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("look");  // panel, left, yellow, red
    QTest::newRow("iTx") << "iTx" << "TX" << QRect(3, 8, 32, 13) << "red";
    QTest::newRow("iRx") << "iRx" << "BUSY" << QRect(3, 24, 32, 13) << "yellow";
    QTest::newRow("iSplit") << "iSplit" << "SPLIT" << QRect(3, 40, 32, 13) << "yellow";
    QTest::newRow("iGen") << "iGen" << "GEN" << QRect(3, 56, 32, 13) << "yellow";
    QTest::newRow("iVfoA") << "iVfoA" << "VFO-A" << QRect(48, 8, 32, 13) << "left";
    QTest::newRow("iVfoB") << "iVfoB" << "VFO-B" << QRect(48, 24, 32, 13) << "left";
    QTest::newRow("iMem") << "iMem" << "MEM" << QRect(48, 40, 32, 13) << "left";
    QTest::newRow("iMTune") << "iMTune" << "M-TUNE" << QRect(48, 56, 41, 13) << "left";
    QTest::newRow("iLsb") << "iLsb" << "LSB" << QRect(96, 8, 33, 13) << "panel";
    QTest::newRow("iUsb") << "iUsb" << "USB" << QRect(128, 8, 33, 13) << "panel";
    QTest::newRow("iCw") << "iCw" << "CW" << QRect(160, 8, 33, 13) << "panel";
    QTest::newRow("iAm") << "iAm" << "AM" << QRect(192, 8, 33, 13) << "panel";
    QTest::newRow("iFm") << "iFm" << "FM" << QRect(216, 8, 33, 13) << "panel";
    QTest::newRow("iNar") << "iNar" << "NAR" << QRect(248, 8, 33, 13) << "yellow";
    QTest::newRow("iSwr") << "iSwr" << "HI SWR" << QRect(288, 8, 41, 13) << "red";
    QTest::newRow("iTuner") << "iTuner" << "TUNER" << QRect(288, 24, 41, 13) << "yellow";
    QTest::newRow("iWait") << "iWait" << "WAIT" << QRect(296, 40, 33, 13) << "panel";
    QTest::newRow("iFast") << "iFast" << "FAST" << QRect(104, 56, 33, 13) << "yellow";
    QTest::newRow("iLock") << "iLock" << "LOCK" << QRect(144, 56, 33, 13) << "yellow";
    QTest::newRow("iMinus") << "iMinus" << "--" << QRect(184, 56, 17, 13) << "panel";
    QTest::newRow("iPlus") << "iPlus" << "+" << QRect(200, 56, 17, 13) << "panel";
    QTest::newRow("iTone") << "iTone" << "TONE" << QRect(216, 56, 33, 13) << "yellow";
    QTest::newRow("iScan") << "iScan" << "SCAN" << QRect(256, 56, 33, 13) << "panel";
    QTest::newRow("iClar") << "iClar" << "CLAR" << QRect(296, 56, 33, 13) << "yellow";
  }
  void displayPlaced() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    QFETCH(QString, look);
    PanelRig r;
    QLabel* l = r.label(name);
    QVERIFY(l);
    QCOMPARE(l->parentWidget()->objectName(), QStringLiteral("Display"));
    QCOMPARE(l->text(), caption);
    QCOMPARE(l->geometry(), geometry);
    QVERIFY(l->isHidden());  // hidden from creation on
    const QPalette p = l->palette();
    if (look == "red" || look == "yellow") {
      QVERIFY(l->autoFillBackground());
      QCOMPARE(p.color(QPalette::Window), look == "red" ? QColor(Qt::red) : QColor(Qt::yellow));
      QCOMPARE(p.color(QPalette::WindowText), QColor(Qt::black));
      QVERIFY(l->alignment() & Qt::AlignHCenter);
    } else {
      QVERIFY(!l->autoFillBackground());
      QCOMPARE(p.color(QPalette::WindowText), QColor(Qt::yellow));
      QVERIFY(l->alignment() & (look == "left" ? Qt::AlignLeft : Qt::AlignHCenter));
    }
  }

  void panelPieces() {
    PanelRig r(PanelRig::Real);
    auto* display = r.panel.findChild<QFrame*>(QStringLiteral("Display"));
    QVERIFY(display);
    QCOMPARE(display->geometry(), QRect(120, 8, 337, 89));
    QCOMPARE(display->frameShape(), QFrame::Panel);
    QCOMPARE(display->frameWidth(), 1);
    QCOMPARE(display->palette().color(QPalette::Window), QColor(Qt::black));
    // 24 indicators, the name of a mode without one of its own, and iFreq
    QCOMPARE(display->findChildren<QLabel*>().size(), 26);
    QVERIFY(r.label(QStringLiteral("iModeName"))->isHidden());

    QLabel* freq = r.label(QStringLiteral("iFreq"));
    QCOMPARE(freq->parentWidget(), display);
    QCOMPARE(freq->geometry(), QRect(80, 26, 201, 33));
    QVERIFY(freq->alignment() & Qt::AlignRight);
    QVERIFY(freq->font().bold());
    QCOMPARE(freq->palette().color(QPalette::WindowText), QColor(0, 255, 255));
    QVERIFY(freq->isHidden());
    QCOMPARE(ShownFreqText(&r.panel), QString());

    SMeterBar* m = r.meter();
    QVERIFY(m);
    QCOMPARE(m->parentWidget(), display);
    QCOMPARE(m->geometry(), QRect(8, 74, 316, 6));
    QCOMPARE(m->value(), 0);

    QLabel* band = r.label(QStringLiteral("LabelBand"));
    QCOMPARE(band->text(), QStringLiteral("BAND"));
    QCOMPARE(band->geometry(), QRect(584, 2, 65, 17));
    QVERIFY(!band->isEnabled());
    QVERIFY(band->font().bold());

    QList<int> lines;
    for (QFrame* f : r.panel.findChildren<QFrame*>(Qt::FindDirectChildrenOnly))
      if (f->frameShape() == QFrame::VLine && f->height() == 89) lines << f->x();
    std::sort(lines.begin(), lines.end());
    QCOMPARE(lines, (QList<int>{576, 656}));

    const struct {
      const char* name;
      int interval;
    } timers[] = {{"WaitTimer", 2000}, {"TimerSent", 250}, {"TimerBay", 2000},
                  {"TimerFreqDown", 200}, {"TimerFreqUp", 200}};
    for (const auto& t : timers) {
      QTimer* timer = r.timer(t.name);
      QVERIFY2(timer, t.name);
      QCOMPARE(timer->interval(), t.interval);
      QVERIFY(!timer->isActive());
    }
    QVERIFY(!r.ctl->isCatOn());
  }

  // ---- switching on, polling, display ----

  void switchOnPacingThenPoll_data() {
    QTest::addColumn<QString>("pacing");
    QTest::addColumn<int>("byte4");
    QTest::newRow("decimal") << "7" << 7;
    QTest::newRow("low eight bits of $hex") << "$10A" << 0x0A;
    QTest::newRow("0x hex") << "0x0C" << 0x0C;
    QTest::newRow("negative") << "-1" << 0xFF;
    QTest::newRow("not a number") << "seven" << 0;
    QTest::newRow("missing") << QString() << 0;
  }
  void switchOnPacingThenPoll() {
    QFETCH(QString, pacing);
    QFETCH(int, byte4);
    PanelRig r;
    QVERIFY(r.radio.isOk());
    r.timer("TimerSent")->setInterval(20);  // nothing answers: no need to leave time for it
    r.radio.setBehaviour(SimRadio::Behaviour::Silent);
    r.useRadio(pacing);
    r.clickCat();
    QVERIFY(r.ctl->isCatOn());
    QCOMPARE(r.button("btnCAT")->text(), QStringLiteral("CAT off"));
    QCOMPARE(ShownFreqText(&r.panel), QStringLiteral("Wait..."));
    QVERIFY(!r.mnuOptions.isEnabled());
    QVERIFY(!r.btnOptions.isEnabled());
    for (const QString& name : kFrontPanel) QVERIFY2(r.button(name)->isEnabled(), qPrintable(name));
    QVERIFY(r.timer("WaitTimer")->isActive());
    QVERIFY(r.timer("TimerSent")->isActive());

    // The first poll comes a poll period after the pacing block, not with it: nothing but
    // the pacing block is on the line when the click returns.
    QVERIFY(r.barrier());
    QCOMPARE(r.radio.receivedCount(), 1 + 1);

    QElapsedTimer t;
    t.start();
    QTRY_VERIFY_WITH_TIMEOUT(r.radio.receivedCount() >= 2 + 9, 10000);
    const auto blocks = r.radio.received();
    QCOMPARE(Hex(blocks[0]), Hex(CatBlock{0, 0, 0, std::uint8_t(byte4), 0x0E}));
    QVERIFY(IsMarker(blocks[1]));
    const QString poll[3] = {"00 00 00 00 F7", "00 00 00 00 FA", "00 00 00 02 10"};
    for (std::size_t i = 2; i < blocks.size(); ++i)
      QCOMPARE(Hex(blocks[i]), poll[(i - 2) % 3]);
    // Three polls need at least two periods; never more than one per period.
    const int polls = int(blocks.size() - 2) / 3;
    const int period = r.timer("TimerSent")->interval();
    QVERIFY2(polls <= t.elapsed() / period + 2, qPrintable(QString::number(polls)));
  }

  void displayShowsRadio() {
    PanelRig r;
    SimRadio::State s;
    s.frequency = 1410000;
    s.modeCode = 1;
    s.meter = 120;
    s.flags1 = 0x81;  // VFO-A, LOCK
    s.flags2 = 0x80;  // FAST
    s.flags3 = 0x20;  // TUNER, receiving
    s.toneFlags = 0x10;
    r.radio.setState(s);
    r.useRadio();
    r.clickCat();
    QVERIFY(WaitShowing(r, QStringLiteral("14 100.00")));
    QVERIFY(!r.timer("WaitTimer")->isActive());
    for (const char* on : {"iUsb", "iVfoA", "iLock", "iFast", "iTuner", "iRx", "iPlus", "iTone"})
      QVERIFY2(r.shown(on), on);
    for (const char* off : {"iLsb", "iCw", "iAm", "iFm", "iNar", "iClar", "iVfoB", "iTx", "iMinus",
                            "iSplit", "iMem", "iGen", "iSwr", "iWait", "iScan", "iMTune"})
      QVERIFY2(!r.shown(off), off);
    QCOMPARE(r.meter()->value(), 120);
    QCOMPARE(r.meter()->barColor(), QColor(0xCD, 0x55, 0));
    // The FT-840's modes are logged through the same mode table as every other radio's.
    QCOMPARE(r.ctl->reading(), (RigReading{true, 14'100'000, RigMode::Usb, u"SSB"_s, u"USB"_s}));
    QVERIFY(r.label("iModeName")->isHidden());

    // The radio changes by itself: the next poll shows it.
    s.frequency = 704000;
    s.modeCode = 2;
    s.flags3 = 0x80;
    r.radio.setState(s);
    QVERIFY(WaitShowing(r, QStringLiteral("7 040.00")));
    QTRY_VERIFY(r.shown("iCw") && !r.shown("iUsb") && r.shown("iTx") && !r.shown("iRx"));
    QCOMPARE(r.ctl->reading(), (RigReading{true, 7'040'000, RigMode::Cw, u"CW"_s, QString()}));

    // Switching off clears everything but the frequency label, which says "Off...".
    QVERIFY(r.barrier());
    const int sent = r.radio.receivedCount();
    r.clickCat();
    QVERIFY(!r.ctl->isCatOn());
    QCOMPARE(ShownFreqText(&r.panel), QStringLiteral("Off..."));
    for (int i = 0; i < kIndicatorCount; ++i) QVERIFY(r.label(kIndicators[i].name)->isHidden());
    QCOMPARE(r.meter()->value(), 0);
    QVERIFY(r.mnuOptions.isEnabled());
    QVERIFY(r.btnOptions.isEnabled());
    for (const QString& name : kFrontPanel) QVERIFY(!r.button(name)->isEnabled());
    QVERIFY(!CatPortIsOpen());
    QVERIFY(r.timer("TimerBay")->isActive());
    QVERIFY(!r.timer("TimerSent")->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(ShownFreqText(&r.panel).isEmpty(), 5000);
    QVERIFY(r.label("iFreq")->isHidden());
    QCOMPARE(r.label("iFreq")->text(), QString());
    QCOMPARE(r.radio.receivedCount(), sent);  // no poll after switch-off
  }

  // Blocks handed straight to the panel, as the reader posts them.
  void postedBlocks() {
    PanelRig r;
    r.radio.setBehaviour(SimRadio::Behaviour::Silent);
    r.useRadio();
    r.clickCat();
    QVERIFY(r.ctl->isCatOn());

    StatusBlock usb{};
    usb[StatusOffset::ModeCode] = 1;
    usb[StatusOffset::Meter] = 255;
    usb[StatusOffset::Frequency + 2] = 5;
    QCoreApplication::postEvent(r.ctl, new StatusBlockEvent(usb));
    QTRY_COMPARE(ShownFreqText(&r.panel), QStringLiteral("5"));
    QVERIFY(!r.timer("WaitTimer")->isActive());
    QVERIFY(r.shown("iUsb"));
    QCOMPARE(r.meter()->value(), 255);  // drawn as a full bar
    QCOMPARE(r.meter()->barColor(), QColor(0x54, 0x56, 0));

    StatusBlock odd{};
    odd[StatusOffset::ModeCode] = 7;  // not a mode the radio reports: the mode stays
    QCoreApplication::postEvent(r.ctl, new StatusBlockEvent(odd));
    QTRY_COMPARE(ShownFreqText(&r.panel), QStringLiteral("0"));
    QVERIFY(r.shown("iUsb"));
    QCOMPARE(r.meter()->value(), 0);

    r.clickCat();
    QVERIFY(!r.ctl->isCatOn());
    QCoreApplication::postEvent(r.ctl, new StatusBlockEvent(usb));
    QCoreApplication::sendPostedEvents(r.ctl);
    QCOMPARE(ShownFreqText(&r.panel), QStringLiteral("Off..."));
    QVERIFY(!r.shown("iUsb"));
    QCOMPARE(r.meter()->value(), 0);
  }

  // The reader's request to switch off: the button's switch-off, without any message,
  // even when the settings no longer name a port.
  void readerRequestsSwitchOff() {
    PanelRig r;
    r.radio.setBehaviour(SimRadio::Behaviour::Silent);
    r.useRadio();
    r.clickCat();
    QVERIFY(r.ctl->isCatOn());
    r.writeIni(QString());
    ModalWatch watch;
    QCoreApplication::postEvent(r.ctl, new CatSwitchOffEvent);
    QTRY_VERIFY(!r.ctl->isCatOn());
    QVERIFY(!CatPortIsOpen());
    QCOMPARE(ShownFreqText(&r.panel), QStringLiteral("Off..."));
    QVERIFY(!watch.seen());
    // A late request while off does nothing.
    QCoreApplication::postEvent(r.ctl, new CatSwitchOffEvent);
    QCoreApplication::sendPostedEvents(r.ctl);
    QVERIFY(!r.ctl->isCatOn());
    QVERIFY(!watch.seen());
  }

  // ---- front-panel buttons: bytes on the line ----

  void frontPanelBytes_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("flags1");
    QTest::addColumn<int>("flags3");
    QTest::addColumn<int>("statusFlags");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("blocks");
    auto row = [](const char* tag, const char* button, int mode, int flags1, int flags3,
                  int statusFlags, const char* step, QStringList blocks) {
      QTest::newRow(tag) << QString(button) << mode << flags1 << flags3 << statusFlags
                         << QString(step) << blocks;
    };
    // The whole table is FrontPanelPress's (test_frontpanelpress); these rows follow a
    // press from the radio's state through the display to the bytes on the line.
    row("SSB from LSB", "btnSSB", 0, 0x80, 0, 0, "100 kHz", {"00 00 00 01 0C"});
    row("SSB from CW", "btnSSB", 2, 0x80, 0, 0, "100 kHz", {"00 00 00 00 0C"});
    row("SPLIT shown", "btnSPLIT", 0, 0x84, 0, 0x40, "100 kHz", {"00 00 00 00 01"});
    row("LOCK not shown", "btnLock", 0, 0x80, 0, 0, "100 kHz", {"00 00 00 01 04"});
    row("A/B from MEM", "btnAB", 0, 0x20, 0, 0, "100 kHz", {"00 00 00 00 05"});
    row("MOX receiving", "btnMOX", 0, 0x80, 0x00, 0, "100 kHz", {"00 00 00 01 0F"});
    row("MOX transmitting", "btnMOX", 0, 0x80, 0x80, 0, "100 kHz", {"00 00 00 00 0F"});
    row("UP 1 MHz", "btnUP", 0, 0x80, 0, 0, "1 MHz", {"00 00 01 00 07"});
    row("<", "btnFreqDown", 0, 0x80, 0, 0, "100 kHz", {"00 00 00 01 8E"});
    row("30", "btn30", 1, 0x80, 0, 0, "100 kHz", {"00 00 01 01 0A", "00 00 00 03 0C"});
  }
  void frontPanelBytes() {
    QFETCH(QString, button);
    QFETCH(int, mode);
    QFETCH(int, flags1);
    QFETCH(int, flags3);
    QFETCH(int, statusFlags);
    QFETCH(QString, step);
    QFETCH(QStringList, blocks);
    PanelRig r;
    SimRadio::State s;
    s.frequency = 704000;
    s.modeCode = std::uint8_t(mode);
    s.flags1 = std::uint8_t(flags1);
    s.flags3 = std::uint8_t(flags3);
    s.statusFlags = std::uint8_t(statusFlags);
    r.radio.setState(s);
    r.useRadio();
    MainSettings.DownUpStep = step;
    r.clickCat();
    QVERIFY(WaitShowing(r, QStringLiteral("7 040.00")));
    QTRY_VERIFY(r.shown("iRx") != bool(flags3 & 0x80));
    r.radio.clearReceived();

    QTest::mouseClick(r.button(button), Qt::LeftButton);
    QVERIFY(r.barrier());  // everything the click sent, and nothing more
    QCOMPARE(HexList(r.commands()), blocks);
  }

  // ---- what the radio does with it shows at the next poll ----

  void radioFollowsButtons() {
    PanelRig r;
    SimRadio::State s;
    s.frequency = 704000;
    s.modeCode = 2;  // CW
    r.radio.setState(s);
    r.useRadio();
    r.clickCat();
    QVERIFY(WaitShowing(r, QStringLiteral("7 040.00")));
    QTRY_VERIFY(r.shown("iCw"));

    QTest::mouseClick(r.button("btnSSB"), Qt::LeftButton);  // from CW: LSB
    QTRY_VERIFY_WITH_TIMEOUT(r.shown("iLsb") && !r.shown("iCw"), 5000);
    QTest::mouseClick(r.button("btnSSB"), Qt::LeftButton);  // from LSB: USB
    QTRY_VERIFY_WITH_TIMEOUT(r.shown("iUsb") && !r.shown("iLsb"), 5000);

    QTest::mouseClick(r.button("btn30"), Qt::LeftButton);
    QVERIFY(WaitShowing(r, QStringLiteral("10 100.00")));
    QTRY_VERIFY_WITH_TIMEOUT(r.shown("iCw") && !r.shown("iUsb"), 5000);

    MainSettings.DownUpStep = QStringLiteral("1 MHz");
    QTest::mouseClick(r.button("btnUP"), Qt::LeftButton);
    QVERIFY(WaitShowing(r, QStringLiteral("11 100.00")));
    MainSettings.DownUpStep = QStringLiteral("100 kHz");
    QTest::mouseClick(r.button("btnDOWN"), Qt::LeftButton);
    QVERIFY(WaitShowing(r, QStringLiteral("11 000.00")));

    QTest::mouseClick(r.button("btnLock"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(r.shown("iLock"), 5000);
    QTest::mouseClick(r.button("btnLock"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!r.shown("iLock"), 5000);

    QTest::mouseClick(r.button("btnMOX"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(r.shown("iTx") && !r.shown("iRx"), 5000);
    QTest::mouseClick(r.button("btnMOX"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!r.shown("iTx") && r.shown("iRx"), 5000);

    QTest::mouseClick(r.button("btnAB"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(r.shown("iVfoB") && !r.shown("iVfoA"), 5000);
    QTest::mouseClick(r.button("btnAB"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(r.shown("iVfoA") && !r.shown("iVfoB"), 5000);

    QTest::mouseClick(r.button("btnSPLIT"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(r.shown("iSplit"), 5000);
    QTest::mouseClick(r.button("btnSPLIT"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!r.shown("iSplit"), 5000);
  }

  void moxBeforeFirstBlock() {
    PanelRig r;
    r.radio.setBehaviour(SimRadio::Behaviour::Silent);
    r.useRadio();
    r.clickCat();
    QVERIFY(r.ctl->isCatOn());
    QVERIFY(!r.shown("iRx"));
    QVERIFY(r.barrier());  // the pacing block
    r.radio.clearReceived();
    QTest::mouseClick(r.button("btnMOX"), Qt::LeftButton);
    QVERIFY(r.barrier());
    QCOMPARE(HexList(r.commands()), QStringList{"00 00 00 00 0F"});  // receive
  }

  // ---- "<" and ">" auto-repeat ----

  void autoRepeat() {
    PanelRig r;
    // While CAT control is off the buttons are disabled and a press starts nothing.
    QTest::mousePress(r.button("btnFreqDown"), Qt::LeftButton);
    QVERIFY(!r.timer("TimerFreqDown")->isActive());
    QTest::mouseRelease(r.button("btnFreqDown"), Qt::LeftButton);

    r.useRadio();
    r.clickCat();
    QVERIFY(WaitShowing(r, QStringLiteral("7 040.00")));
    QVERIFY(r.barrier());
    r.radio.clearReceived();
    QToolButton* down = r.button("btnFreqDown");
    QTimer* repeat = r.timer("TimerFreqDown");
    QCOMPARE(repeat->interval(), 200);

    // Holding the left button for one second: the timer ticks at 200, 400, 600, 800 and
    // 1000 ms, and the release clicks once more. The ticks are driven here; no event runs
    // between press and release, so the real timer adds none.
    QTest::mousePress(down, Qt::LeftButton);
    QVERIFY(repeat->isActive());
    for (int tick = 0; tick < 1000 / repeat->interval(); ++tick) QVERIFY(Tick(repeat));
    QTest::mouseRelease(down, Qt::LeftButton);
    QVERIFY(!repeat->isActive());
    QVERIFY(r.barrier());
    QCOMPARE(HexList(r.commands()), QStringList(6, QStringLiteral("00 00 00 01 8E")));

    // Any mouse button starts and stops the repeat; only the left one clicks.
    r.radio.clearReceived();
    QToolButton* up = r.button("btnFreqUp");
    QTest::mousePress(up, Qt::RightButton);
    QVERIFY(r.timer("TimerFreqUp")->isActive());
    QVERIFY(Tick(r.timer("TimerFreqUp")));
    QTest::mouseRelease(up, Qt::RightButton);
    QVERIFY(!r.timer("TimerFreqUp")->isActive());
    QVERIFY(r.barrier());
    QCOMPARE(HexList(r.commands()), QStringList{"00 00 00 00 8E"});

    // A short click is one step.
    r.radio.clearReceived();
    QTest::mouseClick(up, Qt::LeftButton);
    QVERIFY(r.barrier());
    QCOMPARE(HexList(r.commands()), QStringList{"00 00 00 00 8E"});

    // Switching off while "<" is held stops the repeat.
    QTest::mousePress(down, Qt::MiddleButton);
    QVERIFY(repeat->isActive());
    r.clickCat();
    QVERIFY(!repeat->isActive());
  }

  // ---- no answer, messages, failures ----

  void silentRadio() {
    PanelRig r;
    r.timer("WaitTimer")->setInterval(100);
    r.radio.setBehaviour(SimRadio::Behaviour::Silent);
    r.useRadio();
    r.clickCat();
    QCOMPARE(ShownFreqText(&r.panel), QStringLiteral("Wait..."));
    ModalSeen seen;
    RecordAndPressInNextModal(&seen, QStringLiteral("OK"), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(seen.seen, 15000);
    QCOMPARE(seen.title, u"Ошибка"_s);
    QCOMPARE(seen.icon, int(QMessageBox::Critical));
    QCOMPARE(seen.text, u"Нет ответа от TRX Yaesu FT-840, (CAT на - "_s +
                            r.radio.portName() +
                            u").\nУбедитесь, что TRX подключен, проверьте "
                            u"номер СОМ порта и\nповторите операцию."_s);
    QVERIFY(!r.ctl->isCatOn());
    QVERIFY(!CatPortIsOpen());
    QVERIFY(!r.timer("TimerSent")->isActive());
    QVERIFY(!r.timer("WaitTimer")->isActive());
    QCOMPARE(ShownFreqText(&r.panel), QStringLiteral("Off..."));
    QTRY_VERIFY(r.radio.receivedCount() >= 1 + 3);  // polled while waiting
    QTRY_VERIFY_WITH_TIMEOUT(r.label("iFreq")->isHidden(), 5000);
    QVERIFY(!ModalAppears(250));  // and no second message
  }

  void answerOnceThenSilent() {
    PanelRig r;
    SimRadio::State s;
    s.frequency = 2820000;
    s.modeCode = 1;
    r.radio.setState(s);
    r.radio.setBehaviour(SimRadio::Behaviour::AnswerOnce);
    r.useRadio();
    r.clickCat();
    QVERIFY(WaitShowing(r, QStringLiteral("28 200.00")));
    // Only the first answer is watched: no message, the display keeps the last block.
    // The answer stopped the time-out; were it running, the shorter interval restarts it.
    QVERIFY(!r.timer("WaitTimer")->isActive());
    r.timer("WaitTimer")->setInterval(100);
    ModalWatch watch;
    const int before = r.radio.receivedCount();
    // Three polls go unanswered: three poll intervals, far longer than the 100 ms time-out.
    QTRY_VERIFY(r.radio.receivedCount() >= before + 3 * 3);
    QCoreApplication::processEvents();  // a time-out due by now has fired
    QVERIFY(!watch.seen());
    QVERIFY(r.ctl->isCatOn());
    QCOMPARE(ShownFreqText(&r.panel), QStringLiteral("28 200.00"));
    QVERIFY(r.shown("iUsb"));
  }

  // The rule of silence: once the radio has answered, three polls in a row without an answer
  // put "Нет связи" over the greyed last frequency, with nothing modal; polling goes on and
  // the first answer brings the display back. The poll is ticked by hand to count exactly.
  void silenceAndRecovery() {
    PanelRig r;
    SimRadio::State s;
    s.frequency = 1419500;
    s.modeCode = 1;
    r.radio.setState(s);
    r.useRadio();
    r.clickCat();
    QVERIFY(WaitShowing(r, QStringLiteral("14 195.00")));
    QCOMPARE(r.ctl->frequencyForRecord(), QStringLiteral("14 195.00"));
    const QColor lit = r.label("iFreq")->palette().color(QPalette::WindowText);
    auto* sign = r.panel.findChild<QWidget*>(QStringLiteral("iNoLink"));
    QVERIFY(sign && sign->isHidden());

    // Stop the timer; one poll by hand, answered with a new frequency, so that nothing else is
    // in flight when the radio goes quiet.
    r.timer("TimerSent")->stop();
    s.frequency = 1419510;
    r.radio.setState(s);
    QVERIFY(Tick(r.timer("TimerSent")));
    QVERIFY(WaitShowing(r, QStringLiteral("14 195.10")));
    r.radio.setBehaviour(SimRadio::Behaviour::Silent);
    ModalWatch watch;
    auto tick = [&r] {
      const int before = r.radio.receivedCount();
      QVERIFY(Tick(r.timer("TimerSent")));
      QVERIFY(r.radio.waitForBlocks(before + 3));  // the poll went out
      QCoreApplication::processEvents();
    };
    // The tick after the last answer finds it answered; three more find their polls missed.
    for (int missed = 0; missed < Rig::kMissedPollsForSilence; ++missed) {
      tick();
      QVERIFY2(!ShowsNoLink(&r.panel), qPrintable(QString::number(missed)));
    }
    tick();
    QVERIFY(ShowsNoLink(&r.panel));
    QVERIFY(sign->isVisible());
    QCOMPARE(r.ctl->rigState().link, RigLink::Silent);
    // The last frequency stays, greyed; the S-meter is empty; control is still on.
    QCOMPARE(ShownFreqText(&r.panel), QStringLiteral("14 195.10"));
    QVERIFY(r.label("iFreq")->palette().color(QPalette::WindowText) != lit);
    QCOMPARE(r.meter()->value(), 0);
    // Nothing of the last answer stays lit as if it held: no mode, no indicator.
    for (const IndicatorRow& row : kIndicators) QVERIFY2(!r.shown(row.name), row.name);
    QVERIFY(r.ctl->isCatOn());
    QCOMPARE(r.button(QStringLiteral("btnCAT"))->text(), QStringLiteral("CAT off"));
    for (const QString& name : kFrontPanel) QVERIFY(r.button(name)->isEnabled());
    // A QSO added now gets no frequency and no mode.
    QCOMPARE(r.ctl->frequencyForRecord(), QString());
    QCOMPARE(r.ctl->reading(), RigReading{});
    tick();
    QVERIFY(ShowsNoLink(&r.panel));
    QVERIFY(!watch.seen());

    // The radio answers again, on another frequency: the display comes back at once.
    s.frequency = 2820000;
    r.radio.setState(s);
    r.radio.setBehaviour(SimRadio::Behaviour::Normal);
    QVERIFY(Tick(r.timer("TimerSent")));
    QVERIFY(WaitShowing(r, QStringLiteral("28 200.00")));
    QVERIFY(!ShowsNoLink(&r.panel));
    QVERIFY(sign->isHidden());
    QVERIFY(r.shown("iUsb"));
    QCOMPARE(r.label("iFreq")->palette().color(QPalette::WindowText), lit);
    QCOMPARE(r.ctl->rigState().link, RigLink::On);
    QCOMPARE(r.ctl->frequencyForRecord(), QStringLiteral("28 200.00"));
    QVERIFY(!watch.seen());
  }

  // The same with the poll running on its own: silence comes and goes while the window
  // keeps answering, and switching off clears "Нет связи".
  void silenceWhilePolling() {
    PanelRig r;
    r.useRadio();
    r.clickCat();
    QVERIFY(WaitShowing(r, QStringLiteral("7 040.00")));
    ModalWatch watch(20000);
    for (int round = 0; round < 2; ++round) {
      r.radio.setBehaviour(SimRadio::Behaviour::Silent);
      QElapsedTimer t;
      t.start();
      while (!ShowsNoLink(&r.panel) && t.elapsed() < 5000) QVERIFY(UiResponds(1000));
      QVERIFY(ShowsNoLink(&r.panel));
      r.radio.setBehaviour(SimRadio::Behaviour::Normal);
      QTRY_VERIFY_WITH_TIMEOUT(!ShowsNoLink(&r.panel), 5000);
      QCOMPARE(ShownFreqText(&r.panel), QStringLiteral("7 040.00"));
    }
    r.radio.setBehaviour(SimRadio::Behaviour::Silent);
    QTRY_VERIFY_WITH_TIMEOUT(ShowsNoLink(&r.panel), 5000);
    r.clickCat();
    QVERIFY(!r.ctl->isCatOn());
    QVERIFY(!ShowsNoLink(&r.panel));
    QCOMPARE(ShownFreqText(&r.panel), QStringLiteral("Off..."));
    QVERIFY(!watch.seen());
  }

  void onOffWithinWait() {
    PanelRig r;
    r.radio.setBehaviour(SimRadio::Behaviour::Silent);
    r.useRadio();
    r.clickCat();
    QTRY_VERIFY(r.radio.receivedCount() >= 1 + 3);  // a poll goes unanswered
    QVERIFY(r.barrier());
    r.clickCat();
    QVERIFY(!r.ctl->isCatOn());
    const int sent = r.radio.receivedCount();
    // The switch-off stopped the time-out; were it running, the shorter interval restarts it.
    QVERIFY(!r.timer("WaitTimer")->isActive());
    r.timer("WaitTimer")->setInterval(100);
    QVERIFY(!ModalAppears(250));
    QVERIFY(!r.ctl->isCatOn());
    QCOMPARE(r.radio.receivedCount(), sent);
  }

  void offOnKeepsDisplay() {
    PanelRig r;
    r.useRadio();
    r.clickCat();
    QVERIFY(WaitShowing(r, QStringLiteral("7 040.00")));
    r.clickCat();
    QCOMPARE(ShownFreqText(&r.panel), QStringLiteral("Off..."));
    r.clickCat();  // before the blanking
    QVERIFY(r.ctl->isCatOn());
    QVERIFY(!r.timer("TimerBay")->isActive());
    QVERIFY(WaitShowing(r, QStringLiteral("7 040.00")));
    QTest::qWait(2 * kTestBlankMs);  // past the blanking of the first switch-off
    QCOMPARE(ShownFreqText(&r.panel), QStringLiteral("7 040.00"));
  }

  void emptyPortBothWays() {
    PanelRig r;
    ModalSeen seen;
    // No settings file at all.
    RecordAndPressInNextModal(&seen, QStringLiteral("OK"));
    r.clickCat();
    QVERIFY(seen.seen);
    QCOMPARE(seen.title, u"Внимание"_s);
    QCOMPARE(seen.text, u"Не выбран СОМ порт для САТ!"_s);
    QCOMPARE(seen.icon, int(QMessageBox::Warning));
    QVERIFY(!r.ctl->isCatOn());
    QVERIFY(!CatPortIsOpen());

    r.useRadio();
    r.clickCat();
    QVERIFY(r.ctl->isCatOn());
    QVERIFY(WaitShowing(r, QStringLiteral("7 040.00")));

    // Emptied by hand while on: the button only warns, CAT control stays on.
    r.writeIni(QString());
    seen = ModalSeen();
    RecordAndPressInNextModal(&seen, QStringLiteral("OK"));
    r.clickCat();
    QVERIFY(seen.seen);
    QCOMPARE(seen.text, u"Не выбран СОМ порт для САТ!"_s);
    QVERIFY(r.ctl->isCatOn());
    QVERIFY(CatPortIsOpen());
    QVERIFY(r.timer("TimerSent")->isActive());
    for (const QString& name : kFrontPanel) QVERIFY(r.button(name)->isEnabled());

    r.useRadio();
    r.clickCat();
    QVERIFY(!r.ctl->isCatOn());
  }

  void portDoesNotOpen() {
    PanelRig r;
    const QString name = r.dir.path() + QStringLiteral("/no-such-port");
    r.writeIni(name);
    ModalSeen seen;
    RecordAndPressInNextModal(&seen, QStringLiteral("OK"));
    r.clickCat();
    QVERIFY(seen.seen);
    QCOMPARE(seen.title, u"Внимание"_s);
    QCOMPARE(seen.text, u"Не могу открыть порт "_s + name);
    QCOMPARE(seen.icon, int(QMessageBox::Critical));
    QVERIFY(!r.ctl->isCatOn());
    QVERIFY(!CatPortIsOpen());
    QVERIFY(!r.timer("TimerSent")->isActive());
    QVERIFY(!r.timer("WaitTimer")->isActive());
    QVERIFY(r.label("iFreq")->isHidden());
    QVERIFY(r.mnuOptions.isEnabled());
    for (const QString& b : kFrontPanel) QVERIFY(!r.button(b)->isEnabled());

    // The next press reads the settings again and works with the right port.
    r.useRadio();
    r.clickCat();
    QVERIFY(r.ctl->isCatOn());
  }

  void garbage() {
    PanelRig r;
    r.radio.setBehaviour(SimRadio::Behaviour::Garbage);
    r.useRadio();
    r.clickCat();
    QTRY_VERIFY_WITH_TIMEOUT(r.radio.pollsAnswered() >= 6, 10000);
    QVERIFY(UiResponds(2000));
    QVERIFY(r.ctl->isCatOn());
    QVERIFY(ShownFreqText(&r.panel) != QStringLiteral("Wait..."));  // garbage is shown too

    // The switching buttons read the (random) display like any other: each sends the
    // opposite of what its indicator shows at the click. Three different displays.
    const struct {
      const char* button;
      const char* indicator;
      const char* ifShown;
      const char* ifHidden;
    } switches[] = {
        {"btnSSB", "iLsb", "00 00 00 01 0C", "00 00 00 00 0C"},
        {"btnMOX", "iRx", "00 00 00 01 0F", "00 00 00 00 0F"},
        {"btnAB", "iVfoA", "00 00 00 01 05", "00 00 00 00 05"},
        {"btnLock", "iLock", "00 00 00 00 04", "00 00 00 01 04"},
        {"btnSPLIT", "iSplit", "00 00 00 00 01", "00 00 00 01 01"},
    };
    QSignalSpy blocks(r.ctl, &CatControl::statusShown);
    for (int round = 0; round < 3; ++round) {
      const qsizetype shownSoFar = blocks.count();
      QTRY_VERIFY_WITH_TIMEOUT(blocks.count() > shownSoFar, 5000);
      QVERIFY(r.barrier());
      r.radio.clearReceived();
      // No event runs between reading the display and the clicks: it cannot change.
      QStringList expected;
      for (const auto& s : switches) expected << (r.shown(s.indicator) ? s.ifShown : s.ifHidden);
      for (const auto& s : switches) QTest::mouseClick(r.button(s.button), Qt::LeftButton);
      QVERIFY(r.barrier());
      QCOMPARE(HexList(r.commands()), expected);
    }
    r.clickCat();
    QVERIFY(!r.ctl->isCatOn());
    QVERIFY(!CatPortIsOpen());
  }

  void flood() {
    PanelRig r;
    r.timer("TimerBay")->setInterval(2000);  // "Off..." stays while stale blocks could come
    r.radio.setBehaviour(SimRadio::Behaviour::Flood);
    r.useRadio();
    r.clickCat();
    QVERIFY(r.ctl->isCatOn());
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 1500) QVERIFY(UiResponds(3000));
    QVERIFY(ShownFreqText(&r.panel) != QStringLiteral("Wait..."));
    t.restart();
    r.clickCat();
    QVERIFY(!r.ctl->isCatOn());
    QVERIFY(!CatPortIsOpen());
    QVERIFY2(t.elapsed() < 10000, "switching off took too long");
    QVERIFY(UiResponds(3000));
    // Nothing stale from the flood reaches the display afterwards: whatever the reader handed
    // over before the close is delivered now.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(ShownFreqText(&r.panel), QStringLiteral("Off..."));
    for (int i = 0; i < kIndicatorCount; ++i) QVERIFY(r.label(kIndicators[i].name)->isHidden());
  }

  // A line whose far end is gone: writes fail and the reader waits on, unnoticed (no
  // message, no switch-off) until the user switches CAT control off.
  void hangUpWhileOn() {
    PanelRig r;
    r.useRadio();
    r.clickCat();
    QVERIFY(WaitShowing(r, QStringLiteral("7 040.00")));
    ModalWatch watch;
    r.radio.hangUp();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 5 * kTestPollMs) QVERIFY(UiResponds(3000));
    QVERIFY(r.ctl->isCatOn());
    QVERIFY(CatPortIsOpen());
    QVERIFY(r.timer("TimerSent")->isActive());
    QCOMPARE(ShownFreqText(&r.panel), QStringLiteral("7 040.00"));
    QVERIFY(!watch.seen());
    t.restart();
    r.clickCat();
    QVERIFY2(t.elapsed() < 10000, "switching off took too long");
    QVERIFY(!r.ctl->isCatOn());
    QVERIFY(!CatPortIsOpen());
    QVERIFY(UiResponds(3000));
    QVERIFY(!watch.seen());
  }

  // ---- the keyboard never reaches the radio ----

  void noKeyboardFocus() {
    PanelRig r;
    // Two ordinary fields around the panel's controls in the Tab chain.
    auto* before = new QLineEdit(&r.panel);
    before->setGeometry(700, 8, 60, 20);
    auto* after = new QLineEdit(&r.panel);
    after->setGeometry(700, 40, 60, 20);
    before->show();
    after->show();
    r.useRadio();
    r.clickCat();
    QVERIFY(WaitShowing(r, QStringLiteral("7 040.00")));
    QVERIFY(r.shown("iRx"));  // MOX would ask for transmit
    QApplication::setActiveWindow(&r.panel);
    QVERIFY(QTest::qWaitForWindowActive(&r.panel));

    QStringList radioControls(std::begin(kFrontPanel), std::end(kFrontPanel));
    radioControls << QStringLiteral("btnCAT");
    for (const QString& name : radioControls)
      QVERIFY2(r.button(name)->focusPolicy() == Qt::NoFocus, qPrintable(name));

    QVERIFY(r.barrier());
    r.radio.clearReceived();
    before->setFocus();
    QCOMPARE(QApplication::focusWidget(), before);
    for (int i = 0; i < 2 * int(radioControls.size()); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* focus = QApplication::focusWidget();
      QVERIFY2(focus == before || focus == after,
               qPrintable(focus ? focus->objectName() + u' ' + focus->metaObject()->className()
                                : u"none"_s));
      for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(focus, key);
    }
    // A click does not give the button the focus either.
    QTest::mouseClick(r.button("btnMOX"), Qt::LeftButton);
    QVERIFY(QApplication::focusWidget() != r.button("btnMOX"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(r.barrier());
    QCOMPARE(HexList(r.commands()), QStringList{"00 00 00 01 0F"});  // the click's alone
    QVERIFY(r.ctl->isCatOn());
  }

  // ---- the frequency label's faces ----

  void freqLabelFaces() {
    PanelRig r;
    r.radio.setBehaviour(SimRadio::Behaviour::Silent);
    r.useRadio();
    QLabel* freq = r.label(QStringLiteral("iFreq"));
    const auto checkFace = [freq](const char* family) {
      const QFontInfo face(freq->font());
      QCOMPARE(face.family(), QString::fromLatin1(family));
      QCOMPARE(face.pixelSize(), 27);
      QVERIFY(face.bold());
      QVERIFY(face.italic());
      QCOMPARE(freq->palette().color(QPalette::WindowText), QColor(0, 255, 255));
      QVERIFY(QFontMetrics(freq->font()).horizontalAdvance(freq->text()) <= freq->width());
    };

    // "Wait..." and "Off..." are words: a readable face, not seven segments.
    r.clickCat();
    QCOMPARE(ShownFreqText(&r.panel), QStringLiteral("Wait..."));
    checkFace("DejaVu Sans");
    if (QTest::currentTestFailed()) return;

    StatusBlock block{};
    block[StatusOffset::Frequency] = 0x2B;  // 28 200.00
    block[StatusOffset::Frequency + 1] = 0x07;
    block[StatusOffset::Frequency + 2] = 0xA0;
    QCoreApplication::postEvent(r.ctl, new StatusBlockEvent(block));
    QTRY_COMPARE(ShownFreqText(&r.panel), QStringLiteral("28 200.00"));
    checkFace("DSEG7 Classic");

    r.clickCat();
    QCOMPARE(ShownFreqText(&r.panel), QStringLiteral("Off..."));
    checkFace("DejaVu Sans");

    // Switched on again before the blanking: words again, then digits.
    r.clickCat();
    QCOMPARE(ShownFreqText(&r.panel), QStringLiteral("Wait..."));
    checkFace("DejaVu Sans");
    QCoreApplication::postEvent(r.ctl, new StatusBlockEvent(block));
    QTRY_COMPARE(ShownFreqText(&r.panel), QStringLiteral("28 200.00"));
    checkFace("DSEG7 Classic");
  }
};

QTEST_MAIN(TestCatControl)
#include "test_catcontrol.moc"
