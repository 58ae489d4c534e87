// The QSO between its three forms (the journal's record with the companion's fields, the Qso
// value, ADIF), and the store that carries out changes on both files and tells its watchers.
#include "fixtures/FileBytes.h"
#include "fixtures/TempAppDir.h"
#include "platform/LargeBuffer.h"
#include "rig/RigMode.h"
#include "rig/RigState.h"
#include "store/AdifCompanion.h"
#include "store/AdifMapping.h"
#include "store/QsoConvert.h"
#include "store/AdifJob.h"
#include "store/QslStates.h"
#include "store/QsoStore.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>
#include <thread>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Qso)

namespace {

QDateTime Utc(int y, int mo, int d, int h, int mi, int s = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// A QSO as a record and the companion keep it, read back as the export reads it.
Qso ThroughRecordAndCompanion(const Qso& qso, QByteArray* record = nullptr, QByteArray* kept = nullptr) {
  const JournalRecord stored = RecordFromQso(qso);
  const QByteArray fields = CompanionFieldsOf(qso, stored.bytes.data());
  const CompanionRow row = MakeCompanionRow(stored.bytes.data(), 0, 0, fields);
  AdifRecord derived, merged;
  AdifFieldsFromJournal(stored.bytes.data(), derived);
  MergeCompanion(derived, row, RecordPrints(stored.bytes.data()), merged);
  if (record) *record = QByteArray(stored.bytes.data(), kJournalRecordSize);
  if (kept) *kept = fields;
  return QsoFromAdif(merged);
}

// The radio's ADIF mode of `m` as a QSO keeps it.
AdifMode ModeOf(RigMode m) {
  const AdifModeName n = AdifModeOf(m);
  return {QByteArray(n.mode.data(), qsizetype(n.mode.size())), QByteArray(n.submode.data(), qsizetype(n.submode.size()))};
}

QString ShowAdif(const AdifRecord& r) {
  QStringList out;
  for (const AdifField& f : r) out << QString::fromUtf8(f.name + "=" + f.value);
  return out.join(u' ');
}

}  // namespace

class TestQsoStore : public QObject {
  Q_OBJECT
 private slots:
  // One table: a record's texts, the Qso they stand for, and its ADIF fields; then the same
  // QSO with what only the companion keeps, through record and companion and back.
  void conversions_data() {
    QTest::addColumn<QStringList>("texts");  // date, time, frequency, call, name, rst1, rst2, qth, note
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<quint64>("hz");
    QTest::addColumn<QByteArray>("band");
    QTest::addColumn<QByteArray>("reportMode");  // what the record alone says
    QTest::addColumn<QString>("adif");           // the ADIF fields of the record alone
    QTest::addColumn<QByteArray>("mode");        // the mode the QSO really had
    QTest::addColumn<QByteArray>("submode");

    auto row = [](const char* name, QStringList texts, bool confirmed, QDateTime start, quint64 hz,
                  const char* band, const char* reportMode, const QString& adif, const char* mode,
                  const char* submode) {
      QTest::newRow(name) << texts << confirmed << start << hz << QByteArray(band) << QByteArray(reportMode)
                          << adif << QByteArray(mode) << QByteArray(submode);
    };
    row("HF phone", {u"14.12.2024"_s, u"14:30:0"_s, u"14 195.00"_s, u"UA3AA"_s, u"Иван"_s, u"59"_s, u"57"_s, u"Москва"_s, u"n1"_s},
        true, Utc(2024, 12, 14, 14, 30), 14'195'000, "20m", "SSB",
        u"CALL=UA3AA QSO_DATE=20241214 TIME_ON=1430 FREQ=14.195 BAND=20m MODE=SSB RST_RCVD=59 RST_SENT=57 "
        u"NAME=Иван QTH=Москва COMMENT=n1 QSL_RCVD=Y"_s, "SSB", "USB");
    row("HF CW, seconds in the field", {u"5.3.2008"_s, u"9:5:3"_s, u"7 040.00"_s, u"DL1ABC"_s, u"Hans"_s, u"599"_s, u"579"_s, u"Bonn"_s, u""_s},
        false, Utc(2008, 3, 5, 9, 5, 3), 7'040'000, "40m", "CW",
        u"CALL=DL1ABC QSO_DATE=20080305 TIME_ON=090503 FREQ=7.040 BAND=40m MODE=CW RST_RCVD=599 RST_SENT=579 "
        u"NAME=Hans QTH=Bonn QSL_RCVD=N"_s, "CW", "");
    row("2 m FM", {u"1.7.2025"_s, u"18:0:0"_s, u"144 300.00"_s, u"RA3ABC"_s, u"Пётр"_s, u"59"_s, u"59"_s, u"Тула"_s, u""_s},
        false, Utc(2025, 7, 1, 18, 0), 144'300'000, "2m", "SSB",
        u"CALL=RA3ABC QSO_DATE=20250701 TIME_ON=1800 FREQ=144.300 BAND=2m MODE=SSB RST_RCVD=59 RST_SENT=59 "
        u"NAME=Пётр QTH=Тула QSL_RCVD=N"_s, "FM", "");
    row("70 cm", {u"2.7.2025"_s, u"6:15:0"_s, u"432 100.00"_s, u"UA3XYZ"_s, u"Ivan"_s, u"59"_s, u"55"_s, u"Omsk"_s, u""_s},
        false, Utc(2025, 7, 2, 6, 15), 432'100'000, "70cm", "SSB",
        u"CALL=UA3XYZ QSO_DATE=20250702 TIME_ON=0615 FREQ=432.100 BAND=70cm MODE=SSB RST_RCVD=59 RST_SENT=55 "
        u"NAME=Ivan QTH=Omsk QSL_RCVD=N"_s, "SSB", "USB");
    row("23 cm", {u"3.7.2025"_s, u"7:0:0"_s, u"1296 200.00"_s, u"OH2AA"_s, u"Pekka"_s, u"599"_s, u"599"_s, u"Espoo"_s, u""_s},
        false, Utc(2025, 7, 3, 7, 0), 1'296'200'000, "23cm", "CW",
        u"CALL=OH2AA QSO_DATE=20250703 TIME_ON=070000 FREQ=1296.200 BAND=23cm MODE=CW RST_RCVD=599 RST_SENT=599 "
        u"NAME=Pekka QTH=Espoo QSL_RCVD=N"_s, "CW", "");
    row("3 cm", {u"4.7.2025"_s, u"8:0:0"_s, u"10368 100.00"_s, u"G4ABC"_s, u"John"_s, u"59"_s, u"59"_s, u"York"_s, u""_s},
        false, Utc(2025, 7, 4, 8, 0), 10'368'100'000, "3cm", "SSB",
        u"CALL=G4ABC QSO_DATE=20250704 TIME_ON=080000 FREQ=10368.100 BAND=3cm MODE=SSB RST_RCVD=59 RST_SENT=59 "
        u"NAME=John QTH=York QSL_RCVD=N"_s, "SSB", "USB");
    row("1.25 cm", {u"5.7.2025"_s, u"9:0:0"_s, u"24048 100.00"_s, u"F1ABC"_s, u"Luc"_s, u"59"_s, u"59"_s, u"Lyon"_s, u""_s},
        false, Utc(2025, 7, 5, 9, 0), 24'048'100'000, "1.25cm", "SSB",
        u"CALL=F1ABC QSO_DATE=20250705 TIME_ON=090000 FREQ=24048.100 BAND=1.25cm MODE=SSB RST_RCVD=59 RST_SENT=59 "
        u"NAME=Luc QTH=Lyon QSL_RCVD=N"_s, "SSB", "USB");
    row("two-digit year 99", {u"31.12.99"_s, u"23:59:0"_s, u"3 650.00"_s, u"UA9AA"_s, u"Oleg"_s, u"59"_s, u"59"_s, u"Omsk"_s, u""_s},
        true, Utc(1999, 12, 31, 23, 59), 3'650'000, "80m", "SSB",
        u"CALL=UA9AA QSO_DATE=19991231 TIME_ON=2359 FREQ=3.650 BAND=80m MODE=SSB RST_RCVD=59 RST_SENT=59 "
        u"NAME=Oleg QTH=Omsk QSL_RCVD=Y"_s, "SSB", "LSB");
    row("two-digit year 65", {u"14.12.65"_s, u"10:0:0"_s, u"14 050.00"_s, u"UA1AA"_s, u"Boris"_s, u"599"_s, u"599"_s, u"Pskov"_s, u""_s},
        false, Utc(1965, 12, 14, 10, 0), 14'050'000, "20m", "CW",
        u"CALL=UA1AA QSO_DATE=19651214 TIME_ON=1000 FREQ=14.050 BAND=20m MODE=CW RST_RCVD=599 RST_SENT=599 "
        u"NAME=Boris QTH=Pskov QSL_RCVD=N"_s, "CW", "");
  }
  void conversions() {
    QFETCH(QStringList, texts);
    QFETCH(bool, confirmed);
    QFETCH(QDateTime, start);
    QFETCH(quint64, hz);
    QFETCH(QByteArray, band);
    QFETCH(QByteArray, reportMode);
    QFETCH(QString, adif);
    QFETCH(QByteArray, mode);
    QFETCH(QByteArray, submode);

    JournalTexts t;
    const int columns[] = {colDate, colTime, colFrequency, colCallsign, colName, colRst1, colRst2, colQth, colNote};
    for (int i = 0; i < 9; ++i) t[size_t(columns[i])] = texts[i];
    const JournalRecord record = PackRecord(t, confirmed);

    // Record -> Qso -> ADIF, and back to the same record, in one line.
    const Qso fromRecord = QsoFromRecord(record.bytes.data());
    const bool sameRecord = QByteArray(RecordFromQso(fromRecord).bytes.data(), kJournalRecordSize) ==
                            QByteArray(record.bytes.data(), kJournalRecordSize);
    auto line = [](const QDateTime& start, quint64 hz, const QByteArray& band, const QByteArray& mode,
                   const QString& adif, bool sameRecord) {
      return u"%1 %2 Hz %3 %4 | %5 | record %6"_s.arg(start.toString(Qt::ISODate)).arg(hz)
          .arg(QString::fromLatin1(band), QString::fromLatin1(mode), adif, sameRecord ? u"same"_s : u"changed"_s);
    };
    QCOMPARE(line(fromRecord.start, fromRecord.hz, fromRecord.band, fromRecord.mode.mode,
                  ShowAdif(AdifFromQso(fromRecord)), sameRecord),
             line(start, hz, band, reportMode, adif, true));
    QCOMPARE(fromRecord.callsign, texts[3]);
    QCOMPARE(fromRecord.name, texts[4]);
    QCOMPARE(fromRecord.paperQslReceived, confirmed);

    // The QSO as it really was: exact Hz, its mode and seconds, the station's and the
    // services' states; the record takes what it can, the companion the rest.
    Qso real = fromRecord;
    // Seconds the record cannot hold (where it holds them, they are the record's).
    if (!fromRecord.startHasSeconds) real.start = start.addSecs(17);
    real.startHasSeconds = true;
    real.hz = hz + 3;  // below the display's 10 Hz step
    real.mode = {mode, submode};
    real.dxGrid = u"KO85"_s;
    real.ownCall = u"RZ3AA"_s;
    real.ownLocator = u"KO85ts"_s;
    real.lotw = {"Y", "Y", QDate(2025, 8, 1), QDate(2025, 8, 3)};
    real.eqsl = {"Y", "N", QDate(2025, 8, 2), QDate()};
    real.clublog = {"Y", {}, QDate(2025, 8, 4), QDate()};
    real.end = real.start.addSecs(90);
    real.otherFields = {{"CONTEST_ID", "RDXC"}, {"APP_N1MM_ID", "a1"}};
    QByteArray stored, kept;
    const Qso back = ThroughRecordAndCompanion(real, &stored, &kept);
    QCOMPARE(stored, QByteArray(record.bytes.data(), kJournalRecordSize));  // journal.dat's bytes
    QVERIFY2(kept.contains("<FREQ:"), kept.constData());
    QCOMPARE(back.start, real.start);
    QCOMPARE(back.startHasSeconds, true);
    QCOMPARE(back.hz, real.hz);
    QCOMPARE(back.band, band);
    QCOMPARE(back.mode, real.mode);
    QCOMPARE(back.lotw, real.lotw);
    QCOMPARE(back.eqsl, real.eqsl);
    QCOMPARE(back.clublog, real.clublog);
    QCOMPARE(back.end, real.end);
    QCOMPARE(back.dxGrid, real.dxGrid);
    QCOMPARE(back.ownCall, real.ownCall);
    QCOMPARE(back.ownLocator, real.ownLocator);
    QCOMPARE(back.otherFields, real.otherFields);
    QCOMPARE(back, real);
  }

