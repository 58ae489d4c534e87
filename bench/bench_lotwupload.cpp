// Finding the QSOs not yet uploaded to LoTW in a 1,000,000-QSO imported journal (every QSO has
// a companion row), half of them sent before (marked with their fingerprints): the first pass
// over the records and rows, the QSOs to send made, their ADIF file written in memory. That is
// what `marlox --upload-lotw` (and `--upload-eqsl`) does before anything is sent.
//
//   bench_lotwupload [QSOS [RUNS]]          (defaults 1000000 5): makes the journal, times RUNS finds
//   bench_lotwupload --prepare DIR [QSOS]   makes the journal in DIR (for timing whole processes)
//   bench_lotwupload --find DIR             one find in DIR's journal, as a process of its own
#include "QslBenchFiles.h"
#include "exchange/AdifExchange.h"
#include "platform/AppDir.h"
#include "services/lotw/LotwUpload.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

namespace {

// A journal of `qsos` QSOs in `path`, every other one sent before; false with a message.
bool Prepare(const QString& path, qint64 qsos) {
  AppDir = path;
  QDir(path).mkdir("Data");
  QFile(path + "/Data/journal.dat").open(QIODevice::WriteOnly);
  if (!qslbench::MakeImportedJournal(path, qsos)) return false;
  {
    // Every other QSO sent before.
    LotwPending all = FindLotwUploads();
    std::vector<SentMark> half;
    for (size_t k = 0; k < all.marks.size(); k += 2) half.push_back(all.marks[k]);
    const ConfirmResult sent = MarkQsosSent(QslRouteKind::Lotw, half, QDate(2026, 1, 2));
    if (!sent.ok) {
      std::fprintf(stderr, "mark: %s\n", qPrintable(sent.error));
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
  if (mode == "--prepare" && argc > 2) return Prepare(QString::fromLocal8Bit(argv[2]), argc > 3 ? QByteArray(argv[3]).toLongLong() : 1'000'000) ? 0 : 1;
  if (mode == "--find" && argc > 2) {
    AppDir = QString::fromLocal8Bit(argv[2]);
    QElapsedTimer t;
    t.start();
    const LotwPending p = FindLotwUploads();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (!p.error.isEmpty()) {
      std::fprintf(stderr, "find: %s\n", qPrintable(p.error));
      return 1;
    }
    std::printf("%zu QSOs to send, a file of %lld bytes, found in %.0f ms\n", p.marks.size(), (long long)p.adi.size(), ms);
    return 0;
  }
  const qint64 qsos = argc > 1 ? mode.toLongLong() : 1'000'000;
  const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 5;

  QTemporaryDir dir;
  if (!Prepare(dir.path(), qsos)) return 1;
  std::vector<double> ms;
  size_t found = 0;
  for (int run = 0; run < runs; ++run) {
    QElapsedTimer t;
    t.start();
    const LotwPending p = FindLotwUploads();
    ms.push_back(double(t.nsecsElapsed()) / 1e6);
    found = p.marks.size();
    if (!p.error.isEmpty() || found != size_t(qsos / 2)) {
      std::fprintf(stderr, "find: %s (%zu found)\n", qPrintable(p.error), found);
      return 1;
    }
  }
  // Where the time goes: the records and their companion rows read alone, then the first pass
  // with the QSOs to send made (neither kept nor written).
  {
    QElapsedTimer t;
    t.start();
    const JournalQsos none = ReadJournalQsos([](QByteArrayView) { return false; });
    const double read = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    std::atomic<size_t> made{0};
    QString problem;
    ReadUnsentQsos(QslUnsentRule(QslService::Lotw), [&](size_t, JournalQso&&) { ++made; }, {}, &problem);
    std::printf("parts: records and rows read %.0f ms; the first pass with the QSOs to send made %.0f ms (%zu)\n", read,
                double(t.nsecsElapsed()) / 1e6, made.load());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("find %zu of %lld QSOs not yet uploaded to LoTW: min %.0f ms, median %.0f ms, max %.0f ms\n", found,
              (long long)qsos, ms.front(), ms[ms.size() / 2], ms.back());
  return 0;
}
