// Which QSO a confirmation from LoTW or eQSL confirms: one table of cases over the plain rule,
// and the mode groups' own table.
#include "qso/BandPlan.h"
#include "services/QslMatch.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Starts in the case table are offsets from this one moment, so only the distance between two
// starts matters: "0" against "30" is 1800 s apart.
constexpr qint64 kBase = 1'769'434'320;  // 2026-01-26 13:32:00 UTC

// "CALL BAND MODE[/SUBMODE] MINUTES" ("-" for an unknown band or mode; MINUTES from kBase,
// "m:s" for seconds too); an optional fifth word is the service's mode group.
QslMatchValues Values(const QString& text) {
  // Words are read by position and runs of spaces count as one, so an unknown band or mode must be
  // written "-"; leaving it out would shift the later words.
  const QStringList w = text.split(u' ', Qt::SkipEmptyParts);
  QslMatchValues v;
  v.callsign = w.value(0);
  // -1 stands for an unknown band. value() gives an empty string past the end of the list, so a
  // short text does not crash here.
  v.band = w.value(1) == u"-" ? -1 : BandByName(w.value(1));
  if (w.value(2) != u"-") {
    // "MFSK/FT4" gives mode MFSK and submode FT4; without a slash value(1) is empty and so is the
    // submode.
    const QStringList m = w.value(2).split(u'/');
    v.mode = m.value(0).toLatin1();
    v.submode = m.value(1).toLatin1();
  }
  const QStringList t = w.value(3).split(u':');
  // The sign for the seconds comes from the text, since "-0:30" parses to 0 minutes and would lose
  // its minus. "30:1" gives 30 * 60 + 1 = 1801 s, "-31" gives -1860 s; missing seconds count as 0.
  v.startUtc = kBase + t.value(0).toLongLong() * 60 + (t.value(0).startsWith(u'-') ? -1 : 1) * t.value(1).toLongLong();
  v.hasStart = true;
  // Without a fifth word the group keeps its default, so the matcher has only the mode and submode
  // to go by.
  if (w.size() > 4) v.group = ModeGroupByName(w.value(4).toLatin1());
  return v;
}

}  // namespace

// Qt Test pairs each slot with the one of the same name ending in _data and runs it once per row;
// slots without such a partner run once.
class TestQslMatch : public QObject {
  Q_OBJECT

