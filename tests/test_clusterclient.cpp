// The telnet client against the fake node on 127.0.0.1: the login prompt answered with the
// callsign (and the password where asked), telnet options declined, spot lines handed on, the
// command line, reconnecting with growing pauses, and a node that floods, sends a line of
// 100 KB or garbage: lines stay bounded and the client keeps reading.
#include "cluster/ClusterClient.h"
#include "cluster/SpotParser.h"
#include "fixtures/FakeNode.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

struct Collected {
  QList<QByteArray> lines;
  int longest = 0;
};

void Collect(ClusterClient& c, Collected& into) {
  QObject::connect(&c, &ClusterClient::linesReceived, &c, [&into](const QList<QByteArray>& lines) {
    for (const QByteArray& l : lines) {
      into.longest = qMax(into.longest, int(l.size()));
      if (into.lines.size() < 100000) into.lines.append(l);
    }
  });
}

bool HasLine(const Collected& c, const QByteArray& needle) {
  for (const QByteArray& l : c.lines)
    if (l.contains(needle)) return true;
  return false;
}

}  // namespace

class TestClusterClient : public QObject {
  Q_OBJECT
 private slots:
  void logsInAndDeclinesOptions();
  void answersThePasswordPrompt();
  void handsOnSpotsAndSendsCommands();
  void reconnectsWithGrowingPauses();
  void hostileNodeStaysBounded();
  void stopEndsTheRetries();
};

void TestClusterClient::logsInAndDeclinesOptions() {
  FakeNode node;
  ClusterClient client;
  Collected got;
  Collect(client, got);
  client.setNode("127.0.0.1", node.port(), "RA3ABC");
  client.start();
  QVERIFY(node.waitForReceived("RA3ABC\r\n"));
  // DO terminal type and WILL echo, each declined once, before the call.
  const QByteArray r = node.received();
  QVERIFY(r.startsWith(QByteArray("\xff\xfc\x18\xff\xfe\x01", 6)));
  QCOMPARE(r.count("RA3ABC"), 1);
  QTRY_VERIFY(HasLine(got, "Hello RA3ABC, this is FAKE-1"));
  QCOMPARE(client.state(), ClusterClient::State::Connected);
  // No password given: none is sent, whatever the node asks.
  QVERIFY(!r.contains("password"));
}

void TestClusterClient::answersThePasswordPrompt() {
  FakeNode node;
  node.setAskPassword(true);
  ClusterClient client;
  Collected got;
  Collect(client, got);
  client.setNode("127.0.0.1", node.port(), "RA3ABC");
  client.setPassword("s3cret");
  client.start();
  QVERIFY(node.waitForReceived("RA3ABC\r\ns3cret\r\n"));
  QTRY_VERIFY(HasLine(got, "Hello, this is FAKE-1"));
}

void TestClusterClient::handsOnSpotsAndSendsCommands() {
  FakeNode node;
  ClusterClient client;
  Collected got;
  Collect(client, got);
  client.setNode("127.0.0.1", node.port(), "RA3ABC");
  QVERIFY(!client.send("SH/DX"));  // not connected: nothing sent
  client.start();
  QVERIFY(node.waitForReceived("RA3ABC\r\n"));
  QTRY_COMPARE(client.state(), ClusterClient::State::Connected);
  // A spot cut in two pieces arrives as one line.
  node.send("DX de SP5XYZ:     14074.0  DL1ABC       FT8 -12dB          ");
  node.send("            1234Z\r\nWWV de W0MU <18>:   SFI=150\r\n");
  QTRY_VERIFY(HasLine(got, "WWV de W0MU"));
  bool spot = false;
  for (const QByteArray& l : got.lines) {
    const SpotLine p = ParseSpotLine(l);
    if (p.kind == SpotLine::Spot && p.spot.call == "DL1ABC") spot = p.spot.minuteOfDay == 12 * 60 + 34;
  }
  QVERIFY(spot);
  QVERIFY(client.send("  SH/DX 5 \n"));
  QVERIFY(node.waitForReceived("SH/DX 5\r\n"));
  QVERIFY(client.send(QString::fromUtf8("ANN тест")));
  QVERIFY(node.waitForReceived("ANN \xd1\x82\xd0\xb5\xd1\x81\xd1\x82\r\n"));
}

