// WSJT-X and JTDX logging into the main window's journal over real UDP on 127.0.0.1: the grid,
// journal.dat, the status-bar panel, and the ADIF export of what was stored.
#include "adif/AdiReader.h"
#include "exchange/AdifExchange.h"
#include "store/AdifMapping.h"
#include "app/TfrmMain.h"
#include "qso/FrequencyText.h"
#include "fixtures/FileBytes.h"
#include "fixtures/ModalHelper.h"
#include "fixtures/TempAppDir.h"
#include "fixtures/WsjtxEncoder.h"
#include "logbook/JournalModel.h"
#include "logbook/Logbook.h"
#include "logbook/TfrmEditRecord.h"
#include "wsjtx/WsjtxControl.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QNetworkProxy>
#include <QUdpSocket>
#include <ctime>
#include <memory>

namespace {

// Binding to port 0 lets the system choose an unused port. The socket closes on return, so the
// listener of the window can then bind that number itself.
quint16 FreePort() {
  QUdpSocket s;
  s.bind(QHostAddress::LocalHost, 0);
  return s.localPort();
}

// A main window whose options.ini has the listener on, started and loaded.
struct Station {
  // Member order matters. The port is chosen before the constructor body writes it to options.ini,
  // and members are destroyed in reverse, so the window is gone before the directory it works in.
  TempAppDir dir{TempAppDir::WithEmptyJournal};
  quint16 port = FreePort();
  std::unique_ptr<TfrmMain> w;
  QUdpSocket sender;

  Station() {
    // Written before the window is made, so the settings are on disk whenever the window reads
    // them.
    PutBytes(dir.path() + "/options.ini",
             "[WSJTX]\r\nEnabled=1\r\nPort=" + QByteArray::number(port) + "\r\n");
    w = std::make_unique<TfrmMain>();
    // Set before anything is sent. A QSO whose second datagram never comes is held for this long,
    // so a short window keeps the tests quick.
    w->wsjtx()->listener()->setPairWindow(100);
    w->TimerTimer();
    QTRY_VERIFY(w->logbook()->loaded());
  }
  void send(const QByteArray& d) { sender.writeDatagram(d, QHostAddress::LocalHost, port); }
  JournalModel* model() const { return w->journal(); }
  qint64 records() const { return model()->recordCount(); }
  QByteArray journal() const { return Bytes(dir.path() + "/Data/journal.dat"); }
  // The count runs from the start of the listener and includes datagrams it drops, so n is the
  // total for this Station, not the number sent since the last call. Gives false after 5 seconds.
  bool received(qint64 n) const {
    return QTest::qWaitFor([&] { return w->wsjtx()->listener()->counts().received >= n; }, 5000);
  }
  // The stored QSOs as an ADIF export gives them back.
  std::vector<AdifRecord> exported() const {
    const QString path = dir.path() + "/out.adi";
    const AdifExportResult r = ExportAdif(path);
    // A failed export gives an empty vector, which a comparison of out.size() then reports.
    if (!r.ok) return {};
    const QByteArray text = Bytes(path);
    AdiReader reader(text);
    std::vector<AdifRecord> out;
    AdifRecord q;
    while (reader.next(q)) out.push_back(q);
    return out;
  }
};

}  // namespace

// Each test builds its own Station, with its own directory, port and window. Only the time zone
// and proxy set in initTestCase are shared, and QTest runs that slot first.
class TestWsjtxWindow : public QObject {
  Q_OBJECT
 private slots:
  // Local time away from UTC, so that a time taken as local would show.
  void initTestCase() {
    qputenv("TZ", "EST5EDT");
    tzset();
    // The tests' own sockets talk to 127.0.0.1 only: no system proxy is asked.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
  }
  void storedAsSent_data();
  void storedAsSent();
  void jtdxLocalTimeAlone();
  void repeatsStayOneSecondBandIsTwo();
  void heldWhileTheJournalIsRead();
  void hostileDatagramsLeaveTheJournal();
  void editorTakesTheProgramsFrequency();
};

