// The WSJT-X / JTDX datagrams: the decoder against an encoder of the tests' own, the rule that
// makes one contact of a type 5 + type 12 pair, and the listener over real UDP on 127.0.0.1.
#include "fixtures/WsjtxEncoder.h"
#include "wsjtx/WsjtxContact.h"
#include "wsjtx/WsjtxListener.h"
#include "wsjtx/WsjtxMessage.h"
#include "wsjtx/WsjtxPairing.h"
#include "wsjtx/WsjtxSettings.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QSignalSpy>
#include <QTest>
#include <QNetworkProxy>
#include <QUdpSocket>
#include <ctime>
#include <random>

// Checks the path from datagram to logged contact in stages, then the stages together. The fixture
// encoder turns a WsjtxQsoFields into bytes, DecodeWsjtx reads them back, and the contact made
// from the result goes into WsjtxPairing, whose clock is a plain number handed in by the test. The
// later tests send the same bytes through a real socket to a WsjtxListener, so they have to run
// the event loop before they look at its counts or its log. The macro lets a refusal code be a
// column of a QtTest table.
Q_DECLARE_METATYPE(WsjtxRefusal)

namespace {

using Kind = WsjtxPairing::Kind;

// Goes through the real encoder and decoder, so the contact has what type 5 carries on the wire.
// The refusal is not looked at here: `f` has to describe a message that decodes.
WsjtxContact Contact(const WsjtxQsoFields& f) {
  const WsjtxMessage m = DecodeWsjtx(EncodeQsoLogged(f));
  return ContactFromQso(m.id, m.qso);
}

// The result is dereferenced unchecked, so `f` must give a record with a call and a date;
// ContactFromAdif returns nothing without them.
WsjtxContact AdifContact(const WsjtxQsoFields& f) { return *ContactFromAdif(f.id, AdifOfQso(f)); }

// A listener on an ephemeral port of 127.0.0.1 that keeps what it logs.
struct Listening {
  std::vector<WsjtxContact> logged;
  // The callback holds `this`, so a Listening has to stay where it was built. `logged` is declared
  // before the listener, so it is constructed first and destroyed last, and the callback has a
  // live vector throughout.
  WsjtxListener listener{[this](const WsjtxContact& c) { logged.push_back(c); }};
  QUdpSocket sender;
  // Returns the listener's error text, empty on success. The default port is replaced by 0, which
  // makes the system pick a free one, so a running logger or a parallel test run does not collide
  // with this one.
  QString start(WsjtxSettings s = {}) {
    s.enabled = true;
    if (s.port == kDefaultWsjtxPort) s.port = 0;
    return listener.start(s);
  }
  // Port 0 stands for the listener's own port, which is known only after start(), so start() has
  // to come first.
  void send(const QByteArray& d, quint16 port = 0) {
    sender.writeDatagram(d, QHostAddress::LocalHost, port ? port : listener.localPort());
  }
  // Waits until the listener has taken `n` datagrams.
  bool received(qint64 n) {
    // qWaitFor runs the event loop, and that is what lets the listener read its socket. The count
    // runs from the start of the listener, not from the last wait: a test that waited for 3 and
    // sends one more waits for 4.
    return QTest::qWaitFor([&] { return listener.counts().received >= n; }, 5000);
  }
};

}  // namespace

// QtTest runs the private slots in the order declared, initTestCase first, and calls a slot ending
// in _data to fill the table for the test of the same name. The tests build their own pairing,
// listener and sockets, so what they share is the process-wide time zone and proxy setting.
class TestWsjtx : public QObject {
  Q_OBJECT
 private slots:
  // Local time away from UTC, so that a time taken as local would show.
  void initTestCase() {
    qputenv("TZ", "Asia/Yekaterinburg");
    // qputenv changes only the environment; tzset makes the C library read it again. The zone is
    // five hours ahead of UTC, so 12:00 UTC mistaken for local time would come out as 07:00.
    tzset();
    // The tests' own sockets talk to 127.0.0.1 only: no system proxy is asked.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
  }
  void decodesQsoLogged_data();
  void decodesQsoLogged();
  void refusesHostile_data();
  void refusesHostile();
  void garbageNeverDecodes();
  void decodesStatusHeartbeatAdif();
  void mapsModes_data();
  void mapsModes();
  void adifRecordGivesContact();
  void pairs_data();
  void pairs();
  void loneMessageWaitsThenLogsAtOnce();
  void readsForwardList_data();
  void readsForwardList();

