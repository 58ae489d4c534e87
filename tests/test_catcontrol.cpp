// The transceiver panel against a simulated radio on a real pseudo-terminal: switching CAT
// control, polling, the display and what each front-panel button puts on the line.
#include "platform/Settings.h"
#include "cat/CatControl.h"
#include "cat/CommCAT.h"
#include "cat/SMeterBar.h"
#include "cat/StatusDecode.h"
#include "fixtures/ModalHelper.h"
#include "fixtures/TempAppDir.h"
#include "fixtures/SimRadio.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

namespace {

const QString kFrontPanel[] = {
    "btnSSB", "btnCW",       "btnAM",     "btnFM",  "btnDOWN", "btnUP",  "btnLock", "btnMOX",
    "btnAB",  "btnA_B",      "btnSPLIT",  "btnFreqDown", "btnFreqUp", "btn160", "btn80", "btn40",
    "btn30",  "btn20",       "btn17",     "btn15",  "btn12",   "btn10"};

QString Hex(const CatBlock& b) {
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(b.data()), 5).toHex(' '))
      .toUpper();
}

bool IsPoll(const CatBlock& b) { return b[4] == 0xF7 || b[4] == 0xFA || b[4] == 0x10; }

// One panel, its timers and a radio, in a fresh AppDir.
struct Rig {
  TempAppDir dir;
  SimRadio radio;
  QWidget panel;
  QObject timers;
  QAction mnuOptions{QStringLiteral("Настройка")};
  QToolButton btnOptions;
  CatControl* ctl = nullptr;

  Rig() {
    panel.resize(829, 104);
    ctl = new CatControl(&panel, &timers);
    ctl->setOptionsEntries(&mnuOptions, &btnOptions);
    panel.show();
  }
  ~Rig() {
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

  // Command blocks received apart from the poll.
  std::vector<CatBlock> commands() const {
    std::vector<CatBlock> out;
    for (const CatBlock& b : radio.received())
      if (!IsPoll(b)) out.push_back(b);
    return out;
  }
  int commandCount() const { return int(commands().size()); }
};

bool WaitShowing(Rig& r, const QString& text, int ms = 5000) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    if (r.ctl->shownFreqText() == text) return true;
    QTest::qWait(10);
  }
  return r.ctl->shownFreqText() == text;
}

// Sees whether a modal window opens within `ms`, closing it if one does.
bool ModalAppears(int ms) {
  auto seen = std::make_shared<bool>(false);
  WhenModalShows(
      [seen](QWidget* w) {
        *seen = true;
        w->close();
      },
      ms);
  QTest::qWait(ms + 100);
  return *seen;
}

bool UiResponds(int boundMs) {
  bool fired = false;
  QTimer::singleShot(0, qApp, [&fired] { fired = true; });
  QElapsedTimer t;
  t.start();
  while (!fired && t.elapsed() < boundMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return fired;
}

}  // namespace

class TestCatControl : public QObject {
  Q_OBJECT
 private slots:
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
    Rig r;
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
    Rig r;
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
    Rig r;
    auto* display = r.panel.findChild<QFrame*>(QStringLiteral("Display"));
    QVERIFY(display);
    QCOMPARE(display->geometry(), QRect(120, 8, 337, 89));
    QCOMPARE(display->frameShape(), QFrame::Panel);
    QCOMPARE(display->frameWidth(), 1);
    QCOMPARE(display->palette().color(QPalette::Window), QColor(Qt::black));
    QCOMPARE(display->findChildren<QLabel*>().size(), 25);  // 24 indicators and iFreq

    QLabel* freq = r.label(QStringLiteral("iFreq"));
    QCOMPARE(freq->parentWidget(), display);
    QCOMPARE(freq->geometry(), QRect(80, 26, 201, 33));
    QVERIFY(freq->alignment() & Qt::AlignRight);
    QVERIFY(freq->font().bold());
    QCOMPARE(freq->palette().color(QPalette::WindowText), QColor(0, 255, 255));
    QVERIFY(freq->isHidden());
    QCOMPARE(r.ctl->shownFreqText(), QString());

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
    Rig r;
    QVERIFY(r.radio.isOk());
    r.radio.setBehaviour(SimRadio::Behaviour::Silent);
    r.useRadio(pacing);
    r.clickCat();
    QVERIFY(r.ctl->isCatOn());
    QCOMPARE(r.button("btnCAT")->text(), QStringLiteral("CAT off"));
    QCOMPARE(r.ctl->shownFreqText(), QStringLiteral("Wait..."));
    QVERIFY(!r.mnuOptions.isEnabled());
    QVERIFY(!r.btnOptions.isEnabled());
    for (const QString& name : kFrontPanel) QVERIFY2(r.button(name)->isEnabled(), qPrintable(name));
    QVERIFY(r.timer("WaitTimer")->isActive());
    QVERIFY(r.timer("TimerSent")->isActive());

