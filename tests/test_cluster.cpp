// The cluster's core: spot lines of every form and of hostile nodes read into spots or refused
// with a reason, the collapse of repeated spots, the marks from the log's standing, the tuning
// mode from the band plan's segments, the telnet stream and the [CLUSTER] settings.
#include "cluster/ClusterSettings.h"
#include "cluster/NodeStream.h"
#include "cluster/SpotBook.h"
#include "cluster/SpotParser.h"
#include "cluster/SpotRules.h"
#include "store/WorkedIndex.h"
#include "store/JournalRecord.h"
#include "fixtures/TempAppDir.h"
#include "platform/Settings.h"

#include <QFile>
#include <QtTest>

// Checks the cluster core piece by piece, with no network and no window. The table-driven tests
// come as pairs: a _data slot lists inputs with expected results, and the slot of the same name
// fetches each row and compares it with what the function under test returns. The declarations
// below let enums and optionals travel through those tables, which store values as QVariant. The
// test class has no fields, so nothing carries over from one slot to another. Inside the longer
// tests the steps build on each other, and their order, times and serial numbers matter.
Q_DECLARE_METATYPE(SpotLine::Kind)
Q_DECLARE_METATYPE(SpotMark)
Q_DECLARE_METATYPE(RigMode)
Q_DECLARE_METATYPE(SegmentUse)
Q_DECLARE_METATYPE(NodePrompt)
Q_DECLARE_METATYPE(std::optional<quint64>)

namespace {

// Decodes literals as UTF-8, so the Cyrillic expectations come out right only while this source is
// stored and compiled as UTF-8.
QString U(const char* s) { return QString::fromUtf8(s); }

// Stops the whole run with qFatal on a load error, because QVERIFY returns without a value and so
// can't be used in a function that returns one. The caller must hold the returned pointer for as
// long as it passes *table on.
std::shared_ptr<const CountryTable> FixtureTable() {
  const QString dir = QStringLiteral(MARLOX_TEST_DATA "/cty");
  const CountryLoad load = LoadCountryFile({dir + "/cty.dat", dir + "/cty.csv"});
  if (!load.error.isEmpty()) qFatal("fixture: %s", qPrintable(load.error));
  return load.table;
}

// Fills only call, frequency and spotter. Band, country and continent keep their defaults until
// LocateSpot is run on the result.
Spot SpotOf(const char* call, quint64 hz, const char* spotter = "SP5XYZ") {
  Spot s;
  s.call = call;
  s.hz = hz;
  s.spotter = spotter;
  return s;
}

// Makes the bytes of one journal record. Results can be joined with + into a journal image, since
// each one is exactly kJournalRecordSize long.
QByteArray Record(const char* frequency, const char* call, bool confirmed) {
  JournalTexts t;
  t[colDate] = "01.01.2026";
  t[colTime] = "12:00";
  t[colFrequency] = frequency;
  t[colCallsign] = call;
  t[colName] = U("Иван");
  t[colRst1] = t[colRst2] = "599";
  const JournalRecord r = PackRecord(t, confirmed);
  // This constructor copies the bytes, so the result outlives the local record.
  return QByteArray(r.bytes.data(), kJournalRecordSize);
}

}  // namespace

// Qt Test finds a table by name: foo_data() runs before foo(), which then runs once per row.
// Rename both or neither. A slot without a _data partner runs once.
class TestCluster : public QObject {
  Q_OBJECT
 private slots:
  void parsesLines_data();
  void parsesLines();
  void khzText_data();
  void khzText();
  void locatesSpots();
  void foldsRepeats_data();
  void foldsRepeats();
  void bookCollapsesAndKeepsNewest();
  void marks_data();
  void marks();
  void marksFromTheWorkedIndex();
  void tuningMode_data();
  void tuningMode();
  void reconnectPauses_data();
  void reconnectPauses();
  void telnetNegotiation();
  void linesAreBounded();
  void prompts_data();
  void prompts();
  void settingsWrittenOnlyWhenSet();
};