  void udpPairsInEitherOrder();
  void udpRepeatAndSecondBand();
  void udpForwardsUnchanged();
  void udpMulticast();
  void udpHostileDatagramsDropped();
  void udpStatusWhileHeartbeating();
};

// `fields` is how many fields the encoder writes before it stops: 17 is the full message, 14 ends
// after my grid, 2 after the DX call. `timeSpec` is the marker byte sent with a time: 0 local, 1
// UTC, 2 an offset, which is then given in seconds (3 h is 10800).
void TestWsjtx::decodesQsoLogged_data() {
  QTest::addColumn<int>("fields");
  QTest::addColumn<quint32>("schema");
  QTest::addColumn<int>("timeSpec");
  QTest::addColumn<int>("offset");
  QTest::newRow("WSJT-X 2.6, schema 2") << 17 << 2u << 1 << 0;
  QTest::newRow("schema 3") << 17 << 3u << 1 << 0;
  QTest::newRow("JTDX ends after my grid, marked local") << 14 << 2u << 0 << 0;
  QTest::newRow("ends after the DX call") << 2 << 2u << 1 << 0;
  QTest::newRow("offset from UTC +3 h") << 17 << 2u << 2 << 3 * 3600;
  QTest::newRow("offset from UTC -5 h") << 17 << 3u << 2 << -5 * 3600;
}

void TestWsjtx::decodesQsoLogged() {
  QFETCH(int, fields);
  QFETCH(quint32, schema);
  QFETCH(int, timeSpec);
  QFETCH(int, offset);
  WsjtxQsoFields f;
  f.fields = fields;
  f.timeSpec = quint8(timeSpec);
  f.offset = offset;
  // Filled in for the short rows too: when those come back empty, it is because the datagram
  // ended, not because there was nothing to send.
  f.exSent = QStringLiteral("599 001");
  f.prop = QStringLiteral("ES");
  const WsjtxMessage m = DecodeWsjtx(EncodeQsoLogged(f, schema));
  QCOMPARE(WsjtxRefusalText(m.refusal), "ok");
  QCOMPARE(m.type, WsjtxType::QsoLogged);
  QCOMPARE(m.id, f.id);
  // The decoder must report where the message stopped, neither short of the fields sent nor past
  // them.
  QCOMPARE(m.qso.fieldsRead, fields);
  QCOMPARE(m.qso.timeOff, f.off);  // UTC whatever the timespec says
  QCOMPARE(m.qso.dxCall, f.call);
  if (fields < 17) {
    QVERIFY(m.qso.propMode.isEmpty());
    QVERIFY(m.qso.exchangeSent.isEmpty());
  }
  // The start time comes late in the message, so the row with 2 fields has none, nor any of the
  // values checked below, and ends here.
  if (fields < 11) {
    QCOMPARE(m.qso.timeOn, f.off);  // no start given: the end stands for it
    return;
  }
  QCOMPARE(m.qso.timeOn, f.on);
  QCOMPARE(m.qso.txHz, f.hz);
  QCOMPARE(m.qso.mode, f.mode);
  QCOMPARE(m.qso.reportSent, f.sent);
  QCOMPARE(m.qso.reportReceived, f.rcvd);
  QCOMPARE(m.qso.name, f.name);
  QCOMPARE(m.qso.myGrid, f.myGrid);
  if (fields == 17) {
    QCOMPARE(m.qso.exchangeSent, f.exSent);
    QCOMPARE(m.qso.propMode, f.prop);
  }
}

