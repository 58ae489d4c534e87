// The country list (cty.dat, cty.csv) and callsign lookup, call reading, locators and bands, on
// a small hand-made list in tests/data/cty and, when the system has it, on the real one.
#include "dxcc/Band.h"
#include "dxcc/Callsign.h"
#include "dxcc/CountryFile.h"
#include "dxcc/Locator.h"
#include "fixtures/TempAppDir.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// Expected texts and names in Cyrillic are UTF-8 in this source; fromUtf8 states that encoding
// outright instead of leaving it to an implicit conversion.
QString U(const char* s) { return QString::fromUtf8(s); }

const QString kFixtureDir = QStringLiteral(MARLOX_TEST_DATA "/cty");

// Stops the whole run with qFatal rather than failing one test, because it returns a value and is
// also called from the _data functions, while QVERIFY can leave only a function that returns void.
QByteArray FileBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
  return f.readAll();
}

// Creates the file or replaces its content, but does not create the folder, which has to exist
// already. A short write counts as a failure, since write() returns the number of bytes taken or
// -1.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
    qFatal("cannot write %s", qPrintable(path));
}

// The fixture list as the program loads it: cty.dat with the numbers of the cty.csv beside it.
std::shared_ptr<const CountryTable> FixtureTable() {
  // The pair is the cty.dat path first and the cty.csv path second; an empty second path means no
  // numbers, as withoutNumbers() shows.
  const CountryLoad load = LoadCountryFile({kFixtureDir + "/cty.dat", kFixtureDir + "/cty.csv"});
  // A note is fatal here as well as an error: the loader leaves a note when the DXCC numbers are
  // missing, and the lookup rows compare those numbers.
  if (!load.error.isEmpty() || !load.note.isEmpty()) qFatal("fixture: %s", qPrintable(load.error));
  return load.table;
}

// Fills a table from cty.csv alone, without the joining step of LoadCountryFile, so that
// lookupFromCsv() tests the CSV reader by itself.
CountryTable CsvFixtureTable() {
  CountryTable t;
  int line = 0;
  if (!ReadCtyCsv(FileBytes(kFixtureDir + "/cty.csv"), &t, &line)) qFatal("csv fixture: %d", line);
  return t;
}

// The real list of the hamradio-files package; the tests that use it are skipped without it.
const QString kSystemDat = QStringLiteral("/usr/share/hamradio-files/cty.dat");
// systemList() and systemListFormsAgree() need both files; operatingSuffixes() needs only the
// cty.dat.
const QString kSystemCsv = QStringLiteral("/usr/share/hamradio-files/cty.csv");
// Of the entities the operating-suffix cases lead to, a few prefixes and exact calls each.
const QString kSuffixFixture = QStringLiteral(MARLOX_TEST_DATA "/cty-suffixes/cty.dat");

}  // namespace

// Qt Test calls each private slot as a test, once per row of the slot with the same name and
// _data. The helpers in the plain private section are therefore not run as tests. Most tests build
// their own table and folders, so rows do not affect each other; systemList() and
// operatingSuffixes() keep loaded tables in statics between rows.
class TestDxcc : public QObject {
  Q_OBJECT

