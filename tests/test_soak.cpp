// The soak: the real main window with CAT control on against the simulated radio, for a while,
// with random line faults and random front-panel presses. Whatever happens: no crash, no
// unexpected message or end, switching off always closes the port, the display comes back
// once the radio answers again, memory stays flat and the window keeps answering.
//
// ctest runs a short soak with generous bounds. The long one is run by hand and reports its
// figures; there the window must never be blocked longer than 100 ms:
//
//   MARLOX_SOAK_SECONDS=3600 [MARLOX_SOAK_SEED=n] nice build/tests/test_soak
//
// The seed is printed at the start; giving it again replays the same faults and presses
// (timing on a busy machine, and the bytes of the radio's garbage, differ).
#include "platform/Settings.h"
#include "app/TfrmMain.h"
#include "rig/CatControl.h"
#include "rig/ft840/CommCAT.h"
#include "fixtures/ExitWatch.h"
#include "fixtures/ProcessMemory.h"
#include "fixtures/SimRadio.h"
#include "fixtures/TempAppDir.h"
#include "fixtures/UiWatchdog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// What a loaded machine still meets; the long run checks the real goal.
constexpr double kShortStallBoundMs = 1000;
constexpr double kLongStallBoundMs = 100;
constexpr double kOffBoundMs = 1000;          // a CAT-off click, port closed when it returns
constexpr int kRecoveryBoundMs = 5000;        // radio answers again -> display updated
constexpr long kShortMemoryBoundKb = 20 * 1024;
constexpr long kLongMemoryBoundKb = 8 * 1024;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif
constexpr qint64 kProgressEveryMs = 120000;  // a line of figures in a long run

const char* const kPanelButtons[] = {
    "btnSSB", "btnCW",  "btnAM",    "btnFM",       "btnDOWN",   "btnUP",  "btnLock", "btnMOX",
    "btnAB",  "btnA_B", "btnSPLIT", "btnFreqDown", "btnFreqUp", "btn160", "btn80",   "btn40",
    "btn30",  "btn20",  "btn17",    "btn15",       "btn12",     "btn10"};

enum class Fault { Garbage, Silence, Flood, StoppedOutput, StrayBytes, HangUp, NoAnswerAtOn };
constexpr int kFaultKinds = 7;
const char* const kFaultNames[kFaultKinds] = {
    "garbage answers", "silence", "flood", "stopped output", "stray bytes",
    "hang-up and reconnect", "no answer at switch-on"};

// The message the program gives when the radio does not answer after CAT on; the only one
// the soak expects.
const QString kNoAnswer = u"Нет ответа от TRX Yaesu FT-840"_s;

// Runs the event loop for `ms`; a real loop, so the watchdog's ticks are not delayed by it.
void RunFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

bool RunUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() >= ms) return false;
    RunFor(2);
  }
  return true;
}

struct Figures {
  std::uint64_t seed = 0;
  double seconds = 0;
  std::array<int, kFaultKinds> faults{};
  int presses = 0;
  int holds = 0;
  int catOnClicks = 0;
  int catOffClicks = 0;
  int autoOffs = 0;  // CAT control switched off by the program (no answer)
  int radios = 1;
  int strayBytesLost = 0;  // stray-byte faults the full line did not take
  double longestOffMs = 0;
  double longestRecoveryMs = 0;
  // The same by what went before: each kind of fault, then a CAT on click.
  std::array<double, kFaultKinds + 1> recoveryMs{};
  std::uint64_t ticks = 0;
  double longestGapMs = 0;
  double p99GapMs = 0;
  double p999GapMs = 0;
  double longestSilenceMs = 0;
  double longestOwnGapMs = 0;  // less the UI thread's wait for a processor
  double longestOwnGapCpuMs = 0;
  long longestOwnGapMajorFaults = 0;
  std::string longestStallKernelState;  // empty: no stall of 50 ms or more
  QString longestGapWhat;
  QString longestOwnGapWhat;
  long rssStartKb = 0;
  long rssEndKb = 0;
  long rssPeakKb = 0;
  QMap<QString, int> messages;
  QStringList failures;
};