// Refusals fall into groups: TooShort while the header or Id is being read, Truncated once the
// body breaks off, and a specific reason where the bytes are all there but their value is not
// accepted.
void TestWsjtx::refusesHostile_data() {
  QTest::addColumn<QByteArray>("datagram");
  QTest::addColumn<WsjtxRefusal>("why");
  // A complete message to cut pieces from. Its first 12 bytes are magic, schema and type, four
  // bytes each; the Id follows.
  const QByteArray good = EncodeQsoLogged({});
  QTest::newRow("empty") << QByteArray() << WsjtxRefusal::TooShort;
  QTest::newRow("header only, no Id") << good.left(12) << WsjtxRefusal::TooShort;
  QTest::newRow("wrong magic") << WsjtxEncoder(5, "X", 2, 0xdeadbeef).bytes() << WsjtxRefusal::BadMagic;
  QTest::newRow("schema 4") << WsjtxEncoder(0, "X", 4).bytes() << WsjtxRefusal::BadSchema;
  QTest::newRow("schema 0") << WsjtxEncoder(0, "X", 0).bytes() << WsjtxRefusal::BadSchema;
  QTest::newRow("type 99") << WsjtxEncoder(99).bytes() << WsjtxRefusal::UnknownType;
  // A type the decoder knows but has no use for is told apart from one it does not know, such as
  // 99 above.
  QTest::newRow("a type of no use: decode") << WsjtxEncoder(2).u8(1).bytes() << WsjtxRefusal::Ignored;
  // Keeps the header and puts a bare length of 0x7fffffff after it: the Id claims about 2 GB in a
  // datagram of 16 bytes.
  QTest::newRow("Id length past the end") << WsjtxEncoder(0, "").raw("").bytes().left(12) + QByteArray("\x7f\xff\xff\xff", 4)
                                          << WsjtxRefusal::TooShort;
  QTest::newRow("only the end time") << EncodeQsoLogged([] { WsjtxQsoFields f; f.fields = 1; return f; }())
                                     << WsjtxRefusal::Truncated;
  // Two letters into the grid. The call before it is whole, yet the message is refused: ending
  // between fields is allowed, ending inside one is not.
  QTest::newRow("cut inside the DX grid") << good.left(good.indexOf("JO62") + 2) << WsjtxRefusal::Truncated;
  // Skips the four letters of the grid and keeps three bytes of the frequency, so a number is cut
  // instead of a text.
  QTest::newRow("cut inside the frequency") << good.left(good.indexOf("JO62") + 4 + 3) << WsjtxRefusal::Truncated;
  QTest::newRow("call length past the end")
      << WsjtxEncoder(5).dateTime(QDateTime::currentDateTimeUtc()).u32(0x7ffffff0).raw("DL1ABC").bytes()
      << WsjtxRefusal::Truncated;
  QTest::newRow("named time zone") << EncodeQsoLogged([] { WsjtxQsoFields f; f.timeSpec = 3; return f; }())
                                   << WsjtxRefusal::BadDateTime;
  QTest::newRow("timespec 7") << EncodeQsoLogged([] { WsjtxQsoFields f; f.timeSpec = 7; return f; }())
                               << WsjtxRefusal::BadDateTime;
  // A day has 86'400'000 ms; 90'000'000 would be 25 hours.
  QTest::newRow("milliseconds past the day")
      << WsjtxEncoder(5).u64(2460000).u32(90'000'000).u8(1).text("DL1ABC").bytes() << WsjtxRefusal::BadDateTime;
  // The low 32 bits of this day are 2460379, an ordinary recent one, so a decoder that narrowed
  // the value would accept it. The time, 50610000 ms or 14:03:30, and the offset of 3 h are valid,
  // which leaves the day as the only ground for refusal.
  QTest::newRow("Julian day past any calendar, with an offset")
      << WsjtxEncoder(5).u64(0x5800258adbull).u32(50610000).u8(2).u32(10800).text("G4XYZ").bytes()
      << WsjtxRefusal::BadDateTime;
  // The day is a real date and the rest of the time is valid: the year alone has to be refused.
  QTest::newRow("year 1066") << WsjtxEncoder(5).u64(2110701).u32(0).u8(1).text("G4XYZ").bytes()
                             << WsjtxRefusal::BadDateTime;
  // The call is one blank, which must count as no call at all.
  QTest::newRow("empty call") << EncodeQsoLogged([] { WsjtxQsoFields f; f.call = " "; return f; }())
                              << WsjtxRefusal::NoCall;
  // A null text is encoded differently from an empty or blank one, but must end in the same
  // refusal.
  QTest::newRow("null call") << WsjtxEncoder(5).dateTime(QDateTime::currentDateTimeUtc()).nullText().bytes()
                             << WsjtxRefusal::NoCall;
  QTest::newRow("status without mode") << WsjtxEncoder(1).u64(14074000).bytes() << WsjtxRefusal::Truncated;
  // Claims 1000 bytes where the record has 16.
  QTest::newRow("ADIF length past the end") << WsjtxEncoder(12).u32(1000).raw("<call:3>K1A<eor>").bytes()
                                            << WsjtxRefusal::Truncated;
}

