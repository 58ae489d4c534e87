// `marlox --upload-clublog` against a stand-in realtime.php on 127.0.0.1: the secrets from
// standard input or asked on a terminal without echo, the summary line and exit code of each
// way a run can go, the block after a 403, and nothing sent without the secrets.
#include "fixtures/ClublogStation.h"

#include <QDir>
#include <QProcess>
#include <QtTest>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace clublog_test;

namespace {

struct Cli {
  int code = -2;
  QString out, err;
};

// `marlox --upload-clublog` in the AppDir, its output; the stand-in answers meanwhile (the
// event loop runs). Without a terminal of its own unless `terminal` names a pty's other side,
// which becomes its controlling terminal; `whileRunning` is called as it runs.
Cli RunUpload(const QStringList& extra, const QByteArray& input, const QString& terminal = {},
              const std::function<void()>& whileRunning = {}) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.insert("XDG_DATA_HOME", QDir::currentPath() + "/xdg");
  env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");  // no secret store answers
  p.setProcessEnvironment(env);
  const QByteArray tty = terminal.toLocal8Bit();
  p.setChildProcessModifier([tty] {
    ::setsid();  // no controlling terminal: /dev/tty cannot be opened
    if (!tty.isEmpty()) {
      const int fd = ::open(tty.constData(), O_RDWR);
      if (fd >= 0) ::ioctl(fd, TIOCSCTTY, 0);
    }
  });
  p.start(QStringLiteral(MARLOX_PATH), QStringList{"--upload-clublog"} + extra);
  Cli r;
  if (!p.waitForStarted()) return r;
  p.write(input);
  p.closeWriteChannel();
  if (!QTest::qWaitFor([&] {
        if (whileRunning) whileRunning();
        return p.state() == QProcess::NotRunning;
      }, 60000)) {
    p.kill();
    p.waitForFinished();
    return r;
  }
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.err = QString::fromUtf8(p.readAllStandardError());
  r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return r;
}

}  // namespace

class TestClublogCommand : public QObject {
  Q_OBJECT

 private slots:
  // The command line: the secrets on standard input, each QSO sent, the summary line, the
  // QSOs marked; exit 0.
  void commandSendsAndMarks() {
    Station s;
    s.answer(200, "OK");
    const Cli r = RunUpload({"--password-stdin"}, "app-pass\nKEY-9\n");
    QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
    QVERIFY2(r.out.contains(u"передано 2, дубликатов 0, отклонено 0, отложено 0"_s), qPrintable(r.out));
    QCOMPARE(s.server.requests().size(), 2);
    QCOMPARE(Field(s.server.requests()[0].body, u"password"_s), u"app-pass"_s);
    QCOMPARE(Field(s.server.requests()[0].body, u"api"_s), u"KEY-9"_s);
    QCOMPARE(StateOf(u"DL1A"_s).sent, QByteArray("Y"));
    QVERIFY(!Bytes(OptionsIniPath()).contains("app-pass"));
  }

  // What the command says and ends with for each way a run can go.
  void commandOutcomes_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("said");
    QTest::newRow("duplicates") << 200 << QByteArray("Dupe") << 2 << 0 << u"передано 0, дубликатов 2, отклонено 0, отложено 0"_s << QString();
    QTest::newRow("rejected") << 400 << QByteArray("Bad date") << 2 << 1 << u"передано 0, дубликатов 0, отклонено 2, отложено 0"_s
                              << u"Club Log отклонил QSO с DL1A 2026-01-10 12:00: Bad date"_s;
    QTest::newRow("server error") << 500 << QByteArray("Down") << 1 << 1 << u"передано 0, дубликатов 0, отклонено 0, отложено 2"_s
                                  << u"Club Log: Down"_s;
    QTest::newRow("forbidden") << 403 << QByteArray("Bad password") << 1 << 1 << u"передано 0, дубликатов 0, отклонено 0, отложено 2"_s
                               << u"Bad password"_s;
  }
  void commandOutcomes() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, requests);
    QFETCH(int, code);
    QFETCH(QString, line);
    QFETCH(QString, said);
    Station s;
    s.answer(status, body);
    const Cli r = RunUpload({"--password-stdin"}, "p\nk\n");
    QCOMPARE(r.code, code);
    QVERIFY2(r.out.contains(line), qPrintable(r.out + r.err));
    QVERIFY2(r.err.contains(said), qPrintable(r.err));
    QCOMPARE(int(s.server.requests().size()), requests);
    QCOMPARE(StateOf(u"DL1A"_s).sent, QByteArray(status == 200 ? "Y" : ""));
  }

  // After a 403 the next run sends nothing and says why.
  void commandBlockedAfterForbidden() {
    Station s;
    s.answer(403, "Bad password");
    QCOMPARE(RunUpload({"--password-stdin"}, "p\nk\n").code, 1);
    s.answer(200, "OK");
    const Cli r = RunUpload({"--password-stdin"}, "p\nk\n");
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(u"403"_s) && r.err.contains(u"настройки Club Log"_s), qPrintable(r.err));
    QCOMPARE(s.server.requests().size(), 1);
  }

  // No secret store, no terminal, nothing on standard input: nothing is sent, and it says why.
  void commandWithoutSecrets() {
    Station s;
    s.answer(200, "OK");
    const Cli r = RunUpload({}, {});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(u"нет пароля приложения или ключа API"_s), qPrintable(r.err));
    QCOMPARE(s.server.requests().size(), 0);
  }

  // The secrets asked on the terminal, typed unseen (the echo is off while they are read).
  void commandAsksOnTheTerminal() {
    Station s;
    s.answer(200, "OK");
    int master = -1, slave = -1;
    char name[128] = {};
    QVERIFY(::openpty(&master, &slave, name, nullptr, nullptr) == 0);
    ::close(slave);
    QByteArray shown, all;
    bool echoOff = false;
    int answered = 0;
    const Cli r = RunUpload({}, {}, QString::fromLocal8Bit(name), [&] {
      char buf[256];
      const int flags = ::fcntl(master, F_GETFL);
      ::fcntl(master, F_SETFL, flags | O_NONBLOCK);
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n > 0) {
        shown.append(buf, n);
        all.append(buf, n);
      }
      const char* const answers[] = {"term-pass\n", "TERM-KEY\n"};
      const char* const prompts[] = {"Пароль приложения Club Log", "Ключ API Club Log"};
      if (answered < 2 && shown.count(prompts[answered]) > 0) {
        termios t{};
        if (::tcgetattr(master, &t) == 0) echoOff = echoOff || !(t.c_lflag & ECHO);
        if (::write(master, answers[answered], std::strlen(answers[answered])) > 0) ++answered;
        shown.clear();
      }
    });
    ::close(master);
    QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
    QCOMPARE(answered, 2);
    QVERIFY(echoOff);
    QVERIFY2(!all.contains("term-pass") && !all.contains("TERM-KEY"), all.constData());
    QCOMPARE(Field(s.server.requests()[0].body, u"password"_s), u"term-pass"_s);
    QCOMPARE(Field(s.server.requests()[0].body, u"api"_s), u"TERM-KEY"_s);
  }
};

QTEST_GUILESS_MAIN(TestClublogCommand)
#include "test_clublogcommand.moc"
