// The callbooks: the two services' replies read by the pure parsers, the clients against a
// stand-in server on 127.0.0.1 with its faults, the cache and its damage, the settings.
#include "fixtures/CallbookServer.h"
#include "fixtures/TempAppDir.h"
#include "platform/AppDir.h"
#include "platform/ProfileFile.h"
#include "platform/Settings.h"
#include "services/callbook/CallbookCache.h"
#include "services/callbook/CallbookFill.h"
#include "services/callbook/CallbookClient.h"
#include "services/callbook/CallbookLookup.h"
#include "services/callbook/CallbookReply.h"
#include "services/callbook/CallbookSettings.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using Kind = CallbookReply::Kind;
using Status = CallbookOutcome::Status;
Q_DECLARE_METATYPE(CallbookService)
Q_DECLARE_METATYPE(CallbookReply::Kind)
Q_DECLARE_METATYPE(CallbookOutcome::Status)
Q_DECLARE_METATYPE(CallbookServer::Fault)

namespace {

// The inner text goes in as it stands, unescaped, so a row can pass entities, broken markup or a
// login, a record and an error alike.
QByteArray Qrz(const QByteArray& inner) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\" ?><QRZDatabase version=\"1.34\" "
         "xmlns=\"http://xmldata.qrz.com\">" + inner + "</QRZDatabase>";
}
// A second root name beside Qrz(), so that a well-formed reply of one service can also be offered
// to the parser of the other.
QByteArray Hq(const QByteArray& inner) {
  return "<?xml version=\"1.0\"?><HamQTH version=\"2.7\" xmlns=\"https://www.hamqth.com\">" + inner + "</HamQTH>";
}

// The values are matched to the members of Station by position alone, so their order has to follow
// that struct. The first name has two words on purpose: the lookups below expect only "Ivan" back.
CallbookServer::Station Ivan() {
  return {u"Ivan Petrovich"_s, u"Ivanov"_s, u"Москва"_s, u"KO85ut"_s, u"European Russia"_s, u"54"_s,
          u"16"_s, u"29"_s, u"UA3MGR"_s, u"1"_s, u"0"_s};
}

// The outcome of one client lookup, waiting for the signal.
CallbookOutcome Lookup(CallbookClient& c, const QString& call, int waitMs = 8000) {
  // The spy has to exist before the lookup starts, or an early signal would go unrecorded.
  QSignalSpy spy(&c, &CallbookClient::finished);
  c.lookup(call);
  // QSignalSpy::wait() counts only signals that come after it starts. The client therefore has to
  // emit finished from the event loop, even for a call it refuses without a request; a signal sent
  // from inside lookup() would end here as a timeout. The made-up reason tells this case from a
  // network failure the client itself reported.
  if (!spy.wait(waitMs)) return {Status::NetworkFailed, c.service(), {}, u"(no signal)"_s};
  // The outcome is the second argument of the client's signal; CallbookLookup's own finished, used
  // further down, carries its result as the first.
  return spy.takeFirst().at(1).value<CallbookOutcome>();
}

}  // namespace

// QTest runs the private slots in the order of their declaration. A slot named like another plus
// _data is not a test: it supplies rows, and its partner runs once for each of them.
class TestCallbook : public QObject {
  Q_OBJECT
 private slots:
  void fill_data();
  void fill();
  void parse_data();
  void parse();
  void sendableCalls_data();
  void sendableCalls();
  void requestsAreEncoded();
  void client_data();
  void client();
  void expiredSessionRenewedOnce();
  void refusedLoginPausesAMinute();
  void badCallNeverSent();
  void cacheKeepsAnswersAndDates();
  void damagedCacheStopsNothing();
  void secondaryWhenPrimaryFails();
  void offlineFromCache();
  void settingsWrittenOnlyWhenSet();
  void lookupCommand_data();
  void lookupCommand();
};

