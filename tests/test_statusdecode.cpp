// Decoding of the radio's status block and the frequency text, without widgets.
#include "rig/ft840/StatusDecode.h"

#include <QTest>

namespace {

// Builds a block from just the bytes the indicator tests vary. The empty braces zero the other
// bytes, so meter and frequency read 0. A mode code left out is 0, which decodes as LSB and not as
// "no mode".
StatusBlock Block(std::uint8_t flags1 = 0, std::uint8_t flags2 = 0, std::uint8_t flags3 = 0,
                  std::uint8_t statusFlags = 0, std::uint8_t modeCode = 0,
                  std::uint8_t toneFlags = 0) {
  StatusBlock b{};
  b[StatusOffset::Flags1] = flags1;
  b[StatusOffset::Flags2] = flags2;
  b[StatusOffset::Flags3] = flags3;
  b[StatusOffset::StatusFlags] = statusFlags;
  b[StatusOffset::ModeCode] = modeCode;
  b[StatusOffset::ToneFlags] = toneFlags;
  return b;
}

// The position in kIndicators is also the index into DecodedStatus::indicators. An unknown name
// gives -1, which the caller must rule out before indexing.
int IndexOf(const QString& name) {
  for (int i = 0; i < kIndicatorCount; ++i)
    if (name == QLatin1String(kIndicators[i].name)) return i;
  return -1;
}

// "iVfoB iMTune" -> shown; "-iVfoA" -> hidden; "=iUsb" -> unchanged.
void CheckIndicators(const DecodedStatus& d, const QString& wanted) {
  for (const QString& item : wanted.split(u' ', Qt::SkipEmptyParts)) {
    Visibility want = Visibility::Shown;
    QString name = item;
    // The comma puts both assignments under the one condition. The prefix is looked for in item,
    // which stays whole for the failure message, while name loses it.
    if (item.startsWith(u'-')) want = Visibility::Hidden, name = item.mid(1);
    if (item.startsWith(u'=')) want = Visibility::Unchanged, name = item.mid(1);
    const int i = IndexOf(name);
    // Catches a misspelt name in a row before -1 is used as an index below.
    QVERIFY2(i >= 0, qPrintable(name));
    QVERIFY2(d.indicators[i] == want, qPrintable(item));
  }
}

}  // namespace

// Qt Test runs each slot once per row of the slot with the same name plus "_data"; the column
// names there must match the QFETCH names, and the types too.
class TestStatusDecode : public QObject {
  Q_OBJECT
 private slots:
  void freqText_data() {
    QTest::addColumn<int>("b12");
    QTest::addColumn<int>("b13");
    QTest::addColumn<int>("b14");
    QTest::addColumn<quint32>("units");
    QTest::addColumn<QString>("text");
    // The three bytes form one number, highest byte first: 0x02CEC0 = 2 * 65536 + 206 * 256 + 192
    // = 184000. The text puts the last two digits after the point and a blank before the last
    // three whole digits.
    QTest::newRow("160m") << 0x02 << 0xCE << 0xC0 << 184000u << "1 840.00";
    QTest::newRow("40m") << 0x0A << 0xAE << 0x60 << 700000u << "7 000.00";
    QTest::newRow("20m") << 0x15 << 0x83 << 0xD0 << 1410000u << "14 100.00";
    QTest::newRow("10m") << 0x2B << 0x07 << 0xA0 << 2820000u << "28 200.00";
    QTest::newRow("500k") << 0x00 << 0xC3 << 0x50 << 50000u << "500.00";
    QTest::newRow("123") << 0x00 << 0x00 << 0x7B << 123u << "1.23";
    // Under three digits there is no point and no padding: 5 gives "5", not "0.05".
    QTest::newRow("5") << 0x00 << 0x00 << 0x05 << 5u << "5";
    QTest::newRow("0") << 0x00 << 0x00 << 0x00 << 0u << "0";
    QTest::newRow("max") << 0xFF << 0xFF << 0xFF << 16777215u << "167 772.15";
    // Lengths around the marks: the point needs 3 digits, the blank 6.
    QTest::newRow("12") << 0x00 << 0x00 << 0x0C << 12u << "12";
    QTest::newRow("99999") << 0x01 << 0x86 << 0x9F << 99999u << "999.99";
    QTest::newRow("100000") << 0x01 << 0x86 << 0xA0 << 100000u << "1 000.00";
  }
  void freqText() {
    QFETCH(int, b12);
    QFETCH(int, b13);
    QFETCH(int, b14);
    QFETCH(quint32, units);
    QFETCH(QString, text);
    StatusBlock b{};
    b[12] = std::uint8_t(b12);
    b[13] = std::uint8_t(b13);
    b[14] = std::uint8_t(b14);
    const DecodedStatus d = DecodeStatusBlock(b);
    QCOMPARE(d.frequency, units);
    // Formats the expected number, not the decoded one, so this checks the text on its own.
    QCOMPARE(FormatFreqText(units), text);
  }

