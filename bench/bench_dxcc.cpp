// Countries and worked-before at the scale of a million QSOs: loading the country list, the
// cost of one callsign lookup, building the worked-before index, the query the record editor
// makes at each keystroke, keeping the index in step, and the statistics.
//
//   bench_dxcc [RECORDS [STATIONS]]   defaults 1000000 QSOs with 150000 different stations
//   bench_dxcc --make-calls FILE N    writes N varied callsigns, one a line (Windows-1251)
//   bench_dxcc --lookups FILE OUT     writes what the lookup gives for each call of FILE: the
//                                     same list gives the same OUT before and after a change
//
// The country list is the system's (hamradio-files) when present, else the tests' small list.
#include "dxcc/Callsign.h"
#include "dxcc/CountryFile.h"
#include "platform/CodePage.h"
#include "store/WorkedIndex.h"
#include "fixtures/ProcessMemory.h"
#include "store/JournalRecord.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Times the country and worked-before code in one process, or, with a mode switch, writes call
// lists and lookup results to files. In a timing run the country table is loaded first, then one
// seeded generator makes the stations, the sample calls and an in-memory journal of packed
// records. The worked-before index is built from that journal and shares the table, and the
// queries, edits and statistics that follow all use the same index. The order of the sections
// matters: each continues the same random sequence, and the edits near the end change the index
// but not the journal bytes.
double Ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// Prefixes of many countries, weighted towards where the QSOs of a Russian station go.
const char* const kPrefixes[] = {
    "UA", "RA", "RW", "RN", "RV", "UA9", "RA9", "RW0", "UA0", "R9", "UR", "UT", "EW", "UN",
    "DL", "DK", "DJ", "G", "M", "F", "I", "IT9", "SP", "OK", "OM", "HA", "YO", "LZ", "YU", "9A",
    "S5", "OE", "HB9", "PA", "ON", "EA", "CT", "K", "W", "N", "AA", "VE", "JA", "BY", "VK", "ZL",
    "PY", "LU", "ZS", "LY", "YL", "ES", "OH", "SM", "LA", "OZ", "TF", "EI", "GM", "4X", "JY",
    "A6", "VU", "HS", "9M2", "KH6", "KL7", "KP4", "XE", "CE", "CX", "HK", "YV", "4L", "EX", "EY",
    "EK", "3Y", "VP8", "ZD8", "FR", "5B", "SV", "TA", "EU", "ER", "4O", "Z3", "E7", "T7", "C3"};

// Builds prefix, area digit and one to three letters. A prefix that already ends in a digit keeps
// it, so "UA9" may give "UA9KD", while "UA" first gets a digit and may give "UA3KD". The look at
// the last character needs a prefix that is not empty.
QByteArray StationCall(QRandomGenerator& rng) {
  QByteArray call = kPrefixes[rng.bounded(int(std::size(kPrefixes)))];
  if (!(call.back() >= '0' && call.back() <= '9')) call += char('0' + rng.bounded(10));
  const int letters = 1 + rng.bounded(3);
  for (int i = 0; i < letters; ++i) call += char('A' + rng.bounded(26));
  return call;
}

// A station as logged: mostly as it is, sometimes portable in one of the usual forms.
QByteArray LoggedCall(const QByteArray& station, QRandomGenerator& rng) {
  // One draw decides the form, so the bounds are cumulative: 0-29 gives /P (3%), 30-39 gives DL/
  // in front (1%), 40-44 gives /MM (0.5%), 45-54 gives a stroke and a digit (1%), and the other
  // 94.5% stay plain. A new form has to widen the chain of bounds, not repeat one.
  const int r = rng.bounded(1000);
  if (r < 30) return station + "/P";
  if (r < 40) return "DL/" + station;
  if (r < 45) return station + "/MM";
  if (r < 55) return station + "/" + QByteArray::number(rng.bounded(10));
  return station;
}