// The rules of the editor's fields, as plain values: "op" is fill, clear (the call changed) or
// refill (the button).
void TestCallbook::fill_data() {
  QTest::addColumn<QString>("op");
  QTest::addColumn<QStringList>("now");     // name, QTH in the fields
  QTest::addColumn<QStringList>("before");  // what the lookup had filled
  QTest::addColumn<QStringList>("answer");
  QTest::addColumn<QStringList>("fields");
  QTest::addColumn<QStringList>("filled");
  QTest::addColumn<bool>("typedOver");
  // Both lists are read by index in fill(), name first and QTH second, so even an empty one needs
  // its two elements.
  const QStringList empty{QString(), QString()};
  QTest::newRow("empty filled") << u"fill"_s << empty << empty << QStringList{u"Ivan"_s, u"Moscow"_s}
                                << QStringList{u"Ivan"_s, u"Moscow"_s} << QStringList{u"Ivan"_s, u"Moscow"_s} << false;
  // The typed name stays out of "filled". That memory is what a later clear goes by, so a name
  // recorded there by mistake would be wiped when the call changes.
  QTest::newRow("typed kept") << u"fill"_s << QStringList{u"Ваня"_s, QString()} << empty
                              << QStringList{u"Ivan"_s, u"Moscow"_s} << QStringList{u"Ваня"_s, u"Moscow"_s}
                              << QStringList{QString(), u"Moscow"_s} << false;
  // The name here equals what an earlier lookup filled. A new answer does not replace it, but it
  // stays remembered as the lookup's own.
  QTest::newRow("earlier fill kept") << u"fill"_s << QStringList{u"Пётр"_s, QString()}
                                     << QStringList{u"Пётр"_s, QString()} << QStringList{u"Ivan"_s, u"Moscow"_s}
                                     << QStringList{u"Пётр"_s, u"Moscow"_s} << QStringList{u"Пётр"_s, u"Moscow"_s}
                                     << false;
  // The QTH limit is 10. Trimmed, the answer is "Very long city"; its first 10 characters are
  // "Very long " with a blank at the end, and the expected 9 characters show that the text is
  // trimmed again after the cut.
  QTest::newRow("cut to the field") << u"fill"_s << empty << empty << QStringList{u"Ivan"_s, u"  Very long city  "_s}
                                    << QStringList{u"Ivan"_s, u"Very long"_s} << QStringList{u"Ivan"_s, u"Very long"_s} << false;
  QTest::newRow("blank answer fills nothing") << u"fill"_s << empty << empty << QStringList{u"  "_s, QString()}
                                              << empty << empty << false;
  // A field is cleared only while it still equals the memory: "Ivan" matches and goes, "Тверь"
  // differs from the remembered "Moscow" and so counts as the operator's. The memory is emptied
  // for both.
  QTest::newRow("clear own only") << u"clear"_s << QStringList{u"Ivan"_s, u"Тверь"_s}
                                  << QStringList{u"Ivan"_s, u"Moscow"_s} << empty
                                  << QStringList{QString(), u"Тверь"_s} << empty << false;
  // The same texts as a lookup might give, but with nothing remembered: equality with the memory
  // decides, not the look of the value.
  QTest::newRow("clear nothing filled") << u"clear"_s << QStringList{u"Ivan"_s, u"Moscow"_s} << empty << empty
                                        << QStringList{u"Ivan"_s, u"Moscow"_s} << empty << false;
  // The name has no memory behind it, so replacing it sets typedOver. The QTH equals its memory
  // and would not set the flag alone.
  QTest::newRow("refill over typed") << u"refill"_s << QStringList{u"Ваня"_s, u"Moscow"_s}
                                     << QStringList{QString(), u"Moscow"_s} << QStringList{u"Ivan"_s, u"Tula"_s}
                                     << QStringList{u"Ivan"_s, u"Tula"_s} << QStringList{u"Ivan"_s, u"Tula"_s} << true;
  // An empty QTH and a name that is the lookup's own are both replaced without raising typedOver,
  // so nothing typed is lost.
  QTest::newRow("refill over own") << u"refill"_s << QStringList{u"Ivan"_s, QString()}
                                   << QStringList{u"Ivan"_s, QString()} << QStringList{u"Iwan"_s, u"Tula"_s}
                                   << QStringList{u"Iwan"_s, u"Tula"_s} << QStringList{u"Iwan"_s, u"Tula"_s} << false;
}

void TestCallbook::fill() {
  QFETCH(QString, op);
  QFETCH(QStringList, now);
  QFETCH(QStringList, before);
  QFETCH(QStringList, answer);
  // The answer uses the same type as the fields, while the memory has its own, which keeps the two
  // from being swapped in the calls below.
  const FillFields n{now[0], now[1]}, a{answer[0], answer[1]};
  const FillMemory b{before[0], before[1]};
  // Only RefillAll receives the address of this flag, so for the other two operations it stays
  // false, as their rows expect.
  bool over = false;
  const FillResult r = op == u"fill"_s    ? FillEmpty(n, b, a, 20, 10)
                       : op == u"clear"_s ? ClearFilled(n, b)
                                          : RefillAll(n, b, a, 20, 10, &over);
  // The extra parentheses are needed: the preprocessor would otherwise split the braced list at
  // its comma into two macro arguments.
  QTEST((QStringList{r.fields.name, r.fields.qth}), "fields");
  QTEST((QStringList{r.filled.name, r.filled.qth}), "filled");
  QTEST(over, "typedOver");
}