  void freqTextIgnoresLocale() {
    // German swaps the marks, so formatting through the default locale would give something like
    // "7.040,00".
    QLocale::setDefault(QLocale(QLocale::German));
    QCOMPARE(FormatFreqText(704000), QStringLiteral("7 040.00"));
    QLocale::setDefault(QLocale::c());
  }

  void indicators_data() {
    QTest::addColumn<int>("flags1");
    QTest::addColumn<int>("flags2");
    QTest::addColumn<int>("flags3");
    QTest::addColumn<int>("statusFlags");
    QTest::addColumn<int>("toneFlags");
    QTest::addColumn<QString>("expect");
    // In flags1, 0x80 stands for VFO-A, 0x40 for VFO-B, 0x20 for MEM and 0x10 for M-TUNE. These
    // rows set two at once to fix which wins: 0xC0 has both VFO bits, and only VFO-B shows.
    QTest::newRow("VFO-B over VFO-A") << 0xC0 << 0 << 0 << 0 << 0 << "iVfoB -iVfoA";
    QTest::newRow("M-TUNE keeps VFO-B off") << 0x50 << 0 << 0 << 0 << 0
                                            << "iMTune -iVfoB -iVfoA -iMem";
    QTest::newRow("M-TUNE beside VFO-A") << 0x90 << 0 << 0 << 0 << 0
                                         << "iMTune iVfoA -iVfoB -iMem";
    QTest::newRow("MEM keeps VFO-B off") << 0x60 << 0 << 0 << 0 << 0 << "iMem -iVfoB -iVfoA";
    // Split needs 0x40 in the status flags together with 0x04 or 0x20 in flags1; the four rows
    // from here cover either half missing and both ways to meet it.
    QTest::newRow("split bit without status") << 0x04 << 0 << 0 << 0x00 << 0 << "-iSplit";
    QTest::newRow("split bit with status") << 0x04 << 0 << 0 << 0x40 << 0 << "iSplit";
    QTest::newRow("status alone") << 0x80 << 0 << 0 << 0x40 << 0 << "-iSplit iVfoA";
    QTest::newRow("MEM admits split") << 0x20 << 0 << 0 << 0x40 << 0 << "iMem iSplit";
    QTest::newRow("transmit") << 0 << 0 << 0x80 << 0 << 0 << "iTx -iRx";
    QTest::newRow("receive") << 0 << 0 << 0x00 << 0 << 0 << "-iTx iRx";
    QTest::newRow("lock gen") << 0x03 << 0 << 0 << 0 << 0 << "iLock iGen";
    QTest::newRow("flags2") << 0 << 0xE4 << 0 << 0 << 0 << "iScan iWait iSwr iFast";
    // 0x1B is the complement of 0xE4: the other four bits must light none of these.
    QTest::newRow("flags2 clear") << 0 << 0x1B << 0 << 0 << 0 << "-iScan -iWait -iSwr -iFast";
    QTest::newRow("tuner") << 0 << 0 << 0x20 << 0 << 0 << "iTuner iRx";
    QTest::newRow("tone minus") << 0 << 0 << 0 << 0 << 0x08 << "iMinus -iPlus iTone";
    QTest::newRow("tone plus") << 0 << 0 << 0 << 0 << 0x10 << "-iMinus iPlus iTone";
    // 0xE7 sets every bit except 0x08 and 0x10, the two that bring up the tone indicators.
    QTest::newRow("no tone") << 0 << 0 << 0 << 0 << 0xE7 << "-iMinus -iPlus -iTone";
    QTest::newRow("NAR and CLAR untouched") << 0xFF << 0xFF << 0xFF << 0xFF << 0xFF
                                            << "=iNar =iClar";
  }
  void indicators() {
    QFETCH(int, flags1);
    QFETCH(int, flags2);
    QFETCH(int, flags3);
    QFETCH(int, statusFlags);
    QFETCH(int, toneFlags);
    QFETCH(QString, expect);
    // The mode code is fixed at 1 (USB). With 4 (FM) the decoder hides iNar, and the last row,
    // which wants it unchanged, would fail.
    const DecodedStatus d = DecodeStatusBlock(
        Block(std::uint8_t(flags1), std::uint8_t(flags2), std::uint8_t(flags3),
              std::uint8_t(statusFlags), 1, std::uint8_t(toneFlags)));
    CheckIndicators(d, expect);
  }

