// A stranger between Marlox and a service: a server on 127.0.0.1 whose certificate no system
// trusts. Every service's request ends at the handshake with a message naming the service and
// the reason; no byte of the request (the login, the password, the QSOs) reaches the stranger,
// and the journal stays as it was.
#include "exchange/AdifExchange.h"
#include "fixtures/ClublogStation.h"
#include "fixtures/FileBytes.h"
#include "fixtures/TempAppDir.h"
#include "fixtures/TlsStandIn.h"
#include "services/QslDownload.h"
#include "services/callbook/CallbookClient.h"
#include "services/clublog/ClublogSender.h"
#include "services/clublog/ClublogSettings.h"
#include "services/eqsl/EqslUpload.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// One QSO to upload, in ADIF, where the number after each field name is the length of its value:
// CALL:4 is followed by the four characters of DL1A.
const char* const kOneToSend =
    "<EOH>\r\n<CALL:4>DL1A<QSO_DATE:8>20260110<TIME_ON:4>1200<FREQ:6>14.074<MODE:3>FT8<EOR>\r\n";

}  // namespace

class TestTls : public QObject {
  Q_OBJECT

 private slots:
  void downloadsRefuseTheStranger_data() {
    // The service travels as an int and is cast back to QslService in the test.
    QTest::addColumn<int>("service");
    QTest::newRow("LoTW") << int(QslService::Lotw);
    QTest::newRow("eQSL") << int(QslService::Eqsl);
  }
  void downloadsRefuseTheStranger() {
    QFETCH(int, service);
    TlsStandIn stranger;
    QTemporaryDir dir;
    const QString saveTo = dir.filePath(u"download.adi"_s);
    QslDownload download;
    download.setTimeout(10'000);
    std::optional<QslDownloadResult> result;
    // The optional stays empty until finished arrives, so the wait below can tell "not yet" from a
    // result that reports failure.
    connect(&download, &QslDownload::finished, this, [&result](const QslDownloadResult& r) { result = r; });
    download.start(QslService(service), stranger.url(u"/r.adi"_s), QslLogin{u"r3lo"_s, u"secret-pw"_s, u"Home"_s},
                   QString(), saveTo);
    // The wait is twice the 10 s given to setTimeout, so that limit can run out first and be seen
    // as a result.
    QVERIFY(QTest::qWaitFor([&result] { return result.has_value(); }, 20'000));
    QVERIFY(!result->ok);
    QVERIFY(!result->cancelled);
    const QString name = QslService(service) == QslService::Lotw ? u"LoTW"_s : u"eQSL"_s;
    QVERIFY2(result->error.startsWith(name + u": ошибка связи"_s), qPrintable(result->error));
    // Either word will do, since the wording of a failed handshake comes from the TLS library;
    // only "certificate" is matched in any letter case.
    QVERIFY2(result->error.contains(u"certificate"_s, Qt::CaseInsensitive) ||
                 result->error.contains(u"SSL"_s), qPrintable(result->error));
    QVERIFY2(!result->error.contains(u"secret-pw"_s), qPrintable(result->error));
    QVERIFY(stranger.connections() > 0);  // it was asked, and told nothing
    // An empty received() alone would also hold for a request that was never made; the connection
    // count just before rules that out.
    QCOMPARE(stranger.received(), QByteArray());
    QVERIFY(!QFile::exists(saveTo));
  }

  // Imports one QSO, uploads it to the stranger, and compares the journal and companion bytes with
  // copies taken beforehand.
  void eqslUploadRefusesTheStranger() {
    TempAppDir dir(TempAppDir::WithEmptyJournal);
    PutBytes(dir.path() + "/log.adi", kOneToSend);
    QVERIFY(ImportAdif(dir.path() + "/log.adi").ok);
    // Both copies are taken after the import, which writes the journal itself, so a later
    // difference can only come from the upload.
    const QByteArray journal = Bytes(dir.path() + "/Data/journal.dat");
    const QByteArray companion = Bytes(dir.path() + "/Data/journal.companion");
    TlsStandIn stranger;
    EqslUploadOptions options;
    options.url = stranger.url(u"/qslcard/ImportADIF.cfm"_s);
    options.timeoutMs = 10'000;
    int beforeChange = 0;
    // Counts the calls of the hook; zero at the end means the upload gave up before it came to
    // changing the journal.
    options.beforeChange = [&] { ++beforeChange; };
    // The upload returns its result directly, so no signal is waited for here.
    const EqslUploadResult r = UploadToEqsl({u"R3LO"_s, u"secret-pw"_s, {}}, QDate(2026, 3, 1), options);
    QVERIFY(!r.ok);
    QVERIFY2(r.message.startsWith(u"eQSL: "_s), qPrintable(r.message));
    QVERIFY2(!r.message.contains(u"secret-pw"_s), qPrintable(r.message));
    QCOMPARE(r.marked, 0);
    QCOMPARE(beforeChange, 0);
    QVERIFY(stranger.connections() > 0);
    QCOMPARE(stranger.received(), QByteArray());
    QCOMPARE(Bytes(dir.path() + "/Data/journal.dat"), journal);
    QCOMPARE(Bytes(dir.path() + "/Data/journal.companion"), companion);
  }

  // Club Log: a refused handshake is a connection that failed, so the QSO waits for the next
  // try (it is neither rejected nor the account blocked), and nothing was said to the stranger.
  void clublogRefusesTheStranger() {
    clublog_test::Station station;
    TlsStandIn stranger;
    // The settings are read once the station fixture stands, and only the address is replaced.
    ClublogSettings settings = ReadClublogSettings();
    settings.url = stranger.url(clublog_test::kPath);
    ClublogSender sender;
    sender.setTimeouts(10'000, 60'000, 60'000);
    sender.setSettings(settings);
    sender.setCredentials(clublog_test::Secrets());
    // The spies are attached before add(), so no signal is missed however early it comes.
    QSignalSpy deferred(&sender, &ClublogSender::deferred);
    QSignalSpy refused(&sender, &ClublogSender::refused);
    QSignalSpy accepted(&sender, &ClublogSender::accepted);
    sender.add(clublog_test::PendingItems());
    // wait() counts only signals that arrive while it runs, so this relies on deferred coming
    // through the event loop and not from inside add().
    QVERIFY(deferred.wait(20'000));
    QVERIFY2(!deferred[0][0].toString().contains(u"KEY-123"_s), qPrintable(deferred[0][0].toString()));
    QVERIFY(sender.waiting());
    QVERIFY(!sender.blocked());
    QCOMPARE(refused.size(), 0);
    QCOMPARE(accepted.size(), 0);
    QVERIFY(stranger.connections() > 0);
    QCOMPARE(stranger.received(), QByteArray());
    // Nothing is recorded as sent for DL1A in the stored state either.
    QCOMPARE(clublog_test::StateOf(u"DL1A"_s).sent, QByteArray());
  }

  void callbookRefusesTheStranger() {
    TlsStandIn stranger;
    // The password is handed over as a function returning an optional, not as a plain string.
    CallbookClient client(CallbookService::Qrz, stranger.url(u"/xml/current/"_s).toString(), u"r3lo"_s,
                          [] { return std::optional<QString>(u"secret-pw"_s); });
    client.setTimeoutMs(10'000);
    std::optional<CallbookOutcome> outcome;
    connect(&client, &CallbookClient::finished, this,
            [&outcome](const QString&, const CallbookOutcome& o) { outcome = o; });
    client.lookup(u"DL1A"_s);
    QVERIFY(QTest::qWaitFor([&outcome] { return outcome.has_value(); }, 20'000));
    // The outcome has to be a network failure, so that a refused handshake is not taken for an
    // answer from the service.
    QCOMPARE(outcome->status, CallbookOutcome::Status::NetworkFailed);
    QVERIFY2(!outcome->reason.isEmpty(), "no reason given");
    QVERIFY(stranger.connections() > 0);
    QCOMPARE(stranger.received(), QByteArray());
  }
};

// No widgets are used, so a QCoreApplication is enough; its event loop drives the waits above.
QTEST_GUILESS_MAIN(TestTls)
#include "test_tls.moc"
