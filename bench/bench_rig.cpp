// The window's answer time while a radio falls silent and comes back, and the CPU cost of
// polling, for each kind of rig.
//
// The real transceiver panel runs on the offscreen platform with a 10 ms heartbeat timer
// (UiWatchdog) whose longest gap is the worst time the window took to answer. Scenarios:
//   built-in  the FT-840 link to the simulated radio on a pseudo-terminal, which stops
//             answering and starts again;
//   rigctld   Hamlib model 2 to a rigctld daemon (Hamlib's dummy) that is killed and
//             started again on the same port;
//   dummy     Hamlib's dummy radio in this process (polling CPU only).
// Polling CPU is the run time of the program's own threads (the simulated radio's thread
// excluded; the daemon is another process) over a steady stretch of polling.
//
//   bench_rig [--cpu-seconds S] [--rounds N]
#include "rig/CatControl.h"
#include "fixtures/PanelView.h"
#include "fixtures/Rigctld.h"
#include "fixtures/SimRadio.h"
#include "fixtures/TempAppDir.h"
#include "fixtures/UiWatchdog.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <functional>
#include <netinet/in.h>
#include <set>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::set<int> ThreadIds() {
  std::set<int> ids;
  for (const QString& e :
       QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    ids.insert(e.toInt());
  return ids;
}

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

void ProcessFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Runs the event loop until `done` or `ms` have passed; the time it took, -1 on time-out.
qint64 ProcessUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return -1;
    ProcessFor(5);
  }
  return t.elapsed();
}

// rigctld started and killed without blocking the window: the fixture's own start waits for
// the daemon on the calling thread, which would count against the window here.
class Daemon {
 public:
  explicit Daemon(int port) : m_port(port) {}
  ~Daemon() { kill(); }
  bool start() {
    const QByteArray port = QByteArray::number(m_port);
    const char* argv[] = {"rigctld", "-m", "1", "-T", "127.0.0.1", "-t", port.constData(), nullptr};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&m_pid, "rigctld", &fa, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return false;
    return ProcessUntil([this] { return accepts(); }, 10000) >= 0;
  }
  void kill() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
  }

 private:
  bool accepts() const {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(m_port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
  }
  int m_port;
  pid_t m_pid = -1;
};

void WriteSettings(int model, const QString& port) {
  QFile f(OptionsIniPath());
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  f.write("[CAT]\r\nComPort=" + port.toUtf8() + "\r\nRigModel=" + QByteArray::number(model) +
          "\r\n");
}

struct Panel {
  QWidget widget;
  QObject timers;
  CatControl* ctl;
  Panel() : ctl(new CatControl(&widget, &timers)) {
    widget.resize(829, 104);
    widget.show();
  }
  ~Panel() {
    if (ctl->isCatOn()) ctl->btnCATClick();
    delete ctl;
  }
  bool on() {
    ctl->btnCATClick();
    return ctl->isCatOn() &&
           ProcessUntil([this] { return !ctl->frequencyForRecord().isEmpty(); }, 10000) >= 0;
  }
};

double CpuPercent(const std::set<int>& exclude, int seconds) {
  const qint64 from = ProgramRunNs(exclude);
  QElapsedTimer wall;
  wall.start();
  ProcessFor(seconds * 1000);
  return 100.0 * double(ProgramRunNs(exclude) - from) / double(wall.nsecsElapsed());
}

void Report(const char* what, const UiWatchdog& w, qint64 silentMs, qint64 backMs) {
  std::printf("  %-10s worst window answer %.1f ms (99.9%% %.1f ms), silence shown after %lld ms, "
              "back after %lld ms\n",
              what, w.longestGapMs(), w.gapPercentileMs(0.999), qlonglong(silentMs),
              qlonglong(backMs));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int cpuSeconds = 20;
  int rounds = 3;
  const QStringList args = app.arguments();
  for (int i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == "--cpu-seconds") cpuSeconds = std::max(1, args[i + 1].toInt());
    if (args[i] == "--rounds") rounds = std::max(1, args[i + 1].toInt());
  }
  TempAppDir dir;
  std::printf("bench_rig: %d silence rounds per rig, %d s of polling per rig\n", rounds,
              cpuSeconds);

  // ---- The built-in link ----
  {
    const std::set<int> before = ThreadIds();
    SimRadio radio;
    std::set<int> radioThreads;
    for (int tid : ThreadIds())
      if (!before.count(tid)) radioThreads.insert(tid);
    WriteSettings(0, radio.portName());
    Panel p;
    if (!p.on()) {
      std::fprintf(stderr, "built-in link: no answer\n");
      return 1;
    }
    {
    // The heartbeat runs for the silence rounds only: its own ticks would count as polling CPU.
    UiWatchdog watch(10);
    qint64 silent = 0, back = 0;
    for (int r = 0; r < rounds; ++r) {
      ProcessFor(1000);
      radio.setBehaviour(SimRadio::Behaviour::Silent);
      silent = std::max(silent, ProcessUntil([&] { return ShowsNoLink(&p.widget); }, 10000));
      ProcessFor(1000);
      radio.setBehaviour(SimRadio::Behaviour::Normal);
      back = std::max(back, ProcessUntil([&] { return !ShowsNoLink(&p.widget); }, 10000));
    }
    Report("built-in", watch, silent, back);
    }
    std::set<int> exclude = radioThreads;
    std::printf("  %-10s polling CPU %.2f %% of one core\n", "built-in",
                CpuPercent(exclude, cpuSeconds));
  }

  // ---- Hamlib through rigctld ----
  {
    const Rigctld place;  // a free port on 127.0.0.1
    Daemon daemon(place.port());
    if (!daemon.start()) {
      std::fprintf(stderr, "rigctld did not start\n");
      return 1;
    }
    WriteSettings(2, place.address());
    Panel p;
    if (!p.on()) {
      std::fprintf(stderr, "rigctld: no answer\n");
      return 1;
    }
    {
    UiWatchdog watch(10);
    qint64 silent = 0, back = 0;
    for (int r = 0; r < rounds; ++r) {
      ProcessFor(1000);
      daemon.kill();
      silent = std::max(silent, ProcessUntil([&] { return ShowsNoLink(&p.widget); }, 10000));
      ProcessFor(1000);
      if (!daemon.start()) {
        std::fprintf(stderr, "rigctld did not start again\n");
        return 1;
      }
      back = std::max(back, ProcessUntil([&] { return !ShowsNoLink(&p.widget); }, 10000));
    }
    Report("rigctld", watch, silent, back);
    }
    std::printf("  %-10s polling CPU %.2f %% of one core (this process; the daemon apart)\n",
                "rigctld", CpuPercent({}, cpuSeconds));
  }

  // ---- Hamlib's dummy in this process ----
  {
    WriteSettings(1, QStringLiteral("dummy"));
    Panel p;
    if (!p.on()) {
      std::fprintf(stderr, "dummy: no answer\n");
      return 1;
    }
    std::printf("  %-10s polling CPU %.2f %% of one core\n", "dummy", CpuPercent({}, cpuSeconds));
  }
  return 0;
}