void TestWsjtx::refusesHostile() {
  QFETCH(QByteArray, datagram);
  QFETCH(WsjtxRefusal, why);
  // Compared as texts, so a failing row prints the two reasons in words.
  QCOMPARE(WsjtxRefusalText(DecodeWsjtx(datagram).refusal), WsjtxRefusalText(why));
}

// Random bytes behind a good header, and every cut of a good message: never a crash, and a
// cut message is never taken as a QSO with a call it did not hold.
void TestWsjtx::garbageNeverDecodes() {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 rng(26);
  const QByteArray good = EncodeQsoLogged({});
  for (int i = 0; i < 2000; ++i) {
    // The valid header gets the 0 to 2047 random bytes past the first checks and into the code
    // that reads the Id and the body.
    QByteArray d = good.left(12);
    const int n = int(rng() % 2048);
    for (int k = 0; k < n; ++k) d += char(rng());
    (void)DecodeWsjtx(d);
  }
  // Larger than a UDP datagram can be, and filled so that lengths read after the header come out
  // as 0xffffffff.
  QByteArray big(65536, '\xff');
  big.replace(0, 12, good.left(12));
  QVERIFY(!DecodeWsjtx(big).ok());
  // The loop stops before good.size(), so these are all incomplete messages.
  for (int cut = 0; cut < good.size(); ++cut) {
    const WsjtxMessage m = DecodeWsjtx(good.left(cut));
    // A cut that falls between two fields after the call may decode; what matters then is that the
    // call is whole, not "DL1AB".
    if (m.ok()) QCOMPARE(m.qso.dxCall, QStringLiteral("DL1ABC"));
  }
  // Extra bytes after the last known field are passed over, so a program that adds fields can
  // still be read.
  QVERIFY(DecodeWsjtx(good + QByteArray("fields of a later version")).ok());
}

void TestWsjtx::decodesStatusHeartbeatAdif() {
  const WsjtxMessage hb = DecodeWsjtx(EncodeHeartbeat(QStringLiteral("JTDX")));
  QVERIFY(hb.ok());
  QCOMPARE(hb.type, WsjtxType::Heartbeat);
  QCOMPARE(hb.id, QStringLiteral("JTDX"));
  QCOMPARE(hb.heartbeat.maxSchema, 3u);
  QCOMPARE(hb.heartbeat.version, QStringLiteral("2.6.1"));
  const WsjtxMessage st = DecodeWsjtx(EncodeStatus(7'074'000, QStringLiteral("FT8")));
  QVERIFY(st.ok());
  QCOMPARE(st.status.dialHz, 7'074'000u);
  QCOMPARE(st.status.mode, QStringLiteral("FT8"));
  QCOMPARE(st.status.deCall, QStringLiteral("UA3AAA"));
  QCOMPARE(st.status.txDf, 1200u);
  // Ends right after the mode, the least a status may hold: the row "status without mode" above is
  // refused.
  const WsjtxMessage shortStatus = DecodeWsjtx(WsjtxEncoder(1).u64(3'573'000).text("FT4").bytes());
  QVERIFY(shortStatus.ok());
  QCOMPARE(shortStatus.status.mode, QStringLiteral("FT4"));
  QCOMPARE(DecodeWsjtx(EncodeClose()).type, WsjtxType::Close);
  const WsjtxMessage adif = DecodeWsjtx(EncodeLoggedAdif({}));
  QVERIFY(adif.ok());
  QVERIFY(adif.adif.contains("<call:6>DL1ABC"));
}

// ADIF files some modes as submodes of another: FT4 becomes MFSK with submode FT4, JT65B becomes
// JT65 with submode JT65B. FT8 is a mode of its own and leaves the submode empty.
void TestWsjtx::mapsModes_data() {
  QTest::addColumn<QString>("program");
  QTest::addColumn<QByteArray>("mode");
  QTest::addColumn<QByteArray>("submode");
  QTest::newRow("FT8") << "FT8" << QByteArray("FT8") << QByteArray();
  QTest::newRow("FT4") << "FT4" << QByteArray("MFSK") << QByteArray("FT4");
  QTest::newRow("JT65") << "JT65" << QByteArray("JT65") << QByteArray();
  QTest::newRow("JT65B") << "JT65B" << QByteArray("JT65") << QByteArray("JT65B");
  QTest::newRow("JT9") << "JT9" << QByteArray("JT9") << QByteArray();
  QTest::newRow("Q65") << "Q65" << QByteArray("MFSK") << QByteArray("Q65");
  QTest::newRow("MSK144") << "MSK144" << QByteArray("MSK144") << QByteArray();
  QTest::newRow("FST4") << "FST4" << QByteArray("MFSK") << QByteArray("FST4");
  QTest::newRow("FST4W") << "FST4W" << QByteArray("MFSK") << QByteArray("FST4W");
  QTest::newRow("WSPR") << "WSPR" << QByteArray("WSPR") << QByteArray();
  QTest::newRow("lower case") << "ft4" << QByteArray("MFSK") << QByteArray("FT4");
}