// One table: every form, odd spacing, calls with strokes, hostile bytes.
void TestCluster::parsesLines_data() {
  // Column names and types must match the QFETCH and QTEST uses in parsesLines(), as they are
  // looked up by name at run time. The minute is counted from midnight, and -1 stands for a line
  // without a time.
  QTest::addColumn<QByteArray>("line");
  QTest::addColumn<SpotLine::Kind>("kind");
  QTest::addColumn<QByteArray>("call");
  QTest::addColumn<quint64>("hz");
  QTest::addColumn<QByteArray>("spotter");
  QTest::addColumn<QString>("comment");
  QTest::addColumn<int>("minute");

  using K = SpotLine::Kind;
  // The kHz text becomes whole Hz: 14074.0 gives 14,074,000. 1234Z gives 12 * 60 + 34 = 754.
  QTest::newRow("dxspider") << QByteArray("DX de SP5XYZ:     14074.0  DL1ABC       FT8 -12dB                      1234Z")
                            << K::Spot << QByteArray("DL1ABC") << quint64(14'074'000)
                            << QByteArray("SP5XYZ") << U("FT8 -12dB") << 12 * 60 + 34;
  // What follows the time, here a locator, stays out of the comment, as does the line end. The
  // "-#" is kept as part of the spotter.
  QTest::newRow("with locator") << QByteArray("DX de DK8NE-#:    7025.1  UA3ABC/P     CW 22 dB 25 WPM CQ             0905Z JO40\r\n")
                                << K::Spot << QByteArray("UA3ABC/P") << quint64(7'025'100)
                                << QByteArray("DK8NE-#") << U("CW 22 dB 25 WPM CQ") << 9 * 60 + 5;
  // Nothing but the colon parts spotter and frequency. The comment opens with a number, which must
  // not be mistaken for the time; 2359Z gives 1439, the last minute of a day.
  QTest::newRow("no decimals, tight") << QByteArray("DX de W1AW:14250 K1ABC 59 in Boston 2359Z")
                                      << K::Spot << QByteArray("K1ABC") << quint64(14'250'000)
                                      << QByteArray("W1AW") << U("59 in Boston") << 23 * 60 + 59;
  // Both calls are raised to upper case while the comment keeps its own. The small z still marks a
  // time, and 3505.25 gives 3,505,250 Hz.
  QTest::newRow("tabs and lower case") << QByteArray("dx de ra3abc:\t3505.25\tdl/ua3abc\tup 2\t0001z")
                                       << K::Spot << QByteArray("DL/UA3ABC") << quint64(3'505'250)
                                       << QByteArray("RA3ABC") << U("up 2") << 1;
  // The time follows the call directly and must not end up as the comment.
  QTest::newRow("no comment") << QByteArray("DX de OH2BH:    28025.0  3Y0K                                            1200Z")
                              << K::Spot << QByteArray("3Y0K") << quint64(28'025'000)
                              << QByteArray("OH2BH") << QString() << 12 * 60;
  // Minute -1 keeps "no time" apart from 0, which is midnight.
  QTest::newRow("no time") << QByteArray("DX de OH2BH:    28025.0  VP8/G3ABC  QRV now")
                           << K::Spot << QByteArray("VP8/G3ABC") << quint64(28'025'000)
                           << QByteArray("OH2BH") << U("QRV now") << -1;
  // 99 is no hour and 99 no minute, so the word stays in the comment and the spot has no time.
  QTest::newRow("comment ends in digits+Z, not a time")
      << QByteArray("DX de OH2BH:    144300.0  OH2XX/MM  up 9999Z") << K::Spot << QByteArray("OH2XX/MM")
      << quint64(144'300'000) << QByteArray("OH2BH") << U("up 9999Z") << -1;
  // 10,368,100,500 Hz is beyond the 4,294,967,295 that 32 bits can hold, so frequencies need
  // 64-bit values all the way through.
  QTest::newRow("microwave") << QByteArray("DX de G4ABC:  10368100.5  F1XYZ  JN18 tnx  1530Z")
                             << K::Spot << QByteArray("F1XYZ") << quint64(10'368'100'500)
                             << QByteArray("G4ABC") << U("JN18 tnx") << 15 * 60 + 30;
  // The byte after \xcf is no UTF-8 continuation byte, so the comment can't be read as UTF-8 and
  // has to be decoded as cp1251 instead.
  QTest::newRow("cp1251 comment") << QByteArray("DX de UA3AAA:  7050.0  R9ABC  \xcf\xf0\xe8\xe2\xe5\xf2 0800Z")
                                  << K::Spot << QByteArray("R9ABC") << quint64(7'050'000)
                                  << QByteArray("UA3AAA") << U("Привет") << 8 * 60;
  // Here the first two bytes are valid UTF-8 for one letter. The control byte inside the comment
  // turns into a space, and the one at its end leaves nothing behind.
  QTest::newRow("utf-8 comment, control bytes") << QByteArray("DX de UA3AAA:  7050.0  R9ABC  \xd0\x9f\x07ok\x1b 0800Z")
                                                << K::Spot << QByteArray("R9ABC") << quint64(7'050'000)
                                                << QByteArray("UA3AAA") << U("П ok") << 8 * 60;
  // Control bytes ahead of "DX de" must not hide the spot or turn the line into a notice.
  QTest::newRow("bell before") << QByteArray("\a\aDX de N0AX:  1840.0  JA1ABC  FT8 0300Z")
                               << K::Spot << QByteArray("JA1ABC") << quint64(1'840'000)
                               << QByteArray("N0AX") << U("FT8") << 3 * 60;
  // The listing has another order: frequency first, then call, date and time, with the comment
  // after the time and the spotter last in angle brackets. The result must equal that of the live
  // form in the first row.
  QTest::newRow("sh/dx listing") << QByteArray("  14074.0  DL1ABC       2-Jan-2027 1234Z  FT8 -12dB                    <SP5XYZ>")
                                 << K::Spot << QByteArray("DL1ABC") << quint64(14'074'000)
                                 << QByteArray("SP5XYZ") << U("FT8 -12dB") << 12 * 60 + 34;
  // The day may have one digit or two, and with no comment the spotter follows the time at once.
  QTest::newRow("sh/dx listing, no comment") << QByteArray("21025.0 KH6ABC 02-Jan-2027 0001Z <K1XX-2>")
                                             << K::Spot << QByteArray("KH6ABC") << quint64(21'025'000)
                                             << QByteArray("K1XX-2") << QString() << 1;
  // Not spots: shown as notices.
  QTest::newRow("announcement") << QByteArray("To ALL de SP5XYZ: 3Y0K QRV on 20m tomorrow")
                                << K::Notice << QByteArray() << quint64(0) << QByteArray() << QString() << -1;
  QTest::newRow("wwv") << QByteArray("WWV de W0MU <18>:   SFI=150, A=8, K=2, No Storms -> No Storms")
                       << K::Notice << QByteArray() << quint64(0) << QByteArray() << QString() << -1;
  // It holds a date and a time as a listing does, but starts with a call instead of a frequency,
  // so it is no spot.
  QTest::newRow("prompt") << QByteArray("RA3ABC de RU3AA-2  2-Jan-2027 1234Z dxspider >")
                          << K::Notice << QByteArray() << quint64(0) << QByteArray() << QString() << -1;
  // A line that fails as a listing is passed on as text. Refusal is kept for lines that open with
  // "DX de" and then go wrong.
  QTest::newRow("listing with a bad date is a notice")
      << QByteArray("14074.0 DL1ABC 2-Foo-2027 1234Z x <SP5XYZ>") << K::Notice << QByteArray()
      << quint64(0) << QByteArray() << QString() << -1;
  QTest::newRow("blank") << QByteArray(" \t\r\n") << K::Empty << QByteArray() << quint64(0)
                         << QByteArray() << QString() << -1;
  // Built from a count and a byte, since a plain string literal would end at its first NUL and
  // test an empty line instead.
  QTest::newRow("nul bytes only") << QByteArray(5, '\0') << K::Empty << QByteArray() << quint64(0)
                                  << QByteArray() << QString() << -1;
  // Spots that are not: refused with a reason.
  QTest::newRow("no colon") << QByteArray("DX de SP5XYZ 14074.0 DL1ABC x 1234Z") << K::Refused
                            << QByteArray() << quint64(0) << QByteArray() << QString() << -1;
  // The third character is the letter O; one wrong character refuses the line rather than cutting
  // the number short at 14.
  QTest::newRow("letters for frequency") << QByteArray("DX de SP5XYZ: 14O74.0 DL1ABC x 1234Z")
                                         << K::Refused << QByteArray() << quint64(0) << QByteArray()
                                         << QString() << -1;
  // A fourth decimal of a kHz is a tenth of a hertz, which a whole number of Hz can't hold. The
  // line is refused, not rounded.
  QTest::newRow("four decimals") << QByteArray("DX de SP5XYZ: 14074.0001 DL1ABC x 1234Z")
                                 << K::Refused << QByteArray() << quint64(0) << QByteArray()
                                 << QString() << -1;
  QTest::newRow("zero") << QByteArray("DX de SP5XYZ: 0.0 DL1ABC x 1234Z") << K::Refused
                        << QByteArray() << quint64(0) << QByteArray() << QString() << -1;
  // Twenty nines exceed even the largest 64-bit value, about 1.8 * 10^19, so the number must be
  // turned down before it wraps into a plausible frequency.
  QTest::newRow("huge frequency") << QByteArray("DX de SP5XYZ: 99999999999999999999 DL1ABC")
                                  << K::Refused << QByteArray() << quint64(0) << QByteArray()
                                  << QString() << -1;
  QTest::newRow("call without digit") << QByteArray("DX de SP5XYZ: 14074.0 HELLO x 1234Z")
                                      << K::Refused << QByteArray() << quint64(0) << QByteArray()
                                      << QString() << -1;
  // Bytes above ASCII are decoded in a comment but refuse the line when they stand in the call.
  QTest::newRow("call with garbage") << QByteArray("DX de SP5XYZ: 14074.0 DL1\xff\xfe x 1234Z")
                                     << K::Refused << QByteArray() << quint64(0) << QByteArray()
                                     << QString() << -1;
  QTest::newRow("no call") << QByteArray("DX de SP5XYZ: 14074.0") << K::Refused << QByteArray()
                           << quint64(0) << QByteArray() << QString() << -1;
  QTest::newRow("empty spotter") << QByteArray("DX de : 14074.0 DL1ABC") << K::Refused
                                 << QByteArray() << quint64(0) << QByteArray() << QString() << -1;
}

// Checks the kind first, then only what that kind promises: a reason for a refusal, a text for a
// notice, the spot's fields for a spot.
void TestCluster::parsesLines() {
  QFETCH(QByteArray, line);
  QFETCH(SpotLine::Kind, kind);
  const SpotLine got = ParseSpotLine(line);
  QCOMPARE(got.kind, kind);
  if (kind == SpotLine::Refused) QVERIFY(!got.reason.isEmpty());
  if (kind == SpotLine::Notice) QVERIFY(!got.text.isEmpty());
  // In the other rows the remaining columns are mere fillers and are never compared.
  if (kind != SpotLine::Spot) return;
  QTEST(got.spot.call, "call");
  QTEST(got.spot.hz, "hz");
  QTEST(got.spot.spotter, "spotter");
  QTEST(got.spot.comment, "comment");
  QTEST(got.spot.minuteOfDay, "minute");
}

// An empty optional is the expected answer for text that is no frequency. Zero is among those, so
// a caller never gets 0 Hz as a valid result.
void TestCluster::khzText_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<std::optional<quint64>>("hz");
  QTest::newRow("integer") << QByteArray("14074") << std::optional<quint64>(14'074'000);
  QTest::newRow("one decimal") << QByteArray("14074.5") << std::optional<quint64>(14'074'500);
  QTest::newRow("three decimals") << QByteArray("1840.125") << std::optional<quint64>(1'840'125);
  // A comma works as the decimal point: 7050,2 is 7,050,200 Hz.
  QTest::newRow("comma") << QByteArray("7050,2") << std::optional<quint64>(7'050'200);
  QTest::newRow("trailing point") << QByteArray("7050.") << std::optional<quint64>(7'050'000);
  // The longest whole part accepted. Times 1000 it is just under 10^13, far within 64 bits.
  QTest::newRow("ten digits") << QByteArray("9999999999") << std::optional<quint64>(9'999'999'999'000);
  // One digit more is refused although the product would still fit, so the bound is a limit of its
  // own and not the point of overflow.
  QTest::newRow("eleven digits") << QByteArray("10000000000") << std::optional<quint64>();
  // A digit is needed before the point, though not after it: "7050." above is accepted.
  QTest::newRow("leading point") << QByteArray(".5") << std::optional<quint64>();
  QTest::newRow("sign") << QByteArray("-7050") << std::optional<quint64>();
  QTest::newRow("two points") << QByteArray("7.050.1") << std::optional<quint64>();
  QTest::newRow("empty") << QByteArray() << std::optional<quint64>();
  QTest::newRow("zero") << QByteArray("0") << std::optional<quint64>();
}