class Soak {
 public:
  Soak(std::uint64_t seed, int seconds) : m_rng(seed), m_seconds(seconds) { m_f.seed = seed; }

  Figures run() {
    ExitWatch exits;
    TempAppDir dir(TempAppDir::WithEmptyJournal);
    m_radio = std::make_unique<SimRadio>();
    if (!m_radio->isOk()) return fail(u"no pseudo-terminal"_s);
    writeIni();

    TfrmMain window;
    window.show();
    m_cat = window.cat();
    m_btnCat = window.findChild<QToolButton*>(u"btnCAT"_s);
    QObject::connect(m_cat, &CatControl::statusShown, [this] {
      ++m_shown;
      checkRecovery();
    });
    for (const char* name : kPanelButtons)
      m_buttons.push_back(window.findChild<QToolButton*>(QLatin1String(name)));
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [this] { closeModal(); });
    closer.start(20);
    RunFor(500);  // past the start timer

    UiWatchdog watchdog;
    watchdog.setDescriber([this] {
      return u"%1 s, %2, %3"_s.arg(m_clock.elapsed() / 1000)
          .arg(m_fault ? QLatin1String(kFaultNames[int(*m_fault)]) : "no fault"_L1)
          .arg(QLatin1String(m_doing));
    });
    m_clock.start();
    catOn();
    if (!RunUntil([this] { return m_shown > 0; }, 5000))
      return fail(u"CAT control did not come up against the simulated radio"_s);
    RunFor(1000);
    m_f.rssStartKb = m_f.rssPeakKb = ResidentKb();

    m_nextFaultAt = m_clock.elapsed() + uniform(100, 1000);
    qint64 nextReport = kProgressEveryMs;
    while (m_clock.elapsed() < qint64(m_seconds) * 1000 && m_f.failures.size() < 10) {
      step();
      m_f.rssPeakKb = std::max(m_f.rssPeakKb, ResidentKb());
      if (m_clock.elapsed() >= nextReport) {
        nextReport += kProgressEveryMs;
        int faults = 0;
        for (int n : m_f.faults) faults += n;
        std::printf("  %5lld s: %d faults, %d presses, %d CAT off clicks, longest gap %.1f ms "
                    "(%.1f ms less waits for a processor), RSS %ld KiB, %lld failures\n",
                    m_clock.elapsed() / 1000, faults, m_f.presses, m_f.catOffClicks,
                    watchdog.longestGapMs(), watchdog.longestOwnGapMs(), ResidentKb(),
                    qlonglong(m_f.failures.size()));
        std::fflush(stdout);
      }
      m_doing = "waiting";
      RunFor(int(uniform(10, 150)));
    }

