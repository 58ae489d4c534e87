// Turning a stored frequency back into command blocks, and the frequency window's decisions.
#include "fixtures/CatText.h"
#include "freqdb/FreqTuning.h"
#include "freqdb/FreqWindowRules.h"
#include "rig/ft840/Ft840Commands.h"

#include <QtTest>

namespace {
// Reads the literal as UTF-8, so Cyrillic names and a non-Latin digit reach the code under test as
// single characters rather than as separate bytes.
QString U(const char* s) { return QString::fromUtf8(s); }
}  // namespace

// Checks pure functions by value, with no window, radio or serial line. Qt Test runs each private
// slot as a test and, where a slot of the same name ending in _data exists, runs it first and then
// repeats the test once per row. The column names given there must match the QFETCH variables,
// types included. The first two pairs follow a frequency text through PlanTuning into a request
// and on to the bytes; the remaining slots check the rules that enable or refuse the window's
// actions.
class TestFreqTuning : public QObject {
  Q_OBJECT

 private slots:
  // The blocks as they go on the line, byte 1 first.
  void tuningBlocks_data() {
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("blocks");
    // The digits count units of 10 Hz, padded to eight and sent as BCD pairs, lowest pair first:
    // 14 195.00 gives 01 41 95 00, which goes out as 00 95 41 01 before opcode 0A. The second
    // block carries the mode code in byte 4, before opcode 0C.
    QTest::newRow("14 195.00 USB") << "14 195.00" << "USB"
                                   << QStringList{"00 95 41 01 0A", "00 00 00 01 0C"};
    QTest::newRow("7 000.00 LSB") << "7 000.00" << "LSB"
                                  << QStringList{"00 00 70 00 0A", "00 00 00 00 0C"};
    QTest::newRow("3 650.50 CW") << "3 650.50" << "CW"
                                 << QStringList{"50 50 36 00 0A", "00 00 00 03 0C"};
    QTest::newRow("756.43 AM") << "756.43" << "AM" << QStringList{"43 56 07 00 0A", "00 00 00 05 0C"};
    QTest::newRow("28 400.25 FM") << "28 400.25" << "FM"
                                  << QStringList{"25 00 84 02 0A", "00 00 00 06 0C"};
    QTest::newRow("10 100.50 USB") << "10 100.50" << "USB"
                                   << QStringList{"50 00 01 01 0A", "00 00 00 01 0C"};
    // Seven nines fill the nine-character form; the leading pair is then 09, as the eighth digit
    // stays zero.
    QTest::newRow("largest") << "99 999.99" << "FM" << QStringList{"99 99 99 09 0A", "00 00 00 06 0C"};
    // A mode that is not recognised doesn't stop the tuning: the plan is still Send, with the mode
    // block left out.
    QTest::newRow("empty mode: frequency only") << "7 000.00" << "" << QStringList{"00 00 70 00 0A"};
    QTest::newRow("mode compared exactly") << "7 000.00" << "usb" << QStringList{"00 00 70 00 0A"};
    QTest::newRow("mode with a blank") << "7 000.00" << "CW " << QStringList{"00 00 70 00 0A"};
    QTest::newRow("comma for the point") << "14 195,00" << "USB"
                                         << QStringList{"00 95 41 01 0A", "00 00 00 01 0C"};
  }
  void tuningBlocks() {
    QFETCH(QString, frequency);
    QFETCH(QString, mode);
    QFETCH(QStringList, blocks);
    const TuningPlan plan = PlanTuning(frequency, mode);
    QCOMPARE(plan.outcome, TuningPlan::Send);
    // What the built-in FT-840 link puts on the line for the request.
    const std::vector<CatCommand> commands = Ft840Commands(plan.request);
    // Must come before front() below: no row expects an empty list, and a failed QCOMPARE leaves
    // the function, so front() is never called on an empty vector.
    QCOMPARE(HexList(commands), blocks);
    // Tuning packs as the band buttons do.
    QCOMPARE(commands.front().kind, CatCommandKind::SetFrequency);
  }

  void nothingSent_data() {
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<int>("outcome");
    // Length is judged before content. Texts of 0, 5, 7 or 10 characters are passed over silently,
    // even when they are all digits.
    QTest::newRow("empty") << "" << int(TuningPlan::Nothing);
    QTest::newRow("50.00, 5 characters") << "50.00" << int(TuningPlan::Nothing);
    QTest::newRow("Wait..., 7 characters") << "Wait..." << int(TuningPlan::Nothing);
    QTest::newRow("7 characters of digits") << "7000.00" << int(TuningPlan::Nothing);
    QTest::newRow("10 characters") << "100 000.00" << int(TuningPlan::Nothing);
    // Six characters, the same length as 756.43, so this text gets as far as the digit check and
    // fails there, unlike Wait... with its seven.
    QTest::newRow("Off...") << "Off..." << int(TuningPlan::BadDigits);
    QTest::newRow("hex letter in the kHz") << "7 0A0.00" << int(TuningPlan::BadDigits);
    QTest::newRow("blank in the MHz") << " 7000.00" << int(TuningPlan::BadDigits);
    QTest::newRow("sign") << "-7 000.00" << int(TuningPlan::BadDigits);
    QTest::newRow("letter in the 10 Hz") << "756.4x" << int(TuningPlan::BadDigits);
    // The blank after the MHz is checked, while the decimal separator may be a comma, as the 14
    // 195,00 row above shows.
    QTest::newRow("a letter for the blank") << "14x195,00" << int(TuningPlan::BadDigits);
    // Only 0 to 9 count as digits; a test that accepts any Unicode digit would let this one
    // through.
    QTest::newRow("another script's digit") << U("756.4٣") << int(TuningPlan::BadDigits);
  }
  void nothingSent() {
    QFETCH(QString, frequency);
    QFETCH(int, outcome);
    const TuningPlan plan = PlanTuning(frequency, "USB");
    QCOMPARE(int(plan.outcome), outcome);
    QCOMPARE(plan.request, RigRequest{});  // not even the mode
    // An error text exists exactly when the outcome is BadDigits; a length that doesn't fit gives
    // none.
    QCOMPARE(plan.error.isEmpty(), outcome != TuningPlan::BadDigits);
    if (outcome == TuningPlan::BadDigits) QVERIFY(plan.error.contains(frequency));
  }

