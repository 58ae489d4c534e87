// The transceiver panel against a line that misbehaves: a radio that floods it, output that
// stops, a stray byte after an answer, another program on the port. Whatever the line does,
// the window keeps answering.
#include "platform/Settings.h"
#include "rig/CatControl.h"
#include "rig/ft840/CommCAT.h"
#include "fixtures/ModalHelper.h"
#include "fixtures/PortHolder.h"
#include "fixtures/SimRadio.h"
#include "fixtures/TempAppDir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// How long the window may take to answer in these tests: what a loaded machine still meets.
// The goal itself (100 ms) is measured by bench/bench_hostile_line.
constexpr qint64 kAnswerBoundMs = 1000;

// One panel and its timers, with a radio on the port named in a fresh AppDir's settings.
struct PanelRig {
  TempAppDir dir;
  SimRadio radio;
  QWidget panel;
  QObject timers;
  CatControl* ctl = nullptr;

  PanelRig() {
    QFile f(OptionsIniPath());
    if (f.open(QIODevice::WriteOnly))
      f.write("[CAT]\r\nComPort=" + radio.portName().toUtf8() + "\r\nPacing=0\r\n");
    panel.resize(829, 104);
    ctl = new CatControl(&panel, &timers);
    panel.show();
  }
  ~PanelRig() {
    if (ctl->isCatOn()) ctl->btnCATClick();
    delete ctl;
  }

  QString freqText() const {
    const auto* l = panel.findChild<QLabel*>(u"iFreq"_s);
    return l->isHidden() ? QString() : l->text();
  }
  void clickCat() { QTest::mouseClick(panel.findChild<QToolButton*>(u"btnCAT"_s), Qt::LeftButton); }
};

// The time the window takes to answer: from queuing a zero-delay timer until it fires, with
// the event loop running meanwhile.
qint64 AnswerMs() {
  bool fired = false;
  QTimer::singleShot(0, qApp, [&fired] { fired = true; });
  QElapsedTimer t;
  t.start();
  while (!fired) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return t.elapsed();
}

// Runs the window for `ms` and returns the longest time it took to answer meanwhile.
qint64 LongestAnswerOver(int ms) {
  qint64 longest = 0;
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) longest = std::max(longest, AnswerMs());
  return longest;
}

// Runs the window until the display shows `text` (true) or `ms` have passed, and tells the
// longest time the window took to answer meanwhile.
bool ShowsWhileAnswering(const PanelRig& r, const QString& text, int ms, qint64* longest) {
  QElapsedTimer t;
  t.start();
  while (r.freqText() != text && t.elapsed() < ms) *longest = std::max(*longest, AnswerMs());
  return r.freqText() == text;
}

}  // namespace

class TestHostileLine : public QObject {
  Q_OBJECT
 private slots:
  void floodLeavesTheWindowAnswering() {
    PanelRig r;
    r.radio.setBehaviour(SimRadio::Behaviour::Flood);
    r.clickCat();
    QVERIFY(r.ctl->isCatOn());
    const std::uint64_t before = r.radio.floodedBytes();
    const qint64 during = LongestAnswerOver(1000);
    QVERIFY2(during <= kAnswerBoundMs, qPrintable(QString::number(during)));
    QVERIFY(r.radio.floodedBytes() - before > 1024 * 1024);  // the flood did run
    QVERIFY(r.freqText() != u"Wait..."_s);                     // and its blocks were shown

    // The window is now and then busy with other work (a long journal loading, a dialog
    // opening): the flood must not pile up behind it.
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    const qint64 afterBusy = AnswerMs();
    QVERIFY2(afterBusy <= kAnswerBoundMs, qPrintable(QString::number(afterBusy)));

    // The flood ends: the next polls are answered and shown at once, no backlog in the way.
    r.radio.setBehaviour(SimRadio::Behaviour::Normal);
    qint64 after = 0;
    QVERIFY(ShowsWhileAnswering(r, u"7 040.00"_s, 5000, &after));
    QVERIFY2(after <= kAnswerBoundMs, qPrintable(QString::number(after)));

    r.clickCat();
    QVERIFY(!r.ctl->isCatOn());
    QVERIFY(!CatPortIsOpen());
    QVERIFY(LongestAnswerOver(200) <= kAnswerBoundMs);
    QCOMPARE(r.freqText(), u"Off..."_s);
  }