void TestCallbook::parse_data() {
  QTest::addColumn<CallbookService>("service");
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<Kind>("kind");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("qth");
  QTest::addColumn<QString>("grid");
  QTest::addColumn<bool>("subset");
  const auto Q = CallbookService::Qrz, H = CallbookService::HamQth;
  QTest::newRow("qrz login") << Q << Qrz("<Session><Key>abc123</Key><Count>5</Count></Session>")
                             << Kind::LoggedIn << QString() << QString() << QString() << false;
  // Of "Ivan  Petrovich" the first word alone is expected, and the surname in the name element
  // does not appear in the result. The call comes in lower case, as a service may send it.
  QTest::newRow("qrz found") << Q
      << Qrz("<Callsign><call>ua3aaa</call><fname>Ivan  Petrovich</fname><name>Ivanov</name><addr2>Moscow</addr2>"
             "<grid>KO85ut</grid><dxcc>54</dxcc><cqzone>16</cqzone><ituzone>29</ituzone></Callsign>"
             "<Session><Key>k</Key></Session>")
      << Kind::Found << u"Ivan"_s << u"Moscow"_s << u"KO85ut"_s << false;
  QTest::newRow("qrz utf-8 text") << Q
      << Qrz("<Callsign><call>UA3AAA</call><fname>Иван</fname><addr2>Тверь</addr2></Callsign><Session><Key>k</Key></Session>")
      << Kind::Found << u"Иван"_s << u"Тверь"_s << QString() << false;
  // A record without a locator is still Found. The subset flag is what tells the caller that the
  // service held something back, so an empty grid is not taken for the whole record.
  QTest::newRow("qrz free account") << Q
      << Qrz("<Callsign><call>W1AW</call><fname>Hiram</fname><addr2>Newington</addr2></Callsign><Session><Key>k</Key>"
             "<Message>A subscription is required to access the complete record.</Message><SubExp>non-subscriber</SubExp></Session>")
      << Kind::Found << u"Hiram"_s << u"Newington"_s << QString() << true;
  QTest::newRow("qrz not found") << Q << Qrz("<Session><Key>k</Key><Error>Not found: XX1XX</Error></Session>")
                                 << Kind::NotFound << QString() << QString() << QString() << false;
  // This text and the one in the next row both have to give SessionExpired, the kind that stands
  // for a session to be renewed, not for a refused account.
  QTest::newRow("qrz session timeout") << Q << Qrz("<Session><Error>Session Timeout</Error></Session>")
                                       << Kind::SessionExpired << QString() << QString() << QString() << false;
  QTest::newRow("qrz invalid key") << Q << Qrz("<Session><Error>Invalid session key</Error></Session>")
                                   << Kind::SessionExpired << QString() << QString() << QString() << false;
  QTest::newRow("qrz wrong password") << Q << Qrz("<Session><Error>Username/password incorrect</Error></Session>")
                                      << Kind::WrongPassword << QString() << QString() << QString() << false;
  // This text also says "expired", but means the account. A parser that looked for that word alone
  // would report a lapsed session, and a new login could not help.
  QTest::newRow("qrz lapsed") << Q << Qrz("<Session><Error>Your subscription has expired</Error></Session>")
                              << Kind::Refused << QString() << QString() << QString() << false;
  QTest::newRow("qrz html page") << Q << QByteArray("<!DOCTYPE html><html><body>502 Bad Gateway</body></html>")
                                 << Kind::HtmlPage << QString() << QString() << QString() << false;
  // The length is given because the first byte is NUL; without it the array would be measured as a
  // C string and come out empty.
  QTest::newRow("qrz garbage") << Q << QByteArray("\x00\x01<<<>>>&&", 9) << Kind::Garbage << QString() << QString()
                               << QString() << false;
  // The opening built by Qrz() is 98 bytes long, so 90 bytes end inside the xmlns value of the
  // root. The Callsign element is never reached.
  QTest::newRow("qrz cut off") << Q << Qrz("<Callsign><call>UA3AAA</call>").left(90) << Kind::Garbage << QString()
                               << QString() << QString() << false;
  // A well-formed login reply, but with the root of the other service: the root has to fit the
  // service that was asked.
  QTest::newRow("qrz other root") << Q << Hq("<session><session_id>x</session_id></session>") << Kind::Garbage
                                  << QString() << QString() << QString() << false;
  QTest::newRow("qrz empty") << Q << QByteArray() << Kind::Garbage << QString() << QString() << QString() << false;
  // The document is well formed and its Key is only long, so size is the one ground for refusing
  // it.
  QTest::newRow("10 MB") << Q << Qrz("<Session><Key>" + QByteArray(10 * 1024 * 1024, 'k') + "</Key></Session>")
                         << Kind::TooLarge << QString() << QString() << QString() << false;
  QTest::newRow("hamqth login") << H << Hq("<session><session_id>09b0ae90050be03c452ad235a1f2915ad684393c</session_id></session>")
                                << Kind::LoggedIn << QString() << QString() << QString() << false;
  // Both qth and adr_city are present and qth wins; the next row shows adr_city used when qth is
  // missing.
  QTest::newRow("hamqth found") << H
      << Hq("<search><callsign>ok7an</callsign><nick>Petr</nick><qth>Neratovice</qth><adr_city>Praha</adr_city>"
            "<grid>JO70GG</grid><adif>503</adif><lotw>Y</lotw></search>")
      << Kind::Found << u"Petr"_s << u"Neratovice"_s << u"JO70GG"_s << false;
  QTest::newRow("hamqth city when no qth") << H
      << Hq("<search><callsign>ok7an</callsign><nick>Petr</nick><adr_city>Praha</adr_city></search>")
      << Kind::Found << u"Petr"_s << u"Praha"_s << QString() << false;
  QTest::newRow("hamqth not found") << H << Hq("<session><error>Callsign not found</error></session>")
                                    << Kind::NotFound << QString() << QString() << QString() << false;
  QTest::newRow("hamqth expired") << H << Hq("<session><error>Session does not exist or expired</error></session>")
                                  << Kind::SessionExpired << QString() << QString() << QString() << false;
  QTest::newRow("hamqth wrong password") << H << Hq("<session><error>Wrong user name or password</error></session>")
                                         << Kind::WrongPassword << QString() << QString() << QString() << false;
  // Blanks ahead of the html tag must not hide the page, which would otherwise be reported as
  // plain garbage.
  QTest::newRow("hamqth html") << H << QByteArray("  <html><head><title>500</title></head></html>")
                               << Kind::HtmlPage << QString() << QString() << QString() << false;
  // Two complete documents in a row. XML allows one root element, so the reply is rejected
  // although each half would parse alone.
  QTest::newRow("hamqth two roots") << H << Hq("") + Hq("") << Kind::Garbage << QString() << QString() << QString()
                                    << false;
  // The character reference becomes a real tab, which has to turn into a blank, and the line break
  // at the end has to go: "Pe tr" is left. The nick keeps both words, unlike the QRZ first name
  // above.
  QTest::newRow("hamqth control characters") << H
      << Hq("<search><callsign>ok7an</callsign><nick>Pe&#x9;tr\r\n</nick></search>")
      << Kind::Found << u"Pe tr"_s << QString() << QString() << false;
}

