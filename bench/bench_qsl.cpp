// Applying a LoTW report of 100,000 confirmations to a 1,000,000-QSO journal whose every QSO
// has a companion row (an imported log: exact frequency and mode), the whole path of
// `marlox --apply-qsl`: reading the report, the journal's QSOs with the confirmations' calls,
// the plan, the companion written anew as one unit. Each run starts from the same files.
//
//   bench_qsl [QSOS [CONFIRMATIONS [RUNS]]]     (defaults 1000000 100000 5)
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

namespace {

QByteArray Call(qint64 i) {
  // Distinct callsigns: two letters, a digit, three letters.
  QByteArray c(6, 'A');
  c[0] = char('A' + i % 26);
  c[1] = char('A' + (i / 26) % 26);
  c[2] = char('0' + (i / 676) % 10);
  c[3] = char('A' + (i / 6760) % 26);
  c[4] = char('A' + (i / 175760) % 26);
  c[5] = char('A' + (i / 4569760) % 26);
  return c;
}

QByteArray Field(const char* name, const QByteArray& v) {
  return '<' + QByteArray(name) + ':' + QByteArray::number(v.size()) + '>' + v;
}

QByteArray Date(qint64 i) { return "2025" + QByteArray::number(1 + (i / 28) % 12).rightJustified(2, '0') + QByteArray::number(1 + i % 28).rightJustified(2, '0'); }
QByteArray Time(qint64 i) { return QByteArray::number((i / 60) % 24).rightJustified(2, '0') + QByteArray::number(i % 60).rightJustified(2, '0'); }

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const qint64 qsos = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1'000'000;
  const qint64 confirmations = argc > 2 ? QByteArray(argv[2]).toLongLong() : 100'000;
  const int runs = argc > 3 ? QByteArray(argv[3]).toInt() : 5;

  QTemporaryDir dir;
  AppDir = dir.path();
  QDir(dir.path()).mkdir("Data");
  if (!WriteFile(dir.path() + "/Data/journal.dat", {})) return 1;
  {
    QByteArray log = "<EOH>\r\n";
    log.reserve(qsos * 90);
    for (qint64 i = 0; i < qsos; ++i)
      log += Field("CALL", Call(i)) + Field("QSO_DATE", Date(i)) + Field("TIME_ON", Time(i)) +
             Field("FREQ", "14.074") + Field("MODE", "FT8") + "<EOR>\r\n";
    if (!WriteFile(dir.path() + "/log.adi", log)) return 1;
    const AdifImportResult r = ImportAdif(dir.path() + "/log.adi");
    if (!r.ok) {
      std::fprintf(stderr, "import: %s\n", qPrintable(r.error));
      return 1;
    }
  }
  {
    QByteArray report = "ARRL Logbook of the World Status Report\r\n<PROGRAMID:4>LoTW\r\n<APP_LoTW_LASTQSL:19>2026-01-27 06:51:11\r\n<eoh>\r\n";
    const qint64 step = qMax<qint64>(1, qsos / confirmations);
    for (qint64 k = 0; k < confirmations; ++k) {
      const qint64 i = (k * step) % qsos;
      report += Field("APP_LoTW_OWNCALL", "R3LO") + "\r\n" + Field("CALL", Call(i)) + "\r\n" + Field("BAND", "20M") + "\r\n" +
                Field("MODE", "FT8") + "\r\n" + Field("APP_LoTW_MODEGROUP", "DATA") + "\r\n" + Field("QSO_DATE", Date(i)) +
                "\r\n" + Field("TIME_ON", Time(i) + "00") + "\r\n" + Field("QSL_RCVD", "Y") + "\r\n" +
                Field("QSLRDATE", "20260127") + "\r\n<eor>\r\n\r\n";
    }
    report += "<APP_LoTW_EOF>\r\n";
    if (!WriteFile(dir.path() + "/lotwreport.adi", report)) return 1;
  }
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
