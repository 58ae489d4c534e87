// Latency from a status block on the line to the display, and the CPU cost of polling.
//
// A simulated radio sits at the far end of a pseudo-terminal; the real transceiver panel
// runs on the offscreen platform with CAT control on. Phase 1 writes status blocks one at a
// time and times each from the moment its last byte is on the line to the moment the panel
// has put it on the display (and to the frequency label's next paint). Phase 2 lets the
// radio answer the ordinary 250 ms poll and measures the CPU time of the program's own
// threads (the simulated radio's thread excluded).
//
//   bench_cat_latency [--blocks N] [--cpu-seconds S]
#include "platform/Settings.h"
#include "rig/CatControl.h"
#include "rig/ft840/StatusDecode.h"
#include "fixtures/ModalHelper.h"
#include "fixtures/TempAppDir.h"
#include "fixtures/SimRadio.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <set>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::set<int> ThreadIds() {
  std::set<int> ids;
  for (const QString& e : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    ids.insert(e.toInt());
  return ids;
}

// Run time of one thread in nanoseconds, from the scheduler's statistics.
qint64 ThreadRunNs(int tid) {
  QFile f(QStringLiteral("/proc/self/task/%1/schedstat").arg(tid));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  return f.readAll().split(' ').value(0).toLongLong();
}

qint64 ProgramRunNs(const std::set<int>& exclude) {
  qint64 sum = 0;
  for (int tid : ThreadIds())
    if (!exclude.count(tid)) sum += ThreadRunNs(tid);
  return sum;
}

// Runs the event loop for `ms`, sleeping while there is nothing to do.
void ProcessFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t i = std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5));
  return v[i];
}