void TestCallbook::parse() {
  QFETCH(CallbookService, service);
  QFETCH(QByteArray, bytes);
  QFETCH(Kind, kind);
  const CallbookReply r = ParseCallbookReply(service, bytes);
  QCOMPARE(r.kind, kind);
  // For any kind but Found and LoggedIn the parser owes a message, since callers show it as the
  // reason. The check holds for all rows at once, so no row has to spell its message out.
  QVERIFY(r.kind == Kind::Found || r.kind == Kind::LoggedIn || !r.message.isEmpty());
  QTEST(r.entry.name, "name");
  QTEST(r.entry.qth, "qth");
  QTEST(r.entry.grid, "grid");
  QTEST(r.entry.subset, "subset");
}

void TestCallbook::sendableCalls_data() {
  QTest::addColumn<QString>("call");
  QTest::addColumn<bool>("sendable");
  QTest::newRow("plain") << u"UA3AAA"_s << true;
  QTest::newRow("lower case") << u"ua3aaa"_s << true;
  QTest::newRow("portable") << u"UA3AAA/P"_s << true;
  QTest::newRow("prefix") << u"DL/UA3AAA"_s << true;
  QTest::newRow("empty") << QString() << false;
  QTest::newRow("slash alone") << u"/"_s << false;
  // Placed raw in a query, this call would end at the ampersand and add a parameter s of its own.
  QTest::newRow("ampersand") << u"UA3&s=X"_s << false;
  QTest::newRow("blank") << u"UA3 AAA"_s << false;
  // The letters look like Latin ones but are Cyrillic, so they are different characters and no
  // callsign.
  QTest::newRow("cyrillic") << u"УА3ААА"_s << false;
  // Shows that 21 characters are too many; the longest accepted row has 9, so the exact limit is
  // not pinned down here.
  QTest::newRow("too long") << QString(21, u'A') << false;
}

void TestCallbook::sendableCalls() {
  QFETCH(QString, call);
  QTEST(IsSendableCall(call), "sendable");
}

void TestCallbook::requestsAreEncoded() {
  // Each odd character in the password would change the query if left raw: & ends the value, + can
  // be read as a blank and % starts an escape. The encoded bytes are compared because a display
  // form of the URL may decode some of them again.
  const QUrl login = QrzLoginUrl(u"http://127.0.0.1:1/qrz/"_s, u"ua3xyz"_s, u"p&ss=w;rd +%"_s);
  QCOMPARE(login.toEncoded(), QByteArray("http://127.0.0.1:1/qrz/?username=ua3xyz&password=p%26ss%3Dw%3Brd%20%2B%25&agent=Marlox"));
  // The base address already has a query. The parameters have to be appended after v=2, not
  // replace it, and the slash of the call becomes %2F.
  const QUrl lookup = HamqthLookupUrl(u"http://h/x.php?v=2"_s, u"ID"_s, u"DL/UA3AAA"_s);
  QCOMPARE(lookup.toEncoded(), QByteArray("http://h/x.php?v=2&id=ID&callsign=DL%2FUA3AAA&prg=Marlox"));
}

void TestCallbook::client_data() {
  QTest::addColumn<CallbookService>("service");
  QTest::addColumn<CallbookServer::Fault>("fault");
  QTest::addColumn<QString>("password");
  QTest::addColumn<QString>("call");
  QTest::addColumn<Status>("status");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("reason");  // a part of the reason
  using F = CallbookServer::Fault;
  // The common rows run for both services. The service key in front keeps the row names distinct,
  // and QTest copies each name, so the temporary may go.
  for (const auto s : {CallbookService::Qrz, CallbookService::HamQth}) {
    const QByteArray n = CallbookServiceKey(s).toLatin1() + ' ';
    // The call is typed in lower case while the server knows it in upper case, so the case must
    // not matter on the way.
    QTest::newRow(n + "found") << s << F::None << u"secret"_s << u"ua3aaa"_s << Status::Found << u"Ivan"_s << QString();
    QTest::newRow(n + "not found") << s << F::None << u"secret"_s << u"UA9ZZZ"_s << Status::NotFound << QString()
                                   << u"не найден"_s;
    QTest::newRow(n + "wrong password") << s << F::None << u"wrong"_s << u"UA3AAA"_s << Status::LoginFailed
                                        << QString() << u"неверное"_s;
    // An empty password in this column stands for none at all: client() turns it into nullopt for
    // the client's password callback.
    QTest::newRow(n + "no password") << s << F::None << QString() << u"UA3AAA"_s << Status::NoPassword << QString()
                                     << u"пароль"_s;
    QTest::newRow(n + "silent") << s << F::Silent << u"secret"_s << u"UA3AAA"_s << Status::NetworkFailed << QString()
                                << u"не ответил"_s;
    // The same result as for Silent is expected, down to the reason.
    QTest::newRow(n + "endless") << s << F::Endless << u"secret"_s << u"UA3AAA"_s << Status::NetworkFailed
                                 << QString() << u"не ответил"_s;
    QTest::newRow(n + "huge") << s << F::Huge << u"secret"_s << u"UA3AAA"_s << Status::BadReply << QString()
                              << u"слишком длинный"_s;
    QTest::newRow(n + "garbage") << s << F::Garbage << u"secret"_s << u"UA3AAA"_s << Status::BadReply << QString()
                                 << u"не в формате"_s;
    // The reason has to give the HTTP status, 503, rather than say only that the reply is in the
    // wrong format.
    QTest::newRow(n + "html") << s << F::Html << u"secret"_s << u"UA3AAA"_s << Status::BadReply << QString()
                              << u"503"_s;
    // An empty reason is contained in every string, so this row leaves the text open and tests the
    // status.
    QTest::newRow(n + "closed") << s << F::Close << u"secret"_s << u"UA3AAA"_s << Status::NetworkFailed << QString()
                                << QString();
  }
  QTest::newRow("qrz free account") << CallbookService::Qrz << F::FreeAccount << u"secret"_s << u"UA3AAA"_s
                                    << Status::Found << u"Ivan"_s << QString();
  // A lapsed subscription is a refusal of the login, not an expired session, and the word from the
  // service's side has to reach the reason.
  QTest::newRow("qrz lapsed") << CallbookService::Qrz << F::Lapsed << u"secret"_s << u"UA3AAA"_s
                              << Status::LoginFailed << QString() << u"subscription"_s;
}