    // Wind down: the fault ends, the radio answers, CAT control comes back and goes off.
    if (m_fault && *m_fault == Fault::NoAnswerAtOn)
      RunUntil([this] { return !m_cat->isCatOn() || m_clock.elapsed() >= m_faultEnd; }, 6000);
    if (m_fault) endFault();
    if (!m_cat->isCatOn()) catOn();
    RunUntil(
        [this] {
          noticeSwitchOff();
          checkRecovery();
          return !m_recoveryPending;
        },
        kRecoveryBoundMs + 1000);
    if (m_cat->isCatOn()) catOff();
    RunFor(500);
    m_f.rssEndKb = ResidentKb();
    m_f.seconds = double(m_clock.elapsed()) / 1000.0;
    m_f.ticks = watchdog.ticks();
    m_f.longestGapMs = watchdog.longestGapMs();
    m_f.p99GapMs = watchdog.gapPercentileMs(0.99);
    m_f.p999GapMs = watchdog.gapPercentileMs(0.999);
    m_f.longestSilenceMs = watchdog.longestSilenceMs();
    m_f.longestOwnGapMs = watchdog.longestOwnGapMs();
    m_f.longestOwnGapCpuMs = watchdog.longestOwnGapCpuMs();
    m_f.longestOwnGapMajorFaults = watchdog.longestOwnGapMajorFaults();
    m_f.longestStallKernelState = watchdog.longestStallKernelState();
    m_f.longestGapWhat = watchdog.longestGapWhat();
    m_f.longestOwnGapWhat = watchdog.longestOwnGapWhat();
    if (exits.calls > 0) m_f.failures << u"the program ended itself (%1 times)"_s.arg(exits.calls);
    return m_f;
  }

 private:
  qint64 uniform(qint64 lo, qint64 hi) {
    return std::uniform_int_distribution<qint64>(lo, hi)(m_rng);
  }
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_rng) < p; }

  Figures fail(const QString& why) {
    m_f.failures << why;
    return m_f;
  }
  void failure(const QString& why) {
    m_f.failures << u"%1 s: %2"_s.arg(double(m_clock.elapsed()) / 1000.0, 0, 'f', 1).arg(why);
  }

  void writeIni() {
    QFile f(OptionsIniPath());
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
      f.write("[CAT]\r\nComPort=" + m_radio->portName().toUtf8() + "\r\nPacing=0\r\n");
  }

  void closeModal() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible()) return;
    QString text = w->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(w))
      text = box->text().section(u',', 0, 0).section(u'/', 0, 0).trimmed();
    ++m_f.messages[text];
    if (text != kNoAnswer) failure(u"unexpected message: "_s + text);
    w->close();
  }

  // ---- CAT switching ----

  void catOn() {
    m_doing = "CAT on click";
    ++m_f.catOnClicks;
    QTest::mouseClick(m_btnCat, Qt::LeftButton);
    if (!m_cat->isCatOn()) {
      failure(u"CAT on did not switch on"_s);
      return;
    }
    m_wasOn = true;
    expectRecovery(kFaultKinds);
  }

  // Switching off must always work: when the click returns the port is closed.
  void catOff() {
    m_doing = "CAT off click";
    ++m_f.catOffClicks;
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(m_btnCat, Qt::LeftButton);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    m_f.longestOffMs = std::max(m_f.longestOffMs, ms);
    if (m_cat->isCatOn() || CatPortIsOpen())
      failure(u"CAT off left CAT control on or the port open"_s);
    m_wasOn = false;
    m_recoveryPending = false;
  }

  // Notices the program switching off by itself; the port must be closed then too.
  void noticeSwitchOff() {
    if (!m_wasOn || m_cat->isCatOn()) return;
    m_wasOn = false;
    m_recoveryPending = false;
    ++m_f.autoOffs;
    if (CatPortIsOpen()) failure(u"CAT control went off but the port is open"_s);
    m_reconnectAt = m_clock.elapsed() + uniform(100, 1000);
  }

  // From now on the radio answers; the display must show a block soon.
  void expectRecovery(int cause) {
    if (!radioAnswers() || !m_cat->isCatOn()) return;
    m_recoveryPending = true;
    m_recoveryCause = cause;
    m_recoveryFrom = m_clock.elapsed();
    m_shownAtRecovery = m_shown;
  }
  void checkRecovery() {
    if (!m_recoveryPending) return;
    const qint64 waited = m_clock.elapsed() - m_recoveryFrom;
    if (m_shown > m_shownAtRecovery) {
      m_recoveryPending = false;
      m_f.longestRecoveryMs = std::max(m_f.longestRecoveryMs, double(waited));
      double& byCause = m_f.recoveryMs[std::size_t(m_recoveryCause)];
      byCause = std::max(byCause, double(waited));
    } else if (waited > kRecoveryBoundMs) {
      m_recoveryPending = false;
      failure(u"the display did not come back within %1 ms after the radio answered again"_s
                  .arg(kRecoveryBoundMs));
    }
  }
  bool radioAnswers() const {
    return !m_fault || *m_fault == Fault::StrayBytes || *m_fault == Fault::Garbage ||
           *m_fault == Fault::Flood;
  }

  // ---- faults ----

  void startFault() {
    m_doing = "fault start";
    // Every kind once per round, in a shuffled order: a short run meets them all.
    if (m_bag.empty()) {
      for (int i = 0; i < kFaultKinds; ++i) m_bag.push_back(Fault(i));
      std::shuffle(m_bag.begin(), m_bag.end(), m_rng);
    }
    const Fault kind = m_bag.back();
    m_bag.pop_back();
    ++m_f.faults[int(kind)];
    m_fault = kind;
    m_faultEnd = m_clock.elapsed() + uniform(200, 1500);
    switch (kind) {
      case Fault::Garbage: m_radio->setBehaviour(SimRadio::Behaviour::Garbage); break;
      case Fault::Silence: m_radio->setBehaviour(SimRadio::Behaviour::Silent); break;
      case Fault::Flood: m_radio->setBehaviour(SimRadio::Behaviour::Flood); break;
      case Fault::StoppedOutput: m_radio->setOutputStopped(true); break;
      case Fault::StrayBytes: {
        QByteArray junk(int(uniform(1, 64)), '\0');
        for (char& c : junk) c = char(uniform(0, 255));
        // Without waiting: the soak runs on the window's thread. While CAT control is off no
        // one reads the line, and what a flood left there can fill it; then the bytes are
        // lost, as a serial port loses what overruns its buffer.
        if (!m_radio->writeRaw(junk, 0)) ++m_f.strayBytesLost;
        break;
      }
      case Fault::HangUp: m_radio->hangUp(); break;
      case Fault::NoAnswerAtOn:
        m_radio->setBehaviour(SimRadio::Behaviour::Silent);
        if (m_cat->isCatOn()) catOff();
        catOn();
        m_faultEnd = m_clock.elapsed() + 5000;  // the program's own 2 s, with room
        break;
    }
  }

  void endFault() {
    m_doing = "fault end";
    const Fault kind = *m_fault;
    switch (kind) {
      case Fault::Garbage:
      case Fault::Silence:
      case Fault::Flood: m_radio->setBehaviour(SimRadio::Behaviour::Normal); break;
      case Fault::StoppedOutput: m_radio->setOutputStopped(false); break;
      case Fault::StrayBytes: break;
      case Fault::HangUp:
        // A line whose far end is gone goes unnoticed until CAT off; then a radio comes back
        // (on a new pseudo-terminal, as a replugged adapter might).
        if (m_cat->isCatOn()) catOff();
        m_radio = std::make_unique<SimRadio>();
        ++m_f.radios;
        if (!m_radio->isOk()) failure(u"no pseudo-terminal for the new radio"_s);
        writeIni();
        m_reconnectAt = m_clock.elapsed() + uniform(100, 1000);
        break;
      case Fault::NoAnswerAtOn:
        noticeSwitchOff();
        if (m_cat->isCatOn())
          failure(u"no answer after CAT on, and CAT control stayed on"_s);
        m_radio->setBehaviour(SimRadio::Behaviour::Normal);
        break;
    }
    m_fault.reset();
    m_nextFaultAt = m_clock.elapsed() + uniform(100, 1000);
    expectRecovery(int(kind));
  }

  // ---- one step ----

  void step() {
    noticeSwitchOff();
    checkRecovery();
    const qint64 now = m_clock.elapsed();
    if (m_fault && (now >= m_faultEnd ||
                    (*m_fault == Fault::NoAnswerAtOn && !m_cat->isCatOn()))) {
      endFault();
      return;
    }
    if (!m_fault && now >= m_nextFaultAt) {
      startFault();
      return;
    }
    const bool hungUp = m_fault && *m_fault == Fault::HangUp;
    const bool noAnswerTest = m_fault && *m_fault == Fault::NoAnswerAtOn;
    if (!m_cat->isCatOn()) {
      if (!hungUp && !noAnswerTest && now >= m_reconnectAt) catOn();
      return;
    }
    if (noAnswerTest) return;
    const double roll = std::uniform_real_distribution<double>(0, 1)(m_rng);
    if (roll < 0.03) {
      catOff();
      m_reconnectAt = now + uniform(50, 1000);
    } else if (roll < 0.10) {
      // "<" or ">" held: its auto-repeat runs until the release.
      QToolButton* b = m_buttons[chance(0.5) ? 11 : 12];
      ++m_f.holds;
      m_doing = "< or > held";
      QTest::mousePress(b, Qt::LeftButton);
      RunFor(int(uniform(50, 800)));
      QTest::mouseRelease(b, Qt::LeftButton);
    } else if (roll < 0.60) {
      m_doing = "front-panel press";
      ++m_f.presses;
      QTest::mouseClick(m_buttons[std::size_t(uniform(0, qint64(m_buttons.size()) - 1))],
                        Qt::LeftButton);
    }
  }

  std::mt19937_64 m_rng;
  const int m_seconds;
  Figures m_f;
  std::unique_ptr<SimRadio> m_radio;
  CatControl* m_cat = nullptr;
  QToolButton* m_btnCat = nullptr;
  std::vector<QToolButton*> m_buttons;
  QElapsedTimer m_clock;
  std::optional<Fault> m_fault;
  std::vector<Fault> m_bag;
  const char* m_doing = "start";
  qint64 m_faultEnd = 0;
  qint64 m_nextFaultAt = 0;
  qint64 m_reconnectAt = 0;
  bool m_wasOn = false;
  int m_shown = 0;
  bool m_recoveryPending = false;
  qint64 m_recoveryFrom = 0;
  int m_recoveryCause = 0;
  int m_shownAtRecovery = 0;
};