void TestWsjtx::mapsModes() {
  QFETCH(QString, program);
  QFETCH(QByteArray, mode);
  QFETCH(QByteArray, submode);
  const WsjtxAdifMode m = AdifModeOfWsjtx(program);
  QCOMPARE(m.mode, mode);
  QCOMPARE(m.submode, submode);
}

// The same QSO is taken along both routes, type 5 and ADIF, and must come out equal, because the
// pairing has to recognise the two as one contact.
void TestWsjtx::adifRecordGivesContact() {
  WsjtxQsoFields f;
  f.mode = QStringLiteral("FT4");
  f.hz = 144'174'750;
  f.exRcvd = QStringLiteral("599 12");
  const WsjtxContact a = AdifContact(f);
  const WsjtxContact q = Contact(f);
  QCOMPARE(a.call, q.call);
  QCOMPARE(a.start, q.start);
  QCOMPARE(a.end, q.end);
  // ADIF gives frequencies in MHz as text, so 144'174'750 Hz travels as 144.17475 and has to come
  // back exact to the hertz.
  QCOMPARE(a.hz, q.hz);
  QCOMPARE(a.mode, QByteArray("MFSK"));
  QCOMPARE(a.submode, QByteArray("FT4"));
  QCOMPARE(a.band(), QByteArray("2m"));
  QCOMPARE(a.exchangeReceived, f.exRcvd);
  QVERIFY(WsjtxPairing::SameQso(a, q));
  QVERIFY(!ContactFromAdif("X", "<eoh><name:3>Bob<eor>"));
  QVERIFY(!ContactFromAdif("X", "<call:4>K1AB<eor>"));  // no date
}

// Each row: messages offered in turn (5 = type 5, 12 = type 12, with a variant letter), and
// how many contacts come out before the window ends and after it.
void TestWsjtx::pairs_data() {
  QTest::addColumn<QStringList>("messages");
  QTest::addColumn<int>("atOnce");
  QTest::addColumn<int>("total");
  QTest::newRow("5 then 12") << QStringList{"5", "12"} << 1 << 1;
  QTest::newRow("12 then 5") << QStringList{"12", "5"} << 1 << 1;
  // A second type 5 completes nothing: the first stays held until the window ends, and the copy
  // adds no contact of its own.
  QTest::newRow("5 twice (forwarded copy)") << QStringList{"5", "5"} << 0 << 1;
  QTest::newRow("5, 12, then both again") << QStringList{"5", "12", "5", "12"} << 1 << 1;
  QTest::newRow("same call on another band") << QStringList{"5", "12", "5b", "12b"} << 2 << 2;
  QTest::newRow("same call in another mode") << QStringList{"5", "12", "5m", "12m"} << 2 << 2;
  QTest::newRow("same call an hour later") << QStringList{"5", "12", "5t", "12t"} << 2 << 2;
  QTest::newRow("12 alone") << QStringList{"12"} << 0 << 1;
  // K1ABC is completed first although it was offered second, so halves are matched by their QSO
  // and not by order of arrival.
  QTest::newRow("two stations, interleaved") << QStringList{"5", "5c", "12c", "12"} << 2 << 2;
}

