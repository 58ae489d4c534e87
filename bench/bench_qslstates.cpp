// The QSL routes' states at 1,000,000 QSOs, in an imported journal whose every QSO has a
// companion row and every other one is marked sent to LoTW: reading every record's states from
// the companion (what the index build adds at start), and the record editor's QSO of one
// record with its row (what opening the editor on a QSO with states reads).
//
//   bench_qslstates [QSOS [RUNS]]     (defaults 1000000 5)
#include "QslBenchFiles.h"
#include "platform/AppDir.h"
#include "store/AdifJob.h"
#include "store/QslStates.h"
#include "store/QsoConfirm.h"
#include "store/QsoStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double Ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

void Print(const char* what, std::vector<double> ms) {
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
  if (!qslbench::MakeImportedJournal(dir.path(), qsos)) return 1;
  std::vector<SentMark> half;
  for (qint64 i = 0; i < qsos; i += 2) half.push_back({i, 0, {}, {}});
  if (const ConfirmResult sent = MarkQsosSent(QslRouteKind::Lotw, half, QDate(2026, 1, 2)); !sent.ok) {
    std::fprintf(stderr, "mark: %s\n", qPrintable(sent.error));
    return 1;
  }

  QsoStore store;
  if (store.load() != JournalFailure::None) return 1;
  std::vector<quint8> states(size_t(store.count()));
  std::vector<double> read;
  qint64 sent = 0;
  for (int run = 0; run < runs; ++run) {
    QElapsedTimer t;
    t.start();
    ReadQslStates(store.recordBytes(), store.count(), states.data());
    read.push_back(Ms(t));
    sent = std::count_if(states.begin(), states.end(), [](quint8 s) { return s & QslState::LotwSent; });
  }
  if (sent != (qsos + 1) / 2) {
    std::fprintf(stderr, "states: %lld sent, %lld expected\n", (long long)sent, (long long)(qsos + 1) / 2);
    return 1;
  }
  Print("every record's routes' states read from the companion", read);

  store.startIndexing();
  store.finishIndexing();
  std::vector<double> open;
  for (int run = 0; run < runs; ++run)
    for (const qint64 at : {qsos / 10 / 2 * 2, qsos / 2 / 2 * 2, (qsos - 1) / 2 * 2}) {
      QElapsedTimer t;
      t.start();
      const Qso q = store.storedQso(at);
      open.push_back(Ms(t));
      if (q.lotw.sent != "Y") {
        std::fprintf(stderr, "record %lld: no LoTW state\n", (long long)at);
        return 1;
      }
    }
  Print("one record's QSO with its companion row (10%, 50%, the end of the journal)", open);
  return 0;
}
