// The oscilloscope's cost: computing and drawing one block of 2000 samples, and the CPU the
// program uses while the scope records a sine from a private sound server.
//
//   bench_scope [--blocks N] [--cpu-seconds S]
// Run with QT_QPA_PLATFORM=offscreen (drawing goes to the backing store as on screen).
#include "app/AudioScope.h"
#include "app/TfrmMain.h"
#include "fixtures/SoundServer.h"
#include "fixtures/TempAppDir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSlider>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Adds user and system time over all threads of the process, so work done off the GUI thread
// counts too. Callers subtract two readings.
double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void BlockCost(int width, int blocks) {
  QWidget frame;
  frame.resize(width + 4, 89);
  ScopeView view(&frame);
  view.setGeometry(2, 2, width, 85);
  QSlider slider(Qt::Vertical);
  slider.setRange(1, 10);
  slider.setValue(5);
  frame.show();
  // Handles the pending show events now, so that their cost does not land in the first timed
  // block.
  QApplication::processEvents();
  AudioScope scope(&view, &slider);
  const std::vector<std::int16_t> sine = SineSamples(kScopeSamples, 800, 16000);

  std::vector<double> us;
  us.reserve(size_t(blocks));
  for (int i = 0; i < blocks; ++i) {
    const auto t0 = Clock::now();
    scope.feedSamples(sine.data(), kScopeSamples);  // computes and repaints at once
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  // Sorting lets percentiles be read by index: with 2000 blocks the median is element 1000 and p99
  // is element 1980, with 19 slower ones after it.
  std::sort(us.begin(), us.end());
  std::printf("compute and draw one block, box %4d x 85: median %7.1f us, p99 %7.1f us, max %7.1f us\n",
              width, us[us.size() / 2], us[us.size() * 99 / 100], us.back());
}

void CpuWhileRunning(int seconds) {
  SoundServer server;
  if (!server.isOk()) {
    std::printf("CPU while the scope runs: skipped (%s)\n", qPrintable(server.whyNot()));
    return;
  }
  // Set before the window is built, so that what the window starts can find the private server in
  // the environment.
  server.setEnv();
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  TfrmMain w;
  w.show();
  server.play(SineSamples(8000, 800, 16000));
  QElapsedTimer t;
  t.start();
  // Keeps start-up out of the measurement: the event loop runs in 10 ms slices until the first
  // block is drawn. After 15 s without one the measurement goes ahead anyway.
  while (w.scope()->blocksDrawn() == 0 && t.elapsed() < 15000) {
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
  }
  const int blocks0 = w.scope()->blocksDrawn();
  const double cpu0 = CpuSeconds();
  t.restart();
  QEventLoop loop;
  QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
  loop.exec();
  // The timer may fire late, so the real elapsed time is the divisor: 0.5 s of CPU over 20 s
  // prints 2.50 %.
  const double wall = t.elapsed() / 1000.0;
  const double cpu = CpuSeconds() - cpu0;
  const int blocks = w.scope()->blocksDrawn() - blocks0;
  std::printf("CPU while the scope runs (%d s): %.2f %% of one core, %.1f blocks per second\n",
              seconds, 100.0 * cpu / wall, blocks / wall);
}

}  // namespace

int main(int argc, char** argv) {
  int blocks = 2000, seconds = 20;
  // Options are name and value pairs: an unknown pair is passed over, and a last name without a
  // value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--blocks")) blocks = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--cpu-seconds")) seconds = std::atoi(argv[i + 1]);
  }
  QApplication app(argc, argv);
  BlockCost(117, blocks);
  BlockCost(1920, blocks);
  CpuWhileRunning(seconds);
  return 0;
}