void Print(const Figures& f, double loadStart, double loadEnd) {
  std::printf("soak: %.0f s, seed %llu\n", f.seconds, static_cast<unsigned long long>(f.seed));
  for (int i = 0; i < kFaultKinds; ++i) std::printf("  fault %-24s %6d\n", kFaultNames[i], f.faults[i]);
  std::printf("  front-panel presses            %6d (and %d holds of < or >)\n", f.presses, f.holds);
  std::printf("  CAT on clicks %d, CAT off clicks %d, switched off by the program %d, radios %d\n",
              f.catOnClicks, f.catOffClicks, f.autoOffs, f.radios);
  std::printf("  stray bytes the full line did not take (CAT off after a flood) %d\n",
              f.strayBytesLost);
  std::printf("  longest CAT off click          %8.1f ms (port closed after every one: %s)\n",
              f.longestOffMs, f.failures.filter(u"CAT off"_s).isEmpty() ? "yes" : "NO");
  std::printf("  longest wait for the display   %8.0f ms after the radio answered again\n",
              f.longestRecoveryMs);
  for (int i = 0; i <= kFaultKinds; ++i) {
    // Hang-ups and a radio that never answered end with CAT off: the next CAT on counts.
    if (f.recoveryMs[std::size_t(i)] == 0) continue;
    std::printf("    after %-24s %8.0f ms\n", i < kFaultKinds ? kFaultNames[i] : "CAT on",
                f.recoveryMs[std::size_t(i)]);
  }
  std::printf("  UI ticks %llu (10 ms): longest gap %.1f ms, 99th percentile %.1f ms, "
              "99.9th %.1f ms, heartbeat's longest silence %.1f ms\n",
              static_cast<unsigned long long>(f.ticks), f.longestGapMs, f.p99GapMs, f.p999GapMs,
              f.longestSilenceMs);
  std::printf("  longest gap at: %s\n", qPrintable(f.longestGapWhat));
  std::printf("  longest gap less the UI thread's wait for a processor: %.1f ms (%.1f ms of it on "
              "a processor, %ld pages read back from disk), at: %s\n",
              f.longestOwnGapMs, f.longestOwnGapCpuMs, f.longestOwnGapMajorFaults,
              qPrintable(f.longestOwnGapWhat));
  if (!f.longestStallKernelState.empty())
    std::printf("  the UI thread late in its longest stall: %s\n",
                f.longestStallKernelState.c_str());
  std::printf("  memory (RSS): start %ld KiB, end %ld KiB, peak %ld KiB\n", f.rssStartKb,
              f.rssEndKb, f.rssPeakKb);
  std::printf("  load average (1 min): %.2f at the start, %.2f at the end\n", loadStart, loadEnd);
  for (auto it = f.messages.cbegin(); it != f.messages.cend(); ++it)
    std::printf("  message \"%s\": %d\n", qPrintable(it.key()), it.value());
  for (const QString& failure : f.failures) std::printf("  FAILURE %s\n", qPrintable(failure));
  std::fflush(stdout);
}