  // ---- The window's decisions ----

  void modeFromDisplay_data() {
    QTest::addColumn<QList<bool>>("shown");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("index");
    QTest::newRow("none keeps none") << QList<bool>{0, 0, 0, 0, 0} << -1 << -1;
    // With no indicator lit, the current index comes back unchanged, so a dark display doesn't
    // clear an earlier choice.
    QTest::newRow("none keeps the last one") << QList<bool>{0, 0, 0, 0, 0} << 2 << 2;
    QTest::newRow("USB") << QList<bool>{0, 1, 0, 0, 0} << 3 << 1;
    QTest::newRow("FM") << QList<bool>{0, 0, 0, 0, 1} << -1 << 4;
    QTest::newRow("the last shown wins") << QList<bool>{1, 0, 1, 0, 0} << -1 << 2;
  }
  void modeFromDisplay() {
    QFETCH(QList<bool>, shown);
    QFETCH(int, current);
    QFETCH(int, index);
    ModeIndicatorsShown s{};
    // Each row must supply five flags, in the order of the mode indexes: position 1 is USB,
    // position 4 is FM.
    for (int i = 0; i < 5; ++i) s[size_t(i)] = shown[i];
    QCOMPARE(ModeIndexFromDisplay(s, current), index);
  }

  void addAllowed_data() {
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("category");
    QTest::addColumn<bool>("allowed");
    // Index 0 is a valid choice for both mode and category; -1 stands for none.
    QTest::newRow("all four") << "7 000.00" << 0 << "x" << 0 << true;
    QTest::newRow("no frequency yet") << "" << 0 << "x" << 0 << false;
    QTest::newRow("no mode") << "7 000.00" << -1 << "x" << 0 << false;
    QTest::newRow("no description") << "7 000.00" << 1 << "" << 2 << false;
    QTest::newRow("no category in the box") << "7 000.00" << 1 << "x" << -1 << false;
    QTest::newRow("a blank is a description") << "7 000.00" << 1 << " " << 0 << true;
    // The frequency only has to be non-empty here, although PlanTuning sends nothing for this same
    // text.
    QTest::newRow("Wait... is a frequency text") << "Wait..." << 1 << "x" << 0 << true;
  }
  void addAllowed() {
    QFETCH(QString, frequency);
    QFETCH(int, mode);
    QFETCH(QString, description);
    QFETCH(int, category);
    QFETCH(bool, allowed);
    QCOMPARE(AddAllowed(frequency, mode, description, category), allowed);
  }

  void categoryRules() {
    // One category name is protected, and the match is exact: another case or a trailing blank
    // makes it an ordinary, deletable name.
    QVERIFY(!CategoryDeletable(U("Без категории")));
    QVERIFY(CategoryDeletable(U("без категории")));
    QVERIFY(CategoryDeletable(U("Без категории ")));
    QVERIFY(CategoryDeletable("DX"));

    QCOMPARE(CheckNewCategory(false, "DX"), NewCategory::Nothing);
    QCOMPARE(CheckNewCategory(true, ""), NewCategory::Nothing);
    // The limit is 20 characters, not bytes: these 20 Cyrillic letters take 40 bytes in UTF-8 and
    // still pass, while 21 Latin ones do not.
    QCOMPARE(CheckNewCategory(true, QString(20, QChar(0x416))), NewCategory::Add);
    QCOMPARE(CheckNewCategory(true, QString(21, 'x')), NewCategory::TooLong);
    QCOMPARE(CheckNewCategory(true, " "), NewCategory::Add);  // taken as typed

    QVERIFY(!CategoryDeleteRefused(0));
    QVERIFY(CategoryDeleteRefused(1));
  }

  void recordCommands() {
    // Without a frequency text both flags are off, whatever the second argument; with one, the
    // first flag follows that argument and the second is on. The extra parentheses keep the macro
    // from splitting the braces at their comma.
    QCOMPARE(RecordCommandsFor("", true), (RecordCommands{false, false}));
    QCOMPARE(RecordCommandsFor("", false), (RecordCommands{false, false}));
    QCOMPARE(RecordCommandsFor("7 000.00", true), (RecordCommands{true, true}));
    QCOMPARE(RecordCommandsFor("7 000.00", false), (RecordCommands{false, true}));
  }

  void deleteQuestionAndList() {
    QVERIFY(DeleteConfirmed(6));   // Yes
    QVERIFY(!DeleteConfirmed(7));  // No, Enter, Escape
    QVERIFY(!DeleteConfirmed(2));  // the close box
    // A count of 1 relists even with true, where 5 with true only removes the row; with false,
    // both 5 and 0 relist.
    QCOMPARE(ListAfterDeleteFor(1, true), ListAfterDelete::Relist);
    QCOMPARE(ListAfterDeleteFor(5, true), ListAfterDelete::RemoveRow);
    QCOMPARE(ListAfterDeleteFor(5, false), ListAfterDelete::Relist);
    QCOMPARE(ListAfterDeleteFor(0, false), ListAfterDelete::Relist);
  }
};

// Starts a QCoreApplication, so the test needs no display. The .moc include has to follow because
// the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestFreqTuning)
#include "test_freqtuning.moc"
