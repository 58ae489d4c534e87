// How long the main window goes without answering while "Применить подтверждения QSL..." applies
// a LoTW report of 100,000 confirmations to an imported 1,000,000-QSO journal, from the press to
// the summary, and after it while the grid shows the new states. A 5 ms timer ticks on the
// window's thread; the longest gap between ticks is the figure (goal: 100 ms).
//
//   bench_qslwindow [QSOS [CONFIRMATIONS]]     (defaults 1000000 100000; one apply per run)
#include "QslBenchFiles.h"
#include "app/TfrmMain.h"
#include "exchange/QslDialogs.h"
#include "fixtures/TempAppDir.h"
#include "logbook/Logbook.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace qslbench;

namespace {

double Ms(qint64 ns) { return double(ns) / 1e6; }

struct Gaps {
  QElapsedTimer clock;
  qint64 last = 0;
  std::vector<double> ms;
  QTimer ticker;
  Gaps() {
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [this] { tick(); });
  }
  void tick() {
    const qint64 now = clock.nsecsElapsed();
    ms.push_back(Ms(now - last));
    last = now;
  }
  void start() {
    ms.clear();
    clock.start();
    last = 0;
    ticker.start();
  }
  double longest() const { return ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()); }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const qint64 qsos = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1'000'000;
  const qint64 confirmations = argc > 2 ? QByteArray(argv[2]).toLongLong() : 100'000;
  TempAppDir dir;
  QDir(dir.path()).mkdir("Data");
  if (!WriteFile(dir.path() + "/Data/journal.dat", {})) return 1;
  if (!MakeImportedJournal(dir.path(), qsos)) return 1;
  const QString report = dir.path() + "/lotwreport.adi";
  if (!MakeLotwReport(report, qsos, confirmations)) return 1;

  TfrmMain w;
  w.resize(1000, 700);
  w.show();
  (void)QTest::qWaitForWindowExposed(&w);
  w.TimerTimer();
  while (!w.logbook()->loaded() || !w.logbook()->worked())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  QTest::qWait(500);

  // The summary box is pressed as soon as it shows; the time until then is the apply's.
  Gaps gaps;
  qint64 summaryAt = 0;
  QString summary;
  QTimer presser;
  presser.setInterval(5);
  QObject::connect(&presser, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box->objectName() != QLatin1String("QslSummaryBox")) return;
    summaryAt = gaps.clock.nsecsElapsed();
    summary = box->text();
    presser.stop();
    box->button(QMessageBox::Ok)->click();
  });
  presser.start();
  gaps.start();
  w.qsl()->applyFile(report);
  const double applyLongest = gaps.longest();
  const size_t applyTicks = gaps.ms.size();
  // After it: the grid painting the new states for a while.
  gaps.start();
  QTest::qWait(1000);
  const double afterLongest = gaps.longest();
  if (summary.isEmpty()) {
    std::fprintf(stderr, "no summary\n");
    return 1;
  }
  std::printf("apply %lld confirmations to %lld QSOs: summary after %.0f ms; longest the window went without "
              "answering %.1f ms (%zu ticks), after it %.1f ms\n",
              (long long)confirmations, (long long)qsos, Ms(summaryAt), applyLongest, applyTicks, afterLongest);
  std::printf("%s\n", qPrintable(summary.simplified()));
  return 0;
}