void TestCallbook::client() {
  QFETCH(CallbookService, service);
  QFETCH(CallbookServer::Fault, fault);
  QFETCH(QString, password);
  QFETCH(QString, call);
  CallbookServer server;
  server.addStation(u"UA3AAA"_s, Ivan());
  server.setFault(fault);
  const QString url = service == CallbookService::Qrz ? server.qrzUrl() : server.hamqthUrl();
  // The client asks for the password through a callback, so it need not be known when the client
  // is made. The lambda holds its own copy of the value.
  CallbookClient c(service, url, u"ua3xyz"_s, [password]() -> std::optional<QString> {
    if (password.isEmpty()) return std::nullopt;
    return password;
  });
  // Far below the 8000 ms that Lookup() waits, so a server that does not answer is given up by the
  // client's own timer and not by the spy.
  c.setTimeoutMs(400);
  const CallbookOutcome o = Lookup(c, call);
  QTEST(o.status, "status");
  QTEST(o.entry.name, "name");
  QFETCH(QString, reason);
  QVERIFY2(o.reason.contains(reason), qPrintable(o.reason));
  if (o.status == Status::Found) {
    QCOMPARE(o.entry.qth, u"Москва"_s);
    // Only the free account gives a subset, and just then the locator is missing. All other found
    // rows must have it.
    QCOMPARE(o.entry.subset, fault == CallbookServer::Fault::FreeAccount);
    QCOMPARE(o.entry.grid.isEmpty(), fault == CallbookServer::Fault::FreeAccount);
    QVERIFY(o.entry.fetchedUtc.isValid());
  }
  // In effect this demands a reason for NotFound, LoginFailed and NoPassword; Found needs none,
  // and the two remaining statuses are covered by the row's own text.
  if (o.status != Status::NetworkFailed && o.status != Status::BadReply) QVERIFY(!o.reason.isEmpty() || o.status == Status::Found);
  // Whatever the outcome, the client has to be free for the next call once finished is out.
  QVERIFY(!c.busy());
}

void TestCallbook::expiredSessionRenewedOnce() {
  for (const auto s : {CallbookService::Qrz, CallbookService::HamQth}) {
    CallbookServer server;
    server.addStation(u"UA3AAA"_s, Ivan());
    CallbookClient c(s, s == CallbookService::Qrz ? server.qrzUrl() : server.hamqthUrl(), u"ua3xyz"_s,
                     [] { return std::optional<QString>(u"secret"_s); });
    QCOMPARE(Lookup(c, u"UA3AAA"_s).status, Status::Found);
    QCOMPARE(server.logins(), 1);
    QCOMPARE(Lookup(c, u"UA3AAA"_s).status, Status::Found);
    QCOMPARE(server.logins(), 1);  // the session is kept
    // The server forgets its sessions but the client still holds the old one and learns of it only
    // from the reply. The third lookup is refused, a second login follows, and the repeated lookup
    // is the fourth.
    server.expireSessions();
    QCOMPARE(Lookup(c, u"UA3AAA"_s).status, Status::Found);
    QCOMPARE(server.logins(), 2);
    QCOMPARE(server.lookups(), 4);  // the lapsed one and its repetition
  }
}

void TestCallbook::refusedLoginPausesAMinute() {
  CallbookServer server;
  server.addStation(u"UA3AAA"_s, Ivan());
  QString password = u"wrong"_s;
  // The password is captured by reference, so the change further down is what the callback returns
  // from then on.
  CallbookClient c(CallbookService::Qrz, server.qrzUrl(), u"ua3xyz"_s,
                   [&password] { return std::optional<QString>(password); });
  // Five lookups fail, yet the server's counter below shows one login: the other four are answered
  // from the remembered refusal.
  for (int i = 0; i < 5; ++i) QCOMPARE(Lookup(c, u"UA3AAA"_s).status, Status::LoginFailed);
  QCOMPARE(server.logins(), 1);  // no storm: the refusal is remembered
  password = u"secret"_s;
  // The password is right by now, but the pause is not lifted by that: no login is tried while it
  // lasts.
  QCOMPARE(Lookup(c, u"UA3AAA"_s).status, Status::LoginFailed);
  QCOMPARE(server.logins(), 1);
  // The new length also applies to a refusal already remembered, so the test need not wait out the
  // real pause.
  c.setLoginPauseMs(0);  // the minute is over
  QCOMPARE(Lookup(c, u"UA3AAA"_s).status, Status::Found);
  QCOMPARE(server.logins(), 2);
}

