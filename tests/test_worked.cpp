// Worked-before while a callsign is typed, and the statistics, over a small hand-made journal
// and the fixture country list; the index kept in step with adds, edits and deletes must
// answer as one built afresh.
#include "dxcc/CallKeyMap.h"
#include "platform/Clock.h"
#include "store/JournalRecord.h"
#include "store/WorkedIndex.h"

#include <QRandomGenerator>

#include <QtTest>

namespace {

// The Cyrillic literals are UTF-8 bytes and have to be decoded as such.
QString U(const char* s) { return QString::fromUtf8(s); }

const QString kFixtureDir = QStringLiteral(MARLOX_TEST_DATA "/cty");

// Reads the fixture country list anew at each call. It returns a value, so QVERIFY cannot be used
// in it; a list that fails to load ends the whole run through qFatal.
std::shared_ptr<const CountryTable> FixtureTable() {
  const CountryLoad load = LoadCountryFile({kFixtureDir + "/cty.dat", kFixtureDir + "/cty.csv"});
  if (!load.error.isEmpty()) qFatal("fixture: %s", qPrintable(load.error));
  return load.table;
}

// Holds plain pointers and owns nothing: the texts have to live until Record() has packed them.
struct Qso {
  const char* date;
  const char* time;
  const char* frequency;
  const char* call;
  bool confirmed;
};

// Packs the texts with PackRecord into exactly kJournalRecordSize bytes. The name and both reports
// are the same in each record, since no test here depends on them.
QByteArray Record(const Qso& q) {
  JournalTexts t;
  t[colDate] = U(q.date);
  t[colTime] = U(q.time);
  t[colFrequency] = U(q.frequency);
  t[colCallsign] = U(q.call);
  t[colName] = U("Иван");
  t[colRst1] = t[colRst2] = "599";
  const JournalRecord r = PackRecord(t, q.confirmed);
  return QByteArray(r.bytes.data(), kJournalRecordSize);
}

// Joins the records with nothing between them, so record i starts at byte i * kJournalRecordSize.
QByteArray Journal(std::initializer_list<Qso> qsos) {
  QByteArray all;
  for (const Qso& q : qsos) all += Record(q);
  return all;
}

// The hand-made journal.
const QByteArray& SmallJournal() {
  // Built once and kept, so pointers from constData() stay valid for all tests. The numbers in the
  // comments are the record numbers that the tests expect and exclude.
  static const QByteArray j = Journal({
      {"01.02.23", "10:00", "14 195.00", "UA3ABC", true},     // 0 European Russia, 20m
      {"05.03.23", "11:30", "7 040.00", "DL1ABC", false},     // 1 Germany, 40m
      {"06.03.23", "12:00", "14 200.00", "DL/UA3ABC", false}, // 2 Germany, 20m
      {"07.03.24", "9:15", "21 050.00", "UA3ABC/P", false},   // 3 European Russia, 15m
      {"08.03.24", "09:20", "14 010.00", "ua3abc", false},    // 4 European Russia, 20m
      {"1.1.2025", "0:05", "", "KH6XX/W0", false},            // 5 United States, no frequency
      {"31.12.99", "23:59", "3 650.00", "IT9ABC", true},      // 6 Sicily (Italy), 80m
      {"вчера", "", "9 500.00", "Q1ABC", false},              // 7 no country, out of band
      {"12.05.24", "18:00", "7 010.00", "UA3ABC/MM", false},  // 8 no country, 40m
  });
  return j;
}
// Has to match the number of records in SmallJournal(), as build() is told this count and not the
// size in bytes.
constexpr qint64 kSmallCount = 9;

WorkedIndex SmallIndex() {
  WorkedIndex index(FixtureTable());
  index.build(SmallJournal().constData(), kSmallCount);
  return index;
}

// Finds a slot by the name BandName gives it. The slots for "out of band" and "no frequency" have
// names too, so they can be looked up the same way. An unknown name ends the run.
int Band_(const char* name) {
  for (int b = 0; b < kBandSlots; ++b)
    if (BandName(Band(b)) == U(name)) return b;
  qFatal("no band %s", name);
}

// The mask has one bit per slot, with the slot number as the bit number; the 1 is made 64 bits
// wide before the shift.
quint64 Bit(const char* band) { return quint64(1) << Band_(band); }

// Writes the statistics as text, one fact a line, so that two sets can be compared whole and a
// difference can be read. Bands and continents with nothing in them are left out.
QString Describe(const JournalStatistics& s, const CountryTable& t) {
  QStringList out;
  out << QString("qsos %1 confirmed %2 without %3").arg(s.qsos).arg(s.confirmedQsos).arg(s.withoutCountry);
  for (auto [year, n] : s.perYear) out << QString("year %1: %2").arg(year).arg(n);
  for (int b = 0; b < kBandSlots; ++b)
    if (s.perBand[size_t(b)] || s.countriesWorkedPerBand[size_t(b)])
      out << QString("%1: %2 qsos, %3 worked, %4 confirmed")
                 .arg(BandName(Band(b)))
                 .arg(s.perBand[size_t(b)])
                 .arg(s.countriesWorkedPerBand[size_t(b)])
                 .arg(s.countriesConfirmedPerBand[size_t(b)]);
  for (int c = 0; c < kContinents; ++c)
    if (s.perContinent[size_t(c)]) out << QString("cont %1: %2").arg(ContinentCode(Continent(c))).arg(s.perContinent[size_t(c)]);
  out << QString("countries %1 confirmed %2").arg(s.countriesWorked).arg(s.countriesConfirmed);
  // A country's line is name, QSOs/confirmed, then the masks of bands worked and confirmed in
  // hexadecimal.
  for (const CountryCount& c : s.countries)
    out << QString("%1: %2/%3 %4 %5").arg(t.entity(c.country).name).arg(c.qsos).arg(c.confirmedQsos)
               .arg(c.bandsWorked, 0, 16).arg(c.bandsConfirmed, 0, 16);
  return out.join('\n');
}

}  // namespace

