// Applying a LoTW report of 100,000 confirmations to a 1,000,000-QSO journal whose every QSO
// has a companion row (an imported log: exact frequency and mode), the whole path of
// `marlox --apply-qsl`: reading the report, the journal's QSOs with the confirmations' calls,
// the plan, the companion written anew as one unit. Each run starts from the same files.
//
//   bench_qsl [QSOS [CONFIRMATIONS [RUNS]]]     (defaults 1000000 100000 5)
#include "QslBenchFiles.h"
#include "exchange/AdifExchange.h"
#include "platform/AppDir.h"
#include "services/QslJournal.h"
#include "store/AdifCompanion.h"
#include "store/QsoConfirm.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace qslbench;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const qint64 qsos = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1'000'000;
  const qint64 confirmations = argc > 2 ? QByteArray(argv[2]).toLongLong() : 100'000;
  const int runs = argc > 3 ? QByteArray(argv[3]).toInt() : 5;

  QTemporaryDir dir;
  AppDir = dir.path();
  QDir(dir.path()).mkdir("Data");
  if (!WriteFile(dir.path() + "/Data/journal.dat", {})) return 1;
  if (!MakeImportedJournal(dir.path(), qsos)) return 1;
  if (!MakeLotwReport(dir.path() + "/lotwreport.adi", qsos, confirmations)) return 1;
  const QString companion = CompanionFilePath();
  QFile::copy(companion, dir.path() + "/companion.orig");

  std::vector<double> ms;
  for (int run = 0; run < runs; ++run) {
    QFile::remove(companion);
    QFile::copy(dir.path() + "/companion.orig", companion);
    QElapsedTimer t;
    t.start();
    const QslApplyResult r = ApplyQslFile(dir.path() + "/lotwreport.adi", QDate(2027, 1, 2), true);
    ms.push_back(double(t.nsecsElapsed()) / 1e6);
    if (!r.ok || qint64(r.plan.newly.size()) != confirmations) {
      std::fprintf(stderr, "apply: %s (%zu newly)\n", qPrintable(r.error), r.plan.newly.size());
      return 1;
    }
  }
  // Where the time goes: the report read, the journal's QSOs read, the companion written anew.
  {
    QElapsedTimer t;
    t.start();
    const QslFile file = ReadQslFile(dir.path() + "/lotwreport.adi", QDate(2027, 1, 2));
    const double readMs = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    const QSet<QString> keys = QslCallKeys(file.confirmations);
    QByteArray scratch;
    const JournalQsos journal = ReadJournalQsos([&](QByteArrayView stored) {
      return CallKeyAscii(stored, &scratch) && keys.contains(QString::fromLatin1(scratch));
    });
    const double journalMs = double(t.nsecsElapsed()) / 1e6;
    std::printf("parts: report read %.0f ms, the journal's QSOs with those calls %.0f ms (%zu)\n", readMs, journalMs,
                journal.qsos.size());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("apply %lld confirmations to %lld QSOs (companion %lld MB): min %.0f ms, median %.0f ms, max %.0f ms\n",
              (long long)confirmations, (long long)qsos, (long long)(QFile(companion).size() >> 20), ms.front(),
              ms[ms.size() / 2], ms.back());
  return 0;
}