// Stores text as a length byte at the field's offset followed by the characters, cut to the
// field's capacity. Bytes after the text are left as they were, so the record must start out
// zeroed.
void Field(char* record, int column, const QByteArray& text) {
  const JournalField& f = kJournalLayout[size_t(column)];
  const int n = std::min(int(text.size()), f.capacity);
  record[f.offset] = char(n);
  std::copy(text.begin(), text.begin() + n, record + f.offset + 1);
}

// Returns the records back to back, so record i starts at i * kJournalRecordSize, the same
// arithmetic the readers in main use. The buffer starts as zeros, which leaves every column not
// set here empty.
std::vector<char> MakeJournal(qint64 records, const std::vector<QByteArray>& stations,
                              QRandomGenerator& rng) {
  static const char* const kFreqs[] = {"1 830.00", "3 650.00", "7 040.00", "10 120.0", "14 195.0",
                                       "18 100.0", "21 050.0", "24 950.0", "28 500.0", ""};
  std::vector<char> bytes(size_t(records) * kJournalRecordSize, 0);
  for (qint64 i = 0; i < records; ++i) {
    char* r = bytes.data() + i * kJournalRecordSize;
    // The file position is spread over days 0 to 8999, multiplied first so that the division loses
    // nothing. Record 500000 of 1000000 gives day 4500: 4500 % 28 + 1 = 21, 4500 / 28 % 12 + 1 = 5
    // and 2000 + 4500 / 365 = 2012, stored as "21.5.12". Days stop at 28, so every month has them.
    const qint64 day = i * 9000 / std::max<qint64>(records, 1);  // 25 years in file order
    Field(r, colDate, QByteArray::number(day % 28 + 1) + '.' + QByteArray::number(day / 28 % 12 + 1) +
                          '.' + QByteArray::number(2000 + day / 365).right(2));
    Field(r, colTime, QByteArray::number(rng.bounded(24)) + ':' + QByteArray::number(rng.bounded(60)));
    Field(r, colFrequency, kFreqs[rng.bounded(int(std::size(kFreqs)))]);
    Field(r, colCallsign, LoggedCall(stations[size_t(rng.bounded(int(stations.size())))], rng));
    Field(r, colName, "Ivan");
    Field(r, colRst1, "599");
    Field(r, colRst2, "579");
    // This column is a single flag byte with no length in front, so it is written directly and not
    // through Field. About one record in three is set.
    r[kJournalLayout[colQsl].offset] = rng.bounded(3) == 0;
  }
  return bytes;
}

// Calls of every form the lookup reads, from the list's own prefixes and exact calls: as they
// are, with an area digit and letters, with strokes on either side, with operating suffixes,
// in lower case or with blanks, longer than any key, and not calls at all.
std::vector<QByteArray> ListTokens(const QByteArray& csv, bool exact) {
  // Takes the calls from the tenth comma-separated field onwards and joins them again, so a comma
  // inside that part does not lose text. With exact set, only tokens marked "=" are kept,
  // otherwise only those without it. "=AA1A(5)[8];" loses the semicolon, then the "=", and is cut
  // at the first bracket, giving "AA1A".
  std::vector<QByteArray> out;
  for (const QByteArray& line : csv.split('\n')) {
    const QList<QByteArray> f = line.trimmed().split(',');
    if (f.size() < 10) continue;
    for (QByteArray t : f.mid(9).join(',').split(' ')) {
      t = t.trimmed();
      // The semicolon goes before the test for emptiness, so that a token of only ";" is dropped.
      if (t.endsWith(';')) t.chop(1);
      if (t.isEmpty() || t.startsWith('=') != exact) continue;
      if (exact) t.remove(0, 1);
      qsizetype cut = 0;
      while (cut < t.size() && !QByteArrayView("([<{~").contains(t[cut])) ++cut;
      out.push_back(t.left(cut));
    }
  }
  return out;
}

