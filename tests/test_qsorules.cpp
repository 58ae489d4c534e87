// The rules every folder reads a QSO's values by: the band plan, the frequency texts both
// ways, and two-digit years.
#include "store/AdifMapping.h"
#include "adif/AdifRecord.h"
#include "dxcc/Band.h"
#include "freqdb/FreqRecord.h"
#include "store/JournalRecord.h"
#include "platform/Clock.h"
#include "qso/BandPlan.h"
#include "qso/FrequencyText.h"
#include "qso/TwoDigitYear.h"
#include "rig/RigState.h"
#include "rig/ft840/StatusDecode.h"

#include <QtTest>

// Makes the optional usable as a test table column, as otherTexts needs it. It has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(std::optional<quint64>)

using namespace Qt::StringLiterals;

namespace {
// A negative index means that the frequency lies in no band and becomes an empty name; the index
// must be checked before it is used on kBandPlan.
QString BandOf(quint64 hz) {
  const int b = BandOfHz(hz);
  return b < 0 ? QString() : QString::fromLatin1(kBandPlan[size_t(b)].name);
}
}  // namespace

// Table-driven tests: each method with a matching _data method runs once per row. The same
// frequency is passed through the writers and readers of several folders, so that a change in one
// that the others do not follow shows up as a failing row.
class TestQsoRules : public QObject {
  Q_OBJECT

