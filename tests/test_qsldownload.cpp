// Downloads of confirmations against a stand-in LoTW and eQSL on 127.0.0.1: the requests'
// parameters, a whole file, and the faults (a wrong-password page, a cut transfer, a server
// that never answers, cancel, a refusal).
#include "fixtures/HttpStandIn.h"
#include "services/QslDownload.h"
#include "services/QslFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A missing sample stops the whole run through qFatal, because a function that returns a value
// cannot use QVERIFY, which returns nothing.
QByteArray Sample(const QString& name) {
  QFile f(QStringLiteral(MARLOX_TEST_DATA "/adif/") + name);
  if (!f.open(QIODevice::ReadOnly)) qFatal("no sample %s", qPrintable(name));
  return f.readAll();
}

// '+', '&' and '=' all mean something in a query string. Sent unescaped, '&' would end the value
// after "p+ss", so this password shows whether the request escapes it.
const QString kPassword = u"p+ss&w=rd"_s;
const QByteArray kWrongLoginPage =
    "<!DOCTYPE html>\n<html><head><title>ARRL Logbook of the World</title></head>"
    "<body><h3>Username/password incorrect</h3></body></html>\n";

}  // namespace

// Each test sets up its own HttpStandIn, scripts its answers by path and passes its URL to run().
// Only m_dir is shared, so the downloads all go to the same file.
class TestQslDownload : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;

  QString saveTo() const { return m_dir.filePath(u"download.adi"_s); }

  // Runs one download to its end.
  QslDownloadResult run(QslService service, const QUrl& url, const QString& since, int timeoutMs = 10'000,
                        bool cancelAtFirstRequest = false, HttpStandIn* server = nullptr) {
    // The path is the same for every test. Without this, a file left by an earlier download would
    // upset the checks that nothing was saved.
    QFile::remove(saveTo());
    QslDownload download;
    download.setTimeout(timeoutMs);
    // Empty until finished arrives, which is what the wait below looks at. The connection is made
    // before start(), so an early finish is not missed.
    std::optional<QslDownloadResult> result;
    connect(&download, &QslDownload::finished, this, [&result](const QslDownloadResult& r) { result = r; });
    download.start(service, url, QslLogin{u"r3lo"_s, kPassword, u"Home QTH"_s}, since, saveTo());
    // Cancelling waits until the server has seen the request, so it hits a download under way and
    // not one still connecting. The flag needs a non-null server, since the lambda dereferences
    // it.
    if (cancelAtFirstRequest) {
      if (!QTest::qWaitFor([server] { return !server->requests().isEmpty(); }, 10'000)) qFatal("no request came");
      download.cancel();
    }
    // 20 s is longer than the default 10 s timeout, so a stalled download has time to report its
    // own error first.
    if (!QTest::qWaitFor([&result] { return result.has_value(); }, 20'000)) qFatal("the download never ended");
    // Nothing half-written stays behind.
    if (QFile::exists(saveTo() + u".part"_s)) qFatal("a .part file was left");
    return *result;
  }

 private slots:
  void lotwWhole() {
    HttpStandIn server;
    HttpStandIn::Answer a;
    // The sample has no end mark of its own, and LoTW's report counts as whole only with one, so
    // it is added here.
    a.body = Sample(u"lotw_report.adi"_s) + "<APP_LoTW_EOF>\r\n";
    server.answer(u"/lotwuser/lotwreport.adi"_s, a);
    const QslDownloadResult r = run(QslService::Lotw, server.url(u"/lotwuser/lotwreport.adi"_s), u"2026-01-27 06:51:11"_s);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.path, saveTo());
    QCOMPARE(server.requests().size(), 1);
    const QUrlQuery& q = server.requests()[0].query;
    // FullyDecoded undoes the percent escapes, so the value compares with the plain text that was
    // passed in.
    QCOMPARE(q.queryItemValue(u"login"_s, QUrl::FullyDecoded), u"r3lo"_s);
    QCOMPARE(q.queryItemValue(u"password"_s, QUrl::FullyDecoded), kPassword);
    QCOMPARE(q.queryItemValue(u"qso_query"_s), u"1"_s);
    QCOMPARE(q.queryItemValue(u"qso_qsl"_s), u"yes"_s);
    QCOMPARE(q.queryItemValue(u"qso_qslsince"_s, QUrl::FullyDecoded), u"2026-01-27 06:51:11"_s);
    const QslFile file = ReadQslFile(r.path, QDate(2027, 1, 2));
    // The same 30 records that test_qslapply.cpp accounts for: 4 new, 1 already confirmed, 25
    // unmatched.
    QCOMPARE(qint64(file.confirmations.size()), 30);
    QVERIFY(file.complete);
  }

  // The first download asks for everything.
  void lotwFirstTime() {
    HttpStandIn server;
    HttpStandIn::Answer a;
    // A report of no records that carries the end mark is still a success.
    a.body = "<PROGRAMID:4>LoTW<APP_LoTW_NUMREC:1>0<eoh>\r\n<APP_LoTW_EOF>\r\n";
    server.answer(u"/r.adi"_s, a);
    const QslDownloadResult r = run(QslService::Lotw, server.url(u"/r.adi"_s), QString());
    QVERIFY2(r.ok, qPrintable(r.error));
    // An empty `since` leaves the parameter out altogether; it is not sent with an empty value.
    QVERIFY(!server.requests()[0].query.hasQueryItem(u"qso_qslsince"_s));
  }

  void lotwFaults_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("cutAfter");
    QTest::addColumn<QString>("says");
    const QByteArray whole = Sample(u"lotw_report.adi"_s) + "<APP_LoTW_EOF>\r\n";
    // The page comes with status 200, so only its content tells that the login failed.
    QTest::newRow("wrong password page") << 200 << kWrongLoginPage << -1 << u"веб-страница"_s;
    // Half of the body lacks the end mark too; the expected text shows that the broken transfer is
    // what gets reported.
    QTest::newRow("cut transfer") << 200 << whole << int(whole.size() / 2) << u"загрузка прервана"_s;
    QTest::newRow("no end mark") << 200 << Sample(u"lotw_report.adi"_s) << -1 << u"не целиком"_s;
    QTest::newRow("server error") << 503 << QByteArray("busy") << -1 << u"HTTP 503"_s;
  }
  void lotwFaults() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, cutAfter);
    QFETCH(QString, says);
    HttpStandIn server;
    // Every row is served as text/html, the ADIF ones included, so the different messages cannot
    // come from the content type.
    server.answer(u"/r.adi"_s, {status, body, "text/html", cutAfter, false});
    const QslDownloadResult r = run(QslService::Lotw, server.url(u"/r.adi"_s), QString());
    QVERIFY(!r.ok);
    QVERIFY2(r.error.startsWith(u"LoTW: "_s), qPrintable(r.error));
    QVERIFY2(r.error.contains(says), qPrintable(r.error));
    QVERIFY2(r.error.contains(u"журнал не изменён"_s), qPrintable(r.error));
    // The password travels in the request's URL, so an error text that quotes the URL would reveal
    // it. Checked are the plain form, the escaped form p%2Bss%26w%3Drd and the parameter name,
    // which would catch a partly escaped one.
    QVERIFY2(!r.error.contains(kPassword), qPrintable(r.error));
    QVERIFY2(!r.error.contains(QString::fromLatin1(QUrl::toPercentEncoding(kPassword))), qPrintable(r.error));
    QVERIFY2(!r.error.contains(u"password="_s), qPrintable(r.error));
    QVERIFY(!QFile::exists(saveTo()));
  }

  void timeOut() {
    HttpStandIn server;
    HttpStandIn::Answer a;
    a.silent = true;
    server.answer(u"/r.adi"_s, a);
    const QslDownloadResult r = run(QslService::Lotw, server.url(u"/r.adi"_s), QString(), 300);
    // A timeout is a failure but not a cancellation; callers can tell them apart by `cancelled`.
    QVERIFY(!r.ok && !r.cancelled);
    QVERIFY2(r.error.contains(u"не ответил"_s), qPrintable(r.error));
  }

  void cancel() {
    HttpStandIn server;
    HttpStandIn::Answer a;
    a.silent = true;
    server.answer(u"/r.adi"_s, a);
    // The 60 s timeout exceeds the 20 s that run() waits, so only cancel() can end this download
    // in time.
    const QslDownloadResult r = run(QslService::Lotw, server.url(u"/r.adi"_s), QString(), 60'000, true, &server);
    QVERIFY(!r.ok);
    QVERIFY(r.cancelled);
    QVERIFY2(r.error.contains(u"отменена"_s), qPrintable(r.error));
  }

  void noServer() {
    quint16 closed = 0;
    {
      // The inner scope destroys the server, which leaves a port number that was just valid but
      // where this test no longer listens.
      HttpStandIn gone;
      closed = gone.port();
    }
    const QslDownloadResult r = run(QslService::Eqsl, QUrl(u"http://127.0.0.1:%1/x.cfm"_s.arg(closed)), QString());
    QVERIFY(!r.ok);
    QVERIFY2(r.error.startsWith(u"eQSL: ошибка связи"_s), qPrintable(r.error));
  }

  // eQSL: the page, then the file it links.
  void eqslWhole() {
    HttpStandIn server;
    HttpStandIn::Answer page;
    page.contentType = "text/html";
    // The link is relative to the page: "../downloadedfiles/abc123.adi" from /qslcard/ resolves to
    // /downloadedfiles/abc123.adi, the path answered below.
    page.body = "<HTML><BODY>Your ADIF log file has been built.<BR>"
                "<LI><A HREF=\"../downloadedfiles/abc123.adi\">.ADI file</A></BODY></HTML>";
    server.answer(u"/qslcard/DownloadInBox.cfm"_s, page);
    HttpStandIn::Answer file;
    file.body = Sample(u"eqsl_inbox.adi"_s);
    server.answer(u"/downloadedfiles/abc123.adi"_s, file);
    const QslDownloadResult r = run(QslService::Eqsl, server.url(u"/qslcard/DownloadInBox.cfm"_s), u"20221201"_s);
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(!r.nothingNew);
    QCOMPARE(server.requests().size(), 2);
    const QUrlQuery& q = server.requests()[0].query;
    QCOMPARE(q.queryItemValue(u"UserName"_s, QUrl::FullyDecoded), u"r3lo"_s);
    QCOMPARE(q.queryItemValue(u"Password"_s, QUrl::FullyDecoded), kPassword);
    QCOMPARE(q.queryItemValue(u"QTHNickname"_s, QUrl::FullyDecoded), u"Home QTH"_s);
    QCOMPARE(q.queryItemValue(u"RcvdSince"_s), u"20221201"_s);
    QCOMPARE(server.requests()[1].path, u"/downloadedfiles/abc123.adi"_s);
    // All 31 records of the inbox sample, which carries no added end mark here, unlike LoTW's.
    QCOMPARE(qint64(ReadQslFile(r.path, QDate(2027, 1, 2)).confirmations.size()), 31);
  }

  void eqslPages_data() {
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("says");
    // The page's own words must reach the user in the error.
    QTest::newRow("wrong password") << QByteArray("<HTML><BODY><H3>Error: No such Username/Password found</H3></BODY></HTML>")
                                    << false << u"Error: No such Username/Password found"_s;
    QTest::newRow("nothing new") << QByteArray("<HTML><BODY>You have no log entries since that date</BODY></HTML>") << true << QString();
    QTest::newRow("no link") << QByteArray("<HTML><BODY>Maintenance</BODY></HTML>") << false << u"нет ссылки"_s;
  }
  void eqslPages() {
    QFETCH(QByteArray, page);
    QFETCH(bool, ok);
    QFETCH(QString, says);
    HttpStandIn server;
    server.answer(u"/in.cfm"_s, {200, page, "text/html", -1, false});
    const QslDownloadResult r = run(QslService::Eqsl, server.url(u"/in.cfm"_s), QString());
    QCOMPARE(r.ok, ok);
    // The only successful row is the one with nothing new, so one column serves both checks.
    QCOMPARE(r.nothingNew, ok);
    if (!ok) {
      QVERIFY2(r.error.startsWith(u"eQSL: "_s), qPrintable(r.error));
      QVERIFY2(r.error.contains(says), qPrintable(r.error));
    }
    // This holds for the successful row too: with nothingNew set, ok does not mean there is a file
    // to read.
    QVERIFY(!QFile::exists(saveTo()));
  }
};

// Runs on QCoreApplication, so no display is needed, while qWaitFor still has events to process.
QTEST_GUILESS_MAIN(TestQslDownload)
#include "test_qsldownload.moc"