double LoadAverage() {
  QFile f(u"/proc/loadavg"_s);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  return f.readAll().split(' ').value(0).toDouble();
}

}  // namespace

class TestSoak : public QObject {
  Q_OBJECT
 public:
  TestSoak() {
    // Qt Test ends a test function after 5 minutes unless told otherwise before it starts.
    const int longSeconds = qEnvironmentVariableIntValue("MARLOX_SOAK_SECONDS");
    if (longSeconds > 0 && qEnvironmentVariableIsEmpty("QTEST_FUNCTION_TIMEOUT"))
      qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number((longSeconds + 600) * 1000));
  }

 private slots:
  void soak() {
    const int longSeconds = qEnvironmentVariableIntValue("MARLOX_SOAK_SECONDS");
    const bool isLong = longSeconds > 0;
    const int seconds = isLong ? longSeconds : 20;
    bool seeded = false;
    std::uint64_t seed = qEnvironmentVariable("MARLOX_SOAK_SEED").toULongLong(&seeded);
    if (!seeded) seed = std::random_device{}();
    std::printf("soak: %d s, seed %llu (MARLOX_SOAK_SEED=%llu replays it)\n", seconds,
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
    std::fflush(stdout);

    const double loadStart = LoadAverage();
    const Figures f = Soak(seed, seconds).run();
    Print(f, loadStart, LoadAverage());

    const QByteArray seedText = " (seed " + QByteArray::number(qulonglong(seed)) + ")";
    QVERIFY2(f.failures.isEmpty(), qPrintable(f.failures.join(u"; "_s) + seedText));
    QVERIFY2(f.catOffClicks > 0 && f.longestOffMs <= kOffBoundMs,
             qPrintable(QString::number(f.longestOffMs) + seedText));
    const double stallBound = isLong ? kLongStallBoundMs : kShortStallBoundMs;
    // Blocked: the longest gap between the watchdog's ticks, less the ticks' own interval. The
    // long run holds the program to the goal, so the time the machine gave the UI thread no
    // processor is not counted there; the short run bounds the whole gap.
    const double stall =
        (isLong ? f.longestOwnGapMs : std::max(f.longestGapMs, f.longestSilenceMs)) - 10;
    QVERIFY2(stall <= stallBound, qPrintable(QString::number(stall) + " ms" + seedText));
    // AddressSanitizer keeps freed memory aside (up to 256 MiB) to catch late uses, so the
    // resident set grows without a leak; its leak check at the end stands in for this one.
    if (kAddressSanitizer) return;
    const long memoryBound = isLong ? kLongMemoryBoundKb : kShortMemoryBoundKb;
    QVERIFY2(f.rssEndKb - f.rssStartKb <= memoryBound,
             qPrintable(QString::number(f.rssEndKb - f.rssStartKb) + " KiB" + seedText));
  }
};

QTEST_MAIN(TestSoak)
#include "test_soak.moc"