  // Every mode of the radio's table, through the record and the companion and back.
  void modesOfTheRadio_data() {
    QTest::addColumn<int>("rigMode");
    for (const RigModeRow& row : kRigModes)
      QTest::addRow("%d %s", int(row.mode), row.label) << int(row.mode);
  }
  void modesOfTheRadio() {
    QFETCH(int, rigMode);
    const AdifMode m = ModeOf(RigMode(rigMode));
    // Reports that would say another mode: the radio's counts.
    const JournalTexts opened = NewQsoTexts(Utc(2025, 7, 1, 18, 0, 42), 144'300'000);
    JournalTexts shown = opened;
    shown[colCallsign] = u"ra3abc"_s;
    shown[colRst1] = shown[colRst2] = m.mode == "CW" ? u"59"_s : u"599"_s;
    const Qso q = QsoOfNewRecord(shown, false, opened, Utc(2025, 7, 1, 18, 0, 42), 144'300'000, m);
    const Qso back = ThroughRecordAndCompanion(q);
    // A mode no QSO is made in leaves the reports' guess.
    const AdifMode guess{"CW", {}};  // from the "599" reports
    QCOMPARE(back.mode, m.isEmpty() ? guess : m);
    QCOMPARE(back.hz, quint64(144'300'000));
    QCOMPARE(back.callsign, u"RA3ABC"_s);
    QCOMPARE(back.start, Utc(2025, 7, 1, 18, 0, 42));
  }