void TestCluster::khzText() {
  QFETCH(QByteArray, text);
  QTEST(HzFromKhzText(text), "hz");
}

void TestCluster::locatesSpots() {
  const auto table = FixtureTable();
  // A null band or country means the spot must come out with -1 there.
  struct Case {
    const char* call;
    quint64 hz;
    const char* band;
    const char* country;
    Continent continent;
  };
  // The rows cover how strokes count: DL/ in front moves a Russian call to Germany, /P behind
  // changes nothing, and /MM takes the country away even though the prefix is known. The last row
  // lies in no band and has a call no country claims.
  const Case cases[] = {
      {"DL1ABC", 14'074'000, "20m", "Germany", Continent::EU},
      {"DL/UA3ABC", 7'010'000, "40m", "Germany", Continent::EU},
      {"UA9ABC/P", 3'700'000, "80m", "Asiatic Russia", Continent::AS},
      {"IT9ABC", 21'200'000, "15m", "Italy", Continent::EU},  // Sicily counts as Italy
      {"KC4AAA", 14'100'000, "20m", "Antarctica", Continent::AN},
      {"UA3ABC/MM", 14'300'000, "20m", nullptr, Continent::None},
      {"XX9XX", 13'000'000, nullptr, nullptr, Continent::None},
  };
  for (const Case& c : cases) {
    Spot s = SpotOf(c.call, c.hz);
    LocateSpot(s, *table);
    // The band comes from the frequency alone, so it is checked even for the rows without a
    // country.
    QCOMPARE(s.band, c.band ? BandByName(QByteArrayView(c.band)) : -1);
    if (!c.country) {
      // Leaves before the continent check, so the continent given in such rows is not tested.
      QCOMPARE(s.country, -1);
      continue;
    }
    // Must come before entity(), which needs a real index; the message names the call, as a loop
    // has no row name to show.
    QVERIFY2(s.country >= 0, c.call);
    QCOMPARE(table->entity(s.country).name, QString::fromLatin1(c.country));
    QCOMPARE(s.continent, c.continent);
  }
}