// Writes n calls drawn from the list's own tokens. Both token lists must have entries before pick
// is used, since it draws an index below the list's size.
bool MakeCalls(const QString& path, qint64 n, const QByteArray& csv) {
  const std::vector<QByteArray> prefixes = ListTokens(csv, false), exact = ListTokens(csv, true);
  if (prefixes.empty() || exact.empty()) return false;
  // The fixed seed makes a run repeatable for the same list and count. Adding or removing a draw
  // anywhere below shifts all the calls that come after it.
  QRandomGenerator rng(23);
  auto pick = [&](const std::vector<QByteArray>& v) { return v[size_t(rng.bounded(int(v.size())))]; };
  auto letters = [&](int count) {
    QByteArray s;
    for (int i = 0; i < count; ++i) s += char('A' + rng.bounded(26));
    return s;
  };
  static const char* const kSuffixes[] = {"P", "M", "A", "B", "BCN", "J", "JOTA", "LH", "LGT", "QRP",
                                          "QRPP", "R", "T", "E", "X", "Q", "SAT", "MM", "AM", "9",
                                          "0", "50", "2023", "DL", "VP2M", "KH6", "F", "Z", "6Y"};
  auto suffix = [&] { return QByteArray(kSuffixes[rng.bounded(int(std::size(kSuffixes)))]); };
  auto station = [&] {
    QByteArray call = pick(prefixes);
    if (!(call.back() >= '0' && call.back() <= '9')) call += char('0' + rng.bounded(10));
    return call + letters(1 + rng.bounded(3));
  };
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  QByteArray out;
  for (qint64 i = 0; i < n; ++i) {
    QByteArray call;
    // Each of the 16 values is equally likely, so the number of labels on a branch is its weight:
    // plain stations get 3 in 16, exact calls 2 in 16, and the default branch takes only the value
    // 15.
    switch (rng.bounded(16)) {
      case 0: case 1: case 2: call = station(); break;
      // Zero letters is a possible draw, so a bare prefix also occurs.
      case 3: call = pick(prefixes) + letters(rng.bounded(4)); break;
      case 4: case 5: call = pick(exact); break;
      case 6: call = pick(exact) + '/' + suffix(); break;
      case 7: call = pick(exact) + '/' + suffix() + '/' + suffix(); break;
      case 8: call = station() + '/' + suffix(); break;
      case 9: call = station() + '/' + suffix() + '/' + suffix(); break;
      case 10: call = pick(prefixes) + '/' + station(); break;
      case 11: call = station() + '/' + pick(prefixes); break;
      case 12: call = (rng.bounded(2) ? pick(exact) : station()).toLower(); break;
      case 13: call = "  " + station() + (rng.bounded(2) ? "\t" : "  "); break;
      case 14: {  // strokes, digits and letters at random, up to past the longest key
        const int len = 1 + rng.bounded(36);
        // The string holds 26 letters, 10 digits and the stroke twice, 38 characters in all, so a
        // stroke comes up 2 times in 38. The bound must follow the string's length: a larger one
        // would also draw the terminating zero.
        for (int k = 0; k < len; ++k) call += "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789//"[rng.bounded(38)];
        break;
      }
      default: {  // Cyrillic bytes, empty parts, a bare stroke
        // The first literal is split after \xC0 because a hex escape takes in every hex digit that
        // follows; unsplit, "3ABC" would become part of the escape.
        static const char* const kOdd[] = {"\xD3\xC0""3ABC", "UA3\xC0\xC1", "/", "//", "UA3ABC//P",
                                           "/UA3ABC", "UA3ABC/", "DL//UA3ABC", "", "=", "UA3ABC/P/9/Q"};
        call = kOdd[rng.bounded(int(std::size(kOdd)))];
      }
    }
    out += call;
    out += '\n';
  }
  return f.write(out) == out.size();
}