void TestCallbook::badCallNeverSent() {
  CallbookServer server;
  CallbookClient c(CallbookService::HamQth, server.hamqthUrl(), u"ua3xyz"_s,
                   [] { return std::optional<QString>(u"secret"_s); });
  for (const QString& call : {u"UA3&p=x"_s, u"UA3 AAA"_s, u"УА3А"_s, QString()})
    QCOMPARE(Lookup(c, call).status, Status::BadCall);
  // Counts every request, so not even a login may go out for a call that cannot be sent.
  QCOMPARE(server.requests(), 0);
  // A slash is a callsign's own character, sent encoded.
  server.addStation(u"DL/UA3AAA"_s, Ivan());
  // The same client goes on to succeed, so the refused calls have left it neither busy nor paused.
  QCOMPARE(Lookup(c, u"DL/UA3AAA"_s).status, Status::Found);
  QVERIFY2(server.targets().last().contains(u"callsign=DL%2FUA3AAA"_s), qPrintable(server.targets().last()));
}

void TestCallbook::cacheKeepsAnswersAndDates() {
  TempAppDir dir;
  // The folder has to be there first; a cache in a missing folder is unusable, as
  // damagedCacheStopsNothing shows.
  QDir().mkpath(AppPath(u"/Data"_s));
  // One moment serves for both the entry dates and the queries, so the ages are exactly 3 and 31
  // days however long the test takes.
  const QDateTime now = QDateTime::currentDateTimeUtc();
  CallbookEntry e;
  e.call = u"UA3AAA"_s;
  e.name = u"Иван"_s;
  e.grid = u"KO85ut"_s;
  e.dxcc = 54;
  e.lotw = true;
  e.fetchedUtc = now.addDays(-3);
  {
    // This cache lives in a block of its own, so that it is closed before the second one opens the
    // same file and what is read there comes from disk.
    CallbookCache cache(CallbookCache::DefaultPath());
    QVERIFY(cache.usable());
    QVERIFY(!cache.find(u"UA3AAA"_s, now));
    // Stored in lower case and found in upper case below: the key does not depend on the case.
    cache.store(u"ua3aaa"_s, CallbookService::HamQth, e);
    CallbookEntry old = e;
    old.call = u"UA9OLD"_s;
    // 31 days is past the age limit and 3 days is within it, which is all these two entries say
    // about where the limit lies.
    old.fetchedUtc = now.addDays(-31);
    cache.store(u"UA9OLD"_s, CallbookService::Qrz, old);
    // A call with a quote is only data to a bound parameter.
    cache.store(u"X' OR '1'='1"_s, CallbookService::Qrz, old);
  }
  CallbookCache cache(CallbookCache::DefaultPath());  // read back after a restart
  const auto hit = cache.find(u"UA3AAA"_s, now);
  QVERIFY(hit);
  QCOMPARE(hit->entry.name, u"Иван"_s);
  QCOMPARE(hit->entry.dxcc, 54);
  QVERIFY(hit->entry.lotw);
  QCOMPARE(hit->service, CallbookService::HamQth);
  // Whole seconds are compared, since the current time has milliseconds that the cache need not
  // keep.
  QCOMPARE(hit->entry.fetchedUtc.toSecsSinceEpoch(), e.fetchedUtc.toSecsSinceEpoch());
  QVERIFY(!hit->stale);
  const auto old = cache.find(u"UA9OLD"_s, now);
  // An old entry is still returned, only marked stale, so the caller can decide whether it is
  // better than nothing.
  QVERIFY(old && old->stale);
  QVERIFY(!cache.find(u"UA9ZZZ"_s, now));
}

void TestCallbook::damagedCacheStopsNothing() {
  TempAppDir dir;
  QDir().mkpath(AppPath(u"/Data"_s));
  {
    QFile f(CallbookCache::DefaultPath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, '\x5a'));  // not a database
  }
  // Opening has to get past the unreadable file and end with a cache that works, since the entry
  // stored below must be found again.
  CallbookCache cache(CallbookCache::DefaultPath());
  QVERIFY(cache.usable());
  CallbookEntry e;
  e.call = u"UA3AAA"_s;
  e.name = u"Ivan"_s;
  cache.store(u"UA3AAA"_s, CallbookService::Qrz, e);
  QVERIFY(cache.find(u"UA3AAA"_s, QDateTime::currentDateTimeUtc()));
  // A folder that cannot hold it: no cache, and no stop.
  CallbookCache none(AppPath(u"/no/such/folder/callbook.cache"_s));
  QVERIFY(!none.usable());
  // Neither call may fail on an unusable cache: store does nothing that shows and find comes back
  // empty, so callers need no check of usable() beforehand.
  none.store(u"UA3AAA"_s, CallbookService::Qrz, e);
  QVERIFY(!none.find(u"UA3AAA"_s, QDateTime::currentDateTimeUtc()));
}

