// The DX cluster under load.
//
//   bench_cluster core  [SPOTS]    parsing and marking spot lines against a 1,000,000-QSO index
//   bench_cluster flood [SECONDS]  the window's answer time while the node sends 2,000 spots/s
//   bench_cluster idle  [SECONDS]  the UI thread's CPU while the node sends 5 spots a second
//
// The country list is the system's (hamradio-files) when present, else the tests' small list.
// The fake node runs on a thread of its own; its CPU is not counted in "idle".
#include "cluster/SpotBook.h"
#include "cluster/SpotParser.h"
#include "cluster/TfrmCluster.h"
#include "store/WorkedIndex.h"
#include "fixtures/FakeNode.h"
#include "fixtures/TempAppDir.h"
#include "fixtures/UiWatchdog.h"
#include "store/JournalRecord.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <thread>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

const char* const kPrefixes[] = {"UA", "RA", "UA9", "R9", "UR", "EW", "DL", "DK", "G",  "F",
                                 "I",  "SP", "OK", "HA", "YO", "LZ", "9A", "OE", "PA", "EA",
                                 "K",  "W",  "VE", "JA", "BY", "VK", "ZL", "PY", "LU", "ZS",
                                 "OH", "SM", "LA", "TF", "4X", "A6", "VU", "HS", "KH6", "XE",
                                 "CE", "3Y", "VP8", "FR", "5B", "SV", "TA", "EX", "EY", "C3"};

QByteArray RandomCall(QRandomGenerator& rng) {
  QByteArray call = kPrefixes[rng.bounded(int(std::size(kPrefixes)))];
  if (!(call.back() >= '0' && call.back() <= '9')) call += char('0' + rng.bounded(10));
  for (int i = 0, n = 1 + rng.bounded(3); i < n; ++i) call += char('A' + rng.bounded(26));
  if (rng.bounded(20) == 0) call += "/P";
  return call;
}

std::shared_ptr<const CountryTable> Countries() {
  CountrySource src = FindCountryFiles(QString(), QStringLiteral("/usr/share/hamradio-files"));
  if (src.datPath.isEmpty())
    src = {QStringLiteral(MARLOX_TEST_DATA "/cty/cty.dat"), QStringLiteral(MARLOX_TEST_DATA "/cty/cty.csv")};
  return LoadCountryFile(src).table;
}

void Put(char* record, int column, const QByteArray& text) {
  const JournalField& f = kJournalLayout[size_t(column)];
  const int n = std::min(int(text.size()), f.capacity);
  record[f.offset] = char(n);
  memcpy(record + f.offset + 1, text.constData(), size_t(n));
}

int Core(qint64 spots) {
  QRandomGenerator rng(28);
  const auto countries = Countries();
  static const char* const kFreqs[] = {"1 830.00", "3 650.00", "7 040.00", "10 120.0",
                                       "14 195.0", "18 100.0", "21 050.0", "28 500.0"};
  const qint64 records = 1'000'000;
  std::vector<char> journal(size_t(records) * kJournalRecordSize, 0);
  for (qint64 i = 0; i < records; ++i) {
    char* r = journal.data() + i * kJournalRecordSize;
    Put(r, colDate, "12.06.24");
    Put(r, colTime, "12:00");
    Put(r, colFrequency, kFreqs[rng.bounded(int(std::size(kFreqs)))]);
    Put(r, colCallsign, RandomCall(rng));
    r[kJournalLayout[colQsl].offset] = rng.bounded(3) == 0;
  }
  WorkedIndex index(countries);
  index.build(journal.data(), records);
  const StandingLookup lookup = [&](int country, int band) -> std::optional<CountryStanding> {
    const auto q = index.countryQsos(country, band >= 0 ? Band(band) : kOutOfBand);
    return CountryStanding{q.all, q.onBand, q.confirmedOnBand};
  };
  // Lines of both forms, as nodes write them.
  static const quint64 kBandsKhz[] = {1830, 3520, 7010, 10110, 14020, 18075, 21020, 24895, 28020, 50100};
  std::vector<QByteArray> lines;
  lines.reserve(100000);
  for (int i = 0; i < 100000; ++i) {
    const quint64 khz = kBandsKhz[rng.bounded(int(std::size(kBandsKhz)))] + rng.bounded(300);
    const QByteArray f = QByteArray::number(double(khz) + rng.bounded(10) / 10.0, 'f', 1);
    if (i % 10 == 9)
      lines.push_back("  " + f + "  " + RandomCall(rng) + "       2-Jan-2027 1234Z  CW 599 <SP5XYZ>");
    else
      lines.push_back("DX de " + RandomCall(rng) + ":     " + f + "  " + RandomCall(rng) +
                      "       CW 22 dB 25 WPM CQ                     1234Z");
  }
  for (int run = 0; run < 3; ++run) {
    SpotBook book;
    qint64 parsed = 0, needed = 0;
    QElapsedTimer t;
    t.start();
    for (qint64 i = 0; i < spots; ++i) {
      SpotLine p = ParseSpotLine(lines[size_t(i % qint64(lines.size()))]);
      if (p.kind != SpotLine::Spot) continue;
      LocateSpot(p.spot, *countries);
      const SpotMark m = MarkSpot(p.spot.country, p.spot.band, lookup);
      needed += Needed(m);
      book.add(std::move(p.spot), i * 10, m);
      ++parsed;
    }
    const double s = double(t.nsecsElapsed()) / 1e9;
    std::printf("core run %d: %lld spots parsed, located, marked and booked in %.3f s: %.0f spots/s "
                "(%lld needed; index of %lld QSOs, %d countries)\n",
                run + 1, static_cast<long long>(parsed), s, double(parsed) / s,
                static_cast<long long>(needed), static_cast<long long>(index.count()),
                countries->entityCount());
  }
  return 0;
}