void TestWsjtx::pairs() {
  QFETCH(QStringList, messages);
  QFETCH(int, atOnce);
  QFETCH(int, total);
  // The window is 300. All offers below are made at time 10, so whatever comes out before expire()
  // was released by a match, not by waiting.
  WsjtxPairing pairing(300);
  int out = 0;
  std::vector<WsjtxContact> all;
  for (const QString& m : messages) {
    WsjtxQsoFields f;
    if (m.endsWith('b')) f.hz = 7'075'512;
    if (m.endsWith('m')) f.mode = QStringLiteral("FT4");
    // The comma keeps both assignments under the `if`: start and end move together and the QSO
    // keeps its length.
    if (m.endsWith('t')) f.on = f.on.addSecs(3600), f.off = f.off.addSecs(3600);
    if (m.endsWith('c')) f.call = QStringLiteral("K1ABC");
    f.name = m.startsWith("12") ? QStringLiteral("Hans") : QString();  // only the ADIF has it
    f.exRcvd = m.startsWith("5") ? QStringLiteral("13") : QString();   // only type 5 has it
    const auto got = m.startsWith("12") ? pairing.offer(AdifContact(f), Kind::LoggedAdif, 10)
                                        : pairing.offer(Contact(f), Kind::QsoLogged, 10);
    out += int(got.size());
    all.insert(all.end(), got.begin(), got.end());
  }
  // Checked before expire(), which lets go of the halves still waiting for a partner.
  QCOMPARE(out, atOnce);
  // 310 is exactly the deadline of what was offered at 10.
  const auto late = pairing.expire(10 + 300);
  all.insert(all.end(), late.begin(), late.end());
  QCOMPARE(int(all.size()), total);
  // Nothing may stay behind: a half still held here would be a QSO missing from the log.
  QCOMPARE(pairing.held(), 0);
  // A pair carries what each half alone had.
  if (messages.contains("5") && messages.contains("12")) {
    // The first contact out need not be the plain one: in the interleaved row it is K1ABC. That
    // works because the name and exchange are set the same way for the variants.
    QCOMPARE(all.front().name, QStringLiteral("Hans"));
    QCOMPARE(all.front().exchangeReceived, QStringLiteral("13"));
  }
}

// JTDX with its ADIF option off sends type 5 alone: the first waits out the window, the next
// ones from the same program are logged at once; a late ADIF copy stays one QSO.
void TestWsjtx::loneMessageWaitsThenLogsAtOnce() {
  WsjtxPairing pairing(300);
  WsjtxQsoFields f;
  f.id = QStringLiteral("JTDX");
  QVERIFY(pairing.offer(Contact(f), Kind::QsoLogged, 0).empty());
  // Offered at 0 with a window of 300, so due at 300. The next two lines pin the edge: nothing at
  // 299, released at 300.
  QCOMPARE(pairing.nextDeadline(), 300);
  QVERIFY(pairing.expire(299).empty());
  QCOMPARE(pairing.expire(300).size(), size_t(1));
  f.call = QStringLiteral("K1ABC");
  // The Id is still JTDX, now known to send type 5 alone, so the contact comes out of offer()
  // itself.
  QCOMPARE(pairing.offer(Contact(f), Kind::QsoLogged, 1000).size(), size_t(1));
  // The contact was already logged at 1000, so its ADIF half is counted as a repeat and neither
  // logged nor held.
  QVERIFY(pairing.offer(AdifContact(f), Kind::LoggedAdif, 1500).empty());
  QCOMPARE(pairing.repeats(), 1);
  // -1 means that nothing is waiting, so no timer is needed.
  QCOMPARE(pairing.nextDeadline(), -1);
  // WSJT-X's pairs are untouched by what was learnt of JTDX.
  WsjtxQsoFields w;
  w.call = QStringLiteral("G4XYZ");
  // Another Id starts without that knowledge: its type 5 waits, and the ADIF one tick later
  // completes the pair.
  QVERIFY(pairing.offer(Contact(w), Kind::QsoLogged, 2000).empty());
  QCOMPARE(pairing.offer(AdifContact(w), Kind::LoggedAdif, 2001).size(), size_t(1));
}

// An entry is an address with a port from 1 to 65535. `localhost` is taken, but another host name
// is a fault, and IPv6 addresses need brackets to set them apart from the port.
void TestWsjtx::readsForwardList_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("count");
  QTest::addColumn<bool>("fault");
  QTest::newRow("empty") << "" << 0 << false;
  QTest::newRow("one") << "127.0.0.1:2238" << 1 << false;
  QTest::newRow("two, spaces") << " 127.0.0.1:2238 , localhost:2239" << 2 << false;
  QTest::newRow("multicast") << "224.0.0.1:2240" << 1 << false;
  QTest::newRow("IPv6") << "[::1]:2241" << 1 << false;
  QTest::newRow("no port") << "127.0.0.1" << 0 << true;
  QTest::newRow("port 0") << "127.0.0.1:0" << 0 << true;
  QTest::newRow("port too big") << "127.0.0.1:70000" << 0 << true;
  QTest::newRow("a name") << "logger.example:2238" << 0 << true;
}

