// CAT polling against the simulated radio while the line misbehaves at random (garbage,
// silence, floods, hang-up and reconnect) and front-panel buttons are pressed at random.
// Whatever happens, switching off works and, once the radio behaves again, the display shows
// its frequency. MARLOX_SOAK_SECONDS sets the length (6 s by default; 3600 for the hour of
// docs/RELIABILITY.md, with QTEST_FUNCTION_TIMEOUT above it in milliseconds); the longest
// pause of the window's event loop and the memory in use are printed.
#include "cat/CatControl.h"
#include "cat/CommCAT.h"
#include "fixtures/SimRadio.h"
#include "fixtures/TempAppDir.h"
#include "platform/Settings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>
#include <random>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

long RssKiB() {
  QFile f(u"/proc/self/statm"_s);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QList<QByteArray> parts = f.readAll().split(' ');
  return parts.size() > 1 ? parts[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

struct Rig {
  TempAppDir dir;
  std::unique_ptr<SimRadio> radio;
  QWidget panel;
  QObject timers;
  CatControl* ctl = nullptr;

  Rig() {
    plugIn();
    panel.resize(829, 104);
    ctl = new CatControl(&panel, &timers);
    panel.show();
  }
  ~Rig() {
    if (ctl->isCatOn()) ctl->btnCATClick();
    delete ctl;
  }
  // A radio on a new port, named in the settings.
  void plugIn() {
    radio = std::make_unique<SimRadio>();
    QFile f(OptionsIniPath());
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
      f.write("[CAT]\r\nComPort=" + radio->portName().toUtf8() + "\r\nPacing=0\r\n");
  }
  QString freqText() const {
    const auto* l = panel.findChild<QLabel*>(u"iFreq"_s);
    return l->isHidden() ? QString() : l->text();
  }
  void clickCat() { QTest::mouseClick(panel.findChild<QToolButton*>(u"btnCAT"_s), Qt::LeftButton); }
};

}  // namespace

class SoakTest : public QObject {
  Q_OBJECT

 private slots:
  void randomFaultsAndPresses() {
    const int asked = qEnvironmentVariableIntValue("MARLOX_SOAK_SECONDS");
    const int runSeconds = asked > 0 ? asked : 6;
    Rig rig;
    QVERIFY(rig.radio->isOk());
    std::mt19937 rng(840);

    // The window's event loop: the longest gap between two ticks of a 10 ms timer.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer watchdog;
    watchdog.setInterval(10);
    long rssPeak = 0;
    int ticks = 0;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
      if (sinceTick.isValid()) longestGap = qMax(longestGap, sinceTick.elapsed());
      sinceTick.restart();
      if (++ticks % 500 == 0) rssPeak = qMax(rssPeak, RssKiB());
    });
    // Messages (no answer from the radio) are read and closed, as a user would.
    int messages = 0;
    QTimer closer;
    closer.setInterval(50);
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (QWidget* m = QApplication::activeModalWidget()) {
        ++messages;
        m->close();
      }
    });
    closer.start();

    rig.clickCat();
    QVERIFY(rig.ctl->isCatOn());
    QTRY_COMPARE_WITH_TIMEOUT(rig.freqText(), QString("7 040.00"), 5000);
    QTest::qWait(300);
    const long rssStart = RssKiB();
    watchdog.start();

    QList<QAbstractButton*> buttons;
    for (QAbstractButton* b : rig.panel.findChildren<QAbstractButton*>())
      if (b->objectName() != "btnCAT") buttons << b;
    QVERIFY(!buttons.isEmpty());

    int presses = 0, switchOffs = 0, reconnects = 0, faults = 0;
    QElapsedTimer running;
    running.start();
    while (running.elapsed() < qint64(runSeconds) * 1000) {
      const int roll = int(rng() % 20);
      if (roll < 10) {
        QAbstractButton* b = buttons[int(rng() % quint32(buttons.size()))];
        if (b->isEnabled() && b->isVisible()) {
          QTest::mouseClick(b, Qt::LeftButton);
          ++presses;
        }
      } else if (roll < 15) {
        static const SimRadio::Behaviour kFaults[] = {
            SimRadio::Behaviour::Garbage, SimRadio::Behaviour::Silent,
            SimRadio::Behaviour::Flood, SimRadio::Behaviour::Normal, SimRadio::Behaviour::Normal};
        rig.radio->setBehaviour(kFaults[roll - 10]);
        sinceTick.restart();  // the simulator's own work is not the window's
        ++faults;
      } else if (roll < 19) {
        // Off and on again; off always closes the port.
        if (rig.ctl->isCatOn()) {
          rig.clickCat();
          QVERIFY(!rig.ctl->isCatOn());
          QVERIFY(!CatPortIsOpen());
          ++switchOffs;
        }
        rig.clickCat();
      } else {
        // The adapter is pulled out and another one plugged in.
        rig.radio->hangUp();
        sinceTick.restart();
        QTest::qWait(int(rng() % 300));
        if (rig.ctl->isCatOn()) rig.clickCat();
        QVERIFY(!rig.ctl->isCatOn());
        QVERIFY(!CatPortIsOpen());
        ++switchOffs;
        rig.plugIn();
        sinceTick.restart();
        QVERIFY(rig.radio->isOk());
        rig.clickCat();
        ++reconnects;
      }
      QTest::qWait(50 + int(rng() % 400));
    }
    watchdog.stop();

    // The radio behaves again: the display follows it, and off works.
    rig.radio->setBehaviour(SimRadio::Behaviour::Normal);
    SimRadio::State s = rig.radio->state();
    s.frequency = 1419500;
    rig.radio->setState(s);
    if (!rig.ctl->isCatOn()) rig.clickCat();
    QTRY_COMPARE_WITH_TIMEOUT(rig.freqText(), QString("14 195.00"), 5000);
    rig.clickCat();
    QVERIFY(!rig.ctl->isCatOn());
    QVERIFY(!CatPortIsOpen());
    const long rssEnd = RssKiB();
    qInfo("%d s: %d presses, %d line faults, %d switch-offs, %d reconnects, %d messages; "
          "longest event-loop gap %lld ms; memory %ld KiB at the start, %ld KiB at the end, "
          "%ld KiB at most",
          runSeconds, presses, faults, switchOffs, reconnects, messages, longestGap, rssStart,
          rssEnd, qMax(rssPeak, rssEnd));
  }
};

QTEST_MAIN(SoakTest)
#include "test_soak.moc"