 private slots:
  void match_data() {
    // Each row must stream its values in the order and types of these columns. A plain string
    // literal is stored as a QString, which is what the first column holds.
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QStringList>("journal");
    QTest::addColumn<int>("expected");  // index into the journal; -1: unmatched

    // Mode groups as LoTW counts them.
    QTest::newRow("FT8 in a DATA group") << "IC8TEM 13cm FT8 0 DATA" << QStringList{"IC8TEM 13cm FT8 0"} << 0;
    // Here DATA stands in the mode's place, not as the fifth word: the confirmation names no exact
    // mode, and the group alone must be enough.
    QTest::newRow("FT8 vs a DATA-only confirmation") << "IC8TEM 20m DATA 0" << QStringList{"IC8TEM 20m FT8 0"} << 0;
    // The modes differ, but both belong to the DATA group, and that is enough when no better
    // candidate exists.
    QTest::newRow("FT8 vs PSK31 (DATA)") << "IC8TEM 20m FT8 0" << QStringList{"IC8TEM 20m PSK/PSK31 0"} << 0;
    QTest::newRow("FT8 vs RTTY (DATA)") << "IC8TEM 20m RTTY 0" << QStringList{"IC8TEM 20m FT8 0"} << 0;
    QTest::newRow("FT8 vs SSB: other group") << "IC8TEM 20m FT8 0" << QStringList{"IC8TEM 20m SSB/USB 0"} << -1;
    QTest::newRow("FT8 vs CW: other group") << "IC8TEM 20m FT8 0" << QStringList{"IC8TEM 20m CW 0"} << -1;
    // FT4 logged as a mode and MFSK with submode FT4 are one mode after NormalMode, as the groups
    // table below checks.
    QTest::newRow("FT4 as MFSK/FT4") << "I2TPY 20m MFSK/FT4 0 DATA" << QStringList{"I2TPY 20m FT4 0"} << 0;
    QTest::newRow("MFSK/FT4 vs FT4 logged as mode") << "I2TPY 20m FT4 0" << QStringList{"I2TPY 20m MFSK/FT4 0"} << 0;
    QTest::newRow("FT4 vs FT8 (DATA)") << "I2TPY 20m MFSK/FT4 0" << QStringList{"I2TPY 20m FT8 0"} << 0;
    QTest::newRow("USB vs SSB") << "ZS1A 20m USB 0" << QStringList{"ZS1A 20m SSB 0"} << 0;
    QTest::newRow("SSB vs SSB/LSB") << "ZS1A 40m SSB 0" << QStringList{"ZS1A 40m SSB/LSB 0"} << 0;
    QTest::newRow("PHONE group vs FM") << "ZS1A 2m FM 0 PHONE" << QStringList{"ZS1A 2m FM 0"} << 0;
    QTest::newRow("SSB vs DIGITALVOICE (PHONE)") << "ZS1A 2m SSB 0" << QStringList{"ZS1A 2m DIGITALVOICE/DSTAR 0"} << 0;
    QTest::newRow("SSTV vs FAX (IMAGE)") << "ZS1A 20m SSTV 0" << QStringList{"ZS1A 20m FAX 0"} << 0;
    QTest::newRow("SSTV vs SSB") << "ZS1A 20m SSTV 0" << QStringList{"ZS1A 20m SSB 0"} << -1;
    // An unknown mode in the journal does not rule the QSO out; it only loses to a known one, as a
    // case with two candidates shows.
    QTest::newRow("QSO without a mode") << "ZS1A 20m CW 0" << QStringList{"ZS1A 20m - 0"} << 0;

    // Bands.
    QTest::newRow("other band") << "ZS1A 20m CW 0" << QStringList{"ZS1A 40m CW 0"} << -1;
    QTest::newRow("band in capitals") << "ZS1A 13CM FT8 0" << QStringList{"ZS1A 13cm FT8 0"} << 0;
    QTest::newRow("QSO without a band") << "ZS1A 20m CW 0" << QStringList{"ZS1A - CW 0"} << 0;

    // Callsigns and their portable forms.
    QTest::newRow("lower-case call in the journal") << "UA3ABC 20m CW 0" << QStringList{"ua3abc 20m CW 0"} << 0;
    QTest::newRow("/P confirms the QSO without it") << "UA3ABC/P 20m CW 0" << QStringList{"UA3ABC 20m CW 0"} << 0;
    QTest::newRow("QSO with /P, confirmation without") << "UA3ABC 20m CW 0" << QStringList{"UA3ABC/P 20m CW 0"} << 0;
    QTest::newRow("/QRP and /M") << "UA3ABC/QRP 20m CW 0" << QStringList{"UA3ABC/M 20m CW 0"} << 0;
    // A prefix is kept when callsigns are compared, unlike /P, /M and /QRP, which are dropped on
    // either side.
    QTest::newRow("prefix: another entity") << "DL/UA3ABC 20m CW 0" << QStringList{"UA3ABC 20m CW 0"} << -1;
    QTest::newRow("prefix on both") << "DL/UA3ABC 20m CW 0" << QStringList{"dl/ua3abc 20m CW 0"} << 0;
    QTest::newRow("district suffix: another place") << "UA3ABC/9 20m CW 0" << QStringList{"UA3ABC 20m CW 0"} << -1;
    QTest::newRow("/MM: another place") << "UA3ABC/MM 20m CW 0" << QStringList{"UA3ABC 20m CW 0"} << -1;
    QTest::newRow("other call") << "UA3ABD 20m CW 0" << QStringList{"UA3ABC 20m CW 0"} << -1;
    // The spelling outranks the time: the first QSO is 0 minutes away and the second 20, yet the
    // second wins because it has the same /P.
    QTest::newRow("same spelling first") << "UA3ABC/P 20m CW 0" << QStringList{"UA3ABC 20m CW 0", "UA3ABC/P 20m CW 20"} << 1;

    // The 30-minute window.
    QTest::newRow("29 minutes later") << "ZS1A 20m CW 0" << QStringList{"ZS1A 20m CW 29"} << 0;
    QTest::newRow("29 minutes earlier") << "ZS1A 20m CW 0" << QStringList{"ZS1A 20m CW -29"} << 0;
    // The window includes its end: 1800 s still matches, and 1801 s in the next case does not.
    QTest::newRow("30 minutes") << "ZS1A 20m CW 0" << QStringList{"ZS1A 20m CW 30"} << 0;
    QTest::newRow("30 minutes 1 second") << "ZS1A 20m CW 0" << QStringList{"ZS1A 20m CW 30:1"} << -1;
    QTest::newRow("31 minutes later") << "ZS1A 20m CW 0" << QStringList{"ZS1A 20m CW 31"} << -1;
    QTest::newRow("31 minutes earlier") << "ZS1A 20m CW 0" << QStringList{"ZS1A 20m CW -31"} << -1;

    // Two candidates.
    QTest::newRow("two: the closer") << "ZS1A 20m CW 0" << QStringList{"ZS1A 20m CW 20", "ZS1A 20m CW -5"} << 1;
    // FT8 is 1 minute away and in the same group, FT4 is 25 minutes away but is the same mode
    // after normalising, so the mode decides before the distance.
    QTest::newRow("two: exact mode before closer") << "ZS1A 20m MFSK/FT4 0" << QStringList{"ZS1A 20m FT8 1", "ZS1A 20m FT4 25"} << 1;
    QTest::newRow("two: exact mode, FT8") << "ZS1A 20m FT8 0 DATA" << QStringList{"ZS1A 20m FT8 -20", "ZS1A 20m MFSK/FT4 0"} << 0;
    // The QSO without a mode starts at the very same minute, but a known mode that agrees is
    // stronger evidence than closeness.
    QTest::newRow("two: known mode before unknown") << "ZS1A 20m CW 0" << QStringList{"ZS1A 20m - 0", "ZS1A 20m CW 10"} << 1;
    QTest::newRow("two: known band before unknown") << "ZS1A 20m CW 0" << QStringList{"ZS1A - CW 0", "ZS1A 20m CW 10"} << 1;
    // Both are 600 s away, one later and one earlier; on a tie the journal's order decides, so the
    // result does not depend on the direction.
    QTest::newRow("two: equally close, the first") << "ZS1A 20m CW 0" << QStringList{"ZS1A 20m CW 10", "ZS1A 20m CW -10"} << 0;
    QTest::newRow("two: one in the window") << "ZS1A 20m CW 0" << QStringList{"ZS1A 20m CW -40", "ZS1A 20m CW 30"} << 1;
    // The other group removes FT8 before distances are compared, so its exact start does not help
    // it.
    QTest::newRow("two: one in the group") << "ZS1A 20m SSB/USB 0" << QStringList{"ZS1A 20m FT8 0", "ZS1A 20m SSB/USB 12"} << 1;
    QTest::newRow("none in the journal") << "ZS1A 20m CW 0" << QStringList{} << -1;
  }
  void match() {
    QFETCH(QString, confirmation);
    QFETCH(QStringList, journal);
    QFETCH(int, expected);
    // Candidates keep the order of the journal column, because the matcher answers with an index
    // into this vector.
    std::vector<QslMatchValues> candidates;
    for (const QString& q : journal) candidates.push_back(Values(q));
    QCOMPARE(MatchConfirmation(Values(confirmation), candidates), expected);
  }

