// Club Log's real-time upload against a stand-in realtime.php on 127.0.0.1: the request's form
// fields, each answer (200, a duplicate, 400 with its reason, 500 then 200, 403 and nothing
// sent after it until the settings change, a server that never answers), the queue that is
// the journal's QSOs not yet sent, and the state the companion keeps for an accepted QSO.
#include "fixtures/ClublogStation.h"
#include "platform/Clock.h"
#include "platform/ProfileFile.h"
#include "services/clublog/ClublogSender.h"
#include "services/clublog/ClublogSettings.h"
#include "store/QsoConvert.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace clublog_test;

namespace {

// A sender with the settings of options.ini, short waits, and the secrets.
struct Run {
  ClublogSender sender;
  QSignalSpy accepted{&sender, &ClublogSender::accepted};
  QSignalSpy rejected{&sender, &ClublogSender::rejected};
  QSignalSpy deferred{&sender, &ClublogSender::deferred};
  QSignalSpy refused{&sender, &ClublogSender::refused};
  QSignalSpy emptied{&sender, &ClublogSender::emptied};
  Run() {
    sender.setTimeouts(500, 50, 200);
    sender.setSettings(ReadClublogSettings());
    sender.setCredentials(Secrets());
  }
};

}  // namespace

class TestClublog : public QObject {
  Q_OBJECT