// Each row gives what is sent and in which order, then what the export must hold. FT4 and Q65 are
// ADIF submodes of MFSK, while FT8 and MSK144 are modes of their own and leave the submode empty.
void TestWsjtxWindow::storedAsSent_data() {
  QTest::addColumn<QString>("mode");
  QTest::addColumn<quint64>("hz");
  QTest::addColumn<bool>("adifFirst");
  QTest::addColumn<QByteArray>("band");
  QTest::addColumn<QByteArray>("adifMode");
  QTest::addColumn<QByteArray>("submode");
  QTest::newRow("FT4 on 20 m, 5 then 12") << "FT4" << quint64(14'081'234) << false << QByteArray("20m")
                                          << QByteArray("MFSK") << QByteArray("FT4");
  QTest::newRow("FT8 on 2 m, 12 then 5") << "FT8" << quint64(144'174'512) << true << QByteArray("2m")
                                         << QByteArray("FT8") << QByteArray();
  QTest::newRow("Q65 on 6 m") << "Q65" << quint64(50'276'701) << false << QByteArray("6m")
                              << QByteArray("MFSK") << QByteArray("Q65");
  QTest::newRow("MSK144 on 6 m") << "MSK144" << quint64(50'261'300) << true << QByteArray("6m")
                                 << QByteArray("MSK144") << QByteArray();
}

void TestWsjtxWindow::storedAsSent() {
  QFETCH(QString, mode);
  QFETCH(quint64, hz);
  QFETCH(bool, adifFirst);
  QFETCH(QByteArray, band);
  QFETCH(QByteArray, adifMode);
  QFETCH(QByteArray, submode);
  Station st;
  WsjtxQsoFields f;
  f.mode = mode;
  f.hz = hz;
  f.exSent = QStringLiteral("KO85");
  f.exRcvd = QStringLiteral("JO62");
  // Exactly one of the two conditions holds, so both datagrams always go out and only their order
  // changes. Together they must give one record.
  if (adifFirst) st.send(EncodeLoggedAdif(f));
  st.send(EncodeQsoLogged(f));
  if (!adifFirst) st.send(EncodeLoggedAdif(f));
  QTRY_COMPARE(st.records(), 1);
  // The journal is records only, with no header: 0 bytes when empty, 342 for one QSO, 684 for two.
  QCOMPARE(st.journal().size(), 342);
  QCOMPARE(st.model()->text(0, colCallsign), f.call);
  QCOMPARE(st.model()->text(0, colDate), QStringLiteral("9.3.2024"));
  // The grid text has no leading zeros and stops before the seconds: 14:02:15 reads "14:2:". The
  // export below must still give 140215, so the seconds cannot come from this text.
  QCOMPARE(st.model()->text(0, colTime), QStringLiteral("14:2:"));
  QCOMPARE(st.model()->text(0, colFrequency), FrequencyDisplayText(hz).left(8));
  auto* panel = st.w->findChild<QLabel*>("StatusPanelWsjtx");
  // The window is never shown here, and a child of a hidden window is not visible either, so the
  // two states are compared instead of expecting true.
  QVERIFY(panel && panel->isVisible() == st.w->isVisible());
  // The panel names the submode when there is one: the first row gives "QSO DL1ABC 20m FT4 из
  // WSJT-X".
  QCOMPARE(panel->text(), "QSO DL1ABC " + QString::fromLatin1(band) + " " +
                              QString::fromLatin1(submode.isEmpty() ? adifMode : submode) + " из WSJT-X");

  const std::vector<AdifRecord> out = st.exported();
  QCOMPARE(int(out.size()), 1);
  const AdifRecord& q = out[0];
  // Exact to the hertz, though the grid shows only 8 characters of the frequency. A FREQ that
  // cannot be read fails too, since an empty optional differs from hz.
  QCOMPARE(HzFromMhzText(q.value("FREQ")), std::optional<quint64>(hz));
  QCOMPARE(q.value("BAND").toByteArray(), band);
  QCOMPARE(q.value("MODE").toByteArray(), adifMode);
  QCOMPARE(q.value("SUBMODE").toByteArray(), submode);
  QCOMPARE(q.value("QSO_DATE").toByteArray(), QByteArray("20240309"));
  QCOMPARE(q.value("TIME_ON").toByteArray(), QByteArray("140215"));
  QCOMPARE(q.value("TIME_OFF").toByteArray(), QByteArray("140330"));
  QCOMPARE(q.text("RST_SENT"), f.sent);
  QCOMPARE(q.text("RST_RCVD"), f.rcvd);
  QCOMPARE(q.text("GRIDSQUARE"), f.grid);
  QCOMPARE(q.text("NAME"), f.name);
  QCOMPARE(q.text("COMMENT"), f.comments);
  QCOMPARE(q.text("TX_PWR"), f.power);
  QCOMPARE(q.text("STATION_CALLSIGN"), f.myCall);
  QCOMPARE(q.text("MY_GRIDSQUARE"), f.myGrid);
  QCOMPARE(q.text("STX_STRING"), f.exSent);
  QCOMPARE(q.text("SRX_STRING"), f.exRcvd);
}