class TestWorked : public QObject {
  Q_OBJECT

 private slots:
  void query_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("frequency");
    // The number of a record to leave out, as when that QSO is being edited; -1 leaves out none.
    QTest::addColumn<qint64>("exclude");
    QTest::addColumn<QStringList>("lines");  // with the last QSOs' date, time and frequency
    // Records 0, 2, 3, 4 and 8 share the base call UA3ABC, which makes 5; the latest three are 8,
    // 4 and 3. The frequency is shown with eight characters, so "14 010.00" loses its last zero
    // and "7 010.00" stays whole.
    QTest::newRow("worked before, base call, last three")
        << "UA3ABC" << "14 195.00" << qint64(-1)
        << QStringList{U("Связей: 5"), "12.05.24  18:00  7 010.00", "08.03.24  09:20  14 010.0",
                       "07.03.24  9:15  21 050.0"};
    // The prefix makes this Germany, already worked on 20m by record 2, so no line announces
    // anything new.
    QTest::newRow("portable form finds the same station")
        << "DL/ua3abc/p" << "14 195.00" << qint64(-1)
        << QStringList{U("Связей: 5"), "12.05.24  18:00  7 010.00", "08.03.24  09:20  14 010.0",
                       "07.03.24  9:15  21 050.0"};
    // European Russia has 20m, 15m and (only as /MM, which is no country) 40m.
    QTest::newRow("new band") << "UA3XYZ" << "7 040.00" << qint64(-1)
                              << QStringList{U("Новый диапазон!"), U("Связей не было")};
    // Records 0 and 4 have European Russia on 20m already.
    QTest::newRow("worked country and band") << "UA3XYZ" << "14 250.00" << qint64(-1)
                                             << QStringList{U("Связей не было")};
    // A new country is announced alone, without a line about the band, which would be new as well.
    QTest::newRow("new country") << "UA9XYZ" << "14 195.00" << qint64(-1)
                                 << QStringList{U("Новая страна!"), U("Связей не было")};
    // KH6XX/W0 was the United States: Hawaii is new, the station is not.
    QTest::newRow("station worked, its country not")
        << "KH6XX" << "14 195.00" << qint64(-1)
        << QStringList{U("Новая страна!"), U("Связей: 1"), "1.1.2025  0:05  "};
    // Sicily counts as Italy.
    QTest::newRow("Italy worked as Sicily") << "I1ABC" << "3 650.00" << qint64(-1)
                                            << QStringList{U("Связей не было")};
    // Italy was worked only on 80m, by record 6.
    QTest::newRow("Italy on a new band") << "I1ABC" << "14 195.00" << qint64(-1)
                                         << QStringList{U("Новый диапазон!"), U("Связей не было")};
    QTest::newRow("no band: nothing about bands") << "I1ABC" << "" << qint64(-1)
                                                  << QStringList{U("Связей не было")};
    QTest::newRow("out of band: nothing about bands") << "I1ABC" << "9 500.00" << qint64(-1)
                                                      << QStringList{U("Связей не было")};
    // Without a country there is nothing to compare, so neither a new country nor a new band is
    // announced.
    QTest::newRow("no country: nothing new") << "Q9ZZZ" << "14 195.00" << qint64(-1)
                                             << QStringList{U("Связей не было")};
    // Record 6 is the only QSO with Italy; with it left out, both the country and the station are
    // new again.
    QTest::newRow("the edited QSO does not count") << "IT9ABC" << "3 650.00" << qint64(6)
                                                   << QStringList{U("Новая страна!"), U("Связей не было")};
    // Leaving out record 0 takes the count from 5 to 4. The band stays worked, because record 3 is
    // still there on 15m.
    QTest::newRow("another QSO of it does") << "UA3ABC" << "21 050.00" << qint64(0)
        << QStringList{U("Связей: 4"), "12.05.24  18:00  7 010.00", "08.03.24  09:20  14 010.0",
                       "07.03.24  9:15  21 050.0"};
    // Record 3 is the only QSO on 15m, so leaving it out makes the band new, and record 2 moves up
    // into the last three.
    QTest::newRow("edited QSO alone on its band")
        << "UA3ABC" << "21 050.00" << qint64(3)
        << QStringList{U("Новый диапазон!"), U("Связей: 4"), "12.05.24  18:00  7 010.00",
                       "08.03.24  09:20  14 010.0", "06.03.23  12:00  14 200.0"};
    // With no callsign, or only blanks, there are no lines at all, not even the one for no earlier
    // QSOs.
    QTest::newRow("empty") << "" << "14 195.00" << qint64(-1) << QStringList{};
    QTest::newRow("blanks") << "   " << "14 195.00" << qint64(-1) << QStringList{};
  }
  void query() {
    QFETCH(QString, call);
    QFETCH(QString, frequency);
    QFETCH(qint64, exclude);
    QFETCH(QStringList, lines);
    const WorkedIndex index = SmallIndex();
    const WorkedInfo info = index.query(call, frequency, exclude);
    // The index answers with record numbers; the texts of the lines are read from the journal
    // bytes, which must be the ones it was built over.
    QCOMPARE(WorkedBeforeLines(info, SmallJournal().constData()), lines);
  }

  // Checks the fields of the answer themselves, which the lines in query() show only in part.
  void queryValues() {
    const WorkedIndex index = SmallIndex();
    const WorkedInfo info = index.query(u"dl/ua3abc/p", u"7 040.00");
    QCOMPARE(info.baseCall, "UA3ABC");
    QCOMPARE(info.country.name, "Germany");
    QCOMPARE(info.band, BandNamed("40m"));
    // Record numbers, newest QSO first.
    QCOMPARE(info.lastRecords, (std::vector<qint64>{8, 4, 3}));
    QVERIFY(!info.newCountry);
    QVERIFY(!info.newBand);  // DL1ABC was on 40m
  }

  void statistics() {
    const auto table = FixtureTable();
    const JournalStatistics s = ComputeStatistics(table, SmallJournal().constData(), kSmallCount);
    // Worked out by hand from SmallJournal(). Year 0 is record 7, whose date cannot be read.
    // Records 7 and 8 have no country, so 40m counts two QSOs but one country, and the continent
    // with an empty code has 2. Record 5 has no frequency, and still its country counts as worked
    // in that slot.
    const QString expected = QStringList{
        "qsos 9 confirmed 2 without 2",
        "year 0: 1", "year 1999: 1", "year 2023: 3", "year 2024: 3", "year 2025: 1",
        "80m: 1 qsos, 1 worked, 1 confirmed",
        "40m: 2 qsos, 1 worked, 0 confirmed",
        "20m: 3 qsos, 2 worked, 1 confirmed",
        "15m: 1 qsos, 1 worked, 0 confirmed",
        U("вне диапазонов: 1 qsos, 0 worked, 0 confirmed"),
        U("без частоты: 1 qsos, 1 worked, 0 confirmed"),
        "cont : 2", "cont EU: 6", "cont NA: 1",
        "countries 4 confirmed 2",
        QString("European Russia: 3/1 %1 %2").arg(Bit("20m") | Bit("15m"), 0, 16)
            .arg(Bit("20m"), 0, 16),
        QString("Germany: 2/0 %1 0").arg(Bit("20m") | Bit("40m"), 0, 16),
        QString("United States: 1/0 %1 0").arg(Bit(U("без частоты").toUtf8()), 0, 16),
        QString("Italy: 1/1 %1 %1").arg(Bit("80m"), 0, 16),
    }.join('\n');
    QCOMPARE(Describe(s, *table), expected);
  }

  // Without a country list the index still counts QSOs and finds earlier ones.
  void withoutCountries() {
    // The table is empty but not null.
    WorkedIndex index(std::make_shared<CountryTable>());
    index.build(SmallJournal().constData(), kSmallCount);
    const WorkedInfo info = index.query(u"UA3ABC", u"14 195.00");
    QCOMPARE(info.qsos, 5);
    QVERIFY(!info.country.found);
    // The station has been worked, but with no country known nothing can be called new.
    QVERIFY(!info.newCountry && !info.newBand);
    const JournalStatistics s = index.statistics();
    QCOMPARE(s.qsos, 9);
    QCOMPARE(s.withoutCountry, 9);
    QCOMPARE(s.countriesWorked, 0);
    // Bands come from the frequency alone, so records 0, 2 and 4 still count on 20m.
    QCOMPARE(s.perBand[size_t(BandNamed("20m"))], 3);
  }

  // Adds, edits and deletes in random order: after each, the index answers as one built over
  // the journal as it now is.
  void keptInStep() {
    const auto table = FixtureTable();
    // Includes several forms of one station, calls without a country and an empty call, so that
    // the edits move records between all these cases.
    static const char* const kCalls[] = {"UA3ABC", "UA3ABC/P", "DL/UA3ABC", "UA9XYZ", "RA9XYZ",
                                         "DL1ABC", "KH6XX", "KH6XX/W0", "IT9ABC", "I1ABC",
                                         "3Y0K", "UA3ABC/MM", "Q1ABC", ""};
    static const char* const kFreqs[] = {"14 195.00", "7 040.00", "3 650.00", "", "9 500.00", "21 050.00"};
    static const char* const kDates[] = {"01.02.23", "1.1.2024", "31.12.99", "", "5.5.05"};
    // The fixed seed gives the same sequence on every run, so a failure can be repeated.
    QRandomGenerator rng(18);
    auto randomRecord = [&] {
      const Qso q{kDates[rng.bounded(int(std::size(kDates)))], "12:00",
                  kFreqs[rng.bounded(int(std::size(kFreqs)))],
                  kCalls[rng.bounded(int(std::size(kCalls)))], rng.bounded(2) == 1};
      return Record(q);
    };
    QByteArray journal;
    for (int i = 0; i < 40; ++i) journal += randomRecord();
    WorkedIndex index(table);
    index.build(journal.constData(), journal.size() / kJournalRecordSize);
    for (int step = 0; step < 300; ++step) {
      const qint64 n = journal.size() / kJournalRecordSize;
      // An empty journal has nothing to edit or delete, so the step has to be an add.
      const int op = n == 0 ? 0 : rng.bounded(3);
      if (op == 0) {
        const QByteArray r = randomRecord();
        // Growing the array may move its bytes, so the pointer given to build() may no longer
        // hold; the index is handed just the new record.
        journal += r;
        index.append(r.constData());
      } else if (op == 1) {
        const qint64 at = rng.bounded(int(n));
        const QByteArray r = randomRecord();
        journal.replace(at * kJournalRecordSize, kJournalRecordSize, r);
        // The record keeps its number, but its call, country, band and date may all change at
        // once.
        index.replace(at, r.constData());
      } else {
        const qint64 at = rng.bounded(int(n));
        journal.remove(at * kJournalRecordSize, kJournalRecordSize);
        // Each later record moves down by one, so deleting record 3 turns record 4 into 3, and the
        // index has to renumber them in the same way.
        index.remove(at);
      }
      WorkedIndex fresh(table);
      fresh.build(journal.constData(), journal.size() / kJournalRecordSize);
      QCOMPARE(index.count(), fresh.count());
      QCOMPARE(Describe(index.statistics(), *table), Describe(fresh.statistics(), *table));
      // UA9ABC is in no record, so for it only the news about country and band can differ.
      for (const char* call : {"UA3ABC", "KH6XX", "I1ABC", "UA9ABC", "Q1ABC"})
        for (const char* freq : {"14 195.00", "3 650.00"}) {
          const WorkedInfo a = index.query(U(call), U(freq)), b = fresh.query(U(call), U(freq));
          QCOMPARE(WorkedBeforeLines(a, journal.constData()), WorkedBeforeLines(b, journal.constData()));
          // Two records may hold the same texts, so equal lines do not prove equal record numbers.
          QCOMPARE(a.lastRecords, b.lastRecords);
        }
    }
  }

  // The index's call table through several growths (the last into mapped huge pages).
  void callKeyMap() {
    CallKeyMap map;
    // Looking in a table that has never held a key gives kNone.
    QCOMPARE(map.find("UA3ABC"), CallKeyMap::kNone);
    auto key = [](int i) { return "K" + QByteArray::number(i) + "X"; };
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
      const QByteArray k = key(i);
      // insert() returns the number kept for the key, which for a new key is the one passed in.
      QCOMPARE(map.insert(std::string_view(k.constData(), size_t(k.size())), quint32(i)), quint32(i));
    }
    QCOMPARE(map.size(), size_t(n));
    // Looks every key up again after all the growths, as a key lost while moving to a bigger table
    // would not show during the inserts.
    for (int i = 0; i < n; ++i) {
      const QByteArray k = key(i);
      QCOMPARE(map.find(std::string_view(k.constData(), size_t(k.size()))), quint32(i));
    }
    // A key present keeps its number.
    QCOMPARE(map.insert("K7X", 5), 7u);
    QCOMPARE(map.size(), size_t(n));
    // Keys that differ only in length or in a trailing zero byte are different keys.
    QCOMPARE(map.insert("", 900000), 900000u);
    // The length is given because a string_view made from the bare literal would stop at the zero
    // byte and be the key K7X again.
    QCOMPARE(map.insert(std::string_view("K7X\0", 4), 900001), 900001u);
    QCOMPARE(map.find(""), 900000u);
    // A key shorter or longer than K7X by one character must not match it.
    QCOMPARE(map.find("K7"), CallKeyMap::kNone);
    QCOMPARE(map.find("K7XY"), CallKeyMap::kNone);
    // Eleven characters fit; twelve do not.
    QCOMPARE(map.insert("ABCDEFGHIJK", 1), 1u);
    QCOMPARE(map.find("ABCDEFGHIJK"), 1u);
    // A key that is too long is refused with kNone and not cut short, so neither it nor its
    // beginning can be found afterwards.
    QCOMPARE(map.insert("ABCDEFGHIJKL", 2), CallKeyMap::kNone);
    QCOMPARE(map.find("ABCDEFGHIJKL"), CallKeyMap::kNone);
    QCOMPARE(map.find("ABCDEFGHIJ"), CallKeyMap::kNone);
  }

  // A journal with more stations than the first table holds, added one record at a time
  // after a build over the first half: the same answers as one build over all of it.
  void growingJournal() {
    const auto table = FixtureTable();
    auto callOf = [](int i) {
      // For i = 35 this gives UA, 8, A, Z (35 in base 36) and /P: "UA8AZ/P". The pair i % 9 and i
      // % 7000 first repeats at 63000, so the 20000 calls all name different stations.
      return (i % 3 ? "UA" : "DL") + QByteArray::number(i % 9) + "A" +
             QByteArray::number(i % 7000, 36).toUpper() + (i % 5 ? "" : "/P");
    };
    QByteArray journal;
    for (int i = 0; i < 20000; ++i)
      journal += Record({"1.1.24", "12:00", i % 2 ? "14 195.00" : "7 040.00", callOf(i).constData(), i % 4 == 0});
    const qint64 n = journal.size() / kJournalRecordSize;
    WorkedIndex grown(table);
    // Builds over the first 10000 records; the loop then appends the other 10000 one by one.
    grown.build(journal.constData(), n / 2);
    for (qint64 i = n / 2; i < n; ++i) grown.append(journal.constData() + i * kJournalRecordSize);
    WorkedIndex whole(table);
    whole.build(journal.constData(), n);
    QCOMPARE(Describe(grown.statistics(), *table), Describe(whole.statistics(), *table));
    // 1 and 5000 come from the built half, 12345 and 19999 from the appended one; 5000 and 12345
    // are portable calls.
    for (int i : {1, 5000, 12345, 19999}) {
      const QString call = QString::fromLatin1(callOf(i));
      const WorkedInfo a = grown.query(call, u"7 040.00"), b = whole.query(call, u"7 040.00");
      QCOMPARE(a.qsos, b.qsos);
      // Two empty answers would be equal too, so the station has to be found.
      QVERIFY(a.qsos > 0);
      QCOMPARE(a.lastRecords, b.lastRecords);
    }
  }

  void dates_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("year");  // 0: not read
    // Hours * 60 + minutes, 0 when the time or the date cannot be read.
    QTest::addColumn<int>("minuteOfDay");
    QTest::newRow("stored") << "14.12.24" << "14:30" << 2024 << 14 * 60 + 30;
    QTest::newRow("short forms") << "1.2.2024" << "9:5" << 2024 << 9 * 60 + 5;
    QTest::newRow("1999") << "31.12.99" << "23:59" << 1999 << 23 * 60 + 59;
    // Two digits: the latest such year not after next year (the clock says 2026 here).
    QTest::newRow("next year") << "1.1.27" << "0:00" << 2027 << 0;
    // 2028 is later than 2027, the last year allowed, so the century before is taken.
    QTest::newRow("after next year") << "1.1.28" << "0:00" << 1928 << 0;
    QTest::newRow("45") << "9.11.45" << "0:00" << 1945 << 0;
    QTest::newRow("65") << "14.12.65" << "0:00" << 1965 << 0;
    QTest::newRow("leading blank") << " 1.1.24" << " 1:02" << 2024 << 62;
    // A time that cannot be read leaves the date standing, with the minute at 0.
    QTest::newRow("time not read") << "1.1.24" << "noon" << 2024 << 0;
    QTest::newRow("hour 24") << "1.1.24" << "24:00" << 2024 << 0;
    // A date that cannot be read drops the time as well: 12:00 gives 0, not 720.
    QTest::newRow("three-digit year") << "1.1.202" << "12:00" << 0 << 0;
    QTest::newRow("month 13") << "1.13.24" << "12:00" << 0 << 0;
    QTest::newRow("day 0") << "0.1.24" << "12:00" << 0 << 0;
    QTest::newRow("slashes") << "1/1/24" << "12:00" << 0 << 0;
    QTest::newRow("empty") << "" << "" << 0 << 0;
  }
  void dates() {
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(int, year);
    QFETCH(int, minuteOfDay);
    JournalTexts t;
    t[colDate] = date;
    t[colTime] = time;
    // The clock is fixed at June 2026, because the meaning of a two-digit year depends on the
    // current one.
    SetUtcNowOverride([] { return QDateTime(QDate(2026, 6, 1), QTime(12, 0), QTimeZone::utc()); });
    const quint32 when = QsoWhen(PackRecord(t, false).bytes.data());
    // Put back before the comparisons: a failed QCOMPARE leaves the function at once, and the
    // fixed clock would stay on for the tests that follow.
    SetUtcNowOverride({});
    QCOMPARE(YearOfWhen(when), year);
    // The lowest six bits are the minute and the five above them the hour: 14:30 is stored as 14
    // and 30 and compared as 870.
    QCOMPARE(int(when >> 6 & 31) * 60 + int(when & 63), minuteOfDay);
  }

  // Later QSOs sort later, whatever their order in the file.
  void lastByTime() {
    const QByteArray j = Journal({{"2.1.24", "10:00", "", "UA3ABC", false},
                                  {"1.1.24", "23:00", "", "UA3ABC", false},
                                  {"1.2.23", "10:00", "", "UA3ABC", false},
                                  {"2.1.24", "9:59", "", "UA3ABC", false},
                                  {"2.1.24", "10:00", "", "UA3ABC", false},
                                  {"", "", "", "UA3ABC", false}});
    WorkedIndex index(FixtureTable());
    index.build(j.constData(), 6);
    // Records 0 and 4 have the same time, and the later record comes first. Record 3 follows at
    // 9:59, which compared as text would wrongly sort after 10:00.
    QCOMPARE(index.query(u"UA3ABC", u"").lastRecords, (std::vector<qint64>{4, 0, 3}));
    // The record without a date counts as a QSO, though it is older than all the others.
    QCOMPARE(index.query(u"UA3ABC", u"").qsos, 6);
  }
};

QTEST_GUILESS_MAIN(TestWorked)
#include "test_worked.moc"
