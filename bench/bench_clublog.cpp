// Club Log's work on a large journal (every QSO imported, with a companion row; every other one
// sent before): finding what is still to send (the queue at start and for "Передать QSO в Club
// Log..."), finding the one QSO just logged (real time, per QSO), and marking one accepted QSO
// sent (a rewrite of the companion as one unit change).
//
//   bench_clublog [QSOS [RUNS]]     (defaults 1000000 5)
#include "QslBenchFiles.h"
#include "exchange/AdifExchange.h"
#include "platform/AppDir.h"
#include "services/clublog/ClublogQueue.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

void Report(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("%s: min %.1f ms, median %.1f ms, max %.1f ms\n", what, ms.front(), ms[ms.size() / 2], ms.back());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const qint64 qsos = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1'000'000;
  const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 5;

  QTemporaryDir dir;
  AppDir = dir.path();
  QDir(dir.path()).mkdir("Data");
  QFile(dir.path() + "/Data/journal.dat").open(QIODevice::WriteOnly);
  // Every other QSO sent before.
  if (!qslbench::MakeImportedJournal(dir.path(), qsos, [](qint64 i) {
        return i % 2 ? qslbench::Field("CLUBLOG_QSO_UPLOAD_STATUS", "Y") : QByteArray();
      }))
    return 1;
  std::vector<double> find, one, mark;
  auto timed = [](const std::function<bool()>& work, std::vector<double>& into) {
    QElapsedTimer t;
    t.start();
    const bool ok = work();
    into.push_back(double(t.nsecsElapsed()) / 1e6);
    return ok;
  };
  for (int run = 0; run < runs; ++run) {
    ClublogPending all;
    if (!timed([&] { all = FindClublogPending(); return all.error.isEmpty() && all.items.size() == size_t((qsos + 1) / 2 - run); }, find)) {
      std::fprintf(stderr, "find: %s (%zu)\n", qPrintable(all.error), all.items.size());
      return 1;
    }
    // The last unsent QSO, as if just logged.
    const qint64 last = all.items.back().index;
    ClublogPending just;
    if (!timed([&] { just = FindClublogRecord(last); return just.items.size() == 1; }, one)) return 1;
    // One accepted QSO marked (a different one each run).
    const std::vector<ClublogItem> accepted{all.items.front()};
    if (!timed([&] { return MarkClublogSent(accepted, QDate(2026, 1, 2)).marked == 1; }, mark)) {
      std::fprintf(stderr, "mark failed\n");
      return 1;
    }
  }
  std::printf("%lld QSOs, half of them unsent\n", (long long)qsos);
  Report("find every QSO still to send", find);
  Report("find the QSO just logged", one);
  Report("mark one accepted QSO sent", mark);
  return 0;
}