  void modes_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expect");
    QTest::newRow("LSB") << 0 << "iLsb -iUsb -iCw -iAm -iFm =iNar";
    QTest::newRow("USB") << 1 << "-iLsb iUsb -iCw -iAm -iFm =iNar";
    QTest::newRow("CW") << 2 << "-iLsb -iUsb iCw -iAm -iFm =iNar";
    QTest::newRow("AM") << 3 << "-iLsb -iUsb -iCw iAm -iFm =iNar";
    QTest::newRow("FM hides NAR") << 4 << "-iLsb -iUsb -iCw -iAm iFm -iNar";
    // Codes above 4 must leave the previous mode showing rather than clear it; 5 is the first such
    // code, 255 the last.
    QTest::newRow("5 keeps all") << 5 << "=iLsb =iUsb =iCw =iAm =iFm =iNar";
    QTest::newRow("7 keeps all") << 7 << "=iLsb =iUsb =iCw =iAm =iFm =iNar";
    QTest::newRow("255 keeps all") << 255 << "=iLsb =iUsb =iCw =iAm =iFm =iNar";
  }
  void modes() {
    QFETCH(int, mode);
    QFETCH(QString, expect);
    CheckIndicators(DecodeStatusBlock(Block(0, 0, 0, 0, std::uint8_t(mode))), expect);
  }

  // Only the fields named are read; every other byte is free.
  void unusedBytesIgnored() {
    StatusBlock noise;
    // Fills every byte of the uninitialised block with a varied pattern, cut to 8 bits: for i =
    // 12, 444 ^ 0xA5 = 0x119, stored as 0x19.
    for (int i = 0; i < kStatusBlockSize; ++i) noise[i] = std::uint8_t(0xA5 ^ (i * 37));
    StatusBlock clean{};
    // These are the offsets the decoder may read, 12 to 14 being the frequency. The rest stay 0
    // here but hold noise in the other block, so a read elsewhere can show as a difference. A
    // newly decoded byte needs its offset added.
    for (int off : {0, 5, 6, 7, 10, 12, 13, 14, 17, 19}) clean[off] = noise[off];
    const DecodedStatus a = DecodeStatusBlock(noise), b = DecodeStatusBlock(clean);
    QCOMPARE(a.meter, b.meter);
    QCOMPARE(a.frequency, b.frequency);
    QVERIFY(a.indicators == b.indicators);
  }

  void meterColour_data() {
    QTest::addColumn<int>("meter");
    QTest::addColumn<quint32>("number");
    QTest::addColumn<QColor>("colour");
    // The number is 0x5555 plus the meter value; its low byte is red, the next green, and blue
    // stays 0.
    QTest::newRow("0") << 0 << 0x5555u << QColor(0x55, 0x55, 0);
    QTest::newRow("100") << 100 << 0x55B9u << QColor(0xB9, 0x55, 0);
    QTest::newRow("170") << 170 << 0x55FFu << QColor(0xFF, 0x55, 0);
    // 0x55 + 171 = 0x100, so red wraps to 0 and green goes up by one. The rows on either side of
    // this step pin the carry, which must not be clamped.
    QTest::newRow("171 carries into green") << 171 << 0x5600u << QColor(0x00, 0x56, 0);
    QTest::newRow("200") << 200 << 0x561Du << QColor(0x1D, 0x56, 0);
    QTest::newRow("255") << 255 << 0x5654u << QColor(0x54, 0x56, 0);
  }
  void meterColour() {
    QFETCH(int, meter);
    QFETCH(quint32, number);
    QFETCH(QColor, colour);
    StatusBlock b{};
    b[StatusOffset::Meter] = std::uint8_t(meter);
    const DecodedStatus d = DecodeStatusBlock(b);
    QCOMPARE(int(d.meter), meter);
    QCOMPARE(SMeterColorNumber(d.meter), number);
    QCOMPARE(ColorFromNumber(number), colour);
  }
};

// Creates a QCoreApplication only, so the test needs no display; QColor works without a GUI
// application, but widgets could not be made here.
QTEST_GUILESS_MAIN(TestStatusDecode)
#include "test_statusdecode.moc"