void TestWsjtx::readsForwardList() {
  QFETCH(QString, text);
  QFETCH(int, count);
  QFETCH(bool, fault);
  QString error;
  // The parser reports through both results: the list of targets, and a text that stays empty when
  // there was no fault.
  QCOMPARE(ParseWsjtxForward(text, &error).size(), count);
  QCOMPARE(!error.isEmpty(), fault);
}

// ---- Real UDP ----

void TestWsjtx::udpPairsInEitherOrder() {
  Listening l;
  QCOMPARE(l.start(), QString());
  WsjtxQsoFields a, b;
  b.call = QStringLiteral("K1ABC");
  l.send(EncodeQsoLogged(a));
  l.send(EncodeLoggedAdif(a));
  l.send(EncodeLoggedAdif(b));
  l.send(EncodeQsoLogged(b));
  QVERIFY(l.received(4));
  // The pairs were sent one after the other, so `a` is logged first, and it must not matter that
  // `b` came with its ADIF ahead.
  QCOMPARE(int(l.logged.size()), 2);
  QCOMPARE(l.logged[0].call, a.call);
  QCOMPARE(l.logged[1].call, b.call);
  QCOMPARE(l.logged[1].hz, b.hz);
  QCOMPARE(l.listener.counts().dropped, 0);
}

void TestWsjtx::udpRepeatAndSecondBand() {
  Listening l;
  QCOMPARE(l.start(), QString());
  WsjtxQsoFields f;
  // Six datagrams for one QSO: the first two make the contact, the other four are the repeats
  // counted at the end.
  for (int i = 0; i < 3; ++i) {
    l.send(EncodeQsoLogged(f));
    l.send(EncodeLoggedAdif(f));
  }
  // 21 MHz is the 15 m band, so the same call is a new contact. These two datagrams bring the
  // total received to 8.
  f.hz = 21'075'900;
  f.on = f.on.addSecs(20);
  l.send(EncodeQsoLogged(f));
  l.send(EncodeLoggedAdif(f));
  QVERIFY(l.received(8));
  QCOMPARE(int(l.logged.size()), 2);
  QCOMPARE(l.logged[1].band(), QByteArray("15m"));
  QCOMPARE(l.listener.counts().repeats, 4);
}

void TestWsjtx::udpForwardsUnchanged() {
  // The receivers are bound before the listener starts, because their ports go into its forward
  // list.
  QUdpSocket a, b;
  QVERIFY(a.bind(QHostAddress::LocalHost, 0));
  QVERIFY(b.bind(QHostAddress::LocalHost, 0));
  Listening l;
  WsjtxSettings s;
  s.forward = QStringLiteral("127.0.0.1:%1, localhost:%2").arg(a.localPort()).arg(b.localPort());
  QCOMPARE(l.start(s), QString());
  const QByteArray garbage("not a datagram of theirs");
  const QByteArray qso = EncodeQsoLogged({});
  l.send(qso);
  l.send(garbage);
  for (QUdpSocket* to : {&a, &b}) {
    // pendingDatagramSize() is -1 while nothing waits; 0 would be an empty datagram, hence the
    // test for >= 0.
    QVERIFY(QTest::qWaitFor([&] { return to->pendingDatagramSize() >= 0; }, 5000));
    QCOMPARE(to->receiveDatagram().data(), qso);
    QVERIFY(QTest::qWaitFor([&] { return to->pendingDatagramSize() >= 0; }, 5000));
    QCOMPARE(to->receiveDatagram().data(), garbage);  // every datagram, as it came
  }
  // Two datagrams to two targets make 4, the undecodable one included.
  QCOMPARE(l.listener.counts().forwarded, 4);
}