  // The editor's new record: the clock's date and time, the radio's frequency; what the
  // operator changed in those fields wins over the moment of opening.
  void newRecordFromTheEditor_data() {
    QTest::addColumn<QString>("time");       // typed over the opened one (empty: kept)
    QTest::addColumn<QString>("frequency");  // the same
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<quint64>("hz");
    QTest::newRow("as opened") << QString() << QString() << Utc(2025, 1, 2, 9, 5, 3) << quint64(14'195'120);
    QTest::newRow("time typed") << u"8:00"_s << QString() << Utc(2025, 1, 2, 8, 0) << quint64(14'195'120);
    QTest::newRow("frequency typed") << QString() << u"14 200.00"_s << Utc(2025, 1, 2, 9, 5, 3)
                                     << quint64(14'200'000);
  }
  void newRecordFromTheEditor() {
    QFETCH(QString, time);
    QFETCH(QString, frequency);
    QFETCH(QDateTime, start);
    QFETCH(quint64, hz);
    const QDateTime at = Utc(2025, 1, 2, 9, 5, 3);
    const JournalTexts opened = NewQsoTexts(at, 14'195'120);
    QCOMPARE(opened[colDate], u"2.1.2025"_s);
    QCOMPARE(opened[colTime], u"9:5:3"_s);
    QCOMPARE(opened[colFrequency], u"14 195.12"_s);
    QCOMPARE(opened[colQsl], kNoQsl);
    JournalTexts shown = opened;
    if (!time.isEmpty()) shown[colTime] = time;
    if (!frequency.isEmpty()) shown[colFrequency] = frequency;
    shown[colCallsign] = u"UA3AA"_s;
    const Qso q = ThroughRecordAndCompanion(
        QsoOfNewRecord(shown, false, opened, at, 14'195'120, ModeOf(RigMode::Usb)));
    QCOMPARE(q.start, start);
    QCOMPARE(q.hz, hz);
    QCOMPARE(q.mode, (AdifMode{"SSB", "USB"}));
    // Without the radio, the record is the QSO: nothing for the companion.
    const JournalTexts plain = NewQsoTexts(at, 0);
    QVERIFY(plain[colFrequency].isEmpty());
    JournalTexts typed = plain;
    typed[colCallsign] = u"UA3AA"_s;
    const Qso byHand = QsoOfNewRecord(typed, false, plain, at, 0, {});
    QCOMPARE(CompanionFieldsOf(byHand, RecordFromQso(byHand).bytes.data()), QByteArray());
  }