 private:
  // The column order has to match the order of the << values in lookupRows(), and the names and
  // types have to match the QFETCH lines of checkLookup(). A new column means a change in all
  // three places.
  void lookupColumns() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("name");  // empty: no entity
    QTest::addColumn<int>("dxcc");
    QTest::addColumn<int>("cq");
    QTest::addColumn<int>("itu");
    QTest::addColumn<QString>("continent");
  }
  // One set of rows serves both readers, so a row added here has to hold for the fixture's cty.dat
  // and for its cty.csv. A call that leads nowhere has an empty name, zeros and an empty
  // continent.
  void lookupRows() {
    // Exact calls are whole calls, not prefixes.
    QTest::newRow("exact call") << "RA9XYZ" << "European Russia" << 54 << 16 << 29 << "EU";
    // One letter more than the exact call RA9XYZ, so that entry no longer applies and the prefix
    // decides: entity 15 instead of 54.
    QTest::newRow("exact call is no prefix") << "RA9XYZA" << "Asiatic Russia" << 15 << 17 << 30 << "AS";
    // The zones 17 and 20 belong to this one call; European Russia itself has 16 and 29, as UA3ABC
    // below shows.
    QTest::newRow("exact call with zones") << "RK3CQ" << "European Russia" << 54 << 17 << 20 << "EU";
    QTest::newRow("exact call with a stroke") << "R9ABC/1" << "European Russia" << 54 << 16 << 29 << "EU";
    // The text is looked up whole before its strokes are read. Otherwise /MM would give no entity,
    // as it does for UA3ABC/MM further down.
    QTest::newRow("exact /MM call of the list") << "N2XX/MM" << "United States" << 291 << 7 << 8 << "NA";
    QTest::newRow("exact: position and continent")
        << "KC4AAA" << "Antarctica" << 13 << 12 << 67 << "AN";
    QTest::newRow("special call 3Y0K") << "3Y0K" << "Bouvet" << 24 << 38 << 67 << "AF";
    QTest::newRow("special call 3Y0X") << "3Y0X" << "Peter 1 Island" << 199 << 12 << 72 << "SA";
    // Bouvet and Peter 1 Island both use 3Y calls and are told apart by listed calls, so an
    // unlisted one must stay without an entity.
    QTest::newRow("3Y call not listed: none rather than a wrong one") << "3Y0Z" << "" << 0 << 0 << 0 << "";
    // Longest prefix, with its zones.
    QTest::newRow("one-letter prefix") << "UA3ABC" << "European Russia" << 54 << 16 << 29 << "EU";
    // Both the shorter Russian key and the one for area 9 fit this call; the longer one has to
    // win, or the answer would be 54.
    QTest::newRow("longer prefix wins") << "UA9ABC" << "Asiatic Russia" << 15 << 17 << 30 << "AS";
    QTest::newRow("prefix zone override") << "RA0ABC" << "Asiatic Russia" << 15 << 19 << 33 << "AS";
    // The fixture's cty.dat writes this key as K0(4)[7]: the CQ zone in round brackets, the ITU
    // zone in square ones. Without them the entity's own 5 and 8 would apply, as for K1ABC.
    QTest::newRow("prefix zone override K0") << "K0ABC" << "United States" << 291 << 4 << 7 << "NA";
    QTest::newRow("K1 takes K") << "K1ABC" << "United States" << 291 << 5 << 8 << "NA";
    QTest::newRow("non-DXCC part keeps the number") << "IT9ABC" << "Sicily" << 248 << 15 << 28 << "EU";
    QTest::newRow("unknown prefix") << "Q1ABC" << "" << 0 << 0 << 0 << "";
    QTest::newRow("empty") << "" << "" << 0 << 0 << 0 << "";
    QTest::newRow("lower case and blanks") << "  ra9xyz " << "European Russia" << 54 << 16 << 29 << "EU";
    QTest::newRow("lower case prefix") << "dl1abc" << "Germany" << 230 << 14 << 28 << "EU";
    // Strokes.
    QTest::newRow("PREFIX/CALL") << "DL/UA3ABC" << "Germany" << 230 << 14 << 28 << "EU";
    // Either side of the stroke may hold the prefix; both orders must give the same entity.
    QTest::newRow("CALL/PREFIX") << "UA3ABC/DL" << "Germany" << 230 << 14 << 28 << "EU";
    // W0 counts as a prefix although it ends in a digit, so the result is the zones of area 0 (4
    // and 7), not Hawaii's 31 and 61.
    QTest::newRow("CALL/PREFIX with digit") << "KH6XX/W0" << "United States" << 291 << 4 << 7 << "NA";
    QTest::newRow("PREFIX/CALL with digit") << "W0/KH6XX" << "United States" << 291 << 4 << 7 << "NA";
    QTest::newRow("home call of KH6XX") << "KH6XX" << "Hawaii" << 110 << 31 << 61 << "OC";
    // The suffix is dropped first and the rest is tried as an exact call again. Going straight to
    // the prefix would give Asiatic Russia, 15.
    QTest::newRow("/P keeps the exact call") << "RA9XYZ/P" << "European Russia" << 54 << 16 << 29 << "EU";
    QTest::newRow("/P on a prefix") << "KH6XX/P" << "Hawaii" << 110 << 31 << 61 << "OC";
    QTest::newRow("/M") << "UA9ABC/M" << "Asiatic Russia" << 15 << 17 << 30 << "AS";
    QTest::newRow("/A") << "UA9ABC/A" << "Asiatic Russia" << 15 << 17 << 30 << "AS";
    QTest::newRow("/QRP") << "UA9ABC/QRP" << "Asiatic Russia" << 15 << 17 << 30 << "AS";
    // A known operating suffix has to be recognised before the part is tried as a prefix, or this
    // call would move to another country.
    QTest::newRow("/LH is no Norwegian prefix") << "UA3ABC/LH" << "European Russia" << 54 << 16 << 29 << "EU";
    // A single digit stands for the call area: UA3ABC/9 is answered as UA9ABC would be, 15 with
    // zones 17 and 30, and the next row goes the opposite way.
    QTest::newRow("/9 moves to area 9") << "UA3ABC/9" << "Asiatic Russia" << 15 << 17 << 30 << "AS";
    QTest::newRow("/3 moves to area 3") << "UA9ABC/3" << "European Russia" << 54 << 16 << 29 << "EU";
    QTest::newRow("/0 takes area 0's zones") << "UA9ABC/0" << "Asiatic Russia" << 15 << 19 << 33 << "AS";
    // The area digit works before or after another suffix, so this row and the next expect the
    // same result.
    QTest::newRow("/9/P") << "UA3ABC/9/P" << "Asiatic Russia" << 15 << 17 << 30 << "AS";
    QTest::newRow("/P/9") << "UA3ABC/P/9" << "Asiatic Russia" << 15 << 17 << 30 << "AS";
    QTest::newRow("/MM: no entity") << "UA3ABC/MM" << "" << 0 << 0 << 0 << "";
    QTest::newRow("/AM: no entity") << "DL1ABC/AM" << "" << 0 << 0 << 0 << "";
    // A further suffix after /MM must not bring the home entity back.
    QTest::newRow("/MM/QRP: no entity") << "DL1ABC/MM/QRP" << "" << 0 << 0 << 0 << "";
    // An unknown prefix in front gives no entity; falling back to the home call would wrongly
    // report Germany.
    QTest::newRow("prefix not listed") << "Q/DL1ABC" << "" << 0 << 0 << 0 << "";
    // Empty parts between or after strokes are passed over, which leaves DL and UA3ABC.
    QTest::newRow("empty parts") << "DL//UA3ABC/" << "Germany" << 230 << 14 << 28 << "EU";
  }
  // QFETCH reads the current row, so it works in a helper called from a test slot. A failed
  // QCOMPARE returns from this helper only, so a caller must not do further work after it.
  static void checkLookup(const CountryTable& t) {
    QFETCH(QString, call);
    QFETCH(QString, name);
    QFETCH(int, dxcc);
    QFETCH(int, cq);
    QFETCH(int, itu);
    QFETCH(QString, continent);
    const CountryInfo info = t.describe(call);
    // An empty expected name means that nothing may be found; the comparisons below then check
    // that the other fields stay zero or empty.
    QCOMPARE(info.found, !name.isEmpty());
    QCOMPARE(info.name, name);
    QCOMPARE(info.dxcc, dxcc);
    QCOMPARE(info.cqZone, cq);
    QCOMPARE(info.ituZone, itu);
    QCOMPARE(info.continent, continent);
  }

 private slots:
  void lookup_data() {
    lookupColumns();
    lookupRows();
  }
  // The shared pointer is a temporary that lives until the whole statement ends, so the table
  // outlasts the call that uses it.
  void lookup() { checkLookup(*FixtureTable()); }

  // cty.csv read on its own gives the same answers.
  void lookupFromCsv_data() {
    lookupColumns();
    lookupRows();
  }
  void lookupFromCsv() { checkLookup(CsvFixtureTable()); }

  // Keys of every length, short ones and those longer than the lookup's flat slots, and keys
  // given twice (the first is kept).
  void keyLengths_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("name");
    // The keys of 10, 11 and 12 characters all fit the start of this call, and the longest one,
    // Beta's, decides.
    QTest::newRow("12-character prefix") << "AAB123456789XYZ" << "Beta";
    QTest::newRow("11 characters, the first kept") << "AAB12345678X" << "Alpha";
    // The X in the eleventh place rules out the 11-character key, so the search falls back to the
    // 10-character one.
    QTest::newRow("10 characters") << "AAB1234567X" << "Beta";
    // None of the long keys fits, which leaves AA. Beta's AB does not count because it is not at
    // the start of the call.
    QTest::newRow("shorter") << "AAB1X" << "Alpha";
    QTest::newRow("exact, 11, the first kept") << "AC1ABCDEFGH" << "Alpha";
    QTest::newRow("exact, 19, the first kept") << "AC1ABCDEFGHIJKLMNOP" << "Alpha";
    QTest::newRow("exact, 16") << "AC1ABCDEFGHIJKL" << "Beta";
    // The exact keys must match in full length, and no prefix in the list begins with AC, so
    // nothing is found.
    QTest::newRow("one more is no exact call") << "AC1ABCDEFGHIJKLM" << "";
    QTest::newRow("one less neither") << "AC1ABCDEFGHIJK" << "";
    QTest::newRow("exact with /P") << "AC1ABCDEFGHIJKL/P" << "Beta";
    QTest::newRow("lower case") << "ab1abc" << "Beta";
  }
  void keyLengths() {
    QFETCH(QString, call);
    QFETCH(QString, name);
    // Beta repeats three of Alpha's keys, one prefix and two exact calls, to test that an earlier
    // entry is not overwritten by a later one.
    const QByteArray text =
        "Alpha:  14:  28:  EU:   50.00:   -10.00:  -1.0:  AA:\n"
        "    AA,AAB12345678,=AC1ABCDEFGH,=AC1ABCDEFGHIJKLMNOP;\n"
        "Beta:  15:  29:  EU:   40.00:   -20.00:  -1.0:  AB:\n"
        "    AB,AAB1234567,AAB123456789,AAB12345678(16),=AC1ABCDEFGH,=AC1ABCDEFGHIJKLMNOP,\n"
        "    =AC1ABCDEFGHIJKL;\n";
    CountryTable t;
    int line = 0;
    QVERIFY(ReadCtyDat(text, &t, &line));
    // The five are AA, AB, AAB1234567, AAB12345678 and AAB123456789: a repeated key counts once.
    // The three exact calls below are counted the same way.
    QCOMPARE(t.prefixCount(), 5);
    QCOMPARE(t.exactCallCount(), 3);
    const CountryInfo info = t.describe(call);
    QCOMPARE(info.name, name);
    // Beta's repeat of AAB12345678 carries the zone override (16). Zone 14 proves that the first
    // entry was kept together with its zone, not merely its entity.
    if (name == "Alpha") QCOMPARE(info.cqZone, 14);
  }

  void fileValues() {
    const auto t = FixtureTable();
    // The version comes from the list's entry =VER20240115, which is written like an exact call.
    QCOMPARE(t->version(), "20240115");
    QCOMPARE(t->entityCount(), 12);
    QCOMPARE(t->exactCallCount(), 8);  // the version is no call
    // Looking up the version text as if it were a call must not lead to the entity that 3Y0K
    // belongs to.
    QVERIFY(t->lookup(u"VER20240115").entity != t->lookup(u"3Y0K").entity);
    // The file counts longitude west positive; the table east positive.
    const CountryInfo moscow = t->describe(u"UA3ABC");
    QCOMPARE(moscow.position.latitude, 55.75);
    // The file has -37.62 for this entity, so the reader has to turn the sign.
    QCOMPARE(moscow.position.longitude, 37.62);
    QCOMPARE(t->describe(u"K1ABC").position.longitude, -91.87);
    const CountryInfo mcmurdo = t->describe(u"KC4AAA");
    QCOMPARE(mcmurdo.position.latitude, -77.85);
    // The exact call's own position, written <-77.85/-166.67> in the file, has its longitude sign
    // turned in the same way as a header's.
    QCOMPARE(mcmurdo.position.longitude, 166.67);
    QCOMPARE(t->describe(u"CE9ABC").continent, "SA");  // the override is the exact call's only
    // Sicily is counted as Italy, which is a DXCC entity of its own.
    const CountryInfo sicily = t->describe(u"IT9ABC"), italy = t->describe(u"I1ABC");
    QCOMPARE(sicily.prefix, "IT9");
    // Sicily keeps its own name, prefix and number 248 but is not a DXCC entity, so its country
    // field holds the index of Italy. An entity that counts for itself, as Italy does, holds its
    // own index there.
    QVERIFY(!t->entity(sicily.entity).dxccEntity);
    QCOMPARE(sicily.country, italy.entity);
    QCOMPARE(sicily.countryName, "Italy");
    QCOMPARE(italy.country, italy.entity);
    QCOMPARE(italy.countryName, "Italy");
  }

  void callParts_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("base");
    QTest::newRow("plain") << "UA3ABC" << "UA3ABC";
    QTest::newRow("prefix first") << "DL/UA3ABC" << "UA3ABC";
    QTest::newRow("prefix after") << "UA3ABC/DL" << "UA3ABC";
    QTest::newRow("/P") << "UA3ABC/P" << "UA3ABC";
    QTest::newRow("/9") << "UA3ABC/9" << "UA3ABC";
    QTest::newRow("/MM") << "UA3ABC/MM" << "UA3ABC";
    QTest::newRow("prefix with digit after") << "KH6XX/W0" << "KH6XX";
    // Length and digits alone do not tell the call from the prefix: VP2E has four characters and a
    // digit, yet K1ABC is the base call.
    QTest::newRow("long prefix first") << "VP2E/K1ABC" << "K1ABC";
    QTest::newRow("lower case, blanks") << " dl/ua3abc/p " << "UA3ABC";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("Cyrillic kept") << U("ра3абв") << U("ра3абв");
  }
  void callParts() {
    QFETCH(QString, call);
    QFETCH(QString, base);
    // BaseCall() takes the text alone, without a country table, so these rows do not depend on a
    // loaded list.
    QCOMPARE(BaseCall(call), base);
  }

  // ---- Where the list comes from ----

  void ownCopyFirst() {
    TempAppDir app;
    QDir(app.path()).mkdir("Data");
    QTemporaryDir system;
    QFile::copy(kFixtureDir + "/cty.dat", system.path() + "/cty.dat");
    QFile::copy(kFixtureDir + "/cty.csv", system.path() + "/cty.csv");
    const QString own = app.path() + "/Data";

    // Only the system's copy: it and its numbers.
    CountrySource s = FindCountryFiles(own, system.path());
    QCOMPARE(s.datPath, system.path() + "/cty.dat");
    QCOMPARE(s.csvPath, system.path() + "/cty.csv");

    // A cty.dat dropped into Data wins; the numbers still come from the system's cty.csv.
    QByteArray newer = FileBytes(kFixtureDir + "/cty.dat");
    // The changed version marks this copy, so version() tells below which of the two files was
    // loaded.
    newer.replace("=VER20240115", "=VER20250301");
    WriteFile(own + "/cty.dat", newer);
    s = FindCountryFiles(own, system.path());
    QCOMPARE(s.datPath, own + "/cty.dat");
    // The two paths are chosen separately: an own cty.dat does not require an own cty.csv beside
    // it.
    QCOMPARE(s.csvPath, system.path() + "/cty.csv");
    CountryLoad load = LoadCountryFile(s);
    QCOMPARE(load.error, QString());
    QCOMPARE(load.path, own + "/cty.dat");
    QCOMPARE(load.table->version(), "20250301");
    // The number 230 can come only from the cty.csv, so it proves that the system's numbers were
    // joined to the user's list.
    QCOMPARE(load.table->describe(u"DL1ABC").dxcc, 230);

    // A cty.csv beside it is read for the numbers.
    QByteArray csv = FileBytes(kFixtureDir + "/cty.csv");
    // 999 is a made-up number that marks the user's cty.csv, as the version does for the cty.dat.
    csv.replace("Germany,230", "Germany,999");
    WriteFile(own + "/cty.csv", csv);
    // The files have to be searched for again: s was filled before the cty.csv was written and
    // still names the system's one.
    load = LoadCountryFile(FindCountryFiles(own, system.path()));
    QCOMPARE(load.table->describe(u"DL1ABC").dxcc, 999);

    // AppDir's Data folder is the default.
    QCOMPARE(FindCountryFiles().datPath, own + "/cty.dat");
  }

  void withoutNumbers() {
    QTemporaryDir dir;
    QFile::copy(kFixtureDir + "/cty.dat", dir.path() + "/cty.dat");
    const CountryLoad load = LoadCountryFile({dir.path() + "/cty.dat", QString()});
    QCOMPARE(load.error, QString());
    // Missing numbers are reported in the note, not as an error, because names, zones and prefixes
    // still work.
    QVERIFY(!load.note.isEmpty());
    const CountryInfo sicily = load.table->describe(u"IT9ABC");
    QCOMPARE(sicily.name, "Sicily");
    // Zero means that the number is not known.
    QCOMPARE(sicily.dxcc, 0);
    QCOMPARE(sicily.country, sicily.entity);  // counted on its own without numbers
    QVERIFY(!load.table->hasDxccNumbers());

    // A damaged cty.csv costs the numbers only.
    WriteFile(dir.path() + "/cty.csv", "UA,European Russia,fifty-four,EU,16,29,55.75,-37.62,-3.0,R U;\n");
    const CountryLoad damagedCsv = LoadCountryFile({dir.path() + "/cty.dat", dir.path() + "/cty.csv"});
    QCOMPARE(damagedCsv.error, QString());
    // The note names the damaged file, while the error stays empty because the cty.dat itself was
    // read.
    QVERIFY(damagedCsv.note.contains(dir.path() + "/cty.csv"));
    QCOMPARE(damagedCsv.table->describe(u"UA3ABC").name, "European Russia");
  }

  void noFile() {
    QTemporaryDir a, b;
    const CountrySource s = FindCountryFiles(a.path(), b.path());
    QVERIFY(s.datPath.isEmpty());
    const CountryLoad load = LoadCountryFile(s);
    // The table pointer is set even when loading fails. Callers can look up calls without a null
    // check and get "not found".
    QVERIFY(load.table);
    QVERIFY(load.table->isEmpty());
    QCOMPARE(load.error, U("Файл стран cty.dat не найден: страны не определяются."));
    QVERIFY(!load.table->lookup(u"UA3ABC").found());
    // A path named but gone by the time it is read.
    const CountryLoad gone = LoadCountryFile({a.path() + "/cty.dat", QString()});
    // A named file that cannot be read gives a message with its path; the message for an empty
    // path, checked above, has none.
    QVERIFY(gone.error.contains(a.path() + "/cty.dat"));
  }

  // Each damage gives an empty table and names the file and the first bad line.
  void damaged_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");  // 0: no entity at all
    // Each damaged row changes a copy, because replace() edits the array in place. The expected
    // line numbers are those of the fixture file, so adding or removing lines there means changing
    // them here.
    const QByteArray good = FileBytes(kFixtureDir + "/cty.dat");
    QTest::newRow("cut in a prefix list") << good.left(good.indexOf("UA8,")) << 4;
    QTest::newRow("cut in a header") << good.left(good.indexOf("  17:")) << 3;
    // Without its ';' the list runs on into the next header, so the reported line is 7, where the
    // text stops making sense, and not the edited line before it.
    QTest::newRow("list without its ';'")
        << QByteArray(good).replace("DR;", "DR,") << 7;
    QTest::newRow("header field missing")
        << QByteArray(good).replace("  14:  28:  EU:   51.00", "  14:  EU:   51.00") << 5;
    // The second character is a lower-case letter l, not the digit one.
    QTest::newRow("zone not a number")
        << QByteArray(good).replace("  31:  61:", "  3l:  61:") << 10;
    // ITU zones end at 90, so 91 is the first value past the range; the CQ zone 41 further down is
    // likewise one past 40.
    QTest::newRow("zone out of range")
        << QByteArray(good).replace("  31:  61:", "  31:  91:") << 10;
    QTest::newRow("unknown continent")
        << QByteArray(good).replace("  OC:   21.12", "  XX:   21.12") << 10;
    QTest::newRow("latitude out of range")
        << QByteArray(good).replace("21.12", "121.12") << 10;
    QTest::newRow("override not closed")
        << QByteArray(good).replace("K0(4)[7]", "K0(4[7]") << 8;
    QTest::newRow("override zone out of range")
        << QByteArray(good).replace("K0(4)[7]", "K0(41)[7]") << 8;
    // The '#' opens none of the known overrides, and an unknown mark must fail instead of becoming
    // part of the call.
    QTest::newRow("unknown override")
        << QByteArray(good).replace("=3Y0C", "=3Y0C#2") << 15;
    QTest::newRow("position override without stroke")
        << QByteArray(good).replace("<-77.85/-166.67>", "<-77.85>") << 23;
    // The length 6 is given because a plain C string would end at the NUL and leave just "Haw".
    QTest::newRow("NUL bytes") << QByteArray(good).replace("Hawaii", QByteArray("Haw\0ii", 6))
                               << 10;
    // The literal is split after \x7f because the E that follows is a hex digit and would be read
    // into the escape. The length 9 keeps the zero bytes at the end.
    QTest::newRow("binary") << QByteArray("\x7f" "ELF\x02\x01\x01\x00\x00", 9) << 1;
    QTest::newRow("another file's text") << QByteArray("[STATION]\nLocator=KO85\n") << 1;
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("only blanks") << QByteArray("\n  \r\n") << 0;
  }
  void damaged() {
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QTemporaryDir dir;
    const QString path = dir.path() + "/cty.dat";
    WriteFile(path, text);
    // The cty.csv given here is a good one, so the test also shows that it does not stand in for a
    // damaged cty.dat.
    const CountryLoad load = LoadCountryFile({path, kFixtureDir + "/cty.csv"});
    const QString error = line > 0
        ? U("Файл стран %1 повреждён (строка %2): страны не определяются.").arg(path).arg(line)
        : U("Файл стран %1 пуст: страны не определяются.").arg(path);
    QCOMPARE(load.error, error);
    QVERIFY(load.table->isEmpty());
    // Entries read before the bad line must be gone too: a half-filled table would give wrong
    // answers for calls whose longer keys were never reached.
    QCOMPARE(load.table->prefixCount() + load.table->exactCallCount(), 0);
    QVERIFY(!load.table->lookup(u"DL1ABC").found());
  }

  void damagedCsv_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    const QByteArray good = FileBytes(kFixtureDir + "/cty.csv");
    QTest::newRow("cut") << good.left(good.indexOf("KH6 KH7")) << 5;
    // With one field fewer, the values after the name move one place to the left, so the line must
    // be refused rather than read with shifted values.
    QTest::newRow("number missing") << QByteArray(good).replace("Hawaii,110,", "Hawaii,") << 5;
    QTest::newRow("number not a number") << QByteArray(good).replace("Hawaii,110,", "Hawaii,x,") << 5;
    QTest::newRow("extra field") << QByteArray(good).replace("Hawaii,110,", "Hawaii,110,3,") << 5;
    QTest::newRow("bad prefix") << QByteArray(good).replace("KH6 KH7", "KH6 K:H7") << 5;
    QTest::newRow("empty") << QByteArray("\n") << 0;
  }
  void damagedCsv() {
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    CountryTable t;
    // Starting at -1 makes the last row meaningful: its expected 0 has to be written by the
    // reader.
    int badLine = -1;
    QVERIFY(!ReadCtyCsv(text, &t, &badLine));
    QCOMPARE(badLine, line);
    QVERIFY(t.isEmpty());
  }

  void tooManyEntities() {
    QByteArray text;
    // The <= writes one entity more than the limit. Each has its own prefix, so the count is what
    // makes the text fail, not a repeated key.
    for (int i = 0; i <= kMaxCountryEntities; ++i)
      text += "Land " + QByteArray::number(i) + ":  1:  1:  EU:  0.0:  0.0:  0.0:  X" +
              QByteArray::number(i) + ":\n    X" + QByteArray::number(i) + ";\n";
    CountryTable t;
    int line = 0;
    QVERIFY(!ReadCtyDat(text, &t, &line));
    QCOMPARE(line, 2 * kMaxCountryEntities + 1);
    QVERIFY(t.isEmpty());
    // Cutting the text before the last header leaves exactly the limit, which must be accepted.
    // The same table is filled here after the failed read, so a failure must leave it fit for use.
    QVERIFY(ReadCtyDat(text.left(text.indexOf("Land " + QByteArray::number(kMaxCountryEntities) + ":")), &t, &line));
    QCOMPARE(t.entityCount(), kMaxCountryEntities);
  }

  void tooLarge() {
    QTemporaryDir dir;
    const QString path = dir.path() + "/cty.dat";
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // One byte over the limit is enough to be refused.
    QVERIFY(f.resize(kMaxCountryFileBytes + 1));  // sparse: nothing is written
    f.close();
    const CountryLoad load = LoadCountryFile({path, QString()});
    // The expected text is the one for a file that cannot be read, without a line number, and not
    // the one for a damaged list.
    QCOMPARE(load.error, U("Не могу прочитать файл стран %1: страны не определяются.").arg(path));
    QVERIFY(load.table->isEmpty());
  }

  // CRLF line ends, as a list saved on Windows has them.
  void windowsLineEnds() {
    QByteArray text = FileBytes(kFixtureDir + "/cty.dat");
    // The bytes are changed in memory and passed straight to the reader, so no text-mode
    // conversion can take the carriage returns out again.
    text.replace("\n", "\r\n");
    CountryTable t;
    int line = 0;
    QVERIFY(ReadCtyDat(text, &t, &line));
    QCOMPARE(t.entityCount(), 12);
    // Zone 30 is that of area 9, where UA3ABC alone has 29, so prefixes and the area digit still
    // work with these line ends.
    QCOMPARE(t.lookup(u"UA3ABC/9").ituZone, 30);
    QCOMPARE(t.version(), "20240115");
  }

  // ---- The real list ----

  void systemList_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("dxcc");
    // The entity names here are the real list's own and differ from the fixture's, which has plain
    // "Germany".
    QTest::newRow("DL1ABC") << "DL1ABC" << "Fed. Rep. of Germany" << 230;
    QTest::newRow("UA3ABC") << "UA3ABC" << "European Russia" << 54;
    QTest::newRow("UA9ABC") << "UA9ABC" << "Asiatic Russia" << 15;
    QTest::newRow("UA3ABC/9") << "UA3ABC/9" << "Asiatic Russia" << 15;
    QTest::newRow("DL/UA3ABC") << "DL/UA3ABC" << "Fed. Rep. of Germany" << 230;
    QTest::newRow("KH6XX") << "KH6XX" << "Hawaii" << 110;
    QTest::newRow("KH6XX/W0") << "KH6XX/W0" << "United States of America" << 291;
    QTest::newRow("3Y0X") << "3Y0X" << "Peter 1 Island" << 199;
    QTest::newRow("IT9ABC") << "IT9ABC" << "Sicily" << 248;
    QTest::newRow("UA3ABC/MM") << "UA3ABC/MM" << "" << 0;
  }
  void systemList() {
    if (!QFile::exists(kSystemDat) || !QFile::exists(kSystemCsv))
      QSKIP("the hamradio-files package is not installed");
    QFETCH(QString, call);
    QFETCH(QString, name);
    QFETCH(int, dxcc);
    // This function runs once per row; the static makes the large files load a single time. It is
    // reached after the skip above, so missing files are never loaded.
    static const CountryLoad load = LoadCountryFile({kSystemDat, kSystemCsv});
    QCOMPARE(load.error, QString());
    QCOMPARE(load.note, QString());
    // The bounds are loose because the installed list changes from one package release to the
    // next.
    QVERIFY(load.table->entityCount() > 300);
    QVERIFY(load.table->exactCallCount() > 10000);
    QVERIFY(load.table->version().size() == 8);
    const CountryInfo info = load.table->describe(call);
    QCOMPARE(info.name, name);
    QCOMPARE(info.dxcc, dxcc);
  }

  // ---- Operating suffixes ----

  // The same calls on the system's list and on a small one of the same entities: each leads to
  // the entity with that primary prefix (empty: none). The first rows were right before the
  // suffix table and must stay so.
  void operatingSuffixes_data() {
    // The expected value is the primary prefix exactly as the list has it, so it may contain a
    // stroke of its own, such as 3D2/r or SV/a.
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("prefix");
    // 3D2AG/P and 3D2AG/Q lead to different entities, so the listed exact call includes its /P.
    // 3D2AG/P/QRP must therefore be tried again with /P still in place after /QRP is dropped;
    // removing both at once would give 3D2.
    const char* const rows[][2] = {
        {"DL/UA3AA", "DL"},       {"UA3AA/DL", "DL"},         {"KH6/W1AW", "KH6"},
        {"W1AW/KH6", "KH6"},      {"UA9AA/3", "UA"},          {"UA3AA/9", "UA9"},
        {"3D2AG/P", "3D2/r"},     {"SV2ASP/P", "SV/a"},       {"W1AW/KG4", "KG4"},
        {"R3CA/KC4", "CE9"},      {"UA3AA/MM", ""},           {"W1AW/AM", ""},
        {"Q/UA3AA", ""},          {"UA3AA/P", "UA"},          {"UA3AA/M", "UA"},
        {"UA3AA/A", "UA"},        {"UA3AA/QRP", "UA"},        {"UA3AA/QRPP", "UA"},
        {"UA3AA/LH", "UA"},
        // Wrong before: the part after the call was taken for a prefix.
        {"W1AW/R", "K"},          {"UA3AA/LGT", "UA"},        {"UA3AA/JOTA", "UA"},
        {"UA3AA/B", "UA"},        {"UA3AA/BCN", "UA"},        {"UA3AA/J", "UA"},
        {"UA3AA/T", "UA"},        {"UA3AA/E", "UA"},          {"UA3AA/X", "UA"},
        {"UA3AA/Q", "UA"},        {"UA3AA/SAT", "UA"},        {"UA3AA/50", "UA"},
        {"UA3AA/123", "UA"},      {"UA3AA/A1", "UA"},         {"W1AW/KG4/P", "KG4"},
        // The exact call left when the suffixes are dropped, unless a digit moves the area.
        {"SV2ASP/Q", "SV/a"},     {"SV2ASP/JOTA/QRP", "SV/a"}, {"SV2ASP/9", "SV9"},
        {"3D2AG/Q", "3D2"},       {"UA3AA/MM/P", ""},         {"3D2AG/P/QRP", "3D2/r"},
    };
    const QString lists[] = {kSuffixFixture, kSystemDat};
    for (const QString& list : lists)
      for (const auto& r : rows)
        QTest::addRow("%s %s", list == kSystemDat ? "system" : "fixture", r[0])
            << list << QString::fromLatin1(r[0]) << QString::fromLatin1(r[1]);
  }
  void operatingSuffixes() {
    QFETCH(QString, list);
    QFETCH(QString, call);
    QFETCH(QString, prefix);
    // The row needs its own list only, so the fixture rows run on a system without the package.
    if (!QFile::exists(list)) QSKIP("the hamradio-files package is not installed");
    // Each list is parsed on the first row that uses it and kept for the later ones; parsing the
    // real list for every row would be slow.
    static QHash<QString, CountryTable> tables;
    if (!tables.contains(list)) {
      int line = 0;
      QVERIFY2(ReadCtyDat(FileBytes(list), &tables[list], &line), qPrintable(QString::number(line)));
    }
    // No cty.csv is read here, so the rows compare prefixes and not DXCC numbers.
    const CountryInfo info = tables[list].describe(call);
    QCOMPARE(info.found, !prefix.isEmpty());
    QCOMPARE(info.prefix, prefix);
  }

  // The two forms of the real list hold the same entities and prefixes. (Debian's cty.csv has
  // another set of exact calls than its cty.dat: the program reads cty.dat and takes only the
  // numbers from cty.csv.)
  void systemListFormsAgree() {
    if (!QFile::exists(kSystemDat) || !QFile::exists(kSystemCsv))
      QSKIP("the hamradio-files package is not installed");
    CountryTable dat, csv;
    int line = 0;
    QVERIFY2(ReadCtyDat(FileBytes(kSystemDat), &dat, &line), qPrintable(QString::number(line)));
    QVERIFY2(ReadCtyCsv(FileBytes(kSystemCsv), &csv, &line), qPrintable(QString::number(line)));
    QCOMPARE(dat.entityCount(), csv.entityCount());
    QCOMPARE(dat.prefixCount(), csv.prefixCount());
    QVERIFY(csv.exactCallCount() > 10000);
    QCOMPARE(dat.version(), csv.version());
    // The cty.dat itself has no DXCC numbers, so this has to come before the loop that compares
    // them.
    dat.takeDxccNumbers(csv);
    // Entities are compared by index, which works because both tables are expected to hold them in
    // the same order; the prefix check would show a shift.
    for (int i = 0; i < dat.entityCount(); ++i) {
      // Names differ where the CSV cannot hold a comma ("Juan de Nova & Europa").
      QCOMPARE(dat.entity(i).prefix, csv.entity(i).prefix);
      QCOMPARE(dat.entity(i).cqZone, csv.entity(i).cqZone);
      QCOMPARE(dat.entity(i).dxcc, csv.entity(i).dxcc);
      // Equal numbers alone would also pass if both were 0, so this makes sure that each entity
      // has got one.
      QVERIFY(dat.entity(i).dxcc > 0);
    }
  }

  // ---- Locators ----

  void locator_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    // K is letter 10 and O is 14, counted from 0: longitude 10 * 20 - 180 + 8 * 2 = 36, latitude
    // 14 * 10 - 90 + 5 = 55. The expected point is the centre of the 2 by 1 degree square, hence
    // 37 and 55.5.
    QTest::newRow("KO85") << "KO85" << true << 55.5 << 37.0;
    // A subsquare is 5 minutes wide and 2.5 high. The letter u (20) adds 100 minutes and t (19)
    // adds 47.5, then half a subsquare each: 36 + 1.666667 + 0.041667 and 55 + 0.791667 +
    // 0.020833.
    QTest::newRow("ko85ut lower case") << "ko85ut" << true << 55.8125 << 37.708333;
    QTest::newRow("JO62") << "JO62" << true << 52.5 << 13.0;
    // The centre lies half a subsquare inside the corner: 1/48 degree of latitude and 1/24 of
    // longitude.
    QTest::newRow("AA00aa corner") << "AA00aa" << true << -90 + 1.0 / 48 << -180 + 1.0 / 24;
    QTest::newRow("RR99xx corner") << "RR99xx" << true << 90 - 1.0 / 48 << 180 - 1.0 / 24;
    QTest::newRow("FN31pr") << "FN31pr" << true << 41.729167 << -72.708333;
    // Fields run from A to R, so S is the first letter past the range; subsquares run from A to X,
    // which makes Y wrong in the next row.
    QTest::newRow("field letter S") << "SO85" << false << 0.0 << 0.0;
    QTest::newRow("subsquare letter Y") << "KO85uy" << false << 0.0 << 0.0;
    QTest::newRow("5 characters") << "KO85u" << false << 0.0 << 0.0;
    QTest::newRow("8 characters") << "KO85ut12" << false << 0.0 << 0.0;
    QTest::newRow("digits and letters swapped") << "85KO" << false << 0.0 << 0.0;
    // The check does not trim, so a blank in the fourth place makes the text invalid.
    QTest::newRow("blank") << "KO8 " << false << 0.0 << 0.0;
    QTest::newRow("empty") << "" << false << 0.0 << 0.0;
  }
  void locator() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, lat);
    QFETCH(double, lon);
    QCOMPARE(IsLocator(text), valid);
    const std::optional<GeoPoint> p = LocatorCentre(text);
    QCOMPARE(p.has_value(), valid);
    if (!p) return;
    // The expected values are rounded to six decimals, so the tolerance has to be wider than that
    // rounding.
    QVERIFY2(std::abs(p->latitude - lat) < 1e-5, qPrintable(QString::number(p->latitude)));
    QVERIFY2(std::abs(p->longitude - lon) < 1e-5, qPrintable(QString::number(p->longitude)));
  }

  // Known great-circle pairs on a sphere of 6371 km.
  void beam_data() {
    QTest::addColumn<double>("lat1");
    QTest::addColumn<double>("lon1");
    QTest::addColumn<double>("lat2");
    QTest::addColumn<double>("lon2");
    QTest::addColumn<double>("heading");
    QTest::addColumn<double>("km");
    QTest::addColumn<double>("headingTolerance");
    // A quarter of the great circle, about 10007.5 km, is the distance from the equator to a pole
    // or over 90 degrees along the equator.
    const double quarter = 6371.0 * M_PI / 2;
    QTest::newRow("east along the equator") << 0.0 << 0.0 << 0.0 << 90.0 << 90.0 << quarter << 1e-6;
    // Headings count clockwise from north, so west is 270 and not -90.
    QTest::newRow("west along the equator") << 0.0 << 0.0 << 0.0 << -90.0 << 270.0 << quarter << 1e-6;
    QTest::newRow("to the pole") << 0.0 << 0.0 << 90.0 << 0.0 << 0.0 << quarter << 1e-6;
    // Twenty degrees along a meridian are 20/90 of a quarter circle, about 2224 km.
    QTest::newRow("south") << 10.0 << 20.0 << -10.0 << 20.0 << 180.0 << quarter * 20 / 90 << 1e-6;
    // Between equal points there is no direction; the rule is heading 0 with distance 0, not NaN.
    QTest::newRow("same place") << 55.0 << 37.0 << 55.0 << 37.0 << 0.0 << 0.0 << 1e-6;
    // London to Paris, and Moscow to New York, as published for the spherical model.
    QTest::newRow("London-Paris") << 51.5074 << -0.1278 << 48.8566 << 2.3522 << 148.1 << 343.6 << 0.1;
    QTest::newRow("Moscow-New York") << 55.7558 << 37.6173 << 40.7128 << -74.0060 << 310.3 << 7510.3 << 0.1;
  }
  void beam() {
    QFETCH(double, lat1);
    QFETCH(double, lon1);
    QFETCH(double, lat2);
    QFETCH(double, lon2);
    QFETCH(double, heading);
    QFETCH(double, km);
    QFETCH(double, headingTolerance);
    const Beam b = BeamBetween({lat1, lon1}, {lat2, lon2});
    // This is a plain difference, not one around the circle: for an expected 0, a result just
    // under 360 would fail.
    QVERIFY2(std::abs(b.headingDeg - heading) < headingTolerance, qPrintable(QString::number(b.headingDeg)));
    QVERIFY2(std::abs(b.distanceKm - km) < std::max(0.5, km * 1e-9), qPrintable(QString::number(b.distanceKm)));
    QVERIFY(b.headingDeg >= 0 && b.headingDeg < 360);
  }

  void beamFromLocator() {
    const auto t = FixtureTable();
    const CountryInfo hawaii = t->describe(u"KH6XX");
    const std::optional<Beam> b = BeamFromLocator(u"KO85", hawaii.position);
    QVERIFY(b);
    // The first point is the centre of KO85, the second the fixture's position for Hawaii with
    // east positive.
    const Beam direct = BeamBetween({55.5, 37.0}, {21.12, -157.48});
    QCOMPARE(b->headingDeg, direct.headingDeg);
    QCOMPARE(b->distanceKm, direct.distanceKm);
    QVERIFY(b->distanceKm > 10000 && b->distanceKm < 12000);
    // An empty or incomplete locator gives no beam at all, rather than one from a default place.
    QVERIFY(!BeamFromLocator(u"", hawaii.position));
    QVERIFY(!BeamFromLocator(u"KO8", hawaii.position));
  }

  void stationLocator_data() {
    QTest::addColumn<QByteArray>("ini");  // empty: no options.ini
    QTest::addColumn<QString>("locator");
    QTest::newRow("no file") << QByteArray() << "";
    QTest::newRow("no key") << QByteArray("[CAT]\r\nComPort=/dev/ttyUSB0\r\n") << "";
    // Section and key are found in any letter case and the blanks around the value are dropped.
    // The value comes back in the usual form, with capitals for the field and small letters for
    // the subsquare.
    QTest::newRow("six, any case") << QByteArray("[station]\r\nlocator= ko85UT \r\n") << "KO85ut";
    QTest::newRow("four") << QByteArray("[STATION]\r\nLocator=jo62\r\n") << "JO62";
    // A value that is not a locator reads as empty, the same as no value, so callers have one case
    // to handle.
    QTest::newRow("not a square") << QByteArray("[STATION]\r\nLocator=Moscow\r\n") << "";
    QTest::newRow("empty") << QByteArray("[STATION]\r\nLocator=\r\n") << "";
  }
  void stationLocator() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, locator);
    TempAppDir app;
    if (!ini.isEmpty()) WriteFile(app.path() + "/options.ini", ini);
    // ReadStationLocator() takes no path and looks in the program's folder, so the TempAppDir
    // above has to exist before this call.
    QCOMPARE(ReadStationLocator(), locator);
  }

  void locatorEntry() {
    // The locator is optional: an empty entry, or one of blanks, is accepted without an error
    // text.
    QCOMPARE(LocatorEntryError(u""), QString());
    QCOMPARE(LocatorEntryError(u"  "), QString());
    QCOMPARE(LocatorEntryError(u"ko85ut"), QString());
    QCOMPARE(LocatorEntryError(u"KO85"), QString());
    // The error text shows the user an example of the right form, which this check relies on.
    QVERIFY(LocatorEntryError(u"KO8").contains("KO85ut"));
    QVERIFY(!LocatorEntryError(u"KO85utx").isEmpty());
    QCOMPARE(CanonicalLocator(u" kO85Ut "), "KO85ut");
    // Blanks at the ends are trimmed, but one inside makes the entry invalid, and the result is
    // then an empty string.
    QCOMPARE(CanonicalLocator(u"KO85 ut"), QString());
  }

  // ---- Bands ----

  void band_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("band");
    QTest::newRow("panel text") << "14 195.00" << "20m";
    QTest::newRow("as stored, cut") << "14 195.0" << "20m";
    // Band edges belong to the band, here at the low end and for 10m at the high end.
    QTest::newRow("160m low edge") << "1 800.00" << "160m";
    QTest::newRow("40m") << "7 040.00" << "40m";
    QTest::newRow("10m top edge") << "29 700.00" << "10m";
    QTest::newRow("kHz without blank") << "3650" << "80m";
    QTest::newRow("MHz") << "14.195" << "20m";
    QTest::newRow("MHz with comma") << "7,04" << "40m";
    QTest::newRow("2m in MHz") << "144.300" << "2m";
    // A point with no digits after it is still a number, as stored text may be cut there.
    QTest::newRow("2m in kHz, cut") << "144 300." << "2m";
    // This is kHz while 144.300 above is MHz, although both have three digits before the point;
    // the point alone does not settle the unit.
    QTest::newRow("630m in kHz") << "475.00" << "630m";
    // Ten hertz above the edge is already outside. A readable frequency outside the bands is a
    // result of its own, different from text with no frequency.
    QTest::newRow("just above 20m") << "14 350.01" << U("вне диапазонов");
    QTest::newRow("broadcast") << "9 500.00" << U("вне диапазонов");
    QTest::newRow("empty") << "" << U("без частоты");
    QTest::newRow("blanks") << "   " << U("без частоты");
    // Zero counts as no frequency, the same as empty or unreadable text.
    QTest::newRow("zero") << "0" << U("без частоты");
    QTest::newRow("words") << U("Частота") << U("без частоты");
    QTest::newRow("two points") << "14.195.00" << U("без частоты");
    QTest::newRow("minus") << "-14195" << U("без частоты");
  }
  void band() {
    QFETCH(QString, text);
    QFETCH(QString, band);
    QCOMPARE(BandName(BandFromFrequencyText(text)), band);
  }
};

// The guiless main creates a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TestDxcc)
#include "test_dxcc.moc"