// One line per call: the match of the stored bytes and of the typed text.
bool WriteLookups(const CountryTable& table, const QString& from, const QString& to) {
  QFile in(from), out(to);
  if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  QByteArray text;
  // Seventeen significant digits are enough to tell any two doubles apart, so even a change in the
  // last bit of a coordinate shows up when two outputs are compared.
  auto put = [&](const CountryMatch& m) {
    text += QByteArray::number(m.entity) + ' ' + QByteArray::number(m.cqZone) + ' ' +
            QByteArray::number(m.ituZone) + ' ' + QByteArray::number(int(m.continent)) + ' ' +
            QByteArray::number(m.position.latitude, 'g', 17) + ' ' +
            QByteArray::number(m.position.longitude, 'g', 17);
  };
  qint64 found = 0, n = 0;
  // Lines are passed on untrimmed, so blanks and tabs reach the normalising code. A file that ends
  // in a newline gives one more, empty, piece: three calls written by MakeCalls give four output
  // lines and a count of 4.
  for (QByteArray call : in.readAll().split('\n')) {
    char buf[kMaxCallLength];
    const int len = NormalizeCallBytes(call.constData(), int(call.size()), buf);
    // A negative length means there is no normalised call. It has to be caught here, because
    // turned into size_t it would become a huge length for the view; a default match is written
    // instead.
    const CountryMatch bytes = len < 0 ? CountryMatch() : table.lookupNormalized(std::string_view(buf, size_t(len)));
    put(bytes);
    text += " | ";
    put(table.lookup(FromCp1251(call)));
    text += '\n';
    // Only the match of the stored bytes is counted; a difference from the typed text shows only
    // in the written line.
    found += bytes.found();
    ++n;
  }
  std::printf("%lld calls, %lld found\n", n, found);
  return out.write(text) == text.size();
}

// Works on its own copy, so the caller's order stays as it is. With an even count it takes the
// upper of the two middle values (index 2 of 4), and with none it gives 0.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