void TestClusterClient::reconnectsWithGrowingPauses() {
  FakeNode node;
  ClusterClient client;
  QSignalSpy problems(&client, &ClusterClient::problem);
  client.setNode("127.0.0.1", node.port(), "RA3ABC");
  client.setReconnectPauses(50, 400);
  client.start();
  QVERIFY(node.waitForReceived("RA3ABC\r\n"));
  // The node hangs up: the client waits the first pause and comes back.
  node.dropClients();
  QTRY_COMPARE(client.state(), ClusterClient::State::Waiting);
  QCOMPARE(client.pendingPause(), 50);
  QVERIFY(!problems.isEmpty());
  QVERIFY(node.waitForConnections(2));
  node.clearReceived();
  QVERIFY(node.waitForReceived("RA3ABC\r\n"));  // logged in again
  // Again and again: the pauses double, up to the most.
  node.dropClients();
  QTRY_COMPARE(client.state(), ClusterClient::State::Waiting);
  QCOMPARE(client.pendingPause(), 100);
  QVERIFY(node.waitForConnections(3));
  // A node that is down: the attempts go on with growing pauses.
  node.setListening(false);
  node.dropClients();
  QTRY_VERIFY(client.state() == ClusterClient::State::Waiting && client.pendingPause() == 400);
  node.setListening(true);
  QVERIFY(node.waitForConnections(4, 10000));
  // A connection that lasted long enough starts the pauses afresh.
  client.setStableAfter(0);
  QTRY_COMPARE(client.state(), ClusterClient::State::Connected);
  node.dropClients();
  QTRY_COMPARE(client.state(), ClusterClient::State::Waiting);
  QCOMPARE(client.pendingPause(), 50);
}

void TestClusterClient::hostileNodeStaysBounded() {
  FakeNode node;
  ClusterClient client;
  Collected got;
  Collect(client, got);
  client.setNode("127.0.0.1", node.port(), "RA3ABC");
  client.start();
  QVERIFY(node.waitForReceived("RA3ABC\r\n"));
  QTRY_COMPARE(client.state(), ClusterClient::State::Connected);
  // A line of 100 KB, binary garbage, an endless subnegotiation's start, then a good spot.
  node.send(QByteArray(100 * 1024, 'Z') + "\r\n");
  QByteArray garbage;
  for (int i = 0; i < 65536; ++i) garbage += char((i * 7919) & 0xff);
  node.send(garbage.replace(char(0xff), 'x') + "\r\n");
  node.send("DX de SP5XYZ:     7025.0  UA9ABC       CW                1234Z\r\n");
  QTRY_VERIFY(HasLine(got, "UA9ABC"));
  QVERIFY(got.longest <= kMaxNodeLine);
  // A flood of 2,000 spots a second for a while: every line comes through, none too long.
  got.lines.clear();
  node.startFlood(2000);
  QTRY_VERIFY_WITH_TIMEOUT(node.floodSent() >= 2000, 10000);
  node.stopFlood();
  const qint64 sent = node.floodSent();
  QTRY_VERIFY_WITH_TIMEOUT(got.lines.size() >= sent, 10000);
  QVERIFY(got.longest <= kMaxNodeLine);
  QCOMPARE(client.state(), ClusterClient::State::Connected);
}

void TestClusterClient::stopEndsTheRetries() {
  FakeNode node;
  ClusterClient client;
  client.setNode("127.0.0.1", node.port(), "RA3ABC");
  client.setReconnectPauses(20, 20);
  client.start();
  QVERIFY(node.waitForConnections(1));
  node.dropClients();
  QTRY_COMPARE(client.state(), ClusterClient::State::Waiting);
  client.stop();
  QCOMPARE(client.state(), ClusterClient::State::Off);
  QTest::qWait(100);  // four pauses' worth: no attempt is made
  QCOMPARE(node.connections(), 1);
}

QTEST_GUILESS_MAIN(TestClusterClient)
#include "test_clusterclient.moc"
