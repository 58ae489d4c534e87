// Uploads to LoTW through tqsl: which QSOs are handed over (not yet sent, or changed since),
// tqsl's arguments, each of its exit codes as the user reads it, the QSOs marked sent only when
// tqsl accepted them, and the real tqsl's refusal. `marlox --upload-lotw` runs with a stub
// `tqsl` first on PATH that records its arguments and the file and answers a chosen exit code.
#include "services/lotw/LotwUpload.h"
#include "store/QsoConvert.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
}

// A `tqsl` that keeps its arguments (one a line) and the file it was given, and ends as told.
const char* const kStub =
    "#!/bin/sh\n"
    "printf '%s\\n' \"$@\" > \"$STUB_DIR/args\"\n"
    "for a in \"$@\"; do case \"$a\" in *.adi) cp \"$a\" \"$STUB_DIR/handed.adi\";; esac; done\n"
    "echo 'TQSL Version 2.6.5' >&2\n"
    "echo \"12:00:01 PM: Final Status: $STUB_STATUS ($STUB_EXIT)\" >&2\n"
    "exit \"$STUB_EXIT\"\n";

struct Run {
  int code = -2;
  QString out, err;
};

Run RunMarlox(const QStringList& args, const QString& cwd, const QString& bin, const QMap<QString, QString>& extra = {}) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.insert("XDG_DATA_HOME", cwd + "/xdg");
  env.insert("PATH", bin + ":" + env.value("PATH"));
  env.insert("STUB_DIR", cwd);
  for (auto it = extra.cbegin(); it != extra.cend(); ++it) env.insert(it.key(), it.value());
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(cwd);
  p.start(QStringLiteral(MARLOX_PATH), args);
  Run r;
  if (!p.waitForFinished(120000)) {
    p.kill();
    p.waitForFinished();
    return r;
  }
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.err = QString::fromUtf8(p.readAllStandardError());
  r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return r;
}

const char* const kLog =
    "Marlox test log\r\n<ADIF_VER:5>3.1.4<PROGRAMID:4>Test<EOH>\r\n"
    "<CALL:4>DL1A<QSO_DATE:8>20260110<TIME_ON:4>1200<FREQ:6>14.074<MODE:3>FT8<EOR>\r\n"
    "<CALL:4>OK2B<QSO_DATE:8>20260111<TIME_ON:4>0815<FREQ:5>7.012<MODE:2>CW<LOTW_QSL_SENT:1>R<EOR>\r\n"
    // Marked "do not send": stays.
    "<CALL:4>F5CC<QSO_DATE:8>20260112<TIME_ON:4>0900<FREQ:6>14.200<MODE:3>SSB<LOTW_QSL_SENT:1>N<EOR>\r\n"
    // Sent by another program before: stays.
    "<CALL:4>G4DD<QSO_DATE:8>20260113<TIME_ON:4>1000<FREQ:6>21.074<MODE:3>FT8<LOTW_QSL_SENT:1>Y<LOTW_QSLSDATE:8>20260114<EOR>\r\n";

// The exported line of the QSO with `call`.
QByteArray ExportedLine(const QByteArray& adi, const QByteArray& call) {
  for (const QByteArray& line : adi.split('\n'))
    if (line.contains("<CALL:" + QByteArray::number(call.size()) + ">" + call)) return line;
  return {};
}

struct Station {
  QTemporaryDir dir;
  QString d, bin;
  Station() : d(dir.path()), bin(dir.path() + "/bin") {
    QDir().mkpath(bin);
    Write(bin + "/tqsl", kStub);
    QFile::setPermissions(bin + "/tqsl", QFile::permissions(bin + "/tqsl") | QFileDevice::ExeOwner);
    Write(d + "/log.adi", kLog);
    const Run imported = RunMarlox({"--import-adif", d + "/log.adi"}, d, bin);
    if (imported.code != 0) qFatal("import: %s", qPrintable(imported.err));
    Write(d + "/options.ini", "[LOTW]\r\nLocation=Home QTH\r\n");
  }
  QByteArray exported() {
    const Run r = RunMarlox({"--export-adif", d + "/out.adi"}, d, bin);
    if (r.code != 0) qFatal("export: %s", qPrintable(r.err));
    return Bytes(d + "/out.adi");
  }
};

