// The protocol's named data: packed-BCD frequencies, the band presets, the two sets of
// mode numbers and the indicator table.
#include "rig/ft840/CatProtocol.h"
#include "rig/ft840/StatusDecode.h"
#include "fixtures/CatText.h"
#include "fixtures/RadioSide.h"

#include <QSet>
#include <QTest>

class TestCatProtocol : public QObject {
  Q_OBJECT
 private slots:
  void packFrequency_data() {
    QTest::addColumn<quint32>("units");
    QTest::addColumn<QString>("bytes");  // bytes 1 to 4, as on the line
    QTest::newRow("1 840.00") << 184000u << "00 40 18 00";
    QTest::newRow("7 040.00") << 704000u << "00 40 70 00";
    QTest::newRow("14 100.00") << 1410000u << "00 00 41 01";
    QTest::newRow("28 200.00") << 2820000u << "00 00 82 02";
    QTest::newRow("every digit") << 12345678u << "78 56 34 12";
    QTest::newRow("1.23") << 123u << "23 01 00 00";
    QTest::newRow("0") << 0u << "00 00 00 00";
    QTest::newRow("eight nines") << 99999999u << "99 99 99 99";
    QTest::newRow("ninth digit dropped") << 123456789u << "89 67 45 23";
  }
  void packFrequency() {
    QFETCH(quint32, units);
    QFETCH(QString, bytes);
    const FrequencyBcd b = PackFrequencyBcd(units);
    QCOMPARE(Hex(CatBlock{b[0], b[1], b[2], b[3], 0}).left(11), bytes);
    // SetFrequency puts them on the line in the same order, opcode last.
    QCOMPARE(Hex(SetFrequencyCommand(units)), bytes + QStringLiteral(" 0A"));
  }

  // The preset table: what each band button tunes to.
  void bandPresets_data() {
    QTest::addColumn<int>("metres");
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<int>("mode");
    QTest::newRow("160") << 160 << "1 840.00" << "00 40 18 00" << 0;
    QTest::newRow("80") << 80 << "3 600.00" << "00 00 36 00" << 0;
    QTest::newRow("40") << 40 << "7 040.00" << "00 40 70 00" << 0;
    QTest::newRow("30") << 30 << "10 100.00" << "00 00 01 01" << 3;
    QTest::newRow("20") << 20 << "14 100.00" << "00 00 41 01" << 1;
    QTest::newRow("17") << 17 << "18 110.00" << "00 10 81 01" << 1;
    QTest::newRow("15") << 15 << "21 150.00" << "00 50 11 02" << 1;
    QTest::newRow("12") << 12 << "24 930.00" << "00 30 49 02" << 1;
    QTest::newRow("10") << 10 << "28 200.00" << "00 00 82 02" << 1;
  }
  void bandPresets() {
    QFETCH(int, metres);
    QFETCH(QString, frequency);
    QFETCH(QString, bytes);
    QFETCH(int, mode);
    QCOMPARE(kBandCount, 9);
    const BandPreset* p = nullptr;
    for (const BandPreset& b : kBandPresets)
      if (b.metres == metres) p = &b;
    QVERIFY(p);
    QCOMPARE(FormatFreqText(p->frequency), frequency);
    QCOMPARE(Hex(SetFrequencyCommand(p->frequency)), bytes + QStringLiteral(" 0A"));
    QCOMPARE(int(p->mode), mode);
  }

  // The Mode command's numbers and the status block's codes name the same five modes.
  void modeNumbers_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("status");
    QTest::newRow("LSB") << 0 << 0;
    QTest::newRow("USB") << 1 << 1;
    QTest::newRow("CW") << 3 << 2;
    QTest::newRow("AM") << 5 << 3;
    QTest::newRow("FM") << 6 << 4;
  }
  void modeNumbers() {
    QFETCH(int, command);
    QFETCH(int, status);
    const std::optional<CatMode> m = CatModeFromByte(std::uint8_t(command));
    QVERIFY(m);
    QCOMPARE(int(*m), command);
    QCOMPARE(int(ReportedModeCode(*m)), status);
    QCOMPARE(ReportedMode(std::uint8_t(status)), m);
    QCOMPARE(Hex(ModeCommand(*m)), QStringLiteral("00 00 00 0%1 0C").arg(command));
  }

  void oddModeNumbers() {
    for (int v : {2, 4, 7, 255}) QVERIFY(!CatModeFromByte(std::uint8_t(v)));
    for (int v : {5, 7, 255}) QVERIFY(!ReportedMode(std::uint8_t(v)));
  }

  // The table's rows are checked in order at compile time; names and places are unique.
  void indicatorTable() {
    QSet<QString> names, places;
    for (const IndicatorRow& row : kIndicators) {
      names << QLatin1String(row.name);
      places << QStringLiteral("%1,%2").arg(row.left).arg(row.top);
      QVERIFY(QLatin1String(row.name).startsWith(u'i'));
    }
    QCOMPARE(names.size(), kIndicatorCount);
    QCOMPARE(places.size(), kIndicatorCount);
  }
};

QTEST_GUILESS_MAIN(TestCatProtocol)
#include "test_catprotocol.moc"