  // The store: each change on journal.dat and the companion, and the signals its watchers
  // follow, in order.
  void storeChangesAndTellsItsWatchers() {
    TempAppDir dir(TempAppDir::WithEmptyJournal);
    QsoStore store;
    bool mapped = false;
    QCOMPARE(int(store.map(&mapped)), int(JournalFailure::None));
    QStringList told;
    connect(&store, &QsoStore::aboutToAppend, this, [&](qint64 i) { told << u"aboutToAppend %1 (%2)"_s.arg(i).arg(store.count()); });
    connect(&store, &QsoStore::appended, this, [&](qint64 i) { told << u"appended %1 (%2)"_s.arg(i).arg(store.count()); });
    connect(&store, &QsoStore::replaced, this, [&](qint64 i) { told << u"replaced %1"_s.arg(i); });
    connect(&store, &QsoStore::aboutToRemove, this, [&](qint64 i) { told << u"aboutToRemove %1 (%2)"_s.arg(i).arg(store.count()); });
    connect(&store, &QsoStore::removed, this, [&](qint64 i) { told << u"removed %1 (%2)"_s.arg(i).arg(store.count()); });
    QSignalSpy problems(&store, &QsoStore::companionProblem);

    const QDateTime at = Utc(2025, 7, 1, 18, 0, 42);
    auto add = [&](const QString& call, quint64 hz, RigMode mode) {
      const JournalTexts opened = NewQsoTexts(at, hz);
      JournalTexts shown = opened;
      shown[colCallsign] = call;
      shown[colRst1] = shown[colRst2] = u"59"_s;
      shown[colName] = u"Имя, что длиннее двадцати пяти букв поля"_s;
      const Qso q = QsoOfNewRecord(shown, false, opened, at, hz, ModeOf(mode));
      QVERIFY(!store.add(q, shown, false).failed());
    };
    add(u"RA3ABC"_s, 144'300'000, RigMode::Fm);
    add(u"UA3AA"_s, 7'050'000, RigMode::Lsb);
    QCOMPARE(store.count(), 2);
    QCOMPARE(Bytes(JournalFilePath()), QByteArray(store.recordBytes(), 2 * kJournalRecordSize));
    // The grid shows the name as typed; the record keeps its 25 letters.
    QCOMPARE(store.text(0, colName), u"Имя, что длиннее двадцати пяти букв поля"_s);
    QCOMPARE(UnpackField(store.record(0), colName), u"Имя, что длиннее двадцати"_s);
    QCOMPARE(UnpackField(store.record(0), colFrequency), u"144 300."_s);

    JournalTexts edited = store.texts(1);
    edited[colRst1] = u"57"_s;
    QVERIFY(!store.edit(1, edited, true).failed());
    QVERIFY(RecordConfirmed(store.record(1)));
    QVERIFY(!store.remove(0).failed());
    QCOMPARE(store.count(), 1);
    QCOMPARE(Bytes(JournalFilePath()), QByteArray(store.recordBytes(), kJournalRecordSize));
    QCOMPARE(UnpackField(store.record(0), colCallsign), u"UA3AA"_s);
    QCOMPARE(store.text(0, colRst1), u"57"_s);
    QCOMPARE(told, QStringList({u"aboutToAppend 0 (0)"_s, u"appended 0 (1)"_s, u"aboutToAppend 1 (1)"_s,
                                u"appended 1 (2)"_s, u"replaced 1"_s, u"aboutToRemove 0 (2)"_s, u"removed 0 (1)"_s}));
    QCOMPARE(problems.count(), 0);

    // The companion follows: the QSO left has its exact mode and seconds.
    CompanionReader reader;
    QVERIFY(reader.open());
    CompanionRow row;
    QVERIFY(reader.next(row));
    QCOMPARE(row.call, QByteArray("UA3AA"));
    QVERIFY2(row.fields.contains("<SUBMODE:3>LSB") && row.fields.contains("<TIME_ON:6>180042") &&
                 row.fields.contains("<NAME:"),
             row.fields.constData());
    QVERIFY(!reader.next(row));
  }