void TestCallbook::secondaryWhenPrimaryFails() {
  TempAppDir dir;
  QDir().mkpath(AppPath(u"/Data"_s));
  CallbookServer server;
  server.addStation(u"UA3AAA"_s, Ivan());
  CallbookSettings s;
  s.primary = CallbookService::Qrz;
  s.secondary = CallbookService::HamQth;
  s.qrzUser = s.hamqthUser = u"ua3xyz"_s;
  // A refused connection fails at once, so the change to the secondary does not have to wait for a
  // timeout.
  s.qrzUrl = u"http://127.0.0.1:1/qrz/"_s;  // nothing listens there
  s.hamqthUrl = server.hamqthUrl();
  CallbookLookup lookup(s, [](CallbookService) { return std::optional<QString>(u"secret"_s); },
                        CallbookCache::DefaultPath());
  QSignalSpy spy(&lookup, &CallbookLookup::finished);
  lookup.lookup(u"UA3AAA"_s);
  QVERIFY(spy.wait(8000));
  const auto r = spy.takeFirst().at(0).value<CallbookResult>();
  QCOMPARE(r.status, CallbookResult::Status::Found);
  QCOMPARE(r.service, CallbookService::HamQth);
  QCOMPARE(r.entry.name, u"Ivan"_s);
  // The answer is good, but the primary's failure still travels with it, headed by the name of the
  // service that failed.
  QVERIFY2(r.problem.startsWith(u"QRZ.com: "_s), qPrintable(r.problem));
  // Both without an entry: not found, and no problem to report.
  lookup.lookup(u"UA9ZZZ"_s);
  QVERIFY(spy.wait(8000));
  const auto nf = spy.takeFirst().at(0).value<CallbookResult>();
  // The secondary does not know the call, but that settles nothing while the primary gave no
  // answer. The result is therefore Failed and its problem names the primary.
  QCOMPARE(nf.status, CallbookResult::Status::Failed);  // the primary still does not answer
  QVERIFY(nf.problem.contains(u"QRZ.com"_s));
}

void TestCallbook::offlineFromCache() {
  TempAppDir dir;
  QDir().mkpath(AppPath(u"/Data"_s));
  // On the heap, so that the server can be shut down in mid-test while the settings keep its
  // address.
  auto server = std::make_unique<CallbookServer>();
  server->addStation(u"UA3AAA"_s, Ivan());
  CallbookSettings s;
  s.primary = CallbookService::HamQth;
  s.hamqthUser = u"ua3xyz"_s;
  s.hamqthUrl = server->hamqthUrl();
  const auto password = [](CallbookService) { return std::optional<QString>(u"secret"_s); };
  {
    // The first lookup fills the cache file. It is destroyed before the second is made, so the
    // later answer cannot come from its memory.
    CallbookLookup lookup(s, password, CallbookCache::DefaultPath());
    QSignalSpy spy(&lookup, &CallbookLookup::finished);
    lookup.lookup(u"UA3AAA"_s);
    QVERIFY(spy.wait(8000));
    QVERIFY(!spy.takeFirst().at(0).value<CallbookResult>().fromCache);
  }
  server.reset();  // the network is gone
  CallbookLookup lookup(s, password, CallbookCache::DefaultPath());
  QSignalSpy spy(&lookup, &CallbookLookup::finished);
  lookup.lookup(u"ua3aaa"_s);
  QVERIFY(spy.wait(8000));
  const auto r = spy.takeFirst().at(0).value<CallbookResult>();
  QCOMPARE(r.status, CallbookResult::Status::Found);
  QVERIFY(r.fromCache);
  QCOMPARE(r.entry.qth, u"Москва"_s);
  // The service is the one the entry was stored under, so the source can still be named without a
  // connection.
  QCOMPARE(r.service, CallbookService::HamQth);
}