 private slots:
  // Hz to every text the program writes, and each text back: the journal's 8 characters and
  // freq.dat's 9 keep the MHz and lose only the tail of the kHz.
  void frequencyTexts_data() {
    QTest::addColumn<quint64>("hz");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QByteArray>("journal");
    QTest::addColumn<quint64>("journalHz");  // what the journal's text reads back as
    QTest::addColumn<QString>("freqDat");
    QTest::addColumn<quint64>("freqDatHz");
    QTest::addColumn<QByteArray>("mhz");     // ADIF's FREQ
    QTest::addColumn<QString>("band");
    // Below 1 MHz there is no MHz group, so "432.10" means kHz although it looks like a 70cm
    // frequency in MHz. It must read back as 432 100 Hz and belong to no band.
    QTest::newRow("NDB, below 1 MHz") << quint64(432'100) << "432.10" << QByteArray("432.10") << quint64(432'100) << "432.10" << quint64(432'100) << QByteArray("0.4321") << "";
    QTest::newRow("MW, below 1 MHz") << quint64(756'430) << "756.43" << QByteArray("756.43") << quint64(756'430) << "756.43" << quint64(756'430) << QByteArray("0.75643") << "";
    // ADIF's text has at least three decimals, hence "1.840"; further ones appear only when they
    // are needed, as in "14.19501".
    QTest::newRow("160m") << quint64(1'840'000) << "1 840.00" << QByteArray("1 840.00") << quint64(1'840'000) << "1 840.00" << quint64(1'840'000) << QByteArray("1.840") << "160m";
    QTest::newRow("40m") << quint64(7'050'000) << "7 050.00" << QByteArray("7 050.00") << quint64(7'050'000) << "7 050.00" << quint64(7'050'000) << QByteArray("7.050") << "40m";
    QTest::newRow("20m") << quint64(14'195'000) << "14 195.00" << QByteArray("14 195.0") << quint64(14'195'000) << "14 195.00" << quint64(14'195'000) << QByteArray("14.195") << "20m";
    // "14 195.01" has nine characters: freq.dat keeps them all, while the journal's eight lose the
    // last one, and with it the 10 Hz.
    QTest::newRow("20m, 10 Hz") << quint64(14'195'010) << "14 195.01" << QByteArray("14 195.0") << quint64(14'195'000) << "14 195.01" << quint64(14'195'010) << QByteArray("14.19501") << "20m";
    // The display cuts and does not round: 28 400 257 Hz gives "28 400.25". The journal's cut to
    // "28 400.2" reads back as 28 400 200 Hz, and only the ADIF text keeps every Hz.
    QTest::newRow("10m, 1 Hz dropped") << quint64(28'400'257) << "28 400.25" << QByteArray("28 400.2") << quint64(28'400'200) << "28 400.25" << quint64(28'400'250) << QByteArray("28.400257") << "10m";
    QTest::newRow("2m") << quint64(144'300'000) << "144 300.00" << QByteArray("144 300.") << quint64(144'300'000) << "144 300.0" << quint64(144'300'000) << QByteArray("144.300") << "2m";
    // The cut falls just behind the point here: "145 537." reads back as 145 537 000 Hz, so the
    // journal loses 500 Hz that freq.dat's ninth character still holds.
    QTest::newRow("2m FM") << quint64(145'537'500) << "145 537.50" << QByteArray("145 537.") << quint64(145'537'000) << "145 537.5" << quint64(145'537'500) << QByteArray("145.5375") << "2m";
    QTest::newRow("70cm") << quint64(432'100'000) << "432 100.00" << QByteArray("432 100.") << quint64(432'100'000) << "432 100.0" << quint64(432'100'000) << QByteArray("432.100") << "70cm";
    QTest::newRow("23cm") << quint64(1'296'200'000) << "1296 200.00" << QByteArray("1296 200") << quint64(1'296'200'000) << "1296 200." << quint64(1'296'200'000) << QByteArray("1296.200") << "23cm";
    // Here the cut goes into the kHz group itself. "10368 10" must be read with the missing digit
    // filled on the right, as 10368 100 kHz, and not as 10 kHz above 10368 MHz.
    QTest::newRow("3cm") << quint64(10'368'100'000) << "10368 100.00" << QByteArray("10368 10") << quint64(10'368'100'000) << "10368 100" << quint64(10'368'100'000) << QByteArray("10368.100") << "3cm";
    // The digit that was cut is lost: 125 kHz is stored as "12" and comes back as 120, which is 5
    // kHz less but still in the right band.
    QTest::newRow("3cm, kHz cut") << quint64(10'368'125'000) << "10368 125.00" << QByteArray("10368 12") << quint64(10'368'120'000) << "10368 125" << quint64(10'368'125'000) << QByteArray("10368.125") << "3cm";
    QTest::newRow("1.25cm") << quint64(24'048'100'000) << "24048 100.00" << QByteArray("24048 10") << quint64(24'048'100'000) << "24048 100" << quint64(24'048'100'000) << QByteArray("24048.100") << "1.25cm";
    QTest::newRow("6mm") << quint64(47'088'000'000) << "47088 000.00" << QByteArray("47088 00") << quint64(47'088'000'000) << "47088 000" << quint64(47'088'000'000) << QByteArray("47088.000") << "6mm";
    // With six MHz digits, a single kHz digit is left in the journal; it stands for the hundreds.
    QTest::newRow("2.5mm, six MHz digits") << quint64(122'250'000'000) << "122250 000.00" << QByteArray("122250 0") << quint64(122'250'000'000) << "122250 00" << quint64(122'250'000'000) << QByteArray("122250.000") << "2.5mm";
  }
  void frequencyTexts() {
    QFETCH(quint64, hz);
    QFETCH(QString, display);
    QFETCH(QByteArray, journal);
    QFETCH(quint64, journalHz);
    QFETCH(QString, freqDat);
    QFETCH(quint64, freqDatHz);
    QFETCH(QByteArray, mhz);
    QFETCH(QString, band);
    QCOMPARE(FrequencyDisplayText(hz), display);
    QCOMPARE(FrequencyText(qint64(hz)), display);  // the front panel's and the windows' text
    // FormatFreqText counts in tens of Hz and is called only where that fits 32 bits, up to about
    // 42.9 GHz. The 24 GHz row is still checked; 47 088 000 000 / 10 is above 4 294 967 295, so
    // the 6mm and 2.5mm rows are left out.
    if (hz / 10 <= 0xFFFFFFFFu) QCOMPARE(FormatFreqText(hz / 10), display);
    QCOMPARE(JournalFrequencyText(hz), journal);
    // freq.dat keeps the display text cut to its field.
    const FreqRecord record = PackFreqRecord(u"Test"_s, {display, u"USB"_s, u"x"_s});
    QCOMPARE(UnpackFreqField(record.bytes.data(), ffFrequency), freqDat);
    QCOMPARE(MhzText(hz), mhz);
    QCOMPARE(BandOf(hz), band);
    // The display ends at tens of Hz, so the last digit is dropped from the expected value too: 28
    // 400 257 becomes 28 400 250.
    QCOMPARE(HzFromFrequencyText(display), std::optional<quint64>(hz / 10 * 10));
    QCOMPARE(HzFromFrequencyText(QByteArrayView(journal)), std::optional<quint64>(journalHz));
    QCOMPARE(HzFromFrequencyText(freqDat), std::optional<quint64>(freqDatHz));
    // The band code in dxcc works from the journal's bytes, not from Hz, and must still come to
    // the same band as the band plan, even for a cut text.
    QCOMPARE(BandName(BandFromFrequencyBytes(journal.constData(), int(journal.size()))),
             band.isEmpty() ? u"вне диапазонов"_s : band);
  }

  // Texts no writer of the program makes but the journal may hold: typed by hand, from old
  // imports.
  void otherTexts_data() {
    // An empty optional in the second column means that the text must be refused and not turned
    // into some frequency.
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<quint64>>("hz");
    const auto hz = [](quint64 v) { return std::optional<quint64>(v); };
    QTest::newRow("MHz typed") << "7.050" << hz(7'050'000);
    QTest::newRow("MHz with a comma") << "7,04" << hz(7'040'000);
    // Without a point or a blank, 3650 is taken as kHz and so falls in the 80m band.
    QTest::newRow("kHz without a blank") << "3650" << hz(3'650'000);
    QTest::newRow("2m as MHz") << "144.3" << hz(144'300'000);
    QTest::newRow("23cm as MHz") << "1296.2" << hz(1'296'200'000);
    QTest::newRow("3cm as MHz") << "10368.1" << hz(10'368'100'000);
    QTest::newRow("LF stays kHz") << "136" << hz(136'000);
    // What the display writes below 1 MHz stays kHz, though as MHz it would name 70cm or 2m.
    QTest::newRow("NDB as the display writes it") << "432.10" << hz(432'100);
    QTest::newRow("LW as the display writes it") << "144.30" << hz(144'300);
    // The number of decimals decides: "144.30" has the two that the display writes and stays kHz,
    // while "144.300" has three and is read as MHz.
    QTest::newRow("2m typed with three decimals") << "144.300" << hz(144'300'000);
    // Neither 9500 kHz nor 9500 MHz would settle it by band, so the reading falls back to kHz.
    QTest::newRow("in no band either way") << "9500" << hz(9'500'000);
    QTest::newRow("blanks around") << " 14 195.0 " << hz(14'195'000);
    QTest::newRow("no-break blank") << u"14\u00A0195.00"_s << hz(14'195'000);
    QTest::newRow("MHz to the Hz") << "7.040123" << hz(7'040'123);
    QTest::newRow("empty") << "" << std::optional<quint64>();
    QTest::newRow("blanks only") << "   " << std::optional<quint64>();
    // A well-formed zero is refused as well, since it names no frequency.
    QTest::newRow("zero") << "0.00" << std::optional<quint64>();
    QTest::newRow("words") << "Wait..." << std::optional<quint64>();
    QTest::newRow("two points") << "7.100.123" << std::optional<quint64>();
    QTest::newRow("sign") << "-7 000.00" << std::optional<quint64>();
    QTest::newRow("two blanks") << "14  195.00" << std::optional<quint64>();
    QTest::newRow("two groups") << "1 296 200" << std::optional<quint64>();
    // A kHz group may be short only at the very end, where the field's cut explains it. Followed
    // by a point it was not cut, so "7 05.00" is refused, while shownTexts accepts "7 05" as 7
    // 050.
    QTest::newRow("short kHz group before a point") << "7 05.00" << std::optional<quint64>();
    QTest::newRow("four kHz digits") << "7 0500" << std::optional<quint64>();
    QTest::newRow("letter") << "14x195,00" << std::optional<quint64>();
    // The last character is an Arabic-Indic three, which Unicode counts as a digit; only 0 to 9
    // may be accepted.
    QTest::newRow("another script's digit") << u"756.4\u0663"_s << std::optional<quint64>();
  }
  void otherTexts() {
    QFETCH(QString, text);
    QFETCH(std::optional<quint64>, hz);
    QCOMPARE(HzFromFrequencyText(text), hz);
    if (text.size() == text.toLatin1().size())  // the journal's bytes read the same
      QCOMPARE(HzFromFrequencyText(QByteArrayView(text.toLatin1())), hz);
  }

  // What the grid shows for a stored text: a cut kHz group filled out, nothing else touched.
  void shownTexts_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // Two kHz digits at the end get one zero on the right, and a single digit, as in "122250 0",
    // gets two.
    QTest::newRow("3cm") << "10368 10" << "10368 100";
    QTest::newRow("1.25cm") << "24048 10" << "24048 100";
    QTest::newRow("2.5mm") << "122250 0" << "122250 000";
    QTest::newRow("typed short group") << "7 05" << "7 050";
    // A point after the kHz group shows that the group is complete, so nothing is added, even when
    // the decimals were cut.
    QTest::newRow("20m") << "14 195.0" << "14 195.0";
    QTest::newRow("2m") << "144 300." << "144 300.";
    QTest::newRow("23cm") << "1296 200" << "1296 200";
    QTest::newRow("kHz without a blank") << "3650" << "3650";
    QTest::newRow("MHz typed") << "7.050" << "7.050";
    QTest::newRow("not a frequency") << "Wait 1" << "Wait 1";
    // With two blanks the text is no frequency, so its short last group must not be filled out.
    QTest::newRow("two blanks") << "1 296 20" << "1 296 20";
    QTest::newRow("empty") << "" << "";
  }
  void shownTexts() {
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(FrequencyShownText(stored), shown);
    // Filling out may change the look but not the value: "10368 10" and "10368 100" both give 10
    // 368 100 000 Hz. For texts that are no frequency, both sides are empty.
    QCOMPARE(HzFromFrequencyText(shown), HzFromFrequencyText(stored));  // the same frequency
  }

  // A record on 3 cm is exported with its FREQ and BAND, not as 1036.81 GHz.
  void microwaveExport() {
    JournalTexts t;
    t[colDate] = u"2.1.27"_s;
    t[colTime] = u"12:00"_s;
    t[colCallsign] = u"DL0ABC"_s;
    // Made by the journal's own writer, so the record holds the cut text "10368 10", and the
    // export has to recover the full frequency from it.
    t[colFrequency] = QString::fromLatin1(JournalFrequencyText(10'368'100'000));
    const JournalRecord record = PackRecord(t, false);
    AdifRecord qso;
    AdifFieldsFromJournal(record.bytes.data(), qso);
    QCOMPARE(qso.value("FREQ"), QByteArrayView("10368.100"));
    QCOMPARE(qso.value("BAND"), QByteArrayView("3cm"));
  }

  // A two-digit year is taken as the latest year with those digits that is not after next year.
  // With 2027 as this year, 28 gives 2028 but 29 gives 1929.
  void twoDigitYears_data() {
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("thisYear");
    QTest::addColumn<int>("year");
    QTest::newRow("45") << 45 << 2027 << 1945;
    QTest::newRow("65") << 65 << 2027 << 1965;
    QTest::newRow("99") << 99 << 2027 << 1999;
    QTest::newRow("24") << 24 << 2027 << 2024;
    QTest::newRow("00") << 0 << 2027 << 2000;
    QTest::newRow("this year") << 27 << 2027 << 2027;
    QTest::newRow("next year") << 28 << 2027 << 2028;
    QTest::newRow("after next year") << 29 << 2027 << 1929;
    QTest::newRow("late in a century") << 99 << 2099 << 2099;
    QTest::newRow("early in a century") << 1 << 2099 << 2001;
    // Next year is allowed across the turn of the century too: in 2099, 00 means 2100 and not
    // 2000, while 01 still means 2001.
    QTest::newRow("next year in the next century") << 0 << 2099 << 2100;
  }
  void twoDigitYears() {
    QFETCH(int, digits);
    QFETCH(int, thisYear);
    QFETCH(int, year);
    QCOMPARE(FullYearOf(digits, thisYear), year);
    // The program's clock decides where it is asked.
    SetUtcNowOverride([thisYear] { return QDateTime(QDate(thisYear, 7, 1), QTime(0, 0), QTimeZone::utc()); });
    // Taken while the clock is overridden; the result is only stored here and compared after the
    // clock is reset.
    const int now = FullYearNow(digits);
    const std::optional<QDate> journal =
        JournalTextDate(QStringLiteral("1.1.%1").arg(digits, 2, 10, QLatin1Char('0')).toLatin1());
    // Reset before the comparisons, because a failing QCOMPARE leaves the method at once and the
    // false clock would stay on for the tests after it.
    SetUtcNowOverride({});
    QCOMPARE(now, year);
    // A text that gave no date becomes a null QDate, whose year is 0, so it fails against every
    // expected year in the table.
    QCOMPARE(journal.value_or(QDate()).year(), year);
  }
};

// No window is opened by these tests, so the variant without a GUI application is enough, and it
// runs without a display.
QTEST_GUILESS_MAIN(TestQsoRules)
#include "test_qsorules.moc"