    // The first poll comes a poll period after the pacing block, not with it.
    QVERIFY(r.radio.waitForBlocks(1, 5000));
    QTest::qWait(100);
    QCOMPARE(r.radio.receivedCount(), 1);

    QElapsedTimer t;
    t.start();
    QTRY_VERIFY_WITH_TIMEOUT(r.radio.receivedCount() >= 1 + 9, 10000);
    QTest::qWait(50);
    const auto blocks = r.radio.received();
    QCOMPARE(Hex(blocks[0]), Hex(CatBlock{0, 0, 0, std::uint8_t(byte4), 0x0E}));
    const QString poll[3] = {"00 00 00 00 F7", "00 00 00 00 FA", "00 00 00 02 10"};
    for (std::size_t i = 1; i < blocks.size(); ++i)
      QCOMPARE(Hex(blocks[i]), poll[(i - 1) % 3]);
    // Three polls need at least two periods; at 250 ms apart, never more than one per period.
    const int polls = int(blocks.size() - 1) / 3;
    QVERIFY2(polls <= t.elapsed() / 250 + 2, qPrintable(QString::number(polls)));
  }

  void displayShowsRadio() {
    Rig r;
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

    // The radio changes by itself: the next poll shows it.
    s.frequency = 704000;
    s.modeCode = 2;
    s.flags3 = 0x80;
    r.radio.setState(s);
    QVERIFY(WaitShowing(r, QStringLiteral("7 040.00")));
    QTRY_VERIFY(r.shown("iCw") && !r.shown("iUsb") && r.shown("iTx") && !r.shown("iRx"));

    // Switching off clears everything but the frequency label, which says "Off...".
    r.clickCat();
    QVERIFY(!r.ctl->isCatOn());
    QCOMPARE(r.ctl->shownFreqText(), QStringLiteral("Off..."));
    for (int i = 0; i < kIndicatorCount; ++i) QVERIFY(r.label(kIndicatorNames[i])->isHidden());
    QCOMPARE(r.meter()->value(), 0);
    QVERIFY(r.mnuOptions.isEnabled());
    QVERIFY(r.btnOptions.isEnabled());
    for (const QString& name : kFrontPanel) QVERIFY(!r.button(name)->isEnabled());
    QVERIFY(!CatPortIsOpen());
    QVERIFY(r.timer("TimerBay")->isActive());
    QVERIFY(!r.timer("TimerSent")->isActive());
    const int sent = r.radio.receivedCount();
    QTRY_VERIFY_WITH_TIMEOUT(r.ctl->shownFreqText().isEmpty(), 5000);
    QVERIFY(r.label("iFreq")->isHidden());
    QCOMPARE(r.label("iFreq")->text(), QString());
    QCOMPARE(r.radio.receivedCount(), sent);  // no poll after switch-off
  }

  // Blocks handed straight to the panel, as the reader posts them.
  void postedBlocks() {
    Rig r;
    r.radio.setBehaviour(SimRadio::Behaviour::Silent);
    r.useRadio();
    r.clickCat();
    QVERIFY(r.ctl->isCatOn());

    StatusBlock usb{};
    usb[StatusOffset::ModeCode] = 1;
    usb[StatusOffset::Meter] = 255;
    usb[StatusOffset::Frequency + 2] = 5;
    QCoreApplication::postEvent(r.ctl, new StatusBlockEvent(usb));
    QTRY_COMPARE(r.ctl->shownFreqText(), QStringLiteral("5"));
    QVERIFY(!r.timer("WaitTimer")->isActive());
    QVERIFY(r.shown("iUsb"));
    QCOMPARE(r.meter()->value(), 255);  // drawn as a full bar
    QCOMPARE(r.meter()->barColor(), QColor(0x54, 0x56, 0));

    StatusBlock odd{};
    odd[StatusOffset::ModeCode] = 7;  // not a mode the radio reports: the mode stays
    QCoreApplication::postEvent(r.ctl, new StatusBlockEvent(odd));
    QTRY_COMPARE(r.ctl->shownFreqText(), QStringLiteral("0"));
    QVERIFY(r.shown("iUsb"));
    QCOMPARE(r.meter()->value(), 0);

    r.clickCat();
    QVERIFY(!r.ctl->isCatOn());
    QCoreApplication::postEvent(r.ctl, new StatusBlockEvent(usb));
    QTest::qWait(100);
    QCOMPARE(r.ctl->shownFreqText(), QStringLiteral("Off..."));
    QVERIFY(!r.shown("iUsb"));
    QCOMPARE(r.meter()->value(), 0);
  }

  // The reader's request to switch off: the button's switch-off, without any message,
  // even when the settings no longer name a port.
  void readerRequestsSwitchOff() {
    Rig r;
    r.radio.setBehaviour(SimRadio::Behaviour::Silent);
    r.useRadio();
    r.clickCat();
    QVERIFY(r.ctl->isCatOn());
    r.writeIni(QString());
    QCoreApplication::postEvent(r.ctl, new CatSwitchOffEvent);
    QTRY_VERIFY(!r.ctl->isCatOn());
    QVERIFY(!CatPortIsOpen());
    QCOMPARE(r.ctl->shownFreqText(), QStringLiteral("Off..."));
    QVERIFY(!ModalAppears(300));
    // A late request while off does nothing.
    QCoreApplication::postEvent(r.ctl, new CatSwitchOffEvent);
    QTest::qWait(50);
    QVERIFY(!r.ctl->isCatOn());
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
    row("SSB from LSB", "btnSSB", 0, 0x80, 0, 0, "100 kHz", {"00 00 00 01 0C"});
    row("SSB from USB", "btnSSB", 1, 0x80, 0, 0, "100 kHz", {"00 00 00 00 0C"});
    row("SSB from CW", "btnSSB", 2, 0x80, 0, 0, "100 kHz", {"00 00 00 00 0C"});
    row("SSB from FM", "btnSSB", 4, 0x80, 0, 0, "100 kHz", {"00 00 00 00 0C"});
    row("CW", "btnCW", 0, 0x80, 0, 0, "100 kHz", {"00 00 00 03 0C"});
    row("AM", "btnAM", 0, 0x80, 0, 0, "100 kHz", {"00 00 00 05 0C"});
    row("FM", "btnFM", 0, 0x80, 0, 0, "100 kHz", {"00 00 00 06 0C"});
    row("SPLIT shown", "btnSPLIT", 0, 0x84, 0, 0x40, "100 kHz", {"00 00 00 00 01"});
    row("SPLIT not shown", "btnSPLIT", 0, 0x84, 0, 0x00, "100 kHz", {"00 00 00 01 01"});
    row("LOCK shown", "btnLock", 0, 0x81, 0, 0, "100 kHz", {"00 00 00 00 04"});
    row("LOCK not shown", "btnLock", 0, 0x80, 0, 0, "100 kHz", {"00 00 00 01 04"});
    row("A/B from VFO-A", "btnAB", 0, 0x80, 0, 0, "100 kHz", {"00 00 00 01 05"});
    row("A/B from VFO-B", "btnAB", 0, 0x40, 0, 0, "100 kHz", {"00 00 00 00 05"});
    row("A/B from MEM", "btnAB", 0, 0x20, 0, 0, "100 kHz", {"00 00 00 00 05"});
    row("MOX receiving", "btnMOX", 0, 0x80, 0x00, 0, "100 kHz", {"00 00 00 01 0F"});
    row("MOX transmitting", "btnMOX", 0, 0x80, 0x80, 0, "100 kHz", {"00 00 00 00 0F"});
    row("A=B", "btnA_B", 0, 0x80, 0, 0, "100 kHz", {"00 00 00 00 85"});
    row("UP 100 kHz", "btnUP", 0, 0x80, 0, 0, "100 kHz", {"00 00 00 00 07"});
    row("UP 1 MHz", "btnUP", 0, 0x80, 0, 0, "1 MHz", {"00 00 01 00 07"});
    row("UP other text", "btnUP", 0, 0x80, 0, 0, "1 mhz", {"00 00 00 00 07"});
    row("DOWN 100 kHz", "btnDOWN", 0, 0x80, 0, 0, "100 kHz", {"00 00 00 00 08"});
    row("DOWN 1 MHz", "btnDOWN", 0, 0x80, 0, 0, "1 MHz", {"00 00 01 00 08"});
    row("<", "btnFreqDown", 0, 0x80, 0, 0, "100 kHz", {"00 00 00 01 8E"});
    row(">", "btnFreqUp", 0, 0x80, 0, 0, "100 kHz", {"00 00 00 00 8E"});
    row("160", "btn160", 1, 0x80, 0, 0, "100 kHz", {"00 40 18 00 0A", "00 00 00 00 0C"});
    row("80", "btn80", 1, 0x80, 0, 0, "100 kHz", {"00 00 36 00 0A", "00 00 00 00 0C"});
    row("40", "btn40", 1, 0x80, 0, 0, "100 kHz", {"00 40 70 00 0A", "00 00 00 00 0C"});
    row("30", "btn30", 1, 0x80, 0, 0, "100 kHz", {"00 00 01 01 0A", "00 00 00 03 0C"});
    row("20", "btn20", 0, 0x80, 0, 0, "100 kHz", {"00 00 41 01 0A", "00 00 00 01 0C"});
    row("17", "btn17", 0, 0x80, 0, 0, "100 kHz", {"00 10 81 01 0A", "00 00 00 01 0C"});
    row("15", "btn15", 0, 0x80, 0, 0, "100 kHz", {"00 50 11 02 0A", "00 00 00 01 0C"});
    row("12", "btn12", 0, 0x80, 0, 0, "100 kHz", {"00 30 49 02 0A", "00 00 00 01 0C"});
    row("10", "btn10", 0, 0x80, 0, 0, "100 kHz", {"00 00 82 02 0A", "00 00 00 01 0C"});
  }
  void frontPanelBytes() {
    QFETCH(QString, button);
    QFETCH(int, mode);
    QFETCH(int, flags1);
    QFETCH(int, flags3);
    QFETCH(int, statusFlags);
    QFETCH(QString, step);
    QFETCH(QStringList, blocks);
    Rig r;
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
    QTRY_VERIFY_WITH_TIMEOUT(r.commandCount() >= blocks.size(), 5000);
    QTest::qWait(300);  // and nothing more
    QStringList got;
    for (const CatBlock& b : r.commands()) got << Hex(b);
    QCOMPARE(got, blocks);
  }

  // ---- what the radio does with it shows at the next poll ----

  void radioFollowsButtons() {
    Rig r;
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
    Rig r;
    r.radio.setBehaviour(SimRadio::Behaviour::Silent);
    r.useRadio();
    r.clickCat();
    QVERIFY(r.ctl->isCatOn());
    QVERIFY(!r.shown("iRx"));
    QVERIFY(r.radio.waitForBlocks(1));  // the pacing block
    r.radio.clearReceived();
    QTest::mouseClick(r.button("btnMOX"), Qt::LeftButton);
    QTRY_VERIFY(r.commandCount() >= 1);
    QCOMPARE(Hex(r.commands().front()), QStringLiteral("00 00 00 00 0F"));  // receive
  }

  // ---- "<" and ">" auto-repeat ----

  void autoRepeat() {
    Rig r;
    // While CAT control is off the buttons are disabled and a press starts nothing.
    QTest::mousePress(r.button("btnFreqDown"), Qt::LeftButton);
    QVERIFY(!r.timer("TimerFreqDown")->isActive());
    QTest::mouseRelease(r.button("btnFreqDown"), Qt::LeftButton);

    r.useRadio();
    r.clickCat();
    QVERIFY(WaitShowing(r, QStringLiteral("7 040.00")));
    r.radio.clearReceived();
    QToolButton* down = r.button("btnFreqDown");
    QTimer* repeat = r.timer("TimerFreqDown");

    QTest::mousePress(down, Qt::LeftButton);
    QVERIFY(repeat->isActive());
    QTest::qWait(1000);
    QTest::mouseRelease(down, Qt::LeftButton);
    QVERIFY(!repeat->isActive());
    QTRY_VERIFY(r.commandCount() >= 3);  // several from the timer, one from the click
    QTest::qWait(500);
    const auto held = r.commands();
    QVERIFY2(held.size() <= 7, qPrintable(QString::number(held.size())));
    for (const CatBlock& b : held) QCOMPARE(Hex(b), QStringLiteral("00 00 00 01 8E"));

    // Any mouse button starts and stops the repeat; only the left one clicks.
    r.radio.clearReceived();
    QToolButton* up = r.button("btnFreqUp");
    QTest::mousePress(up, Qt::RightButton);
    QVERIFY(r.timer("TimerFreqUp")->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(r.commandCount() >= 1, 5000);
    QTest::mouseRelease(up, Qt::RightButton);
    QVERIFY(!r.timer("TimerFreqUp")->isActive());
    QTest::qWait(300);
    const int n = r.commandCount();
    QTest::qWait(500);
    QCOMPARE(r.commandCount(), n);
    for (const CatBlock& b : r.commands()) QCOMPARE(Hex(b), QStringLiteral("00 00 00 00 8E"));

    // A short click is one step.
    r.radio.clearReceived();
    QTest::mouseClick(up, Qt::LeftButton);
    QTRY_VERIFY(r.commandCount() >= 1);
    QTest::qWait(400);
    QCOMPARE(r.commandCount(), 1);

    // Switching off while "<" is held stops the repeat.
    QTest::mousePress(down, Qt::MiddleButton);
    QVERIFY(repeat->isActive());
    r.clickCat();
    QVERIFY(!repeat->isActive());
  }

  // ---- no answer, messages, failures ----

  void silentRadio() {
    Rig r;
    r.radio.setBehaviour(SimRadio::Behaviour::Silent);
    r.useRadio();
    r.clickCat();
    QCOMPARE(r.ctl->shownFreqText(), QStringLiteral("Wait..."));
    ModalSeen seen;
    RecordAndPressInNextModal(&seen, QStringLiteral("OK"), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(seen.seen, 15000);
    QCOMPARE(seen.title, QStringLiteral("Ошибка"));
    QCOMPARE(seen.icon, int(QMessageBox::Critical));
    QCOMPARE(seen.text, QStringLiteral("Нет ответа от TRX Yaesu FT-840, (CAT на - ") +
                            r.radio.portName() +
                            QStringLiteral(").\nУбедитесь, что TRX подключен, проверьте "
                                           "номер СОМ порта и\nповторите операцию."));
    QVERIFY(!r.ctl->isCatOn());
    QVERIFY(!CatPortIsOpen());
    QVERIFY(!r.timer("TimerSent")->isActive());
    QVERIFY(!r.timer("WaitTimer")->isActive());
    QCOMPARE(r.ctl->shownFreqText(), QStringLiteral("Off..."));
    QVERIFY(r.radio.receivedCount() >= 1 + 3);  // polled while waiting
    QTRY_VERIFY_WITH_TIMEOUT(r.label("iFreq")->isHidden(), 5000);
    QVERIFY(!ModalAppears(300));
  }

  void answerOnceThenSilent() {
    Rig r;
    SimRadio::State s;
    s.frequency = 2820000;
    s.modeCode = 1;
    r.radio.setState(s);
    r.radio.setBehaviour(SimRadio::Behaviour::AnswerOnce);
    r.useRadio();
    r.clickCat();
    QVERIFY(WaitShowing(r, QStringLiteral("28 200.00")));
    // Only the first answer is watched: no message, the display keeps the last block.
    QVERIFY(!ModalAppears(2500));
    QVERIFY(r.ctl->isCatOn());
    QCOMPARE(r.ctl->shownFreqText(), QStringLiteral("28 200.00"));
    QVERIFY(r.shown("iUsb"));
  }

  void onOffWithinWait() {
    Rig r;
    r.radio.setBehaviour(SimRadio::Behaviour::Silent);
    r.useRadio();
    r.clickCat();
    QTest::qWait(400);
    r.clickCat();
    QVERIFY(!r.ctl->isCatOn());
    const int sent = r.radio.receivedCount();
    QVERIFY(!ModalAppears(2500));
    QVERIFY(!r.ctl->isCatOn());
    QCOMPARE(r.radio.receivedCount(), sent);
  }

  void offOnKeepsDisplay() {
    Rig r;
    r.useRadio();
    r.clickCat();
    QVERIFY(WaitShowing(r, QStringLiteral("7 040.00")));
    r.clickCat();
    QCOMPARE(r.ctl->shownFreqText(), QStringLiteral("Off..."));
    QTest::qWait(300);
    r.clickCat();
    QVERIFY(r.ctl->isCatOn());
    QVERIFY(!r.timer("TimerBay")->isActive());
    QVERIFY(WaitShowing(r, QStringLiteral("7 040.00")));
    QTest::qWait(2300);  // past the blanking of the first switch-off
    QCOMPARE(r.ctl->shownFreqText(), QStringLiteral("7 040.00"));
  }

  void emptyPortBothWays() {
    Rig r;
    ModalSeen seen;
    // No settings file at all.
    RecordAndPressInNextModal(&seen, QStringLiteral("OK"));
    r.clickCat();
    QVERIFY(seen.seen);
    QCOMPARE(seen.title, QStringLiteral("Внимание"));
    QCOMPARE(seen.text, QStringLiteral("Не выбран СОМ порт для САТ!"));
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
    QCOMPARE(seen.text, QStringLiteral("Не выбран СОМ порт для САТ!"));
    QVERIFY(r.ctl->isCatOn());
    QVERIFY(CatPortIsOpen());
    QVERIFY(r.timer("TimerSent")->isActive());
    for (const QString& name : kFrontPanel) QVERIFY(r.button(name)->isEnabled());

    r.useRadio();
    r.clickCat();
    QVERIFY(!r.ctl->isCatOn());
  }

  void portDoesNotOpen() {
    Rig r;
    const QString name = r.dir.path() + QStringLiteral("/no-such-port");
    r.writeIni(name);
    ModalSeen seen;
    RecordAndPressInNextModal(&seen, QStringLiteral("OK"));
    r.clickCat();
    QVERIFY(seen.seen);
    QCOMPARE(seen.title, QStringLiteral("Внимание"));
    QCOMPARE(seen.text, QStringLiteral("Не могу открыть порт ") + name);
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
    Rig r;
    r.radio.setBehaviour(SimRadio::Behaviour::Garbage);
    r.useRadio();
    r.clickCat();
    QTRY_VERIFY_WITH_TIMEOUT(r.radio.pollsAnswered() >= 6, 10000);
    QVERIFY(UiResponds(2000));
    QVERIFY(r.ctl->isCatOn());
    QVERIFY(r.ctl->shownFreqText() != QStringLiteral("Wait..."));  // garbage is shown too
    // The buttons still read the (random) display without harm.
    for (const char* b : {"btnSSB", "btnMOX", "btnAB", "btnLock", "btnSPLIT"})
      QTest::mouseClick(r.button(b), Qt::LeftButton);
    r.clickCat();
    QVERIFY(!r.ctl->isCatOn());
    QVERIFY(!CatPortIsOpen());
  }

  void flood() {
    Rig r;
    r.radio.setBehaviour(SimRadio::Behaviour::Flood);
    r.useRadio();
    r.clickCat();
    QVERIFY(r.ctl->isCatOn());
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 1500) QVERIFY(UiResponds(3000));
    QVERIFY(r.ctl->shownFreqText() != QStringLiteral("Wait..."));
    t.restart();
    r.clickCat();
    QVERIFY(!r.ctl->isCatOn());
    QVERIFY(!CatPortIsOpen());
    QVERIFY2(t.elapsed() < 10000, "switching off took too long");
    QVERIFY(UiResponds(3000));
    // Nothing stale from the flood reaches the display afterwards.
    QTest::qWait(200);
    QCOMPARE(r.ctl->shownFreqText(), QStringLiteral("Off..."));
    for (int i = 0; i < kIndicatorCount; ++i) QVERIFY(r.label(kIndicatorNames[i])->isHidden());
  }

  void hangUpWhileOn() {
    Rig r;
    r.useRadio();
    r.clickCat();
    QVERIFY(WaitShowing(r, QStringLiteral("7 040.00")));
    r.radio.hangUp();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 1000) QVERIFY(UiResponds(3000));
    // Either the reader has switched off by itself, or the button does it now.
    if (r.ctl->isCatOn()) {
      QVERIFY(!ModalAppears(100));
      t.restart();
      r.clickCat();
      QVERIFY2(t.elapsed() < 10000, "switching off took too long");
    }
    QVERIFY(!r.ctl->isCatOn());
    QVERIFY(!CatPortIsOpen());
    QVERIFY(UiResponds(3000));
  }
};

QTEST_MAIN(TestCatControl)
#include "test_catcontrol.moc"
