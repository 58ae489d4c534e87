// WSJT-X / JTDX logging in the real main window over UDP on 127.0.0.1, in a folder under /tmp
// (a real disk: journal.dat and the companion are flushed on every add).
//
//   bench_wsjtx [PAIRS]   default 200
//
// 1. Datagram to the QSO on disk and in the grid: WSJT-X's pair (type 5, then type 12) sent
//    one QSO at a time; the time from the first datagram's send to the stored signal (journal
//    record written, companion row written, grid row there). Also for a program known to send
//    type 5 alone (logged without waiting for a partner).
// 2. A burst of 1,000 distinct type 5 messages sent as fast as the socket takes them, from
//    another thread: all stored, none twice.
// 3. The window's answer time while another thread floods the port with garbage for 3 s: how
//    late a 10 ms timer fires.
#include "app/TfrmMain.h"
#include "fixtures/TempAppDir.h"
#include "fixtures/WsjtxEncoder.h"
#include "logbook/JournalModel.h"
#include "logbook/Logbook.h"
#include "wsjtx/WsjtxControl.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTimer>
#include <QNetworkProxy>
#include <QUdpSocket>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

namespace {

void Print(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  if (ms.empty()) return;
  std::printf("%-52s n=%zu  min %.2f  median %.2f  p95 %.2f  max %.2f ms\n", what, ms.size(), ms.front(),
              ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 95 / 100)], ms.back());
}

bool WaitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