Qso Contact(const QByteArray& sent) {
  Qso q;
  q.start = QDateTime(QDate(2026, 1, 10), QTime(12, 0), Qt::UTC);
  q.callsign = u"DL1A"_s;
  q.hz = 14074000;
  q.band = "20m";
  q.mode = {"FT8", {}};
  q.lotw.sent = sent;
  return q;
}

}  // namespace

class TestLotwUpload : public QObject {
  Q_OBJECT

 private slots:
  void wanted_data() {
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<int>("print");  // 0 none kept, 1 this QSO's, 2 of the QSO before an edit
    QTest::addColumn<bool>("wanted");
    QTest::newRow("never sent") << QByteArray() << 0 << true;
    QTest::newRow("requested") << QByteArray("R") << 0 << true;
    QTest::newRow("queued") << QByteArray("Q") << 0 << true;
    QTest::newRow("do not send") << QByteArray("N") << 0 << false;
    QTest::newRow("invalid") << QByteArray("I") << 0 << false;
    QTest::newRow("sent by another program") << QByteArray("Y") << 0 << false;
    QTest::newRow("sent, unchanged") << QByteArray("Y") << 1 << false;
    QTest::newRow("sent, edited since") << QByteArray("Y") << 2 << true;
  }
  void wanted() {
    QFETCH(QByteArray, sent);
    QFETCH(int, print);
    QFETCH(bool, wanted);
    Qso q = Contact(sent);
    Qso before = q;
    before.start = before.start.addSecs(-600);  // the time as it was when it was sent
    if (print == 1) q.otherFields.emplace_back(kLotwSentPrintField, LotwUploadPrint(q));
    if (print == 2) q.otherFields.emplace_back(kLotwSentPrintField, LotwUploadPrint(before));
    QCOMPARE(LotwUploadWanted(q), wanted);
  }

  void printOfWhatLotwMatches() {
    const Qso q = Contact({});
    Qso noted = q;
    noted.note = u"не для LoTW"_s;
    noted.paperQslReceived = true;
    QCOMPARE(LotwUploadPrint(noted), LotwUploadPrint(q));
    for (int change = 0; change < 4; ++change) {
      Qso c = q;
      if (change == 0) c.callsign = u"DL1B"_s;
      if (change == 1) c.start = c.start.addSecs(60);
      if (change == 2) c.mode = {"MFSK", "FT4"};
      if (change == 3) { c.hz = 7074000; c.band = "40m"; }
      QVERIFY2(LotwUploadPrint(c) != LotwUploadPrint(q), qPrintable(QString::number(change)));
    }
  }

  void finalStatus_data() {
    QTest::addColumn<QByteArray>("err");
    QTest::addColumn<QString>("status");
    QTest::newRow("last line") << QByteArray("a\n05:57:39 PM: Final Status: cancelled by user (1)\n") << u"cancelled by user (1)"_s;
    QTest::newRow("the last of two") << QByteArray("Final Status: a (4)\r\n17:21:33 PM: /Final Status: Success (0)\r\n")
                                     << u"Success (0)"_s;
    QTest::newRow("none") << QByteArray("Error: Unable to initialize GTK+\n") << QString();
  }
  void finalStatus() {
    QFETCH(QByteArray, err);
    QFETCH(QString, status);
    QCOMPARE(TqslFinalStatus(err), status);
  }