void TestCallbook::settingsWrittenOnlyWhenSet() {
  TempAppDir dir;
  // A foreign section with CRLF line ends; it has to survive each write byte for byte.
  const QByteArray before = "[CAT]\r\nComPort=/dev/ttyUSB0\r\n";
  {
    QFile f(OptionsIniPath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(before);
  }
  const CallbookSettings defaults = ReadCallbookSettings();
  QCOMPARE(defaults.primary, CallbookService::None);
  QCOMPARE(defaults.qrzUrl, kDefaultQrzUrl);
  // Nothing differs from the defaults, so the write has to succeed without adding a section to the
  // file.
  QVERIFY(WriteCallbookSettings(defaults));
  QFile f(OptionsIniPath());
  QVERIFY(f.open(QIODevice::ReadOnly));
  QCOMPARE(f.readAll(), before);
  // Closed before the next write and opened again after it, so the second reading starts from the
  // new contents.
  f.close();
  CallbookSettings s = defaults;
  s.primary = CallbookService::HamQth;
  s.hamqthUser = u"ua3xyz"_s;
  QVERIFY(WriteCallbookSettings(s));
  QVERIFY(f.open(QIODevice::ReadOnly));
  // Only the two values that differ from the defaults are written. The service addresses are left
  // out, so a later change of a default would still take effect.
  QCOMPARE(f.readAll(), before + "[CALLBOOK]\r\nPrimary=hamqth\r\nHamqthUser=ua3xyz\r\n");
  f.close();
  // The keys left out are read back as defaults, which makes the round trip complete.
  QCOMPARE(ReadCallbookSettings(), s);
}

void TestCallbook::lookupCommand_data() {
  QTest::addColumn<QString>("primary");
  QTest::addColumn<QByteArray>("stdinText");
  QTest::addColumn<QString>("call");
  QTest::addColumn<CallbookServer::Fault>("fault");
  // 0 is an entry found, 1 a call the service does not know, 2 any failure before an answer:
  // password, reply, call or settings.
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("out");  // a line of standard output, or of standard error for 2
  using F = CallbookServer::Fault;
  // The whole printed record: the call in upper case though it was given in lower case, and the
  // first word of the two-word name.
  QTest::newRow("qrz found") << u"qrz"_s << QByteArray("secret\n") << u"ua3aaa"_s << F::None << 0
                             << u"Источник: QRZ.com\nПозывной: UA3AAA\nИмя: Ivan\nQTH: Москва\nЛокатор: KO85ut\n"
                                u"Страна: European Russia\nDXCC: 54\nЗона CQ: 16\nЗона ITU: 29\nQSL: LoTW, через UA3MGR\n"_s;
  // The password line ends in CRLF. Both characters have to be stripped, or the server would see a
  // wrong password.
  QTest::newRow("hamqth found") << u"hamqth"_s << QByteArray("secret\r\n") << u"UA3AAA"_s << F::None << 0
                                << u"Источник: HamQTH\n"_s;
  QTest::newRow("not found") << u"hamqth"_s << QByteArray("secret\n") << u"UA9ZZZ"_s << F::None << 1
                             << u"UA9ZZZ: не найден"_s;
  QTest::newRow("wrong password") << u"qrz"_s << QByteArray("nope\n") << u"UA3AAA"_s << F::None << 2
                                  << u"marlox: QRZ.com: неверное имя пользователя или пароль"_s;
  QTest::newRow("no password given") << u"qrz"_s << QByteArray() << u"UA3AAA"_s << F::None << 2
                                     << u"marlox: QRZ.com: не заданы имя пользователя или пароль"_s;
  QTest::newRow("html page") << u"hamqth"_s << QByteArray("secret\n") << u"UA3AAA"_s << F::Html << 2
                             << u"marlox: HamQTH: ошибка HTTP 503"_s;
  QTest::newRow("bad call") << u"hamqth"_s << QByteArray("secret\n") << u"UA3;rm"_s << F::None << 2
                            << u"marlox: в позывном недопустимые знаки: UA3;rm"_s;
  QTest::newRow("no callbook") << u"none"_s << QByteArray("secret\n") << u"UA3AAA"_s << F::None << 2
                               << u"справочник не выбран"_s;
}

void TestCallbook::lookupCommand() {
  QFETCH(QString, primary);
  QFETCH(QByteArray, stdinText);
  QFETCH(CallbookServer::Fault, fault);
  QFETCH(int, exitCode);
  QFETCH(QString, out);
  TempAppDir dir;
  QDir().mkpath(AppPath(u"/Data"_s));
  CallbookServer server;
  server.addStation(u"UA3AAA"_s, Ivan());
  server.setFault(fault);
  {
    QFile f(OptionsIniPath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The three values go into a single arg() call, which replaces them in one pass; chained calls
    // could take a percent sign within a value for a placeholder.
    f.write(u"[CALLBOOK]\r\nPrimary=%1\r\nQrzUser=ua3xyz\r\nHamqthUser=ua3xyz\r\nQrzUrl=%2\r\nHamqthUrl=%3\r\n"_s
                .arg(primary, server.qrzUrl(), server.hamqthUrl()).toUtf8());
  }
  QProcess p;
  p.setProgram(QStringLiteral(MARLOX_PATH));
  QFETCH(QString, call);
  p.setArguments({u"--data-dir"_s, dir.path(), u"--lookup"_s, call, u"--password-stdin"_s});
  QSignalSpy done(&p, &QProcess::finished);
  p.start();
  QVERIFY(p.waitForStarted());
  p.write(stdinText);
  // Closing the channel gives the program its end of input. In the row without a password nothing
  // was written, and it would otherwise go on waiting.
  p.closeWriteChannel();
  QVERIFY(done.wait(20000));  // the stand-in answers while the spy waits
  const QString stdoutText = QString::fromUtf8(p.readAllStandardOutput());
  const QString stderrText = QString::fromUtf8(p.readAllStandardError());
  QCOMPARE(p.exitCode(), exitCode);
  // Failures speak on standard error and answers, "not found" included, on standard output, so the
  // exit code picks the stream to search.
  const QString& where = exitCode == 2 ? stderrText : stdoutText;
  QVERIFY2(where.contains(out), qPrintable(stdoutText + u"|"_s + stderrText));
  // The password travels on standard input only: no file of the folder holds it.
  for (const QFileInfo& fi : QDir(dir.path()).entryInfoList(QDir::Files) + QDir(AppPath(u"/Data"_s)).entryInfoList(QDir::Files)) {
    // The listings are not recursive: the data folder itself and its Data folder are searched.
    QFile f(fi.filePath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY2(!f.readAll().contains("secret"), qPrintable(fi.filePath()));
  }
}

// The guiless main makes a QCoreApplication: sockets, timers and the child process need an event
// loop, but no display. The moc file is included below because the Q_OBJECT class is declared in
// this source file.
QTEST_GUILESS_MAIN(TestCallbook)
#include "test_callbook.moc"
