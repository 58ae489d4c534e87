// What each front-panel press sends, decided from the indicators the display shows and the
// DOWN/UP step, without widgets or a line.
#include "rig/ft840/Ft840Commands.h"
#include "fixtures/CatText.h"

#include <QTest>

namespace {

// Checks that a front-panel press yields the right command blocks for a given set of lit
// indicators and a given step text. Each table row is plain text: ButtonNamed() turns the button
// name into its enum value, Shown() builds the indicator set, and press() passes both to
// FrontPanelPress() and compares the resulting blocks as hex. The rows are independent, since
// everything a press depends on is passed in as an argument.
PanelButton ButtonNamed(const QString& name) {
  // The order must follow the PanelButton enum, because the position found here is cast straight
  // to it. A swapped pair would test the wrong button.
  static const char* const names[kPanelButtonCount] = {
      "btnSSB",   "btnCW",       "btnAM",     "btnFM",  "btnDOWN", "btnUP",  "btnLock", "btnMOX",
      "btnAB",    "btnA_B",      "btnSPLIT",  "btnFreqDown", "btnFreqUp", "btn160", "btn80",
      "btn40",    "btn30",       "btn20",     "btn17",  "btn15",   "btn12",  "btn10"};
  for (int i = 0; i < kPanelButtonCount; ++i)
    if (name == QLatin1String(names[i])) return PanelButton(i);
  // qFatal ends the whole program, so a mistyped name cannot pass as some other button, and no
  // return is needed after it.
  qFatal("no button %s", qPrintable(name));
}

// "iLsb iRx": those two shown; "*": all 24; "* -iLsb": all but LSB; "": nothing yet.
ShownIndicators Shown(const QString& wanted) {
  // Starts with nothing lit, which is what an empty string leaves, as skipping empty parts gives
  // the loop no items.
  ShownIndicators shown;
  // Items apply from left to right, so "*" has to come before any exclusion: "-iLsb *" would light
  // LSB again.
  for (const QString& item : wanted.split(u' ', Qt::SkipEmptyParts)) {
    if (item == u"*") {
      shown.set();
      continue;
    }
    const bool off = item.startsWith(u'-');
    const QString name = off ? item.mid(1) : item;
    int found = -1;
    for (const IndicatorRow& row : kIndicators)
      if (name == QLatin1String(row.name)) found = row.id;
    // Stops on a misspelt indicator before -1 could be used as an index.
    if (found < 0) qFatal("no indicator %s", qPrintable(name));
    shown[found] = !off;
  }
  return shown;
}

// The blocks a press sends on the built-in link: the request the button makes of the state
// the indicators stand for, in the FT-840's blocks.
std::vector<CatCommand> FrontPanelPress(PanelButton button, const ShownIndicators& shown,
                                        const QString& downUpStep) {
  RigState state;
  ReadIndicators(shown, &state);
  return Ft840Commands(PanelRequest(button, state, downUpStep));
}

}  // namespace