  void floodUntilSwitchedOff() {
    // Switching off in the middle of a flood: at once, and nothing stale shows afterwards.
    PanelRig r;
    r.radio.setBehaviour(SimRadio::Behaviour::Flood);
    r.clickCat();
    QVERIFY(r.radio.waitForFlooded(r.radio.floodedBytes() + 1024 * 1024));
    QVERIFY(LongestAnswerOver(500) <= kAnswerBoundMs);
    QElapsedTimer t;
    t.start();
    r.clickCat();
    QVERIFY2(t.elapsed() <= kAnswerBoundMs, qPrintable(QString::number(t.elapsed())));
    QVERIFY(!r.ctl->isCatOn());
    QVERIFY(LongestAnswerOver(300) <= kAnswerBoundMs);
    QCOMPARE(r.freqText(), u"Off..."_s);
    const auto* display = r.panel.findChild<QWidget*>(u"Display"_s);
    for (const QLabel* indicator : display->findChildren<QLabel*>())
      if (indicator->objectName() != u"iFreq"_s) QVERIFY(indicator->isHidden());
  }

  void stoppedLineLeavesTheWindowAnswering() {
    PanelRig r;
    r.clickCat();
    QTRY_COMPARE_WITH_TIMEOUT(r.freqText(), u"7 040.00"_s, 5000);

    // Output stops (XOFF, a stalled adapter) with CAT control on; polls keep coming.
    r.radio.setOutputStopped(true);
    const qint64 during = LongestAnswerOver(1000);
    QVERIFY2(during <= kAnswerBoundMs, qPrintable(QString::number(during)));
    QVERIFY(r.ctl->isCatOn());

    // CAT off works at once on the stopped line.
    QElapsedTimer t;
    t.start();
    r.clickCat();
    QVERIFY2(t.elapsed() <= kAnswerBoundMs, qPrintable(QString::number(t.elapsed())));
    QVERIFY(!r.ctl->isCatOn());
    QVERIFY(!CatPortIsOpen());

    // The line moves again: CAT control works as before.
    r.radio.setOutputStopped(false);
    r.clickCat();
    QVERIFY(r.ctl->isCatOn());
    qint64 longest = 0;
    QVERIFY(ShowsWhileAnswering(r, u"7 040.00"_s, 5000, &longest));
  }

  void strayByteAfterAnAnswer() {
    // The radio answers with 29 bytes and then one more; the next poll still shows the right
    // frequency. The test sends the polls itself.
    PanelRig r;
    r.radio.setBehaviour(SimRadio::Behaviour::Silent);
    r.clickCat();
    r.timers.findChild<QTimer*>(u"TimerSent"_s)->stop();
    const StatusBlock answer = r.radio.statusBlock();
    QVERIFY(r.radio.writeRaw(QByteArray(reinterpret_cast<const char*>(answer.data()), 29)));
    QTRY_COMPARE_WITH_TIMEOUT(r.freqText(), u"7 040.00"_s, 5000);
    QVERIFY(r.radio.writeRaw(QByteArray(1, '\x07')));
    QVERIFY(r.radio.waitUntilProgramHasRead());

    SimRadio::State s = r.radio.state();
    s.frequency = 1410000;
    r.radio.setState(s);
    r.radio.setBehaviour(SimRadio::Behaviour::Normal);
    r.ctl->TimerSentTimer();
    QTRY_COMPARE_WITH_TIMEOUT(r.freqText(), u"14 100.00"_s, 5000);
  }

  void portHeldByAProgramWithoutLock() {
    PanelRig r;
    PortHolder other(r.radio.portName());
    QVERIFY(other.isHolding());
    ModalSeen seen;
    RecordAndPressInNextModal(&seen, u"OK"_s);
    r.clickCat();
    QVERIFY(seen.seen);
    QCOMPARE(seen.title, u"Внимание"_s);
    QCOMPARE(seen.text, u"Не могу открыть порт "_s + r.radio.portName());
    QCOMPARE(seen.icon, int(QMessageBox::Critical));
    QVERIFY(!r.ctl->isCatOn());
    QVERIFY(!CatPortIsOpen());

    other.release();
    r.clickCat();
    QVERIFY(r.ctl->isCatOn());
  }
};

QTEST_MAIN(TestHostileLine)
#include "test_hostileline.moc"