 private slots:
  void answers_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("text");
    QTest::newRow("accepted") << 200 << QByteArray("QSO OK") << int(ClublogOutcome::Accepted) << u"QSO OK"_s;
    QTest::newRow("duplicate") << 200 << QByteArray("Dupe") << int(ClublogOutcome::Duplicate) << u"Dupe"_s;
    QTest::newRow("duplicate said by 400") << 400 << QByteArray("Duplicate QSO") << int(ClublogOutcome::Duplicate) << u"Duplicate QSO"_s;
    QTest::newRow("rejected") << 400 << QByteArray("Invalid band\n") << int(ClublogOutcome::Rejected) << u"Invalid band"_s;
    QTest::newRow("server error") << 500 << QByteArray("Parser not started") << int(ClublogOutcome::Retry) << u"Parser not started"_s;
    QTest::newRow("maintenance") << 503 << QByteArray() << int(ClublogOutcome::Retry) << QString();
    QTest::newRow("no answer") << 0 << QByteArray() << int(ClublogOutcome::Retry) << u"timed out"_s;
    QTest::newRow("forbidden") << 403 << QByteArray("<p>Wrong password</p>") << int(ClublogOutcome::Refused) << u"Wrong password"_s;
    QTest::newRow("not found") << 404 << QByteArray("no") << int(ClublogOutcome::Refused) << u"no"_s;
  }
  void answers() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, outcome);
    QFETCH(QString, text);
    const ClublogAnswer a = ReadClublogAnswer(status, body, u"timed out"_s);
    QCOMPARE(int(a.outcome), outcome);
    QCOMPARE(a.text, text);
  }

  // What Club Log gets of a QSO: its fields, not the name, QTH, note or this program's own.
  void adifRecord() {
    Qso q;
    q.start = QDateTime(QDate(2026, 1, 10), QTime(12, 0, 15), Qt::UTC);
    q.startHasSeconds = true;
    q.callsign = u"DL1A/P"_s;
    q.hz = 14074150;
    q.mode = {"MFSK", "FT4"};
    q.rstSent = u"-10"_s;
    q.name = u"Ганс"_s;
    q.note = u"private"_s;
    q.otherFields.emplace_back("APP_MARLOX_LOTW_SENT", "abc");
    q.otherFields.emplace_back("DXCC", "230");
    QCOMPARE(ClublogAdif(q), QByteArray("<CALL:6>DL1A/P <QSO_DATE:8>20260110 <TIME_ON:6>120015 <BAND:3>20m <FREQ:8>14.07415 "
                                        "<MODE:4>MFSK <SUBMODE:3>FT4 <RST_SENT:3>-10 <QSL_RCVD:1>N <DXCC:3>230 <EOR>"));
  }

  // The request: one POST per QSO with the five form fields, each value whole.
  void requestFields_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::newRow("email") << u"email"_s << u"op@example.org"_s;
    QTest::newRow("password") << u"password"_s << u"app pass&=+"_s;
    QTest::newRow("callsign") << u"callsign"_s << u"UA3ABC"_s;
    QTest::newRow("api") << u"api"_s << u"KEY-123"_s;
    QTest::newRow("adif") << u"adif"_s
                          << u"<CALL:4>DL1A <QSO_DATE:8>20260110 <TIME_ON:6>120015 <BAND:3>20m <FREQ:8>14.07415 <MODE:3>FT8 "
                             "<RST_SENT:3>-10 <RST_RCVD:3>-07 <QSL_RCVD:1>N <EOR>"_s;
  }
  void requestFields() {
    QFETCH(QString, field);
    QFETCH(QString, value);
    Station s;
    s.answer(200, "OK");
    Run run;
    std::vector<ClublogItem> items = PendingItems();
    items.resize(1);
    run.sender.add(items);
    QTRY_COMPARE(run.accepted.size(), 1);
    QCOMPARE(s.server.requests().size(), 1);
    const HttpStandIn::Request& r = s.server.requests().first();
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.path, kPath);
    QCOMPARE(Form(r.body).queryItems().size(), 5);
    QCOMPARE(Field(r.body, field), value);
  }

  // The queue is the journal's QSOs not sent yet; an accepted one is marked sent with the day,
  // as one change of the companion, and is no longer queued; the export carries the state.
  void acceptedMarked_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("accepted") << QByteArray("QSO OK");
    QTest::newRow("duplicate") << QByteArray("Dupe");
  }
  void acceptedMarked() {
    QFETCH(QByteArray, body);
    Station s;
    s.answer(200, body);
    const std::vector<ClublogItem> items = PendingItems();
    QCOMPARE(items.size(), size_t(2));
    QCOMPARE(items[0].qso.callsign, u"DL1A"_s);
    QCOMPARE(items[1].qso.callsign, u"OK2B"_s);
    const QByteArray journal = Bytes(s.dir.path() + "/Data/journal.dat");

    Run run;
    run.sender.add(items);
    QTRY_COMPARE(run.emptied.size(), 1);
    QCOMPARE(run.accepted.size(), 2);
    QCOMPARE(run.accepted[0][1].toBool(), body == "Dupe");
    std::vector<ClublogItem> done;
    for (const auto& a : run.accepted) done.push_back(a[0].value<ClublogItem>());
    const ClublogMarked m = MarkClublogSent(done, QDate(2026, 1, 20));
    QVERIFY2(m.result.ok, qPrintable(m.result.error));
    QCOMPARE(m.marked, 2);

    QCOMPARE(StateOf(u"DL1A"_s), (QslRoute{"Y", {}, QDate(2026, 1, 20), {}}));
    QCOMPARE(StateOf(u"OK2B"_s).sent, QByteArray("Y"));
    QCOMPARE(StateOf(u"F5CC"_s).sent, QByteArray("N"));  // left as it was
    QCOMPARE(Bytes(s.dir.path() + "/Data/journal.dat"), journal);  // the records stay byte for byte
    QVERIFY(PendingItems().empty());
    QVERIFY(!Bytes(s.dir.path() + "/Data/journal.intent").size());
    QVERIFY(ExportAdif(s.dir.path() + "/out.adi").ok);
    const QByteArray out = Bytes(s.dir.path() + "/out.adi");
    QVERIFY2(out.contains("<CLUBLOG_QSO_UPLOAD_STATUS:1>Y <CLUBLOG_QSO_UPLOAD_DATE:8>20260120"), out.constData());
  }

  // A QSO deleted or changed after it was sent is not marked: what Club Log got is not it.
  void changedSinceNotMarked() {
    Station s;
    std::vector<ClublogItem> items = PendingItems();
    items[0].qso.rstSent = u"599"_s;  // not the QSO the journal holds
    const ClublogMarked m = MarkClublogSent(items, QDate(2026, 1, 20));
    QVERIFY(m.result.ok);
    QCOMPARE(m.marked, 1);
    QCOMPARE(StateOf(u"DL1A"_s).sent, QByteArray());
    QCOMPARE(StateOf(u"OK2B"_s).sent, QByteArray("Y"));
  }

  // 400: that QSO is not marked, its reason is kept, the next one goes on; it is not sent
  // again this run.
  void rejectedWithReason() {
    Station s;
    s.answer(400, "Callsign DL1A is not valid for this date");
    Run run;
    std::vector<ClublogItem> items = PendingItems();
    items.resize(1);
    run.sender.add(items);
    QTRY_COMPARE(run.rejected.size(), 1);
    QCOMPARE(run.rejected[0][1].toString(), u"Callsign DL1A is not valid for this date"_s);
    QCOMPARE(run.sender.rejections().value(items[0].key()), u"Callsign DL1A is not valid for this date"_s);
    QCOMPARE(run.accepted.size(), 0);
    run.sender.add(items);
    QTest::qWait(100);
    QCOMPARE(s.server.requests().size(), 1);
    QCOMPARE(StateOf(u"DL1A"_s).sent, QByteArray());
    QCOMPARE(PendingItems().size(), size_t(2));  // still unsent in the journal
  }

  // 500: the same QSO again after the pause; nothing lost, nothing skipped.
  void serverErrorThenAccepted() {
    Station s;
    s.answer(500, "ADIF parser unavailable");
    Run run;
    run.sender.add(PendingItems());
    QTRY_COMPARE(run.deferred.size(), 1);
    QCOMPARE(run.deferred[0][0].toString(), u"ADIF parser unavailable"_s);
    QCOMPARE(run.deferred[0][1].toInt(), 50);
    QCOMPARE(run.sender.queued(), 2);
    QVERIFY(run.sender.waiting());
    s.answer(200, "OK");
    QTRY_COMPARE(run.emptied.size(), 1);
    QCOMPARE(run.accepted.size(), 2);
    QCOMPARE(run.accepted[0][0].value<ClublogItem>().qso.callsign, u"DL1A"_s);
    QCOMPARE(s.server.requests().size(), 3);
    QCOMPARE(Field(s.server.requests()[0].body, u"adif"_s), Field(s.server.requests()[1].body, u"adif"_s));
  }

  // The pause doubles after each failure, up to its longest.
  void pauseDoubles() {
    Station s;
    s.answer(500, "down");
    Run run;
    run.sender.add(PendingItems());
    QTRY_COMPARE(run.deferred.size(), 4);
    QCOMPARE(run.deferred[0][1].toInt(), 50);
    QCOMPARE(run.deferred[1][1].toInt(), 100);
    QCOMPARE(run.deferred[2][1].toInt(), 200);
    QCOMPARE(run.deferred[3][1].toInt(), 200);
    QCOMPARE(run.accepted.size(), 0);
  }

  // A server that never answers: the request times out and the QSO waits for the retry.
  void neverAnswers() {
    Station s;
    HttpStandIn::Answer silent;
    silent.silent = true;
    s.server.answer(kPath, silent);
    Run run;
    run.sender.add(PendingItems());
    QTRY_COMPARE_WITH_TIMEOUT(run.deferred.size(), 1, 10000);
    QVERIFY2(run.deferred[0][0].toString().contains(u"не ответил"_s), qPrintable(run.deferred[0][0].toString()));
    QCOMPARE(run.sender.queued(), 2);
    QCOMPARE(run.accepted.size(), 0);
    QCOMPARE(StateOf(u"DL1A"_s).sent, QByteArray());
  }

  // 403: nothing more is sent, by this sender or after a restart, until the settings change.
  void forbiddenStopsEverything() {
    Station s;
    s.answer(403, "Invalid application password");
    {
      Run run;
      run.sender.add(PendingItems());
      QTRY_COMPARE(run.refused.size(), 1);
      QVERIFY(run.refused[0][0].toString().contains(u"Invalid application password"_s));
      QVERIFY(run.sender.blocked());
      QTest::qWait(300);  // longer than any pause: nothing is retried
      QCOMPARE(s.server.requests().size(), 1);
      QCOMPARE(run.deferred.size(), 0);
      run.sender.add(PendingItems());
      run.sender.setCredentials(Secrets());
      QTest::qWait(100);
      QCOMPARE(s.server.requests().size(), 1);
    }
    // Kept in options.ini, as a fingerprint of the settings, never the secrets.
    const QByteArray ini = Bytes(OptionsIniPath());
    QVERIFY(ini.contains("Blocked="));
    QVERIFY(!ini.contains("app pass") && !ini.contains("KEY-123"));
    s.answer(200, "OK");
    {
      Run restarted;
      QVERIFY(restarted.sender.blocked());
      QVERIFY(!restarted.sender.blockText().isEmpty());
      restarted.sender.add(PendingItems());
      QTest::qWait(100);
      QCOMPARE(s.server.requests().size(), 1);
    }
    // The user changes the settings: sending starts again.
    ClublogSettings changed = ReadClublogSettings();
    changed.email = u"other@example.org"_s;
    QVERIFY(WriteClublogSettings(changed));
    Run after;
    QVERIFY(!after.sender.blocked());
    after.sender.add(PendingItems());
    QTRY_COMPARE(after.emptied.size(), 1);
    QCOMPARE(after.accepted.size(), 2);
    QCOMPARE(s.server.requests().size(), 3);
  }

  // A hand edit of the address, e-mail or callsign in options.ini lifts the block as well;
  // the block belongs to the settings that were refused.
  void blockBelongsToSettings() {
    TempAppDir dir;
    Write(OptionsIniPath(), "[CLUBLOG]\r\nEmail=a@b.c\r\nCallsign=UA3ABC\r\n");
    const ClublogSettings refused = ReadClublogSettings();
    QVERIFY(SetClublogBlocked(refused));
    QVERIFY(ClublogBlocked(ReadClublogSettings()));
    ClublogSettings other = refused;
    other.callsign = u"UA3ABD"_s;
    QVERIFY(!ClublogBlocked(other));
    other = refused;
    other.url = QUrl(u"http://127.0.0.1:1/realtime.php"_s);
    QVERIFY(!ClublogBlocked(other));
    QVERIFY(ClearClublogBlock());
    QVERIFY(!ClublogBlocked(refused));
  }

  // Settings are written only when set: a new options.ini gets no [CLUBLOG] from defaults.
  void settingsWrittenOnlyWhenSet() {
    TempAppDir dir;
    Write(OptionsIniPath(), "[CAT]\r\nComPort=/dev/ttyS0\r\n");
    QVERIFY(WriteClublogSettings(ReadClublogSettings()));
    QCOMPARE(Bytes(OptionsIniPath()), QByteArray("[CAT]\r\nComPort=/dev/ttyS0\r\n"));
    ClublogSettings s = ReadClublogSettings();
    s.enabled = true;
    s.email = u"op@example.org"_s;
    // Switching real time on keeps the moment: its own QSOs are those from then on.
    SetUtcNowOverride([] { return QDateTime(QDate(2027, 1, 2), QTime(10, 0, 5), Qt::UTC); });
    QVERIFY(WriteClublogSettings(s));
    SetUtcNowOverride(nullptr);
    QCOMPARE(Bytes(OptionsIniPath()), QByteArray("[CAT]\r\nComPort=/dev/ttyS0\r\n[CLUBLOG]\r\nEnabled=1\r\n"
                                                 "Since=2027-01-02T10:00:05Z\r\nEmail=op@example.org\r\n"));
    QCOMPARE(ReadClublogSettings().since, QDateTime(QDate(2027, 1, 2), QTime(10, 0, 5), Qt::UTC));
    // Saved again while on: the moment stays.
    s = ReadClublogSettings();
    s.callsign = u"UA3ABC"_s;
    QVERIFY(WriteClublogSettings(s));
    QCOMPARE(ReadClublogSettings().since, QDateTime(QDate(2027, 1, 2), QTime(10, 0, 5), Qt::UTC));
  }

  // Which QSOs real time sends by itself: from an hour before it was switched on.
  void realtimeWants_data() {
    QTest::addColumn<QDateTime>("since");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<bool>("wanted");
    const QDateTime on(QDate(2027, 1, 2), QTime(10, 0, 0), Qt::UTC);
    QTest::newRow("logged after") << on << on.addSecs(60) << true;
    QTest::newRow("being logged then") << on << on.addSecs(-3600) << true;
    QTest::newRow("the old log") << on << on.addSecs(-3601) << false;
    QTest::newRow("years before") << on << QDateTime(QDate(1999, 5, 1), QTime(12, 0), Qt::UTC) << false;
    QTest::newRow("moment not known") << QDateTime() << on << false;
    QTest::newRow("date not read") << on << QDateTime() << false;
  }
  void realtimeWants() {
    QFETCH(QDateTime, since);
    QFETCH(QDateTime, start);
    QFETCH(bool, wanted);
    ClublogSettings s;
    s.enabled = true;
    s.since = since;
    QCOMPARE(ClublogRealtimeWants(s, start), wanted);
  }

  // The queue of real time from a moment on: records plainly before it are passed over before a
  // QSO is made of them, never one that may start after it (a stored time's seconds may be in
  // the companion: the minute counts to its end).
  void pendingFrom_data() {
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QStringList>("calls");
    const auto at = [](int d, int h, int m, int sec) { return QDateTime(QDate(2026, 1, d), QTime(h, m, sec), Qt::UTC); };
    QTest::newRow("no moment") << QDateTime() << QStringList{u"DL1A"_s, u"OK2B"_s};
    QTest::newRow("before both") << at(10, 12, 0, 0) << QStringList{u"DL1A"_s, u"OK2B"_s};
    QTest::newRow("within the first's minute") << at(10, 12, 0, 50) << QStringList{u"DL1A"_s, u"OK2B"_s};
    QTest::newRow("after the first") << at(10, 12, 1, 0) << QStringList{u"OK2B"_s};
    QTest::newRow("after both") << at(11, 8, 16, 0) << QStringList{};
  }
  void pendingFrom() {
    QFETCH(QDateTime, from);
    QFETCH(QStringList, calls);
    Station s;
    const ClublogPending p = FindClublogPending(from);
    QVERIFY(p.error.isEmpty());
    QStringList got;
    for (const ClublogItem& item : p.items) got << item.qso.callsign;
    QCOMPARE(got, calls);
  }

  // Without the secrets the queue waits and says so; nothing goes out.
  void waitsForSecrets() {
    Station s;
    s.answer(200, "OK");
    ClublogSender sender;
    QSignalSpy wanted(&sender, &ClublogSender::credentialsWanted);
    sender.setSettings(ReadClublogSettings());
    sender.add(PendingItems());
    QCOMPARE(wanted.size(), 1);
    QTest::qWait(50);
    QCOMPARE(s.server.requests().size(), 0);
    QSignalSpy emptied(&sender, &ClublogSender::emptied);
    sender.setCredentials(Secrets());
    QTRY_COMPARE(emptied.size(), 1);
    QCOMPARE(s.server.requests().size(), 2);
  }
};

QTEST_GUILESS_MAIN(TestClublog)
#include "test_clublog.moc"