  // Each exit code through `marlox --upload-lotw`: the message, and the marks only on 0.
  void exitCodes_data() {
    QTest::addColumn<int>("exit");
    QTest::addColumn<QString>("meaning");
    const char* const meanings[] = {"переданы в LoTW", "отменено", "LoTW отклонил", "неожиданный ответ", "ошибка TQSL",
                                    "ошибка библиотеки", "входной файл", "выходной файл", "ничего не передано",
                                    "часть QSO передана", "ошибка в параметрах", "нет связи"};
    for (int code = 0; code < 12; ++code) QTest::addRow("exit %d", code) << code << QString::fromUtf8(meanings[code]);
  }
  void exitCodes() {
    QFETCH(int, exit);
    QFETCH(QString, meaning);
    Station s;
    const QByteArray companion = Bytes(s.d + "/Data/journal.companion");
    const Run r = RunMarlox({"--upload-lotw"}, s.d, s.bin, {{"STUB_EXIT", QString::number(exit)}, {"STUB_STATUS", "Status text"}});
    QCOMPARE(r.code, exit == 0 ? 0 : 1);
    const QString said = r.out + r.err;
    QVERIFY2(said.contains(u"передано QSO: 2"_s), qPrintable(said));
    QVERIFY2(said.contains(meaning), qPrintable(said));
    QVERIFY2(said.contains(u"\"Status text (%1)\""_s.arg(exit)), qPrintable(said));

    // tqsl got the two QSOs to send, with the batch arguments and the station location.
    const QStringList args = QString::fromUtf8(Bytes(s.d + "/args")).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(args.size(), 8);
    QCOMPARE(args.mid(0, 6), (QStringList{"-d", "-u", "-a", "compliant", "-l", "Home QTH"}));
    QVERIFY(args[6].endsWith(u".adi"_s));
    QCOMPARE(args[7], u"-x"_s);
    QVERIFY2(!QFile::exists(args[6]), "the temporary file is removed");
    const QByteArray handed = Bytes(s.d + "/handed.adi");
    QVERIFY(handed.contains("<CALL:4>DL1A"));
    QVERIFY(handed.contains("<CALL:4>OK2B"));
    QVERIFY(!handed.contains("F5CC"));
    QVERIFY(!handed.contains("G4DD"));

    const QByteArray adi = s.exported();
    for (const QByteArray call : {"DL1A", "OK2B"}) {
      const QByteArray line = ExportedLine(adi, call);
      QVERIFY2(line.contains("<LOTW_QSL_SENT:1>Y") == (exit == 0), line.constData());
      QVERIFY2(line.contains("<LOTW_QSLSDATE:8>") == (exit == 0), line.constData());
    }
    QVERIFY(ExportedLine(adi, "F5CC").contains("<LOTW_QSL_SENT:1>N"));
    if (exit != 0) {
      QCOMPARE(Bytes(s.d + "/Data/journal.companion"), companion);
      return;
    }
    // Sent: the next upload has nothing new and does not start tqsl.
    QFile::remove(s.d + "/args");
    const Run again = RunMarlox({"--upload-lotw"}, s.d, s.bin, {{"STUB_EXIT", "0"}, {"STUB_STATUS", "x"}});
    QCOMPARE(again.code, 0);
    QVERIFY2(again.out.contains(u"новых QSO для передачи нет"_s), qPrintable(again.out + again.err));
    QVERIFY(!QFile::exists(s.d + "/args"));
  }

  void withoutLocation() {
    Station s;
    Write(s.d + "/options.ini", "[LOTW]\r\nUser=x\r\n");
    const Run r = RunMarlox({"--upload-lotw"}, s.d, s.bin, {{"STUB_EXIT", "0"}, {"STUB_STATUS", "x"}});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(u"[LOTW] Location="_s), qPrintable(r.err));
    QVERIFY(!QFile::exists(s.d + "/args"));
  }

  void withoutTqsl() {
    Station s;
    QFile::remove(s.bin + "/tqsl");
    QMap<QString, QString> env{{"PATH", s.bin}};
    const Run r = RunMarlox({"--upload-lotw"}, s.d, s.bin, env);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(u"trustedqsl"_s), qPrintable(r.err));
    QVERIFY(!s.exported().contains("<LOTW_QSL_SENT:1>Y<LOTW_QSLSDATE:8>2027"));
  }

  // The real tqsl (a GTK program: it needs a display even in batch mode) run on a virtual X
  // display and in a network namespace of its own, so it can reach nothing: a station location
  // that does not exist is refused, and its final status is what the user reads.
  void realTqslRefuses() {
    const QString tqsl = QStandardPaths::findExecutable(u"tqsl"_s, {u"/usr/bin"_s});
    const QString xvfb = QStandardPaths::findExecutable(u"xvfb-run"_s);
    if (tqsl.isEmpty() || xvfb.isEmpty()) QSKIP("tqsl or xvfb-run is not installed");
    if (QProcess::execute(u"unshare"_s, {u"-rn"_s, u"true"_s}) != 0) QSKIP("no network namespace here");
    Station s;
    Write(s.bin + "/tqsl", QByteArray("#!/bin/sh\nexec unshare -rn xvfb-run -a ") + tqsl.toUtf8() + " \"$@\"\n");
    const Run r = RunMarlox({"--upload-lotw"}, s.d, s.bin, {{"HOME", s.d}});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(u"(10)"_s), qPrintable(r.err));
    QVERIFY2(r.err.contains(u"\"Command Syntax Error(10)\""_s), qPrintable(r.err));
    QVERIFY2(r.err.contains(u"QSO не отмечены"_s), qPrintable(r.err));
  }
};

QTEST_GUILESS_MAIN(TestLotwUpload)
#include "test_lotwupload.moc"