void TestWsjtx::udpMulticast() {
  Listening l;
  WsjtxSettings s;
  s.address = QStringLiteral("224.0.0.1");
  s.port = 0;
  const QString error = l.start(s);
  // A machine without multicast cannot run this test, so a failed start skips it instead of
  // failing it.
  if (!error.isEmpty()) QSKIP(qPrintable(QStringLiteral("no multicast here: ") + error));
  QVERIFY(l.listener.joinedLoopback());
  QNetworkInterface lo;
  for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces())
    if (nic.flags() & QNetworkInterface::IsLoopBack) lo = nic;
  // This sender needs multicast options, and Qt sets them only on a bound socket, so bind() comes
  // first.
  QUdpSocket sender;
  QVERIFY(sender.bind(QHostAddress::AnyIPv4, 0));
  sender.setMulticastInterface(lo);
  // Loopback has the system hand a copy to listeners on this same machine; the TTL of 1 below
  // keeps the datagrams from being routed beyond the local network.
  sender.setSocketOption(QAbstractSocket::MulticastLoopbackOption, 1);
  sender.setSocketOption(QAbstractSocket::MulticastTtlOption, 1);
  WsjtxQsoFields f;
  sender.writeDatagram(EncodeQsoLogged(f), QHostAddress(s.address), l.listener.localPort());
  sender.writeDatagram(EncodeLoggedAdif(f), QHostAddress(s.address), l.listener.localPort());
  // Joining the group may succeed where delivery does not, so silence is a reason to skip as well.
  if (!QTest::qWaitFor([&] { return l.listener.counts().received >= 2; }, 3000))
    QSKIP("this machine does not deliver multicast on its loopback");
  QCOMPARE(int(l.logged.size()), 1);
}

void TestWsjtx::udpHostileDatagramsDropped() {
  Listening l;
  QCOMPARE(l.start(), QString());
  // Attached before the first send, so that its count can match the listener's own at the end.
  QSignalSpy dropped(&l.listener, &WsjtxListener::dropped);
  const QByteArray good = EncodeQsoLogged({});
  // One sample for each stage that can refuse: magic, schema, type, a cut body, a large block of
  // noise, and an ADIF record that reads well but names no call.
  const QList<QByteArray> bad = {
      QByteArray("garbage"), WsjtxEncoder(5, "X", 2, 1).bytes(), WsjtxEncoder(5, "X", 9).bytes(),
      WsjtxEncoder(42).bytes(), good.left(good.size() - 3), QByteArray(65000, '\xad'),
      WsjtxEncoder(12).utf8("<name:3>Bob<eor>").bytes(),
  };
  for (const QByteArray& d : bad) l.send(d);
  // A flood of garbage with one good pair at its end: the pair still comes through.
  std::mt19937 rng(5);
  for (int i = 0; i < 2000; ++i) {
    // Keeps the header and up to 39 bytes more, then overwrites one byte. There are at least 12
    // bytes, so the modulo below does not divide by zero.
    QByteArray d = good.left(12 + int(rng() % 40));
    d[int(rng() % d.size())] = char(rng());
    l.send(d);
  }
  l.send(good);
  l.send(EncodeLoggedAdif({}));
  // Waits for the contact and not for a number of datagrams, since UDP does not promise that the
  // whole flood arrives.
  QVERIFY(QTest::qWaitFor([&] { return !l.logged.empty(); }, 10000));
  QCOMPARE(int(l.logged.size()), 1);
  QCOMPARE(l.logged[0].call, QStringLiteral("DL1ABC"));
  // Only a lower bound: the flood adds an amount that the test does not fix.
  QVERIFY(l.listener.counts().dropped >= qint64(bad.size()));
  // One signal goes out per dropped datagram, no matter how fast they come.
  QCOMPARE(dropped.size(), int(l.listener.counts().dropped));
}

void TestWsjtx::udpStatusWhileHeartbeating() {
  Listening l;
  QCOMPARE(l.start(), QString());
  QVERIFY(!l.listener.liveStatus());
  l.send(EncodeHeartbeat());
  l.send(EncodeStatus(14'074'000, QStringLiteral("FT8")));
  // JTDX sends no heartbeat here; its status alone makes it live, and being the newest it is the
  // one shown.
  l.send(EncodeStatus(10'136'000, QStringLiteral("FT4"), QStringLiteral("JTDX")));
  QVERIFY(l.received(3));
  auto live = l.listener.liveStatus();
  QVERIFY(live);
  QCOMPARE(live->id, QStringLiteral("JTDX"));
  QCOMPARE(live->status.dialHz, 10'136'000u);
  // Closing takes JTDX away, and the listener falls back to the earlier status of the program
  // still running instead of showing none.
  l.send(EncodeClose(QStringLiteral("JTDX")));
  QVERIFY(l.received(4));
  live = l.listener.liveStatus();
  QVERIFY(live);
  QCOMPARE(live->id, QStringLiteral("WSJT-X"));
  QCOMPARE(live->status.mode, QStringLiteral("FT8"));
}

// Builds a QCoreApplication, which gives the sockets and qWaitFor their event loop without needing
// a display.
QTEST_GUILESS_MAIN(TestWsjtx)
#include "test_wsjtx.moc"