// Each row changes one thing against a fixed row, so a failure points at one rule. The limits are
// tested from both sides: the last value that folds and the first that doesn't.
void TestCluster::foldsRepeats_data() {
  QTest::addColumn<QByteArray>("call");
  QTest::addColumn<quint64>("hz");
  QTest::addColumn<qint64>("atMs");
  QTest::addColumn<bool>("folds");
  // The row: DL1ABC on 14,074.0 kHz, last spotted at 600,000 ms.
  QTest::newRow("same") << QByteArray("DL1ABC") << quint64(14'074'000) << qint64(600'000) << true;
  // 780,000 - 600,000 = 180,000 ms, exactly three minutes, and the limit itself still folds.
  QTest::newRow("3 min later") << QByteArray("DL1ABC") << quint64(14'074'000) << qint64(780'000) << true;
  QTest::newRow("3 min 1 ms later") << QByteArray("DL1ABC") << quint64(14'074'000) << qint64(780'001) << false;
  // The distance in time counts both ways, so a spot stamped before the row's last one folds too.
  QTest::newRow("3 min earlier") << QByteArray("DL1ABC") << quint64(14'074'000) << qint64(420'000) << true;
  QTest::newRow("1 kHz up") << QByteArray("DL1ABC") << quint64(14'075'000) << qint64(600'000) << true;
  QTest::newRow("1 kHz down") << QByteArray("DL1ABC") << quint64(14'073'000) << qint64(600'000) << true;
  // 1,001 Hz away, one more than the limit, which is itself included.
  QTest::newRow("1.001 kHz up") << QByteArray("DL1ABC") << quint64(14'075'001) << qint64(600'000) << false;
  QTest::newRow("other band") << QByteArray("DL1ABC") << quint64(7'074'000) << qint64(600'000) << false;
  QTest::newRow("other call") << QByteArray("DL1ABD") << quint64(14'074'000) << qint64(600'000) << false;
  // Calls are compared whole; the part behind the stroke is not stripped.
  QTest::newRow("portable is another call") << QByteArray("DL1ABC/P") << quint64(14'074'000) << qint64(600'000) << false;
}

void TestCluster::foldsRepeats() {
  QFETCH(QByteArray, call);
  QFETCH(quint64, hz);
  QFETCH(qint64, atMs);
  // The spot has not been through LocateSpot, so its band is unset. The "other band" row is told
  // apart by the distance in Hz.
  QTEST(FoldsInto("DL1ABC", 14'074'000, 600'000, SpotOf(call.constData(), hz), atMs), "folds");
}

void TestCluster::bookCollapsesAndKeepsNewest() {
  SpotBook book(4);
  // Serials start at 1, and each add() uses up one, whether it makes a row or folds into one. The
  // serial checks further down count on the exact number of calls.
  QCOMPARE(book.add(SpotOf("DL1ABC", 14'074'000, "A1AA"), 0, SpotMark::Worked).collapsed, false);
  // Two other spotters and one of the first again within the window: one row, 3 spotters.
  QCOMPARE(book.add(SpotOf("DL1ABC", 14'074'500, "B1BB"), 60'000, SpotMark::Worked).collapsed, true);
  // The same spotter as the first spot: the row moves on, but its spotter count must not grow.
  QCOMPARE(book.add(SpotOf("DL1ABC", 14'074'900, "A1AA"), 120'000, SpotMark::Worked).collapsed, true);
  // 1,400 Hz and 290 s from the first spot, both over the limits, yet only 500 Hz and 170 s from
  // the latest one. Folding measures from the latest spot, so a row can drift and live on as long
  // as repeats keep coming.
  QCOMPARE(book.add(SpotOf("DL1ABC", 14'075'400, "C1CC"), 290'000, SpotMark::NewBand).collapsed, true);
  QCOMPARE(book.size(), 1);
  const SpotRow& r = book.rows().front();
  // A1AA, B1BB and C1CC; the second spot from A1AA adds nothing.
  QCOMPARE(r.spotterCount, 3);
  QCOMPARE(r.spot.hz, quint64(14'075'400));  // the latest spot is the row's
  // The mark is the one given with the latest spot, replacing the earlier Worked.
  QCOMPARE(r.mark, SpotMark::NewBand);
  // Folding moves lastMs on but leaves firstMs at the time of the very first spot.
  QCOMPARE(r.firstMs, qint64(0));
  QCOMPARE(r.lastMs, qint64(290'000));
  // Later than 3 minutes after the last one: a new row.
  QCOMPARE(book.add(SpotOf("DL1ABC", 14'075'400, "D1DD"), 470'001, SpotMark::Worked).collapsed, false);
  // 470,001 - 290,000 = 180,001 ms, one over the window, so the old row stays and a second one for
  // the same call joins it.
  QCOMPARE(book.size(), 2);
  // Capacity 4: the oldest rows go, serials keep growing, the call index follows.
  for (int i = 0; i < 5; ++i)
    book.add(SpotOf(QByteArray("K").append(QByteArray::number(i)).append("AA").constData(), 7'000'000), 500'000, SpotMark::Worked);
  QCOMPARE(book.size(), 4);
  // Four spots used serials 1 to 4, the late one took 5 and the five new calls 6 to 10. The newest
  // four rows are 7 to 10, and 11 comes next.
  QCOMPARE(book.firstSerial(), qint64(7));
  QCOMPARE(book.nextSerial(), qint64(11));
  // Serial 5 was the later DL1ABC row. Asking for a dropped serial gives null, not a neighbouring
  // row.
  QVERIFY(!book.row(5));
  QCOMPARE(book.row(10)->spot.call, QByteArray("K4AA"));
  // DL1ABC's row is gone: its next spot makes a new row, it does not reach into a dropped one.
  QCOMPARE(book.add(SpotOf("DL1ABC", 14'075'400, "E1EE"), 500'000, SpotMark::Worked).collapsed, false);
  // A repeat moves its row up: it becomes the newest, under a new serial.
  SpotBook moves;
  moves.add(SpotOf("DL1ABC", 14'074'000, "A1AA"), 0, SpotMark::Worked);
  moves.add(SpotOf("UA9ABC", 7'010'000, "A1AA"), 1000, SpotMark::Worked);
  // The row made first, serial 1, is no longer the newest when its repeat arrives, so the fold has
  // to move it past UA9ABC.
  const SpotBook::Added up = moves.add(SpotOf("DL1ABC", 14'074'100, "B1BB"), 2000, SpotMark::Worked);
  QVERIFY(up.collapsed);
  // The caller learns both numbers: serial 1 is gone and the same row now answers to 3. A view
  // that remembers rows by serial needs the pair to follow the move.
  QCOMPARE(up.replaced, qint64(1));
  QCOMPARE(up.serial, qint64(3));
  QVERIFY(!moves.row(1));
  QCOMPARE(moves.rows().back().spot.call, QByteArray("DL1ABC"));
  QCOMPARE(moves.rows().back().spotterCount, 2);
  QCOMPARE(moves.rows().front().spot.call, QByteArray("UA9ABC"));
  // A full book under 100,000 spots of different calls stays at its capacity.
  SpotBook big;
  // Neighbouring spots are only 1 Hz and 1 ms apart, so it is the different calls alone that keep
  // them from folding.
  for (int i = 0; i < 100'000; ++i)
    big.add(SpotOf(QByteArray("R").append(QByteArray::number(i)).append("A").constData(), 14'000'000 + quint64(i)), i, SpotMark::Worked);
  QCOMPARE(big.size(), kMaxSpots);
  QCOMPARE(big.rows().back().spot.call, QByteArray("R99999A"));
}

void TestCluster::marks_data() {
  QTest::addColumn<int>("country");
  QTest::addColumn<int>("band");
  QTest::addColumn<qint64>("worked");
  QTest::addColumn<qint64>("onBand");
  QTest::addColumn<qint64>("confirmedOnBand");
  QTest::addColumn<SpotMark>("mark");
  // The counts are all above zero on purpose: without a country they must not matter.
  QTest::newRow("no country") << -1 << 8 << qint64(5) << qint64(5) << qint64(5) << SpotMark::Unknown;
  QTest::newRow("never worked") << 3 << 8 << qint64(0) << qint64(0) << qint64(0) << SpotMark::NewCountry;
  // With nothing worked at all the country is new even when the spot lies in no band.
  QTest::newRow("never worked, no band") << 3 << -1 << qint64(0) << qint64(0) << qint64(0) << SpotMark::NewCountry;
  QTest::newRow("worked elsewhere") << 3 << 8 << qint64(4) << qint64(0) << qint64(0) << SpotMark::NewBand;
  QTest::newRow("worked on band") << 3 << 8 << qint64(4) << qint64(2) << qint64(0) << SpotMark::Worked;
  QTest::newRow("confirmed on band") << 3 << 8 << qint64(4) << qint64(2) << qint64(1) << SpotMark::Confirmed;
  // Without a band there is no band to be new on, so a country worked anywhere counts as Worked.
  // Compare "worked elsewhere", where the same counts with a real band give NewBand.
  QTest::newRow("worked, spot in no band") << 3 << -1 << qint64(4) << qint64(0) << qint64(0) << SpotMark::Worked;
}

void TestCluster::marks() {
  QFETCH(int, country);
  QFETCH(int, band);
  QFETCH(qint64, worked);
  QFETCH(qint64, onBand);
  QFETCH(qint64, confirmedOnBand);
  // -2 is neither an index nor the -1 for "none", so a lookup that was never called, or called
  // with -1, can't pass for the right one.
  int asked = -2, askedBand = -2;
  const StandingLookup lookup = [&](int c, int b) {
    asked = c;
    askedBand = b;
    return CountryStanding{worked, onBand, confirmedOnBand};
  };
  QTEST(MarkSpot(country, band, lookup), "mark");
  // Without a country the lookup need not be asked, so the arguments are checked only where there
  // is one.
  if (country >= 0) {
    QCOMPARE(asked, country);
    QCOMPARE(askedBand, band);
  }
  QCOMPARE(MarkSpot(country, band, StandingLookup()), SpotMark::Unknown);  // log not read yet
}

// The index's own counts through the lookup the window hands over.
void TestCluster::marksFromTheWorkedIndex() {
  const auto table = FixtureTable();
  // Germany confirmed on 20 m, Germany unconfirmed on 40 m, and a Sicilian call on 20 m. The
  // frequencies carry a space between thousands, as journal text may.
  const QByteArray journal = Record("14 074.0", "DL1AAA", true) + Record("7 050.00", "DL2BBB", false) +
                             Record("14 200.0", "IT9ZZZ", false);
  // The index and LocateSpot below must use the same table, because country numbers are indexes
  // into it and mean nothing in another.
  WorkedIndex index(table);
  // The count must match the number of records joined above; the bare pointer tells build()
  // nothing about the length.
  index.build(journal.constData(), 3);
  const StandingLookup lookup = [&](int country, int band) {
    // MarkSpot says "no band" with -1, the index with kOutOfBand, so the value is translated
    // instead of being cast to a band that doesn't exist.
    const auto q = index.countryQsos(country, band >= 0 ? Band(band) : kOutOfBand);
    return CountryStanding{q.all, q.onBand, q.confirmedOnBand};
  };
  auto mark = [&](const char* call, quint64 hz) {
    Spot s = SpotOf(call, hz);
    LocateSpot(s, *table);
    return MarkSpot(s.country, s.band, lookup);
  };
  // DK9XX itself is not in the log. The QSO with DL1AAA counts because standing is kept by country
  // and band, not by call.
  QCOMPARE(mark("DK9XX", 14'025'000), SpotMark::Confirmed);
  QCOMPARE(mark("DK9XX", 7'025'000), SpotMark::Worked);
  QCOMPARE(mark("DK9XX", 21'025'000), SpotMark::NewBand);
  QCOMPARE(mark("I1ABC", 14'025'000), SpotMark::Worked);  // Sicily's QSO counts for Italy
  QCOMPARE(mark("I1ABC", 7'025'000), SpotMark::NewBand);
  QCOMPARE(mark("LA1ABC", 14'025'000), SpotMark::NewCountry);
  QCOMPARE(mark("UA3ABC/MM", 14'025'000), SpotMark::Unknown);
}

// Each row gives both the segment's use and the mode that follows from it: CW segments give CW,
// data gives USB on every band listed, and phone depends on the frequency.
void TestCluster::tuningMode_data() {
  QTest::addColumn<quint64>("hz");
  QTest::addColumn<SegmentUse>("group");
  QTest::addColumn<RigMode>("mode");
  QTest::newRow("160 CW") << quint64(1'820'000) << SegmentUse::Cw << RigMode::Cw;
  QTest::newRow("160 FT8") << quint64(1'840'000) << SegmentUse::Data << RigMode::Usb;
  // Phone below 10 MHz is LSB; the 60 m row is the exception.
  QTest::newRow("160 SSB") << quint64(1'850'000) << SegmentUse::Phone << RigMode::Lsb;
  // One hertz under 3,570,000 still belongs to CW, which pins the segment's upper edge.
  QTest::newRow("80 CW edge") << quint64(3'569'999) << SegmentUse::Cw << RigMode::Cw;
  QTest::newRow("80 data") << quint64(3'573'000) << SegmentUse::Data << RigMode::Usb;
  QTest::newRow("80 SSB") << quint64(3'700'000) << SegmentUse::Phone << RigMode::Lsb;
  // USB in spite of lying below 10 MHz, so the rule for phone can't rest on the frequency alone.
  QTest::newRow("60 channel") << quint64(5'357'000) << SegmentUse::Phone << RigMode::Usb;
  QTest::newRow("40 CW") << quint64(7'010'000) << SegmentUse::Cw << RigMode::Cw;
  QTest::newRow("40 FT8") << quint64(7'074'000) << SegmentUse::Data << RigMode::Usb;
  QTest::newRow("40 SSB") << quint64(7'150'000) << SegmentUse::Phone << RigMode::Lsb;
  // Ten hertz under the border and still LSB, which pins the switch to USB from below.
  QTest::newRow("just below 10 MHz") << quint64(9'999'990) << SegmentUse::Phone << RigMode::Lsb;
  QTest::newRow("30 CW") << quint64(10'110'000) << SegmentUse::Cw << RigMode::Cw;
  QTest::newRow("30 FT8") << quint64(10'136'000) << SegmentUse::Data << RigMode::Usb;
  QTest::newRow("20 CW") << quint64(14'025'000) << SegmentUse::Cw << RigMode::Cw;
  QTest::newRow("20 FT8") << quint64(14'074'000) << SegmentUse::Data << RigMode::Usb;
  QTest::newRow("20 SSB") << quint64(14'195'000) << SegmentUse::Phone << RigMode::Usb;
  QTest::newRow("17 SSB") << quint64(18'130'000) << SegmentUse::Phone << RigMode::Usb;
  QTest::newRow("10 CW") << quint64(28'010'000) << SegmentUse::Cw << RigMode::Cw;
  QTest::newRow("10 SSB") << quint64(28'500'000) << SegmentUse::Phone << RigMode::Usb;
  QTest::newRow("6 FT8") << quint64(50'313'000) << SegmentUse::Data << RigMode::Usb;
  QTest::newRow("2 CW") << quint64(144'050'000) << SegmentUse::Cw << RigMode::Cw;
  QTest::newRow("2 SSB") << quint64(144'300'000) << SegmentUse::Phone << RigMode::Usb;
  // Outside the bands the use falls back to phone, and the 10 MHz rule then gives USB.
  QTest::newRow("no band") << quint64(13'000'000) << SegmentUse::Phone << RigMode::Usb;
}

void TestCluster::tuningMode() {
  QFETCH(quint64, hz);
  QTEST(SegmentUseOfHz(hz), "group");
  QTEST(TuningMode(hz), "mode");
}

// The pause doubles with each attempt up to the most: 5000, 10000, 20000 and so on. The sixth
// would be 160000 and the seventh 320000, which is already cut to 300000.
void TestCluster::reconnectPauses_data() {
  QTest::addColumn<int>("attempt");
  QTest::addColumn<int>("pause");
  QTest::newRow("first") << 1 << 5000;
  QTest::newRow("second") << 2 << 10000;
  QTest::newRow("third") << 3 << 20000;
  QTest::newRow("capped") << 8 << 300000;
  // Doubling 999 times goes far beyond an int, so the growth has to stop at the cap instead of
  // being worked out first and cut afterwards.
  QTest::newRow("far beyond, no overflow") << 1000 << 300000;
  QTest::newRow("zero counts as first") << 0 << 5000;
}

void TestCluster::reconnectPauses() {
  QFETCH(int, attempt);
  QTEST(ReconnectPause(attempt, 5000, 300000), "pause");
}

void TestCluster::telnetNegotiation() {
  using namespace TelnetByte;
  // One decoder serves all the steps below, since it must remember both a half-read command and
  // the options it has already answered.
  TelnetDecoder d;
  QByteArray data, replies;
  // Carries a DO, a WILL, a doubled Iac, which stands for one data byte of that value, and a whole
  // subnegotiation. It ends in a lone Iac whose command byte comes only with the next feed.
  const QByteArray in = QByteArray("lo") + char(Iac) + char(Do) + char(24) + "gin" + char(Iac) +
                        char(Will) + char(1) + char(Iac) + char(Iac) + char(Iac) + char(Sb) +
                        "xx" + char(Iac) + char(Se) + ":" + char(Iac);
  // In two pieces, cut inside the last command: nothing of it leaks into the data.
  d.feed(in, &data, &replies);
  d.feed(QByteArray(1, char(241)), &data, &replies);  // NOP
  // The doubled Iac leaves one byte; the "xx" of the subnegotiation and the split command leave
  // none.
  QCOMPARE(data, QByteArray("login") + char(Iac) + ":");
  // A DO is declined with WONT and a WILL with DONT, each naming the option it answers, in the
  // order asked.
  QCOMPARE(replies, QByteArray() + char(Iac) + char(Wont) + char(24) + char(Iac) + char(Dont) + char(1));
  // Asked again: no second answer (two programs must not answer each other for ever).
  replies.clear();
  d.feed(QByteArray() + char(Iac) + char(Do) + char(24), &data, &replies);
  QVERIFY(replies.isEmpty());
  // A subnegotiation that never ends eats its bytes and holds nothing.
  data.clear();
  // This has to be the last step: the decoder is left inside the subnegotiation and would swallow
  // whatever is fed next.
  d.feed(QByteArray() + char(Iac) + char(Sb) + QByteArray(100000, 'x'), &data, &replies);
  QVERIFY(data.isEmpty());
}

void TestCluster::linesAreBounded() {
  LineSplitter s;
  QList<QByteArray> lines;
  // "tw" has no line end yet and is held until the next feed completes it to "two".
  s.feed("one\r\ntw", &lines);
  // The line ends come in the other order here, and the stray \r must neither start the next line
  // nor make an empty one.
  s.feed("o\n\rthree\n", &lines);
  QCOMPARE(lines, (QList<QByteArray>{"one", "two", "three"}));
  // 100 KB without a line end, in pieces: its head once, nothing held, then the next line.
  lines.clear();
  for (int i = 0; i < 100; ++i) {
    s.feed(QByteArray(1024, 'x'), &lines);
    // Checked after every piece, since a buffer that grew to 100 KB and was cut only at the line
    // end would pass the later checks.
    QVERIFY(s.pending().size() <= kMaxNodeLine);
  }
  s.feed("tail\nnext\n", &lines);
  // "tail" still belongs to the overlong line, whose head is already taken, so it is thrown away
  // and makes no line of its own.
  QCOMPARE(lines.size(), 2);
  QCOMPARE(lines[0], QByteArray(kMaxNodeLine, 'x'));
  QCOMPARE(lines[1], QByteArray("next"));
  // The same in one piece.
  lines.clear();
  // A single feed takes the text past the limit and to its line end in one go, so the cut may not
  // depend on where pieces happen to end.
  s.feed(QByteArray(100 * 1024, 'y') + "\nlast\n", &lines);
  QCOMPARE(lines, (QList<QByteArray>{QByteArray(kMaxNodeLine, 'y'), "last"}));
  s.feed("login: ", &lines);
  // A prompt comes without a line end, so it never shows up among the lines; pending() is where it
  // can be seen.
  QCOMPARE(s.pending(), QByteArray("login: "));
}

// Prompts are told by their wording, whatever the case and with or without a space at the end. The
// None rows matter as much: a false match would have the client answer ordinary text with a login.
void TestCluster::prompts_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<NodePrompt>("prompt");
  QTest::newRow("login") << QByteArray("login: ") << NodePrompt::Login;
  QTest::newRow("Login") << QByteArray("Login:") << NodePrompt::Login;
  QTest::newRow("call") << QByteArray("Please enter your call: ") << NodePrompt::Login;
  QTest::newRow("callsign") << QByteArray("Enter your callsign >") << NodePrompt::Login;
  QTest::newRow("ar-cluster") << QByteArray("Please enter your call please:") << NodePrompt::Login;
  QTest::newRow("password") << QByteArray("password: ") << NodePrompt::Password;
  QTest::newRow("Password") << QByteArray("Password:") << NodePrompt::Password;
  QTest::newRow("spot") << QByteArray("DX de SP5XYZ: 14074.0 DL1ABC x 1234Z") << NodePrompt::None;
  // Holds callsigns but doesn't ask for one.
  QTest::newRow("greeting") << QByteArray("Hello RA3ABC, this is RU3AA-2") << NodePrompt::None;
  QTest::newRow("empty") << QByteArray() << NodePrompt::None;
}

void TestCluster::prompts() {
  QFETCH(QByteArray, text);
  QTEST(PromptOf(text), "prompt");
}

void TestCluster::settingsWrittenOnlyWhenSet() {
  // Stands before the first use of OptionsIniPath() and lives to the end of the test, so all the
  // files below are read and written while it exists.
  TempAppDir dir;
  QFile f(OptionsIniPath());
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write("[STATION]\r\nCallsign=ra3abc\r\n");
  // Closing puts the text on disk before ProfileFile reads it.
  f.close();
  ProfileFile ini(OptionsIniPath());
  ClusterSettings s = ReadClusterSettings(ini);
  QCOMPARE(s.host, QString());
  QCOMPARE(s.port, kDefaultClusterPort);
  // With no cluster login set, the station's callsign is taken and raised to upper case.
  QCOMPARE(ClusterLogin(ini, s), QString("RA3ABC"));  // the station's own call
  // Nothing set: nothing written.
  QVERIFY(ClusterEntries(ini, s).isEmpty());
  s.host = "dx.example.net";
  s.autoConnect = true;
  // Only the host and the auto-connect flag differ from the defaults. The port does not, and has
  // no key in the file, so it gives no entry.
  QCOMPARE(ClusterEntries(ini, s).size(), 2);
  QVERIFY(ini.WriteStrings(ClusterEntries(ini, s)));
  // A fresh object, so the values are known to come from the file and not from the memory of the
  // one that wrote them.
  ProfileFile again(OptionsIniPath());
  const ClusterSettings back = ReadClusterSettings(again);
  QCOMPARE(back.host, QString("dx.example.net"));
  QVERIFY(back.autoConnect);
  // Back to the defaults: the keys in the file are written, not dropped.
  s.autoConnect = false;
  s.login = "RA3ABC-2";
  const auto entries = ClusterEntries(again, s);
  // Host, auto-connect and login. The flag is back at its default, but its key is in the file;
  // leaving it out would let the old "on" survive.
  QCOMPARE(entries.size(), 3);
  QCOMPARE(ClusterLogin(again, s), QString("RA3ABC-2"));
}

QTEST_GUILESS_MAIN(TestCluster)
#include "test_cluster.moc"