  // An import is the store's own change: it holds the new journal at once (whether it maps the
  // file or reads it), says so with a reset and `imported`, and does that on its own thread
  // when the import runs on a worker, as the window runs it.
  void importTellsItsWatchers_data() {
    QTest::addColumn<bool>("mapping");
    QTest::addColumn<bool>("onWorker");
    QTest::newRow("mapped, on the store's thread") << true << false;
    QTest::newRow("mapped, on a worker") << true << true;
    QTest::newRow("read, on a worker") << false << true;
  }
  void importTellsItsWatchers() {
    QFETCH(bool, mapping);
    QFETCH(bool, onWorker);
    TempAppDir dir(TempAppDir::WithEmptyJournal);
    QsoStore::SetMappingAllowed(mapping);
    QsoStore store;
    bool mapped = false;
    QCOMPARE(int(store.map(&mapped)), int(JournalFailure::None));
    if (!mapped) store.install(LargeBuffer());
    const QDateTime at = Utc(2025, 7, 1, 18, 0, 0);
    JournalTexts shown = NewQsoTexts(at, 7'050'000);
    shown[colCallsign] = u"UA3AA"_s;
    QVERIFY(!store.add(QsoOfNewRecord(shown, false, shown, at, 7'050'000, ModeOf(RigMode::Lsb)), shown, false).failed());

    const QString file = dir.path() + u"/two.adi"_s;
    PutBytes(file, "<EOH>\n<CALL:5>DL1AB <QSO_DATE:8>20250702 <TIME_ON:4>1200 <FREQ:6>14.074 <MODE:3>FT8 <EOR>\n"
                   "<CALL:5>UA3AA <QSO_DATE:8>20250701 <TIME_ON:4>1800 <FREQ:5>7.050 <EOR>\n"
                   "<CALL:5>K1ABC <QSO_DATE:8>20250703 <TIME_ON:4>0100 <FREQ:6>21.074 <MODE:3>FT8 <EOR>\n");
    QStringList told;
    const QThread* own = store.thread();
    bool elsewhere = false;
    auto note = [&](const QString& what) {
      elsewhere = elsewhere || QThread::currentThread() != own;
      told << what;
    };
    connect(&store, &QsoStore::aboutToReset, this, [&] { note(u"aboutToReset (%1)"_s.arg(store.count())); });
    connect(&store, &QsoStore::wasReset, this, [&] { note(u"wasReset (%1)"_s.arg(store.count())); });
    connect(&store, &QsoStore::imported, this, [&](qint64 first, qint64 n) { note(u"imported %1 %2"_s.arg(first).arg(n)); });
    AdifImportResult r;
    if (onWorker) {
      bool done = false;
      std::thread worker([&] {
        r = store.importAdif(file);
        done = true;
      });
      QVERIFY(QTest::qWaitFor([&] { return done; }, 10000));
      worker.join();
    } else {
      r = store.importAdif(file);
    }
    QsoStore::SetMappingAllowed(true);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.summary.imported, 2);  // the QSO with UA3AA is there already
    QCOMPARE(told, QStringList({u"aboutToReset (1)"_s, u"wasReset (3)"_s, u"imported 1 2"_s}));
    QVERIFY(!elsewhere);
    QCOMPARE(store.count(), 3);
    QCOMPARE(Bytes(JournalFilePath()), QByteArray(store.recordBytes(), 3 * kJournalRecordSize));
    QCOMPARE(UnpackField(store.record(2), colCallsign), u"K1ABC"_s);
    QCOMPARE(store.buffer().mapsFile(), mapping);
  }