CountrySource SystemOrFixtureList() {
  // The first directory is a path not expected to exist, which leaves the system directory as the
  // source. An empty datPath is taken to mean that nothing was found.
  CountrySource source = FindCountryFiles(QStringLiteral("/nonexistent"),
                                          QString::fromLatin1(kSystemCountryDir));
  if (source.datPath.isEmpty()) {
    const QString fixture = QStringLiteral(MARLOX_TEST_DATA "/cty");
    source = {fixture + "/cty.dat", fixture + "/cty.csv"};
  }
  return source;
}

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // The file modes need exactly three arguments, and both return before any timing starts.
  if (argc == 4 && (QByteArray(argv[1]) == "--make-calls" || QByteArray(argv[1]) == "--lookups")) {
    const CountrySource source = SystemOrFixtureList();
    const QString a = QString::fromLocal8Bit(argv[2]), b = QString::fromLocal8Bit(argv[3]);
    if (QByteArray(argv[1]) == "--lookups") {
      const CountryLoad load = LoadCountryFile(source);
      // The error is tested first, so the table is dereferenced only after a successful load.
      return load.error.isEmpty() && WriteLookups(*load.table, a, b) ? 0 : 1;
    }
    // The raw CSV is read here instead of the loaded table, because ListTokens works on the text
    // of the list.
    QFile csv(source.csvPath);
    return csv.open(QIODevice::ReadOnly) && MakeCalls(a, b.toLongLong(), csv.readAll()) ? 0 : 1;
  }
  const qint64 records = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
  const int stationCount = argc > 2 ? QByteArray(argv[2]).toInt() : 150000;

  // ---- The country list ----
  const CountrySource source = SystemOrFixtureList();
  std::vector<double> loads;
  CountryLoad load;
  // Each run replaces the previous load within the timed span, and the last one supplies the table
  // for everything below.
  for (int run = 0; run < 5; ++run) {
    QElapsedTimer t;
    t.start();
    load = LoadCountryFile(source);
    loads.push_back(Ms(t));
  }
  if (!load.error.isEmpty()) {
    std::printf("country list: %s\n", qPrintable(load.error));
    return 1;
  }
  const CountryTable& table = *load.table;
  std::printf("country list %s (version %s): %d entities, %d prefixes, %d exact calls\n",
              qPrintable(load.path), qPrintable(table.version()), table.entityCount(),
              table.prefixCount(), table.exactCallCount());
  std::printf("  loading with the DXCC numbers: median %.1f ms of 5\n", Median(loads));

  // ---- Lookup cost ----
  QRandomGenerator rng(18);
  std::vector<QByteArray> stations;
  for (int i = 0; i < stationCount; ++i) stations.push_back(StationCall(rng));
  std::vector<QByteArray> calls;
  std::vector<QString> typed;
  for (int i = 0; i < 200000; ++i) {
    // Stations are taken in turn: with the default 150000, the 200000 calls cover each once and
    // the first 50000 twice. The typed copies are in lower case, so the text lookup has to deal
    // with case as well.
    calls.push_back(LoggedCall(stations[size_t(i % stationCount)], rng));
    typed.push_back(QString::fromLatin1(calls.back()).toLower());
  }
  for (int run = 0; run < 3; ++run) {
    QElapsedTimer t;
    t.start();
    // Both loops add to this counter, so the printed figure can reach 400000 for 200000 calls.
    // Printing it also keeps the lookups from being optimised away.
    int found = 0;
    for (const QByteArray& c : calls)
      found += table.lookupNormalized(std::string_view(c.constData(), size_t(c.size()))).found();
    // Milliseconds times 1e6 are nanoseconds: 20 ms over 200000 calls is 100 ns each.
    const double normalized = Ms(t) * 1e6 / double(calls.size());
    t.restart();
    for (const QString& c : typed) found += table.lookup(c).found();
    const double fromText = Ms(t) * 1e6 / double(typed.size());
    std::printf("  lookup per call: %.0f ns (upper-case bytes), %.0f ns (typed text); %d found\n",
                normalized, fromText, found);
  }

  // ---- The journal and the index ----
  std::vector<char> journal = MakeJournal(records, stations, rng);
  std::printf("journal: %lld QSOs, %d different stations\n", records, stationCount);
  // Taken once the journal and the country table are in memory, so neither counts towards the
  // growth printed later. That figure does take in whatever the allocator keeps from the repeated
  // builds and from the index without countries.
  const long rssBefore = ResidentKb();
  WorkedIndex index(load.table);
  for (int run = 0; run < 3; ++run) {
    QElapsedTimer t;
    t.start();
    index.build(journal.data(), records);
    std::printf("  build the worked-before index: %.0f ms\n", Ms(t));
  }
  {
    // The floor: one pass that reads the bytes the index reads, keeping nothing.
    QElapsedTimer t;
    t.start();
    // The sum is printed, if only its lowest bit, so that the compiler cannot drop the loop. The
    // inner loop runs up to and including the capacity because the length byte comes before the
    // text.
    quint64 sum = 0;
    for (qint64 i = 0; i < records; ++i) {
      const char* r = journal.data() + i * kJournalRecordSize;
      for (int c : {colDate, colTime, colFrequency, colCallsign})
        for (int k = 0; k <= kJournalLayout[size_t(c)].capacity; ++k)
          sum += quint8(r[kJournalLayout[size_t(c)].offset + k]);
      sum += quint8(r[kJournalLayout[colQsl].offset]);
    }
    std::printf("  (floor: reading the same fields of every record: %.0f ms, %llu)\n", Ms(t),
                (unsigned long long)(sum & 1));
    // An empty table takes the country list out of the work, so the gap between this time and the
    // full build shows what countries cost.
    WorkedIndex bare(std::make_shared<CountryTable>());
    t.restart();
    bare.build(journal.data(), records);
    std::printf("  (the index without a country list: %.0f ms)\n", Ms(t));
  }
  std::printf("  index memory (resident growth): %.1f MB\n", double(ResidentKb() - rssBefore) / 1024);

  // ---- What the editor asks at each keystroke ----
  std::vector<double> keystrokes;
  for (int i = 0; i < 50; ++i) {
    const QString call = QString::fromLatin1(stations[size_t(rng.bounded(stationCount))]);
    // Every leading part of the call is queried, as if typed: "UA3KD" gives five queries, from "U"
    // to the whole call.
    for (int n = 1; n <= call.size(); ++n) {
      QElapsedTimer t;
      t.start();
      const WorkedInfo info = index.query(QStringView(call).left(n), u"14 195.00");
      const QStringList lines = WorkedBeforeLines(info, journal.data());
      keystrokes.push_back(Ms(t));
    }
  }
  // The 99% and maximum figures below index into this vector directly, so it must be sorted first.
  // With 250 samples the 99% figure is element 247.
  std::sort(keystrokes.begin(), keystrokes.end());
  std::printf("  keystroke query + lines (%zu keystrokes): median %.2f ms, 99%% %.2f ms, max %.2f ms\n",
              keystrokes.size(), Median(keystrokes), keystrokes[keystrokes.size() * 99 / 100],
              keystrokes.back());

  // ---- The editor's journal answer for the callbook: the latest QSO of the base call ----
  {
    std::vector<double> answers;
    int named = 0;
    for (int i = 0; i < 2000; ++i) {
      const QString call = QString::fromLatin1(stations[size_t(rng.bounded(stationCount))]);
      QElapsedTimer t;
      t.start();
      const WorkedInfo info = index.query(call, QString());
      // A station that was never drawn for the journal has no records, so front() is reached only
      // when there is one. The entry is a record number, turned into a byte position by the record
      // size.
      if (!info.lastRecords.empty()) {
        const char* r = journal.data() + info.lastRecords.front() * kJournalRecordSize;
        // Counts the fields that are filled, not the calls. MakeJournal writes a name but no QTH,
        // so each answer adds one at most.
        named += !UnpackField(r, colName).isEmpty() + !UnpackField(r, colQth).isEmpty();
      }
      answers.push_back(Ms(t));
    }
    std::sort(answers.begin(), answers.end());
    std::printf("  journal answer (query + name and QTH of the latest, %zu calls): min %.4f ms, median %.4f ms, "
                "max %.4f ms (%d fields)\n",
                answers.size(), answers.front(), Median(answers), answers.back(), named);
  }

  // ---- Keeping it in step ----
  {
    // A copy of the first record serves as both the added and the edited record. Only the index is
    // told of the changes, so from here on it no longer matches the journal buffer.
    std::vector<char> r(journal.begin(), journal.begin() + kJournalRecordSize);
    QElapsedTimer t;
    t.start();
    index.append(r.data());
    const double append = Ms(t);
    t.restart();
    index.replace(records / 2, r.data());
    const double replace = Ms(t);
    t.restart();
    index.remove(0);
    const double remove = Ms(t);
    std::printf("  add %.3f ms, edit %.3f ms, delete the first record %.2f ms\n", append, replace,
                remove);
  }

  // ---- Statistics ----
  {
    QElapsedTimer t;
    t.start();
    // The index has been through the edits above while the second computation reads the unchanged
    // journal, so the two results are not compared. The printed counts come from the journal.
    const JournalStatistics s = index.statistics();
    const double fromIndex = Ms(t);
    t.restart();
    const JournalStatistics fresh = ComputeStatistics(load.table, journal.data(), records);
    std::printf("  statistics from the index %.2f ms; from the records alone %.0f ms "
                "(%lld QSOs, %d countries worked, %d confirmed, %zu years)\n",
                fromIndex, Ms(t), fresh.qsos, fresh.countriesWorked, fresh.countriesConfirmed,
                fresh.perYear.size());
    (void)s;
  }
  return 0;
}