WsjtxQsoFields BenchQso(int i, const QString& id = QStringLiteral("WSJT-X")) {
  WsjtxQsoFields f;
  f.id = id;
  f.call = QStringLiteral("UA%1X%2").arg(i % 10).arg(i);
  f.on = f.on.addSecs(i * 90);
  f.off = f.on.addSecs(75);
  f.hz = 14'074'000 + quint64(200 + i % 2800);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int pairs = argc > 1 ? std::max(10, atoi(argv[1])) : 200;
  const qint64 pid = QCoreApplication::applicationPid();
  QDir(QStringLiteral("/tmp")).mkpath(QStringLiteral("marlox-bench-wsjtx-%1").arg(pid));
  const QString folder = QStringLiteral("/tmp/marlox-bench-wsjtx-%1").arg(pid);
  int status = 0;
  {
    // The temporary AppDir lives under TMPDIR: point it at the real disk.
    qputenv("TMPDIR", folder.toLocal8Bit());
    TempAppDir dir(TempAppDir::WithEmptyJournal);
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    const quint16 port = probe.localPort();
    probe.close();
    QFile ini(dir.path() + "/options.ini");
    ini.open(QIODevice::WriteOnly);
    ini.write("[WSJTX]\r\nEnabled=1\r\nPort=" + QByteArray::number(port) + "\r\n");
    ini.close();
    TfrmMain w;
    w.resize(900, 600);
    w.show();
    w.TimerTimer();
    WaitFor([&] { return w.logbook()->loaded(); }, 10000);
    WsjtxControl* control = w.wsjtx();
    QUdpSocket sender;
    auto send = [&](const QByteArray& d) { sender.writeDatagram(d, QHostAddress::LocalHost, port); };
    QElapsedTimer clock;
    clock.start();
    qint64 storedAt = -1, storedCount = 0;
    QObject::connect(control, &WsjtxControl::stored, [&](const WsjtxContact&, qint64) {
      storedAt = clock.nsecsElapsed();
      ++storedCount;
    });
    const QString journal = dir.path() + "/Data/journal.dat";

    // 1. One QSO at a time.
    std::vector<double> pairMs, loneMs;
    for (int i = 0; i < pairs; ++i) {
      const WsjtxQsoFields f = BenchQso(i);
      const qint64 before = storedCount;
      const qint64 t0 = clock.nsecsElapsed();
      send(EncodeQsoLogged(f));
      send(EncodeLoggedAdif(f));
      if (!WaitFor([&] { return storedCount > before; }, 5000)) {
        std::printf("QSO %d never stored\n", i);
        return 1;
      }
      pairMs.push_back(double(storedAt - t0) / 1e6);
    }
    if (QFileInfo(journal).size() != qint64(pairs) * 342 || w.journal()->recordCount() != pairs) {
      std::printf("journal holds %lld records, grid %lld, expected %d\n", QFileInfo(journal).size() / 342,
                  w.journal()->recordCount(), pairs);
      status = 1;
    }
    // A program that sends type 5 alone: the first waits out the pair window, then none wait.
    for (int i = 0; i <= pairs; ++i) {
      const WsjtxQsoFields f = BenchQso(100'000 + i, QStringLiteral("JTDX"));
      const qint64 before = storedCount;
      const qint64 t0 = clock.nsecsElapsed();
      send(EncodeQsoLogged(f));
      if (!WaitFor([&] { return storedCount > before; }, 5000)) return 1;
      if (i > 0) loneMs.push_back(double(storedAt - t0) / 1e6);
    }
    Print("datagram pair (5 + 12) to disk and grid", pairMs);
    Print("type 5 alone (known single sender) to disk and grid", loneMs);

    // 2. A burst of 1,000 distinct QSOs.
    const qint64 recordsBefore = w.journal()->recordCount();
    std::vector<QByteArray> burst;
    for (int i = 0; i < 1000; ++i) burst.push_back(EncodeQsoLogged(BenchQso(200'000 + i, QStringLiteral("JTDX"))));
    const qint64 tb = clock.nsecsElapsed();
    std::thread blaster([&] {
      QUdpSocket s;
      for (const QByteArray& d : burst)
        while (s.writeDatagram(d, QHostAddress::LocalHost, port) != d.size()) {
        }
    });
    std::vector<double> burstLateMs;
    QTimer burstTick;
    burstTick.setTimerType(Qt::PreciseTimer);
    qint64 burstLast = clock.nsecsElapsed();
    QObject::connect(&burstTick, &QTimer::timeout, [&] {
      const qint64 now = clock.nsecsElapsed();
      burstLateMs.push_back(std::max(0.0, double(now - burstLast) / 1e6 - 10.0));
      burstLast = now;
    });
    burstTick.start(10);
    const bool all = WaitFor([&] { return w.journal()->recordCount() >= recordsBefore + 1000; }, 60000);
    const double burstMs = double(clock.nsecsElapsed() - tb) / 1e6;
    burstTick.stop();
    blaster.join();
    WaitFor([] { return false; }, 300);  // anything more would come now
    QSet<QString> calls;
    for (qint64 r = recordsBefore; r < w.journal()->recordCount(); ++r) calls.insert(w.journal()->text(r, colCallsign));
    const qint64 added = w.journal()->recordCount() - recordsBefore;
    std::printf("burst of 1000 type 5: %lld stored, %lld distinct calls, all in %.1f ms%s\n", added,
                qint64(calls.size()), burstMs, all && added == 1000 && calls.size() == 1000 ? "" : "  FAILED");
    if (!all || added != 1000 || calls.size() != 1000) status = 1;
    Print("window timer lateness while the burst is stored", burstLateMs);

    // 3. A garbage flood: how late the window's 10 ms timer fires meanwhile.
    std::atomic<bool> flooding{true};
    std::atomic<qint64> sent{0};
    std::thread flood([&] {
      QUdpSocket s;
      std::mt19937 rng(7);
      QByteArray d(1200, 0);
      while (flooding) {
        const int n = 1 + int(rng() % 1200);
        for (int k = 0; k < n; ++k) d[k] = char(rng());
        if (sent % 3 == 0) d.replace(0, 12, EncodeQsoLogged({}).left(12));  // a good header, then garbage
        s.writeDatagram(d.constData(), n, QHostAddress::LocalHost, port);
        ++sent;
      }
    });
    std::vector<double> lateMs;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    qint64 last = clock.nsecsElapsed();
    QObject::connect(&tick, &QTimer::timeout, [&] {
      const qint64 now = clock.nsecsElapsed();
      lateMs.push_back(std::max(0.0, double(now - last) / 1e6 - 10.0));
      last = now;
    });
    const qint64 droppedBefore = control->listener()->counts().dropped;
    tick.start(10);
    WaitFor([] { return false; }, 3000);
    tick.stop();
    flooding = false;
    flood.join();
    WaitFor([] { return false; }, 300);
    const auto c = control->listener()->counts();
    Print("window timer lateness during a garbage flood", lateMs);
    std::printf("flood: %lld datagrams sent, %lld dropped as bad, %lld left unread by the system, journal %s\n",
                sent.load(), c.dropped - droppedBefore, c.overflowed,
                w.journal()->recordCount() == recordsBefore + 1000 ? "untouched" : "CHANGED");
    if (w.journal()->recordCount() != recordsBefore + 1000) status = 1;
  }
  QDir(folder).removeRecursively();
  return status;
}