  // The store's QSO of a record with its companion row: two QSOs of the same date, time and
  // call (the second is that key's occurrence 1) each get their own row's states; a record
  // without a row gets none, whether the index knows the states or not.
  void storedQsoTakesItsOwnRow() {
    TempAppDir dir(TempAppDir::WithEmptyJournal);
    PutBytes(dir.path() + "/log.adi",
             "<EOH>\r\n"
             "<CALL:5>K1ABC<QSO_DATE:8>20240203<TIME_ON:4>1200<FREQ:6>14.074<MODE:3>FT8<LOTW_QSL_SENT:1>Y"
             "<LOTW_QSLSDATE:8>20240204<EOR>\r\n"
             "<CALL:5>K1ABC<QSO_DATE:8>20240203<TIME_ON:4>1200<FREQ:5>7.074<MODE:3>FT8<EQSL_QSL_RCVD:1>Y"
             "<EQSL_QSLRDATE:8>20240301<EOR>\r\n"
             "<CALL:5>DL1AB<QSO_DATE:8>20240205<TIME_ON:4>1300<EOR>\r\n");
    const AdifImportResult r = ImportAdif(dir.path() + "/log.adi");
    QVERIFY2(r.ok, qPrintable(r.error));
    QsoStore store;
    QCOMPARE(store.load(), JournalFailure::None);
    QCOMPARE(store.count(), 3);
    for (bool indexed : {false, true}) {
      if (indexed) {
        store.startIndexing();
        store.finishIndexing();
        QVERIFY(store.qslStatesKnown());
        QCOMPARE(int(store.qslStates(0)), int(QslState::LotwSent));
        QCOMPARE(int(store.qslStates(1)), int(QslState::EqslReceived));
        QCOMPARE(int(store.qslStates(2)), 0);
      }
      const Qso first = store.storedQso(0), second = store.storedQso(1), third = store.storedQso(2);
      QCOMPARE(first.lotw.sent, QByteArray("Y"));
      QCOMPARE(first.lotw.sentOn, QDate(2024, 2, 4));
      QVERIFY(first.eqsl.isEmpty());
      QCOMPARE(second.eqsl.received, QByteArray("Y"));
      QCOMPARE(second.eqsl.receivedOn, QDate(2024, 3, 1));
      QVERIFY(second.lotw.isEmpty());
      QCOMPARE(second.hz, quint64(7'074'000));
      QVERIFY(third.lotw.isEmpty() && third.eqsl.isEmpty());
      QCOMPARE(third.callsign, u"DL1AB"_s);
    }
  }