double ThreadCpuMs() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

int Window(bool flood, int seconds) {
  TempAppDir dir;
  FakeNode node;
  QFile ini(OptionsIniPath());
  if (!ini.open(QIODevice::WriteOnly)) return 1;
  ini.write("[CLUSTER]\r\nHost=127.0.0.1\r\nPort=" + QByteArray::number(node.port()) +
            "\r\nLogin=RA3ABC\r\n");
  ini.close();
  TfrmCluster w{ClusterServices{}};
  w.setCountries(Countries());
  w.show();
  w.connectToNode();
  if (!node.waitForReceived("RA3ABC\r\n")) return 1;
  // The watchdog's own ticks cost CPU: it runs only where the answer time is measured.
  std::unique_ptr<UiWatchdog> watch;
  if (flood) watch = std::make_unique<UiWatchdog>(10);
  // A few spots a second, as an ordinary node sends them, on a thread of their own.
  std::atomic<bool> sending{!flood};
  std::thread sender([&] {
    for (int n = 0; sending; ++n) {
      node.send("DX de SP5XYZ:     14025.0  DL" + QByteArray::number(n % 10) + "ABC       CW 599                1200Z\r\n"
                "DX de OH2BH:      7012.0   UA9X" + QByteArray(1, char('A' + n % 26)) + "       CW                    1200Z\r\n");
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
  });
  const double cpu0 = ThreadCpuMs();
  QElapsedTimer t;
  t.start();
  if (flood) node.startFlood(2000);
  QEventLoop loop;
  QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
  loop.exec();
  const double cpu = ThreadCpuMs() - cpu0;
  const double wall = double(t.elapsed());
  node.stopFlood();
  sending = false;
  sender.join();
  if (!flood) {
    std::printf("idle 5/s: %lld rows (36 stations); UI thread CPU %.2f %% of %.0f s\n",
                static_cast<long long>(w.book().nextSerial() - 1), 100.0 * cpu / wall, wall / 1000);
    return 0;
  }
  std::printf("%s: %lld spots read (%lld sent), answer time max %.1f ms, 99%% %.1f ms, "
              "median %.1f ms (10 ms ticks); UI thread CPU %.2f %% of %.0f s\n",
              "flood 2000/s", static_cast<long long>(w.book().nextSerial() - 1),
              static_cast<long long>(node.floodSent()), watch->longestGapMs(),
              watch->gapPercentileMs(0.99), watch->gapPercentileMs(0.5), 100.0 * cpu / wall,
              wall / 1000);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const QByteArray what = argc > 1 ? QByteArray(argv[1]) : QByteArray("core");
  if (what == "core") {
    QCoreApplication app(argc, argv);
    return Core(argc > 2 ? atoll(argv[2]) : 1'000'000);
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int seconds = argc > 2 ? atoi(argv[2]) : 10;
  if (what == "flood") return Window(true, seconds);
  if (what == "idle") return Window(false, seconds);
  std::fprintf(stderr, "usage: bench_cluster core [SPOTS] | flood [SECONDS] | idle [SECONDS]\n");
  return 2;
}
