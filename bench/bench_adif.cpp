// ADIF export and import at the scale of a million QSOs: import into an empty journal (parse,
// duplicate check, journal written through a temporary file with fsync, companion rows
// appended with fsync), export with the companion merged back, the memory export takes at
// 100,000 and at 1,000,000 QSOs, and imports against a journal that holds a million already.
// Exports go the command's own way: with the country fields (see Export). The floor to read
// these figures against is adif_floor (both timed as whole processes in turn, see the README).
//
//   bench_adif [QSOS]            default 1000000, in a folder under /tmp (a real disk: fsync counts)
//   bench_adif --make FILE QSOS   only writes the test log (for looking at it, or importing by hand)
//   bench_adif --export-peak DIR FILE   exports DIR's journal to FILE, prints the peak resident KiB
#include "dxcc/CountryFile.h"
#include "exchange/AdifExchange.h"
#include "store/JournalRecord.h"
#include "platform/AppDir.h"
#include "fixtures/ProcessMemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

double Seconds(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

// Processor time of the whole process (all threads, user and system) so far.
double CpuSeconds() {
  rusage u {};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A log as a current logger writes it: one QSO a line, UTF-8, Cyrillic names in a third.
bool WriteLog(const QString& path, qint64 qsos, qint64 firstCall) {
  static const char* names[] = {"Иван", "Сергей", "Александр", "Ольга", "John", "Hans"};
  static const char* qths[] = {"Москва", "Омск", "Санкт-Петербург", "Berlin", "Kyiv", "Riga"};
  static const char* modes[] = {"SSB", "CW", "FT8"};
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  QByteArray out = "Generated for the benchmark\n<ADIF_VER:5>3.1.4<EOH>\n";
  auto field = [&](const char* name, const QByteArray& value) {
    out += '<';
    out += name;
    out += ':';
    out += QByteArray::number(value.size());
    out += '>';
    out += value;
    out += ' ';
  };
  for (qint64 i = 0; i < qsos; ++i) {
    const qint64 n = firstCall + i;
    field("CALL", "UA" + QByteArray::number(n % 10) + QByteArray::number(n));
    field("QSO_DATE", QByteArray::number(20000101 + (i % 25) * 10000 + (i % 12) * 100 + i % 28));
    const QByteArray hms = QByteArray::number(100000 + (i % 24) * 10000 + (i % 60) * 100 + i % 60);
    field("TIME_ON", hms.right(6));
    field("FREQ", "14." + QByteArray::number(100000 + i % 350000).right(6));
    field("BAND", "20m");
    field("MODE", modes[i % 3]);
    field("RST_SENT", i % 3 == 1 ? "599" : "59");
    field("RST_RCVD", i % 3 == 1 ? "579" : "57");
    field("NAME", names[i % 6]);
    field("QTH", qths[i % 6]);
    field("GRIDSQUARE", "KO85");
    if (i % 4 == 0) field("COMMENT", "tnx fer QSO " + QByteArray::number(i));
    out += "<EOR>\n";
    if (out.size() > (1 << 20)) {
      if (f.write(out) != out.size()) return false;
      out.clear();
    }
  }
  return f.write(out) == out.size() && f.flush() && ::fsync(f.handle()) == 0;
}

// The peak resident memory starts again from what is resident now.
void ResetPeak() {
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

bool FreshAppDir(const QString& path) {
  QDir(path).removeRecursively();
  if (!QDir().mkpath(path + "/Data")) return false;
  QFile journal(path + "/Data/journal.dat");
  if (!journal.open(QIODevice::WriteOnly)) return false;
  AppDir = path;
  return true;
}

struct Timed {
  double seconds = 0;
  double cpu = 0;
  AdifImportSummary import;
  AdifExportSummary exported;
  bool ok = false;
};

Timed Import(const QString& file, bool allowDuplicates = false) {
  Timed r;
  QElapsedTimer t;
  t.start();
  const double cpu = CpuSeconds();
  const AdifImportResult res = ImportAdif(file, {allowDuplicates});
  r.seconds = Seconds(t);
  r.cpu = CpuSeconds() - cpu;
  r.ok = res.ok;
  r.import = res.summary;
  if (!res.ok) std::fprintf(stderr, "import failed: %s\n", qPrintable(res.error));
  return r;
}

// The export as --export-adif makes it: the country fields from the list the program finds
// (the data folder's, else the system's), the companion merged; the list's reading counted.
Timed Export(const QString& file, long* memoryKb = nullptr) {
  Timed r;
  ResetPeak();
  const long before = ResidentKb();
  QElapsedTimer t;
  t.start();
  const double cpu = CpuSeconds();
  AdifExportOptions options;
  options.countries = LoadCountryFile().table;
  const AdifExportResult res = ExportAdif(file, options);
  r.seconds = Seconds(t);
  r.cpu = CpuSeconds() - cpu;
  if (memoryKb) *memoryKb = ProcessStatusKb("VmHWM:") - before;
  r.ok = res.ok;
  r.exported = res.summary;
  if (!res.ok) std::fprintf(stderr, "export failed: %s\n", qPrintable(res.error));
  return r;
}

void Line(const char* what, qint64 qsos, const Timed& t) {
  std::printf("%-58s %9lld QSOs %7.2f s %10.0f QSOs/s  (processor %5.2f s)\n", what,
              static_cast<long long>(qsos), t.seconds, double(qsos) / t.seconds, t.cpu);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc == 4 && QByteArray(argv[1]) == "--make")
    return WriteLog(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toLongLong(), 0) ? 0 : 1;
  if (argc == 4 && QByteArray(argv[1]) == "--export-peak") {
    AppDir = QString::fromLocal8Bit(argv[2]);
    AdifExportOptions options;
    options.countries = LoadCountryFile().table;
    if (!ExportAdif(QString::fromLocal8Bit(argv[3]), options).ok) return 1;
    std::printf("%ld\n", ProcessStatusKb("VmHWM:"));
    return 0;
  }
  const qint64 qsos = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
  QTemporaryDir dir(QDir::tempPath() + "/bench_adif-XXXXXX");
  const QString log = dir.path() + "/log.adi", more = dir.path() + "/more.adi";
  const QString small = dir.path() + "/small.adi";
  if (!WriteLog(log, qsos, 0) || !WriteLog(more, qsos, qsos) || !WriteLog(small, qsos / 10, 0)) {
    std::fprintf(stderr, "cannot write the test logs\n");
    return 1;
  }
  std::printf("ADI file: %lld QSOs, %.1f MB\n", static_cast<long long>(qsos), double(QFile(log).size()) / 1e6);

  if (!FreshAppDir(dir.path() + "/big")) return 1;
  ResetPeak();
  const long importBefore = ResidentKb();
  const Timed imp = Import(log);
  const long importPeak = ProcessStatusKb("VmHWM:") - importBefore;
  if (!imp.ok || imp.import.imported != qsos) return 1;
  Line("import into an empty journal", qsos, imp);
  std::printf("  journal %.0f MB, companion %.0f MB, memory taken at the peak %ld MB\n",
              double(QFile(AppDir + "/Data/journal.dat").size()) / 1e6,
              double(QFile(AppDir + "/Data/journal.companion").size()) / 1e6, importPeak / 1024);

  long bigMemory = 0;
  const Timed exp = Export(dir.path() + "/out.adi", &bigMemory);
  if (!exp.ok || exp.exported.withCompanion != qsos) return 1;
  Line("export ADI, companion merged", qsos, exp);
  const Timed adx = Export(dir.path() + "/out.adx");
  Line("export ADX, companion merged", qsos, adx);
  QFile::remove(dir.path() + "/out.adx");

  const Timed again = Import(log);
  if (again.import.duplicatesSkipped != qsos) return 1;
  Line("import again: every QSO a duplicate of the journal", qsos, again);
  const Timed into = Import(more);
  if (into.import.imported != qsos) return 1;
  Line("import new QSOs into that journal (copies it)", qsos, into);

  if (!FreshAppDir(dir.path() + "/small")) return 1;
  if (!Import(small).ok) return 1;
  long smallMemory = 0;
  const Timed smallExp = Export(dir.path() + "/small-out.adi", &smallMemory);
  Line("export ADI of a tenth", qsos / 10, smallExp);
  std::printf("export memory (peak over resident before): %lld QSOs %ld KiB, %lld QSOs %ld KiB\n",
              static_cast<long long>(qsos / 10), smallMemory, static_cast<long long>(qsos), bigMemory);
  // The same in a fresh process each: its whole peak, Qt's start-up included.
  auto peak = [&](const QString& appDir) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {"--export-peak", appDir, dir.path() + "/peak.adi"});
    p.waitForFinished(-1);
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
  };
  std::printf("export peak resident memory of a fresh process: %lld QSOs %s KiB, %lld QSOs %s KiB\n",
              static_cast<long long>(qsos / 10), qPrintable(peak(dir.path() + "/small")),
              static_cast<long long>(qsos), qPrintable(peak(dir.path() + "/big")));

  // A journal typed here: no companion to merge.
  QFile::remove(dir.path() + "/big/Data/journal.companion");
  AppDir = dir.path() + "/big";
  const Timed bare = Export(dir.path() + "/out.adi");
  Line("export ADI of the doubled journal without a companion", bare.exported.exported, bare);
  return 0;
}