  // The routes' states a companion row's fields give, read as the row keeps them; the same
  // states as the QSO of those fields has them.
  void routeStatesOfFields_data() {
    QTest::addColumn<QByteArray>("fields");
    QTest::addColumn<int>("states");
    using namespace QslState;
    QTest::newRow("none") << QByteArray("<MODE:3>FT8<GRIDSQUARE:4>KO85") << 0;
    QTest::newRow("LoTW received") << QByteArray("<MODE:3>FT8<LOTW_QSL_RCVD:1>Y<LOTW_QSLRDATE:8>20240101") << int(LotwReceived);
    QTest::newRow("LoTW verified, lower case") << QByteArray("<LOTW_QSL_RCVD:1>v") << int(LotwReceived);
    QTest::newRow("LoTW sent, not received") << QByteArray("<LOTW_QSL_SENT:1>Y<LOTW_QSL_RCVD:1>N") << int(LotwSent);
    QTest::newRow("LoTW requested is not sent") << QByteArray("<LOTW_QSL_SENT:1>R") << 0;
    QTest::newRow("eQSL both") << QByteArray("<EQSL_QSL_SENT:1>Y<EQSL_QSL_RCVD:1>Y") << int(EqslSent | EqslReceived);
    QTest::newRow("Club Log uploaded") << QByteArray("<CLUBLOG_QSO_UPLOAD_STATUS:1>Y") << int(ClublogSent);
    QTest::newRow("Club Log modified since") << QByteArray("<CLUBLOG_QSO_UPLOAD_STATUS:1>M") << 0;
    QTest::newRow("every one") << QByteArray("<CLUBLOG_QSO_UPLOAD_STATUS:1>Y<EQSL_QSL_RCVD:1>V<EQSL_QSL_SENT:1>Y"
                                             "<LOTW_QSL_SENT:1>Y<LOTW_QSL_RCVD:1>Y")
                               << int(LotwReceived | LotwSent | EqslReceived | EqslSent | ClublogSent);
    // A name that only begins like a route's, a value that only begins with Y, an emptied field.
    QTest::newRow("names alike") << QByteArray("<LOTW_QSL_RCVD_VIA:1>Y<APP_LOTW_QSL_RCVD:1>Y") << 0;
    QTest::newRow("longer value") << QByteArray("<LOTW_QSL_RCVD:3>YES") << 0;
    QTest::newRow("emptied field") << QByteArray("<LOTW_QSL_RCVD:0><EQSL_QSL_RCVD:1>Y") << int(EqslReceived);
    // A damaged length ends the reading: what came before it counts, nothing after it.
    QTest::newRow("cut short") << QByteArray("<EQSL_QSL_SENT:1>Y<LOTW_QSL_RCVD:9>Y") << int(EqslSent);
    QTest::newRow("no number") << QByteArray("<LOTW_QSL_RCVD:x>Y<EQSL_QSL_SENT:1>Y") << 0;
  }
  void routeStatesOfFields() {
    QFETCH(QByteArray, fields);
    QFETCH(int, states);
    QCOMPARE(int(QslStatesOfFields(fields)), states);
    // The QSO's own states agree wherever the fields read whole.
    if (QTest::currentDataTag() != QByteArray("cut short") && QTest::currentDataTag() != QByteArray("no number")) {
      AdifRecord record;
      QByteArray rest = fields;
      while (rest.startsWith('<')) {
        const qsizetype colon = rest.indexOf(':'), close = rest.indexOf('>');
        const int len = rest.mid(colon + 1, close - colon - 1).toInt();
        record.add(rest.mid(1, colon - 1), rest.mid(close + 1, len));
        rest = rest.mid(close + 1 + len);
      }
      QCOMPARE(int(QslStatesOf(QsoFromAdif(record))), states);
    }
  }
};

QTEST_GUILESS_MAIN(TestQsoStore)
#include "test_qsostore.moc"