class TestFrontPanelPress : public QObject {
  Q_OBJECT
 private slots:
  void press_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("blocks");
    // Converts the literals to QString, since the type streamed into a row must match the type of
    // its column.
    auto row = [](const char* tag, const char* button, const char* shown, const char* step,
                  QStringList blocks) {
      QTest::newRow(tag) << QString(button) << QString(shown) << QString(step) << blocks;
    };
    const char* k100 = "100 kHz";
    // SSB swaps the sidebands; from any other mode it selects LSB.
    row("SSB from LSB", "btnSSB", "iLsb iVfoA iRx", k100, {"00 00 00 01 0C"});
    // Byte 4 carries the mode: 00 is LSB and 01 is USB, so this press goes back to LSB.
    row("SSB from USB", "btnSSB", "iUsb iVfoA iRx", k100, {"00 00 00 00 0C"});
    row("SSB from CW", "btnSSB", "iCw iVfoA iRx", k100, {"00 00 00 00 0C"});
    row("SSB from AM", "btnSSB", "iAm iVfoA iRx", k100, {"00 00 00 00 0C"});
    row("SSB from FM", "btnSSB", "iFm iVfoA iRx", k100, {"00 00 00 00 0C"});
    row("SSB before any block", "btnSSB", "", k100, {"00 00 00 00 0C"});
    // Everything except LSB is lit, USB included, which shows that the choice rests on the LSB
    // indicator alone.
    row("SSB: only LSB counts", "btnSSB", "* -iLsb", k100, {"00 00 00 00 0C"});
    row("CW", "btnCW", "iLsb iVfoA iRx", k100, {"00 00 00 03 0C"});
    row("AM", "btnAM", "iLsb iVfoA iRx", k100, {"00 00 00 05 0C"});
    row("FM", "btnFM", "iLsb iVfoA iRx", k100, {"00 00 00 06 0C"});
    row("CW whatever is shown", "btnCW", "*", k100, {"00 00 00 03 0C"});
    // SPLIT and LOCK switch off what is shown and on what is not.
    row("SPLIT shown", "btnSPLIT", "iSplit iVfoA iLsb iRx", k100, {"00 00 00 00 01"});
    // Byte 4 is the new state, 01 for on and 00 for off, and byte 5 is the opcode.
    row("SPLIT not shown", "btnSPLIT", "iVfoA iLsb iRx", k100, {"00 00 00 01 01"});
    row("SPLIT: only SPLIT counts", "btnSPLIT", "* -iSplit", k100, {"00 00 00 01 01"});
    row("LOCK shown", "btnLock", "iLock iVfoA iLsb iRx", k100, {"00 00 00 00 04"});
    row("LOCK not shown", "btnLock", "iVfoA iLsb iRx", k100, {"00 00 00 01 04"});
    row("LOCK: only LOCK counts", "btnLock", "* -iLock", k100, {"00 00 00 01 04"});
    // A/B selects VFO-B from VFO-A, VFO-A otherwise.
    row("A/B from VFO-A", "btnAB", "iVfoA iLsb iRx", k100, {"00 00 00 01 05"});
    row("A/B from VFO-B", "btnAB", "iVfoB iLsb iRx", k100, {"00 00 00 00 05"});
    // MEM is not VFO-A, so the press selects VFO-A (00) just as it does from VFO-B.
    row("A/B from MEM", "btnAB", "iMem iLsb iRx", k100, {"00 00 00 00 05"});
    row("A/B: only VFO-A counts", "btnAB", "* -iVfoA", k100, {"00 00 00 00 05"});
    // MOX transmits while BUSY (receiving) is shown, receives otherwise.
    row("MOX receiving", "btnMOX", "iRx iVfoA iLsb", k100, {"00 00 00 01 0F"});
    row("MOX transmitting", "btnMOX", "iTx iVfoA iLsb", k100, {"00 00 00 00 0F"});
    // With nothing shown yet the press asks for receive, so an unknown state does not start a
    // transmission.
    row("MOX before any block", "btnMOX", "", k100, {"00 00 00 00 0F"});
    row("MOX: only BUSY counts", "btnMOX", "* -iRx", k100, {"00 00 00 00 0F"});
    row("A=B", "btnA_B", "iVfoA iLsb iRx", k100, {"00 00 00 00 85"});
    // UP and DOWN: the step selector goes into byte 3; only "1 MHz" exactly means 1 MHz.
    row("UP 100 kHz", "btnUP", "iVfoA iLsb iRx", k100, {"00 00 00 00 07"});
    // The selector 01 sits in byte 3 here, not in byte 4 as with the switches above.
    row("UP 1 MHz", "btnUP", "iVfoA iLsb iRx", "1 MHz", {"00 00 01 00 07"});
    // The step text is compared with its case, and anything unrecognised falls back to 100 kHz.
    row("UP other text", "btnUP", "iVfoA iLsb iRx", "1 mhz", {"00 00 00 00 07"});
    row("UP empty step", "btnUP", "iVfoA iLsb iRx", "", {"00 00 00 00 07"});
    row("DOWN 100 kHz", "btnDOWN", "iVfoA iLsb iRx", k100, {"00 00 00 00 08"});
    row("DOWN 1 MHz", "btnDOWN", "iVfoA iLsb iRx", "1 MHz", {"00 00 01 00 08"});
    // Down is 01 and up is 00 under the same opcode 8E, whereas UP and DOWN have an opcode each.
    row("<", "btnFreqDown", "iVfoA iLsb iRx", k100, {"00 00 00 01 8E"});
    row(">", "btnFreqUp", "iVfoA iLsb iRx", k100, {"00 00 00 00 8E"});
    // Band buttons: the frequency first, then the mode, whatever the display shows.
    row("160", "btn160", "iUsb iVfoA iRx", k100, {"00 40 18 00 0A", "00 00 00 00 0C"});
    // The rows for 160, 80 and 40 start from USB and expect LSB, so a mode carried over from the
    // display would fail.
    row("80", "btn80", "iUsb iVfoA iRx", k100, {"00 00 36 00 0A", "00 00 00 00 0C"});
    row("40", "btn40", "iUsb iVfoA iRx", k100, {"00 40 70 00 0A", "00 00 00 00 0C"});
    // 10 100.00 is 01 01 00 00 in 10 Hz units, sent lowest pair first. This is the one band button
    // that selects CW (03).
    row("30", "btn30", "iUsb iVfoA iRx", k100, {"00 00 01 01 0A", "00 00 00 03 0C"});
    // From here up the bands select USB, and the rows start from LSB to prove the change.
    row("20", "btn20", "iLsb iVfoA iRx", k100, {"00 00 41 01 0A", "00 00 00 01 0C"});
    row("17", "btn17", "iLsb iVfoA iRx", k100, {"00 10 81 01 0A", "00 00 00 01 0C"});
    // 21 150.00 becomes 02 11 50 00, which reversed by pairs is 00 50 11 02.
    row("15", "btn15", "iLsb iVfoA iRx", k100, {"00 50 11 02 0A", "00 00 00 01 0C"});
    row("12", "btn12", "iLsb iVfoA iRx", k100, {"00 30 49 02 0A", "00 00 00 01 0C"});
    row("10", "btn10", "iLsb iVfoA iRx", k100, {"00 00 82 02 0A", "00 00 00 01 0C"});
    // Neither the lit indicators nor the 1 MHz step may alter a band button's blocks.
    row("10 with all shown", "btn10", "*", "1 MHz", {"00 00 82 02 0A", "00 00 00 01 0C"});
  }
  void press() {
    QFETCH(QString, button);
    QFETCH(QString, shown);
    QFETCH(QString, step);
    QFETCH(QStringList, blocks);
    // Whole lists are compared, so a missing, extra or reordered block fails the row as well as a
    // wrong byte.
    QCOMPARE(HexList(FrontPanelPress(ButtonNamed(button), Shown(shown), step)), blocks);
  }
};

QTEST_GUILESS_MAIN(TestFrontPanelPress)
#include "test_frontpanelpress.moc"