// JTDX marks its UTC times as local and, with its ADIF option off, sends type 5 alone, ending
// after my grid: the QSO is stored when the pair window has passed, at the time sent.
void TestWsjtxWindow::jtdxLocalTimeAlone() {
  Station st;
  WsjtxQsoFields f;
  f.id = QStringLiteral("JTDX");
  // 0 is Qt::LocalTime. Taken at its word in EST5EDT, 14:02:15 on 9 March 2024 would be exported
  // as 19:02:15 UTC.
  f.timeSpec = 0;
  f.fields = 14;
  f.mode = QStringLiteral("FT8");
  st.send(EncodeQsoLogged(f));
  QTRY_COMPARE(st.records(), 1);
  QCOMPARE(st.model()->text(0, colTime), QStringLiteral("14:2:"));
  QCOMPARE(st.w->findChild<QLabel*>("StatusPanelWsjtx")->text(), QStringLiteral("QSO DL1ABC 20m FT8 из JTDX"));
  const std::vector<AdifRecord> out = st.exported();
  QCOMPARE(int(out.size()), 1);
  QCOMPARE(out[0].value("TIME_ON").toByteArray(), QByteArray("140215"));
  QCOMPARE(out[0].value("QSO_DATE").toByteArray(), QByteArray("20240309"));
}

// Eight datagrams in all: the first pair makes one record, the two copies add 2 x 2 = 4 repeats,
// and the pair on 7 MHz makes the second record.
void TestWsjtxWindow::repeatsStayOneSecondBandIsTwo() {
  Station st;
  WsjtxQsoFields f;
  for (int i = 0; i < 3; ++i) {  // the program's own pair, then two forwarded copies
    st.send(EncodeQsoLogged(f));
    st.send(EncodeLoggedAdif(f));
  }
  WsjtxQsoFields other = f;
  other.hz = 7'075'300;
  other.on = f.on.addSecs(40);
  st.send(EncodeQsoLogged(other));
  st.send(EncodeLoggedAdif(other));
  QVERIFY(st.received(8));
  QTRY_COMPARE(st.records(), 2);
  QCOMPARE(st.w->wsjtx()->listener()->held(), 0);  // nothing more to come
  QCOMPARE(st.w->wsjtx()->listener()->counts().repeats, 4);
  // Checked again because QTRY_COMPARE stops at the first moment the count is 2. By now all eight
  // datagrams are in and none is held, so a late third record would show.
  QCOMPARE(st.records(), 2);
  QCOMPARE(st.journal().size(), 2 * 342);
  const std::vector<AdifRecord> out = st.exported();
  QCOMPARE(out[0].value("BAND").toByteArray(), QByteArray("20m"));
  QCOMPARE(out[1].value("BAND").toByteArray(), QByteArray("40m"));
}

