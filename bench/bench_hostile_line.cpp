// How the window copes with a line that misbehaves, with CAT control on.
//
// The real main window runs on the offscreen platform against a simulated radio on a
// pseudo-terminal. A probe thread keeps one event at a time queued to the window and times how
// long the window takes to get to it: that is how long a click or a key would wait. Phases:
//   flood    the radio sends random bytes at the full speed of the line; at its end the
//            window is kept busy for 2 s (as by a long journal load) and must answer at once
//            afterwards; then the radio answers the poll again and the window must show its
//            frequency;
//   stopped  the program's output is stopped (as by XOFF or a stalled adapter) with polls
//            going on; then CAT off is pressed while the line is still stopped.
// The program's memory (resident set) is sampled throughout.
//
//   bench_hostile_line [--flood-seconds S] [--stopped-seconds S]
#include "platform/Settings.h"
#include "app/TfrmMain.h"
#include "rig/ft840/CommCAT.h"
#include "fixtures/ProcessMemory.h"
#include "fixtures/SimRadio.h"
#include "fixtures/TempAppDir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Keeps one probe queued to the window; each is answered when the window's event loop gets to
// it. The longest wait, including one still outstanding, is the longest the window took to
// answer. Also samples the resident memory.
class Probe {
 public:
  explicit Probe(QObject* window) : m_window(window), m_thread([this] { run(); }) {}
  ~Probe() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
  }

  // Starts a new measuring period; returns nothing, read with longestMs() and peakResidentKb().
  void reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_longest = 0;
    m_peakRss = ResidentKb();
  }
  double longestMs() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::max(m_longest, m_pending ? MsSince(m_postedAt) : 0.0);
  }
  long peakResidentKb() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_peakRss;
  }

 private:
  void run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
      m_peakRss = std::max(m_peakRss, ResidentKb());
      if (!m_pending) {
        m_pending = true;
        m_postedAt = Clock::now();
        QMetaObject::invokeMethod(m_window, [this] { answered(); }, Qt::QueuedConnection);
      }
      m_wake.wait_for(lock, std::chrono::milliseconds(10));
    }
  }
  void answered() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_longest = std::max(m_longest, MsSince(m_postedAt));
    m_pending = false;
  }

  QObject* m_window;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_stop = false;
  bool m_pending = false;
  Clock::time_point m_postedAt;
  double m_longest = 0;
  long m_peakRss = 0;
  std::thread m_thread;
};

// Runs the event loop for `ms` of wall time, however busy the window is.
void ProcessFor(int ms) {
  const auto until = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < until) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Queues a zero-delay timer and runs the event loop until it fires: how long a click made now
// would wait.
double AnswerNowMs() {
  bool fired = false;
  QTimer::singleShot(0, qApp, [&fired] { fired = true; });
  const auto start = Clock::now();
  while (!fired) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return MsSince(start);
}

// Runs the event loop until the frequency label shows `text` or `ms` pass; true when it does.
bool ProcessUntilShown(const QLabel* freq, const QString& text, int ms) {
  const auto until = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < until) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!freq->isHidden() && freq->text() == text) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int floodSeconds = 30;
  int stoppedSeconds = 10;
  const QStringList args = app.arguments();
  for (int i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == "--flood-seconds") floodSeconds = std::max(1, args[i + 1].toInt());
    if (args[i] == "--stopped-seconds") stoppedSeconds = std::max(1, args[i + 1].toInt());
  }

  TempAppDir dir(TempAppDir::WithEmptyJournal);
  SimRadio radio;
  if (!radio.isOk()) {
    std::fprintf(stderr, "no pseudo-terminal\n");
    return 1;
  }
  {
    QFile ini(OptionsIniPath());
    if (!ini.open(QIODevice::WriteOnly)) return 1;
    ini.write("[CAT]\r\nComPort=" + radio.portName().toUtf8() + "\r\nPacing=0\r\n");
  }

  TfrmMain window;
  window.show();
  ProcessFor(500);  // past the start timer
  QToolButton* cat = window.findChild<QToolButton*>(QStringLiteral("btnCAT"));
  const QLabel* freq = window.findChild<QLabel*>(QStringLiteral("iFreq"));
  const QString radioFreq = QStringLiteral("7 040.00");
  const auto catOn = [cat] { return cat->text() == QLatin1String("CAT off"); };

  cat->click();
  if (!catOn() || !ProcessUntilShown(freq, radioFreq, 5000)) {
    std::fprintf(stderr, "CAT control did not come up against the simulated radio\n");
    return 1;
  }
  Probe probe(&window);
  ProcessFor(1000);

  // ---- flood ----
  const long rssBefore = ResidentKb();
  probe.reset();
  radio.setBehaviour(SimRadio::Behaviour::Flood);
  const std::uint64_t flooded0 = radio.floodedBytes();
  ProcessFor(floodSeconds * 1000);
  const double floodWorst = probe.longestMs();
  std::this_thread::sleep_for(std::chrono::seconds(2));  // the window busy with other work
  const double afterBusy = AnswerNowMs();
  const long floodPeakRss = probe.peakResidentKb();
  const double floodMb = double(radio.floodedBytes() - flooded0) / (1024.0 * 1024.0);

  probe.reset();
  radio.setBehaviour(SimRadio::Behaviour::Normal);
  const auto end = Clock::now();
  const bool recovered = ProcessUntilShown(freq, radioFreq, 60000);
  const double recoverMs = MsSince(end);
  ProcessFor(3000);
  const double afterWorst = probe.longestMs();
  const long rssAfter = ResidentKb();

  std::printf("flood, %d s at full speed (%.0f MB on the line):\n", floodSeconds, floodMb);
  std::printf("  longest answer during the flood:      %8.1f ms\n", floodWorst);
  std::printf("  answer after the window was busy 2 s: %8.1f ms\n", afterBusy);
  std::printf("  radio's frequency shown again after:  %8.1f ms%s\n", recoverMs,
              recovered ? "" : " (NOT shown within 60 s)");
  std::printf("  longest answer after the flood (3 s): %8.1f ms\n", afterWorst);
  std::printf("  memory (RSS): before %ld KiB, peak during %ld KiB, after %ld KiB\n", rssBefore,
              floodPeakRss, rssAfter);

  // ---- stopped output ----
  probe.reset();
  radio.setOutputStopped(true);
  ProcessFor(stoppedSeconds * 1000);
  const double stoppedWorst = probe.longestMs();
  const auto clickAt = Clock::now();
  cat->click();  // off, with the line still stopped
  const double offMs = MsSince(clickAt);
  const bool off = !catOn() && !CatPortIsOpen();
  ProcessFor(500);
  const double offWorst = probe.longestMs();
  radio.setOutputStopped(false);

  std::printf("output stopped, %d s with CAT on:\n", stoppedSeconds);
  std::printf("  longest answer while stopped:         %8.1f ms\n", stoppedWorst);
  std::printf("  CAT off on the stopped line took:     %8.1f ms%s\n", offMs,
              off ? "" : " (CAT control did NOT switch off)");
  std::printf("  longest answer including CAT off:     %8.1f ms\n", offWorst);

  const double worst = std::max({floodWorst, afterBusy, afterWorst, stoppedWorst, offWorst});
  const bool flat = floodPeakRss - rssBefore <= 2048 && rssAfter - rssBefore <= 2048;
  const bool ok = worst <= 100.0 && flat && recovered && off;
  std::printf("goals (every answer <= 100 ms, memory within 2 MiB, display and CAT off work): %s\n",
              ok ? "met" : "NOT met");
  return 0;
}