  // A confirmation or a QSO without a readable start matches nothing.
  void noStart() {
    // The journal holds a copy of the confirmation, and the first check proves that the pair
    // matches. Each later -1 can then come only from hasStart, as startUtc stays equal throughout.
    QslMatchValues c = Values(u"ZS1A 20m CW 0"_s);
    std::vector<QslMatchValues> journal{c};
    QCOMPARE(MatchConfirmation(c, journal), 0);
    journal[0].hasStart = false;
    QCOMPARE(MatchConfirmation(c, journal), -1);
    // Restored first, so that the last check tests the confirmation's missing start alone.
    journal[0].hasStart = true;
    c.hasStart = false;
    QCOMPARE(MatchConfirmation(c, journal), -1);
  }

  void groups_data() {
    // The mode columns hold QByteArray, so the rows must build it explicitly; a bare literal would
    // be stored as a QString and fail the column's type check.
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<QByteArray>("submode");
    QTest::addColumn<int>("group");
    QTest::addColumn<QByteArray>("normalMode");
    QTest::addColumn<QByteArray>("normalSubmode");
    QTest::newRow("CW") << QByteArray("CW") << QByteArray() << int(ModeGroup::Cw) << QByteArray("CW") << QByteArray();
    // Small letters are accepted, and a sideband given as the mode moves to the submode: "usb"
    // becomes SSB with USB.
    QTest::newRow("USB") << QByteArray("usb") << QByteArray() << int(ModeGroup::Phone) << QByteArray("SSB") << QByteArray("USB");
    QTest::newRow("SSB/LSB") << QByteArray("SSB") << QByteArray("LSB") << int(ModeGroup::Phone) << QByteArray("SSB") << QByteArray("LSB");
    QTest::newRow("AM") << QByteArray("AM") << QByteArray() << int(ModeGroup::Phone) << QByteArray("AM") << QByteArray();
    QTest::newRow("C4FM") << QByteArray("C4FM") << QByteArray() << int(ModeGroup::Phone) << QByteArray("DIGITALVOICE") << QByteArray("C4FM");
    QTest::newRow("FT8") << QByteArray("FT8") << QByteArray() << int(ModeGroup::Data) << QByteArray("FT8") << QByteArray();
    QTest::newRow("FT4") << QByteArray("FT4") << QByteArray() << int(ModeGroup::Data) << QByteArray("MFSK") << QByteArray("FT4");
    QTest::newRow("PKT") << QByteArray("PKT") << QByteArray() << int(ModeGroup::Data) << QByteArray("PKT") << QByteArray();
    // A mode that the table does not know counts as DATA, and its mode and submode come back
    // unchanged.
    QTest::newRow("OLIVIA, not in the table") << QByteArray("OLIVIA") << QByteArray("OLIVIA 8/250") << int(ModeGroup::Data) << QByteArray("OLIVIA") << QByteArray("OLIVIA 8/250");
    QTest::newRow("SSTV") << QByteArray("SSTV") << QByteArray() << int(ModeGroup::Image) << QByteArray("SSTV") << QByteArray();
    QTest::newRow("ATV") << QByteArray("ATV") << QByteArray() << int(ModeGroup::Image) << QByteArray("ATV") << QByteArray();
    // An empty mode is Unknown and does not fall into DATA as an unlisted one does.
    QTest::newRow("none") << QByteArray() << QByteArray() << int(ModeGroup::Unknown) << QByteArray() << QByteArray();
  }
  void groups() {
    QFETCH(QByteArray, mode);
    QFETCH(QByteArray, submode);
    QFETCH(int, group);
    QCOMPARE(int(ModeGroupOf(mode, submode)), group);
    const ModeKey key = NormalMode(mode, submode);
    // QTEST compares with the named column of the current row, so these two need no QFETCH.
    QTEST(key.mode, "normalMode");
    QTEST(key.submode, "normalSubmode");
  }

  void groupNames() {
    QCOMPARE(ModeGroupByName("DATA"), ModeGroup::Data);
    QCOMPARE(ModeGroupByName("phone"), ModeGroup::Phone);
    QCOMPARE(ModeGroupByName("CW"), ModeGroup::Cw);
    QCOMPARE(ModeGroupByName("IMAGE"), ModeGroup::Image);
    // Only group names are accepted: FT8 belongs to the DATA group, but as a name it gives
    // Unknown.
    QCOMPARE(ModeGroupByName("FT8"), ModeGroup::Unknown);
  }
};

// The main function made here runs without a GUI, so the test needs no display.
QTEST_GUILESS_MAIN(TestQslMatch)
#include "test_qslmatch.moc"