// While an export or import reads the journal, a QSO waits; it is stored when the work ends.
void TestWsjtxWindow::heldWhileTheJournalIsRead() {
  Station st;
  WsjtxQsoFields f;
  {
    // The logbook stays busy until the closing brace destroys this object.
    const Logbook::BusyScope busy(st.w->logbook());
    st.send(EncodeQsoLogged(f));
    st.send(EncodeLoggedAdif(f));
    QVERIFY(st.received(2));
    // The listener counts the QSO as logged although nothing is stored yet, which shows that it
    // waits behind the listener and not in the pair window.
    QTRY_COMPARE(st.w->wsjtx()->listener()->counts().logged, 1);
    QCOMPARE(st.records(), 0);
    QCOMPARE(st.journal().size(), 0);
  }
  QTRY_COMPARE(st.records(), 1);
  QCOMPARE(st.journal().size(), 342);
}

void TestWsjtxWindow::hostileDatagramsLeaveTheJournal() {
  Station st;
  const QByteArray good = EncodeQsoLogged({});
  // Foreign bytes, odd headers, an unknown type, messages cut short, and a text length of
  // 0xfffffff0 with no text behind it. A message may end early between fields, as JTDX's does, but
  // these cuts must be dropped.
  const QList<QByteArray> bad = {
      QByteArray(65000, 'x'), WsjtxEncoder(5, "X", 2, 0x12345678).bytes(), WsjtxEncoder(5, "X", 7).bytes(),
      WsjtxEncoder(77).bytes(), good.left(good.size() - 5), good.left(40),
      WsjtxEncoder(5).dateTime(QDateTime::currentDateTimeUtc()).u32(0xfffffff0).bytes(),
  };
  for (int round = 0; round < 100; ++round)
    for (const QByteArray& d : bad) st.send(d);
  // 100 rounds of 7 datagrams: 700 received, and below the same 700 dropped, so not one was taken
  // even in part.
  QVERIFY(st.received(100 * bad.size()));
  QCOMPARE(st.w->wsjtx()->listener()->held(), 0);
  QCOMPARE(st.records(), 0);
  QCOMPARE(st.journal().size(), 0);
  QCOMPARE(st.w->wsjtx()->listener()->counts().dropped, 100 * bad.size());
  QVERIFY(!QFile::exists(st.dir.path() + "/Data/journal.companion"));
}

// With CAT control off, a new record takes its frequency and mode from the program's latest
// status.
void TestWsjtxWindow::editorTakesTheProgramsFrequency() {
  Station st;
  st.send(EncodeHeartbeat());
  st.send(EncodeStatus(7'074'000, QStringLiteral("FT8")));
  // Both must have arrived before the editor opens, as it takes the frequency when it is filled.
  QVERIFY(st.received(2));
  QString shown;
  // Set up before the menu click, because that call returns only when the modal editor closes. The
  // callback runs while it is open, and its click on OK ends it.
  WhenModalShows([&](QWidget*) {
    TfrmEditRecord* ed = st.w->logbook()->editor();
    // Read before any key is typed, so this is what the editor was opened with. The test types
    // neither frequency nor mode.
    shown = ed->texts()[colFrequency];
    QTest::keyClicks(ed->Data3, "UA3ABC");
    QTest::keyClicks(ed->Data5, "599");
    QTest::keyClicks(ed->Data6, "579");
    QTest::keyClicks(ed->Data4, "Ivan");
    QTest::keyClicks(ed->Data7, "Omsk");
    ed->btnOk->click();
  });
  st.w->mnuAddRecordClick();
  // 7'074'000 Hz shown in kHz with two decimals.
  QCOMPARE(shown, QStringLiteral("7 074.00"));
  // The program's mode is kept with the QSO, as the radio's would be.
  QCOMPARE(st.records(), 1);
  const std::vector<AdifRecord> out = st.exported();
  QCOMPARE(int(out.size()), 1);
  QCOMPARE(out[0].value("MODE").toByteArray(), QByteArray("FT8"));
  QCOMPARE(out[0].value("BAND").toByteArray(), QByteArray("40m"));
  // The program says it closes: its status no longer counts.
  st.send(EncodeClose());
  // The third datagram in total, after the heartbeat and the status.
  QVERIFY(st.received(3));
  QCOMPARE(st.w->wsjtx()->readingForRecord({}).valid, false);
}

QTEST_MAIN(TestWsjtxWindow)
#include "test_wsjtxwindow.moc"