StatusBlock MakeBlock(int i) {
  StatusBlock b{};
  b[StatusOffset::Meter] = std::uint8_t(i % 201);
  b[StatusOffset::Flags1] = (i & 1) ? 0x80 : 0x40;
  b[StatusOffset::Flags3] = (i & 2) ? 0x80 : 0x00;
  const quint32 f = 700000u + quint32(i) * 10u;  // a new frequency text for every block
  b[StatusOffset::Frequency] = std::uint8_t(f >> 16);
  b[StatusOffset::Frequency + 1] = std::uint8_t(f >> 8);
  b[StatusOffset::Frequency + 2] = std::uint8_t(f);
  b[StatusOffset::ModeCode] = std::uint8_t(i % 5);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int blocks = 1000;
  int cpuSeconds = 20;
  const QStringList args = app.arguments();
  for (int i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == "--blocks") blocks = std::max(1, args[i + 1].toInt());
    if (args[i] == "--cpu-seconds") cpuSeconds = std::max(1, args[i + 1].toInt());
  }

  TempAppDir dir;
  const std::set<int> before = ThreadIds();
  SimRadio radio;
  if (!radio.isOk()) {
    std::fprintf(stderr, "no pseudo-terminal\n");
    return 1;
  }
  std::set<int> radioThreads;
  for (int tid : ThreadIds())
    if (!before.count(tid)) radioThreads.insert(tid);

  {
    QFile ini(OptionsIniPath());
    if (!ini.open(QIODevice::WriteOnly)) return 1;
    ini.write("[CAT]\r\nComPort=" + radio.portName().toUtf8() + "\r\nPacing=0\r\n");
  }

  QWidget panel;
  panel.resize(829, 104);
  QObject timers;
  auto* ctl = new CatControl(&panel, &timers);
  panel.show();
  ProcessFor(200);

  // ---- phase 1: latency ----
  radio.setBehaviour(SimRadio::Behaviour::Silent);  // only our blocks reach the program
  ctl->btnCATClick();
  if (!ctl->isCatOn()) {
    std::fprintf(stderr, "CAT control did not switch on\n");
    return 1;
  }
  QLabel* freq = panel.findChild<QLabel*>(QStringLiteral("iFreq"));

  std::vector<Clock::time_point> written(blocks), shown(blocks), painted(blocks);
  std::vector<char> wasShown(blocks, 0), wasPainted(blocks, 0);
  std::atomic<int> pending{-1};
  std::atomic<int> shownUpTo{-1};

  QObject::connect(ctl, &CatControl::statusShown, [&] {
    const int i = pending.load();
    if (i >= 0 && !wasShown[i]) {
      shown[i] = Clock::now();
      wasShown[i] = 1;
      shownUpTo.store(i);
    }
  });
  struct PaintWatch : QObject {
    std::function<void()> onPaint;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) onPaint();
      return false;
    }
  } watch;
  watch.onPaint = [&] {
    const int i = shownUpTo.load();
    if (i >= 0 && wasShown[i] && !wasPainted[i]) {
      painted[i] = Clock::now();
      wasPainted[i] = 1;
    }
  };
  freq->installEventFilter(&watch);

  std::atomic<bool> writerDone{false};
  int lost = 0;
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int i = 0; i < blocks; ++i) {
      const StatusBlock b = MakeBlock(i);
      pending.store(i);
      radio.writeRaw(QByteArray(reinterpret_cast<const char*>(b.data()), kStatusBlockSize));
      written[i] = Clock::now();
      const auto deadline = written[i] + std::chrono::seconds(1);
      while (shownUpTo.load() < i && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      if (shownUpTo.load() < i) ++lost;
      // Let the paint come and the reader settle before the next block.
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    writerDone.store(true);
  });
  {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
      if (writerDone.load()) loop.quit();
    });
    check.start(50);
    loop.exec();
  }
  writer.join();
  ProcessFor(50);

  std::vector<double> toShown, toPainted;
  for (int i = 0; i < blocks; ++i) {
    if (wasShown[i])
      toShown.push_back(std::chrono::duration<double, std::milli>(shown[i] - written[i]).count());
    if (wasPainted[i])
      toPainted.push_back(
          std::chrono::duration<double, std::milli>(painted[i] - written[i]).count());
  }

  std::printf("status block on the line -> display (%d blocks, %d lost)\n", blocks, lost);
  std::printf("  set on the display:   median %.3f ms, p99 %.3f ms, max %.3f ms (n=%zu)\n",
              Percentile(toShown, 0.5), Percentile(toShown, 0.99), Percentile(toShown, 1.0),
              toShown.size());
  std::printf("  frequency painted:    median %.3f ms, p99 %.3f ms, max %.3f ms (n=%zu)\n",
              Percentile(toPainted, 0.5), Percentile(toPainted, 0.99),
              Percentile(toPainted, 1.0), toPainted.size());

  // ---- phase 2: CPU while polling ----
  ctl->btnCATClick();  // off
  ProcessFor(2300);    // past the blanking
  radio.setBehaviour(SimRadio::Behaviour::Normal);
  radio.clearReceived();
  ctl->btnCATClick();  // on, with a radio that answers every poll
  ProcessFor(1000);
  const int pollsBefore = radio.pollsAnswered();
  const qint64 cpu0 = ProgramRunNs(radioThreads);
  const auto wall0 = Clock::now();
  ProcessFor(cpuSeconds * 1000);
  const qint64 cpu1 = ProgramRunNs(radioThreads);
  const double wallS = std::chrono::duration<double>(Clock::now() - wall0).count();
  const int polls = radio.pollsAnswered() - pollsBefore;
  const double cpuMs = double(cpu1 - cpu0) / 1e6;
  std::printf("polling: %d polls answered in %.1f s; program CPU %.1f ms = %.1f ms per minute "
              "= %.3f%% of one core\n",
              polls, wallS, cpuMs, cpuMs / wallS * 60.0, cpuMs / (wallS * 1000.0) * 100.0);
  ctl->btnCATClick();
  delete ctl;

  const bool ok = lost == 0 && Percentile(toShown, 0.5) <= 5.0 &&
                  Percentile(toShown, 0.99) <= 20.0 && cpuMs / (wallS * 1000.0) <= 0.02;
  std::printf("goals (median <= 5 ms, p99 <= 20 ms, CPU <= 2%%): %s\n", ok ? "met" : "NOT met");
  return 0;
}
