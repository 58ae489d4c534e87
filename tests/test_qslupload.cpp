// Which QSOs an upload hands over, for every service the same rule: the first pass over the
// stored bytes and companion rows gives exactly the QSOs that the rule picks of the whole
// journal read into QSOs, and a sent QSO's fingerprint made from its first fields is the one
// of the QSO those fields make.
#include "exchange/AdifExchange.h"
#include "fixtures/HttpStandIn.h"
#include "fixtures/TempAppDir.h"
#include "services/QslUpload.h"
#include "services/eqsl/EqslUpload.h"
#include "store/JournalFile.h"
#include "store/QsoConfirm.h"
#include "store/QsoConvert.h"

#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QtTest>
#include <algorithm>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(AdifRecord)

namespace {

void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
}

AdifRecord Fields(const QList<std::pair<QByteArray, QByteArray>>& fields) {
  AdifRecord r;
  for (const auto& [name, value] : fields) r.add(name, value);
  return r;
}

// (index, occurrence) of each QSO, in order.
QList<std::pair<qint64, quint32>> Picked(const std::vector<JournalQso>& qsos) {
  QList<std::pair<qint64, quint32>> out;
  for (const JournalQso& q : qsos) out.append({q.index, q.occurrence});
  return out;
}

// The rule applied to the whole journal read into QSOs: what the first pass must give.
QList<std::pair<qint64, quint32>> BySlowRule(QslService service) {
  const JournalQsos all = ReadJournalQsos([](QByteArrayView) { return true; });
  std::vector<JournalQso> wanted;
  for (const JournalQso& q : all.qsos)
    if (q.qso.start.isValid() && QslUploadWanted(service, q.qso)) wanted.push_back(q);
  return Picked(wanted);
}

// A log of every state, in both services' fields; repeated date, time and callsign; a record
// without a readable date.
const char* const kLog =
    "<EOH>\r\n"
    "<CALL:4>DL1A<QSO_DATE:8>20260110<TIME_ON:4>1200<FREQ:6>14.074<MODE:3>FT8<EOR>\r\n"
    "<CALL:4>OK2B<QSO_DATE:8>20260111<TIME_ON:6>081530<FREQ:5>7.012<MODE:2>CW<LOTW_QSL_SENT:1>R<EQSL_QSL_SENT:1>Q<EOR>\r\n"
    "<CALL:4>F5CC<QSO_DATE:8>20260112<TIME_ON:4>0900<FREQ:6>14.200<MODE:3>SSB<SUBMODE:3>USB<LOTW_QSL_SENT:1>N<EQSL_QSL_SENT:1>I<EOR>\r\n"
    "<CALL:4>G4DD<QSO_DATE:8>20260113<TIME_ON:4>1000<FREQ:6>21.074<MODE:3>FT8<LOTW_QSL_SENT:1>Y<EQSL_QSL_SENT:1>Y<EOR>\r\n"
    "<CALL:4>I1EE<QSO_DATE:8>20260114<TIME_ON:4>1100<FREQ:6>28.074<MODE:4>MFSK<SUBMODE:3>FT4<EOR>\r\n"
    "<CALL:4>I1EE<QSO_DATE:8>20260114<TIME_ON:4>1100<FREQ:6>28.074<MODE:4>MFSK<SUBMODE:3>FT4<EOR>\r\n"
    "<CALL:4>EA3F<QSO_DATE:8>20260115<TIME_ON:4>1300<BAND:3>40M<MODE:4>rtty<LOTW_QSL_SENT:1>y<EOR>\r\n"
    "<CALL:4>SP9G<QSO_DATE:8>20260116<TIME_ON:4>1400<FREQ:9>14.070123<MODE:5>PSK31<EOR>\r\n"
    "<CALL:4>ua3h<QSO_DATE:8>20260117<TIME_ON:4>1500<FREQ:6>3.5725<MODE:2>AM<EOR>\r\n";

QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// eQSL's answer pages as its upload program words them.
QByteArray Page(const QByteArray& lines) {
  return "<HTML>\r\n<HEAD></HEAD>\r\n<BODY>\r\n" + lines + "\r\n</BODY>\r\n</HTML>\r\n";
}
const QByteArray kAllAdded = Page("Result: 2 out of 2 records added<BR>");
const QByteArray kOneDuplicate =
    Page("Warning: Y=2026 M=01 D=11 OK2B 40M CW Bad record: Duplicate<BR>\r\nResult: 1 out of 2 records added<BR>");
const QByteArray kOneRejected =
    Page("Warning: Y=2026 M=01 D=11 OK2B 40M CW Bad record: Bad band or mode<BR>\r\nResult: 1 out of 2 records added<BR>");
const QByteArray kWrongPassword = Page("Error: No match on eQSL_User/eQSL_Pswd for date 20260110<BR>");

// A journal of two QSOs to send (DL1A, OK2B) and one not to (F5CC, N).
const char* const kTwoToSend =
    "<EOH>\r\n"
    "<CALL:4>DL1A<QSO_DATE:8>20260110<TIME_ON:4>1200<FREQ:6>14.074<MODE:3>FT8<EOR>\r\n"
    "<CALL:4>OK2B<QSO_DATE:8>20260111<TIME_ON:4>0815<FREQ:5>7.012<MODE:2>CW<EOR>\r\n"
    "<CALL:4>F5CC<QSO_DATE:8>20260112<TIME_ON:4>0900<FREQ:6>14.200<MODE:3>SSB<EQSL_QSL_SENT:1>N<EOR>\r\n";

// The journal's QSOs by callsign: whether each is marked sent to eQSL (Y with the day).
QHash<QString, bool> SentToEqsl() {
  QHash<QString, bool> sent;
  for (const JournalQso& q : ReadJournalQsos([](QByteArrayView) { return true; }).qsos)
    sent.insert(q.qso.callsign, q.qso.eqsl.sent == "Y" && q.qso.eqsl.sentOn == QDate(2026, 3, 1));
  return sent;
}

}  // namespace

class TestQslUpload : public QObject {
  Q_OBJECT

 private slots:
  // The fingerprint made from fields is that of the QSO they make, however they are written.
  void printOfFields_data() {
    QTest::addColumn<AdifRecord>("fields");
    QTest::newRow("plain") << Fields({{"CALL", "DL1A"}, {"QSO_DATE", "20260110"}, {"TIME_ON", "1200"}, {"FREQ", "14.074"}, {"BAND", "20m"}, {"MODE", "FT8"}});
    QTest::newRow("small letters") << Fields({{"CALL", "dl1a/p"}, {"QSO_DATE", "20260110"}, {"TIME_ON", "1200"}, {"BAND", "20M"}, {"MODE", "mfsk"}, {"SUBMODE", "ft4"}});
    QTest::newRow("cyrillic call") << Fields({{"CALL", "ра3аа"}, {"QSO_DATE", "20260110"}, {"TIME_ON", "1200"}});
    QTest::newRow("seconds") << Fields({{"CALL", "DL1A"}, {"QSO_DATE", "20260110"}, {"TIME_ON", "120059"}});
    QTest::newRow("no time") << Fields({{"CALL", "DL1A"}, {"QSO_DATE", "20260110"}});
    QTest::newRow("time not a time") << Fields({{"CALL", "DL1A"}, {"QSO_DATE", "20260110"}, {"TIME_ON", "2460"}});
    QTest::newRow("seconds not seconds") << Fields({{"CALL", "DL1A"}, {"QSO_DATE", "20260110"}, {"TIME_ON", "120061"}});
    QTest::newRow("no day") << Fields({{"CALL", "DL1A"}, {"QSO_DATE", "20260230"}, {"TIME_ON", "1200"}});
    QTest::newRow("short day") << Fields({{"CALL", "DL1A"}, {"QSO_DATE", "2026011"}, {"TIME_ON", "1200"}});
    QTest::newRow("band from the frequency") << Fields({{"CALL", "DL1A"}, {"QSO_DATE", "20260110"}, {"FREQ", "7.074"}, {"BAND", "20m"}});
    QTest::newRow("frequency off the bands") << Fields({{"CALL", "DL1A"}, {"QSO_DATE", "20260110"}, {"FREQ", "15.000"}, {"BAND", "20M"}});
    QTest::newRow("frequency not a number") << Fields({{"CALL", "DL1A"}, {"QSO_DATE", "20260110"}, {"FREQ", "abc"}, {"BAND", "20M"}});
    QTest::newRow("frequency written long") << Fields({{"CALL", "DL1A"}, {"QSO_DATE", "20260110"}, {"FREQ", "14.07400000"}});
    QTest::newRow("repeated: the first counts") << Fields({{"CALL", "DL1A"}, {"CALL", "DL1B"}, {"QSO_DATE", "20260110"}, {"MODE", "CW"}, {"MODE", "SSB"}});
    QTest::newRow("other fields") << Fields({{"NAME", "Hans"}, {"CALL", "DL1A"}, {"QSO_DATE", "20260110"}, {"LOTW_QSL_SENT", "Y"}, {"APP_X", "1"}});
    QTest::newRow("nothing") << AdifRecord();
  }
  void printOfFields() {
    QFETCH(AdifRecord, fields);
    QCOMPARE(QslUploadPrintOfFields(fields), QslUploadPrint(QsoFromAdif(fields)));
  }

  // The first pass picks what the rule picks of the whole journal: each state, sent QSOs with
  // their fingerprint, sent ones edited since (a fingerprint that is no longer theirs, a
  // frequency changed in the record), for LoTW and eQSL alike.
  void firstPassIsTheRule() {
    TempAppDir dir(TempAppDir::WithEmptyJournal);
    Write(dir.path() + "/log.adi", kLog);
    AdifImportOptions options;
    options.allowDuplicates = true;  // the two alike stay two
    QVERIFY(ImportAdif(dir.path() + "/log.adi", options).ok);
    for (const QslService service : {QslService::Lotw, QslService::Eqsl}) {
      const UnsentRule rule = QslUnsentRule(service);
      const QList<std::pair<qint64, quint32>> before = BySlowRule(service);
      QCOMPARE(Picked(ReadUnsentQsos(rule).qsos), before);
      QVERIFY(before.contains(std::pair<qint64, quint32>(5, 1)));  // the second of two alike

      // Sent with their fingerprints: the first three of those picked; the fourth sent with the
      // fingerprint of another QSO (it was edited since).
      const QslPending pending = FindQslUploads(service);
      QCOMPARE(qsizetype(pending.marks.size()), before.size());
      std::vector<SentMark> sent(pending.marks.begin(), pending.marks.begin() + 3);
      SentMark edited = pending.marks[3];
      edited.print = pending.marks[0].print;
      sent.push_back(edited);
      QVERIFY(MarkQsosSent(QslRouteOf(service), sent, QDate(2026, 2, 1)).ok);
      const QList<std::pair<qint64, quint32>> after = BySlowRule(service);
      QCOMPARE(after.size(), before.size() - 3);
      QVERIFY(after.contains(before[3]));
      QCOMPARE(Picked(ReadUnsentQsos(rule).qsos), after);
    }

    // A sent QSO whose frequency was changed in the record: its row's exact frequency no longer
    // counts, the fingerprint differs, both ways pick it again.
    const qint64 first = 0;
    {
      QFile f(JournalFilePath());
      QVERIFY(f.open(QIODevice::ReadWrite));
      QByteArray record = f.read(kJournalRecordSize);
      JournalTexts texts = UnpackRecord(record.constData());
      texts[colFrequency] = u"7074"_s;
      const JournalRecord changed = PackRecord(texts, RecordConfirmed(record.constData()));
      QVERIFY(f.seek(first * kJournalRecordSize));
      QCOMPARE(f.write(changed.bytes.data(), kJournalRecordSize), kJournalRecordSize);
    }
    for (const QslService service : {QslService::Lotw, QslService::Eqsl}) {
      const QList<std::pair<qint64, quint32>> slow = BySlowRule(service);
      QVERIFY(slow.contains(std::pair<qint64, quint32>(first, 0)));
      QCOMPARE(Picked(ReadUnsentQsos(QslUnsentRule(service)).qsos), slow);
    }
  }

  void eqslPage_data() {
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("duplicates");
    QTest::addColumn<int>("rejected");
    QTest::newRow("all added") << kAllAdded << int(EqslUploadPage::Result) << 2 << 2 << 0 << 0;
    QTest::newRow("a duplicate") << kOneDuplicate << int(EqslUploadPage::Result) << 1 << 2 << 1 << 0;
    QTest::newRow("a bad record") << kOneRejected << int(EqslUploadPage::Result) << 1 << 2 << 0 << 1;
    QTest::newRow("one record, lower case") << QByteArray("result: 1 out of 1 record added") << int(EqslUploadPage::Result) << 1 << 1 << 0 << 0;
    QTest::newRow("wrong password") << kWrongPassword << int(EqslUploadPage::Refused) << -1 << -1 << 0 << 0;
    QTest::newRow("garbage") << QByteArray("\x01\xff<html><body>Service Unavailable</body></html>") << int(EqslUploadPage::Unexpected) << -1 << -1 << 0 << 0;
    QTest::newRow("cut before the result") << Page("Warning: Y=2026 M=01 D=11 OK2B 40M CW Bad record: Duplicate<BR>\r\nResu")
                                           << int(EqslUploadPage::Unexpected) << -1 << -1 << 1 << 0;
    QTest::newRow("empty") << QByteArray() << int(EqslUploadPage::Unexpected) << -1 << -1 << 0 << 0;
  }
  void eqslPage() {
    QFETCH(QByteArray, page);
    QFETCH(int, kind);
    QFETCH(int, added);
    QFETCH(int, total);
    QFETCH(int, duplicates);
    QFETCH(int, rejected);
    const EqslUploadPage p = ReadEqslUploadPage(page);
    QCOMPARE(int(p.kind), kind);
    QCOMPARE(p.added, added);
    QCOMPARE(p.total, total);
    QCOMPARE(p.duplicates.size(), duplicates);
    QCOMPARE(p.rejected.size(), rejected);
    if (kind == EqslUploadPage::Refused) QVERIFY2(p.reason.startsWith(u"Error: No match on eQSL_User/eQSL_Pswd"_s), qPrintable(p.reason));
  }

  // Which handed QSOs count as taken: only what the page accounts for.
  void eqslTaken_data() {
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("taken");  // a "+" for each taken, "-" for each not
    const QStringList two{u"DL1A"_s, u"OK2B"_s};
    QTest::newRow("all added") << kAllAdded << two << u"++"_s;
    QTest::newRow("a duplicate is in eQSL") << kOneDuplicate << two << u"++"_s;
    QTest::newRow("the rejected one named") << kOneRejected << two << u"+-"_s;
    QTest::newRow("every QSO of the named call stays")
        << Page("Warning: Y=2026 M=01 D=11 OK2B 40M CW Bad record: Bad band or mode<BR>Result: 1 out of 3 records added")
        << QStringList{u"OK2B"_s, u"DL1A"_s, u"ok2b"_s} << u"-+-"_s;
    QTest::newRow("counted otherwise") << kAllAdded << QStringList{u"DL1A"_s} << u"-"_s;
    QTest::newRow("a rejected one not named")
        << Page("Warning: Bad record: Bad date<BR>Result: 1 out of 2 records added") << two << u"--"_s;
    QTest::newRow("fewer added than the page accounts for")
        << Page("Result: 1 out of 2 records added") << two << u"--"_s;
    QTest::newRow("refused") << kWrongPassword << two << u"--"_s;
    QTest::newRow("garbage") << QByteArray("garbage") << two << u"--"_s;
  }
  void eqslTaken() {
    QFETCH(QByteArray, page);
    QFETCH(QStringList, calls);
    QFETCH(QString, taken);
    QString why;
    const std::vector<bool> t = EqslTaken(ReadEqslUploadPage(page), calls, &why);
    QString got;
    for (bool b : t) got += b ? u'+' : u'-';
    QCOMPARE(got, taken);
    QCOMPARE(why.isEmpty(), taken.contains(u'+'));
  }

  // The upload against a stand-in eQSL on 127.0.0.1: the form's fields and file, the QSOs
  // marked only for what eQSL took, nothing marked on a refusal, a cut or strange answer, a
  // server too slow, or Отмена.
  void eqslUpload_data() {
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<int>("cutAfter");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<bool>("silentThenCancel");
    QTest::addColumn<QString>("marked");  // DL1A, OK2B: "+" marked, "-" not
    QTest::addColumn<QString>("said");
    QTest::newRow("all added") << kAllAdded << -1 << 0 << false << u"++"_s << u"Отмечено как отправленные: 2"_s;
    QTest::newRow("a duplicate") << kOneDuplicate << -1 << 0 << false << u"++"_s << u"уже были в eQSL: 1"_s;
    QTest::newRow("a bad record") << kOneRejected << -1 << 0 << false << u"+-"_s << u"Bad band or mode"_s;
    QTest::newRow("wrong password") << kWrongPassword << -1 << 0 << false << u"--"_s << u"No match on eQSL_User/eQSL_Pswd"_s;
    QTest::newRow("cut answer") << kAllAdded << 20 << 0 << false << u"--"_s << u"не целиком"_s;
    QTest::newRow("garbage") << QByteArray("\x01\x02 Service Unavailable") << -1 << 0 << false << u"--"_s << u"непонятный ответ"_s;
    QTest::newRow("slow server") << kAllAdded << -1 << 3000 << false << u"--"_s << u"не ответил за 0.5 с"_s;
    QTest::newRow("Отмена") << kAllAdded << -1 << 0 << true << u"--"_s << u"отменена"_s;
  }
  void eqslUpload() {
    QFETCH(QByteArray, page);
    QFETCH(int, cutAfter);
    QFETCH(int, delayMs);
    QFETCH(bool, silentThenCancel);
    QFETCH(QString, marked);
    QFETCH(QString, said);
    TempAppDir dir(TempAppDir::WithEmptyJournal);
    Write(dir.path() + "/log.adi", kTwoToSend);
    QVERIFY(ImportAdif(dir.path() + "/log.adi").ok);
    const QByteArray companion = Bytes(dir.path() + "/Data/journal.companion");
    HttpStandIn server;
    HttpStandIn::Answer answer;
    answer.body = page;
    answer.contentType = "text/html";
    answer.cutAfter = cutAfter;
    answer.silent = silentThenCancel;
    server.answer(u"/qslcard/ImportADIF.cfm"_s, answer);
    if (delayMs > 0) server.delay(u"/qslcard/ImportADIF.cfm"_s, delayMs);

    std::atomic<bool> cancel{false};
    QTimer press;  // Отмена once the request is there
    press.setInterval(5);
    QObject::connect(&press, &QTimer::timeout, [&] {
      if (!server.requests().isEmpty()) cancel = true;
    });
    if (silentThenCancel) press.start();
    int beforeChange = 0;
    EqslUploadOptions options;
    options.url = server.url(u"/qslcard/ImportADIF.cfm"_s);
    options.timeoutMs = 500;
    options.cancel = &cancel;
    options.beforeChange = [&] { ++beforeChange; };
    const EqslUploadResult r = UploadToEqsl({u"R3LO"_s, u"pa&ss word"_s, {}}, QDate(2026, 3, 1), options);
    press.stop();

    QVERIFY2(r.message.startsWith(u"eQSL: "_s), qPrintable(r.message));
    QVERIFY2(r.message.contains(said), qPrintable(r.message));
    QVERIFY2(!r.message.contains(u"pa&ss"_s), qPrintable(r.message));
    QCOMPARE(r.handed, 2);
    QCOMPARE(r.cancelled, silentThenCancel);
    QCOMPARE(r.loginRefused, page == kWrongPassword);

    // One POST of the form: the login and the file of the two QSOs to send.
    QCOMPARE(server.requests().size(), 1);
    const HttpStandIn::Request& request = server.requests()[0];
    QCOMPARE(request.method, QByteArray("POST"));
    QVERIFY2(request.header("Content-Type").startsWith("multipart/form-data; boundary="), request.head.constData());
    const QHash<QString, QByteArray> form = request.formFields();
    QCOMPARE(form.value(u"EQSL_USER"_s), QByteArray("R3LO"));
    QCOMPARE(form.value(u"EQSL_PSWD"_s), QByteArray("pa&ss word"));
    const QByteArray file = form.value(u"Filename"_s);
    QVERIFY2(file.contains("<EOH>") && file.contains("<CALL:4>DL1A") && file.contains("<CALL:4>OK2B"), file.constData());
    QVERIFY(!file.contains("F5CC"));
    QVERIFY(!file.contains("pa&ss"));
    QVERIFY(request.query.isEmpty());  // nothing in the address

    const QHash<QString, bool> sent = SentToEqsl();
    QCOMPARE(QString(sent.value(u"DL1A"_s) ? u'+' : u'-') + (sent.value(u"OK2B"_s) ? u'+' : u'-'), marked);
    QVERIFY(!sent.value(u"F5CC"_s));
    QCOMPARE(r.marked, int(marked.count(u'+')));
    QCOMPARE(beforeChange, r.marked > 0 ? 1 : 0);
    if (r.marked == 0) QCOMPARE(Bytes(dir.path() + "/Data/journal.companion"), companion);
    if (r.marked == 2) {
      // Sent: the next upload has nothing to send and asks nothing.
      const EqslUploadResult again = UploadToEqsl({u"R3LO"_s, u"x"_s, {}}, QDate(2026, 3, 2), options);
      QVERIFY2(again.ok && again.message.contains(u"новых QSO для передачи нет"_s), qPrintable(again.message));
      QCOMPARE(server.requests().size(), 1);
    }
  }

  // marlox --upload-eqsl, without a display, the password on the standard input (never on the
  // command line): what it sent, what eQSL said, and an exit code for scripts.
  void eqslCommandLine() {
    TempAppDir dir(TempAppDir::WithEmptyJournal);
    Write(dir.path() + "/log.adi", kTwoToSend);
    QVERIFY(ImportAdif(dir.path() + "/log.adi").ok);
    HttpStandIn server;
    Write(dir.path() + "/options.ini",
          "[EQSL]\r\nUploadUrl=" + server.url(u"/ImportADIF.cfm"_s).toString().toLatin1() + "\r\nUser=R3LO\r\n");
    auto run = [&](const QStringList& args, int* code) {
      QProcess p;
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.remove("DISPLAY");
      env.remove("WAYLAND_DISPLAY");
      env.remove("DBUS_SESSION_BUS_ADDRESS");  // no secret store
      p.setProcessEnvironment(env);
      p.setWorkingDirectory(dir.path());
      p.start(QStringLiteral(MARLOX_PATH), args);
      p.write("s3cret\n");
      p.closeWriteChannel();
      // The stand-in answers from this thread: the loop runs while marlox works.
      for (int waited = 0; p.state() != QProcess::NotRunning && waited < 60000; waited += 10) QTest::qWait(10);
      if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
        return u"(did not end)"_s;
      }
      *code = p.exitCode();
      return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    };
    int code = -1;
    server.answer(u"/ImportADIF.cfm"_s, {200, kWrongPassword, "text/html", -1, false});
    QString said = run({u"--upload-eqsl"_s, u"--password-stdin"_s}, &code);
    QCOMPARE(code, 1);
    QVERIFY2(said.contains(u"No match on eQSL_User/eQSL_Pswd"_s), qPrintable(said));
    QVERIFY(!SentToEqsl().value(u"DL1A"_s));

    server.answer(u"/ImportADIF.cfm"_s, {200, kAllAdded, "text/html", -1, false});
    said = run({u"--upload-eqsl"_s, u"--password-stdin"_s}, &code);
    QCOMPARE(code, 0);
    QVERIFY2(said.contains(u"eQSL: передано QSO: 2"_s) && said.contains(u"Отмечено как отправленные: 2"_s), qPrintable(said));
    QCOMPARE(server.requests().size(), 2);
    QCOMPARE(server.requests()[1].formFields().value(u"EQSL_PSWD"_s), QByteArray("s3cret"));
    QVERIFY(!said.contains(u"s3cret"_s));

    // Without --password-stdin and without a secret store: says how to give it, sends nothing.
    said = run({u"--upload-eqsl"_s}, &code);
    QCOMPARE(code, 1);
    QVERIFY2(said.contains(u"--password-stdin"_s), qPrintable(said));
    QCOMPARE(server.requests().size(), 2);
  }

  // A journal of several batches (the first pass works a batch of records at a time, the next
  // batch's rows read while the last one's QSOs are made): the same QSOs as the rule, in order,
  // with QSOs alike on both sides of a batch's end.
  void firstPassOverManyBatches() {
    TempAppDir dir(TempAppDir::WithEmptyJournal);
    QByteArray log = "<EOH>\r\n";
    const int n = 70'000;
    auto field = [](const char* name, const QByteArray& v) { return '<' + QByteArray(name) + ':' + QByteArray::number(v.size()) + '>' + v; };
    for (int i = 0; i < n; ++i) {
      // Every 10,000th QSO is the same as the first: the same date, time and callsign.
      const int k = i % 10'000 == 0 ? 0 : i;
      QByteArray call = "R" + QByteArray::number(k % 9) + "A" + QByteArray::number(k);
      log += field("CALL", call) + field("QSO_DATE", "2025" + QByteArray::number(1 + k % 12).rightJustified(2, '0') + "15") +
             field("TIME_ON", QByteArray::number(k % 24).rightJustified(2, '0') + QByteArray::number(k % 60).rightJustified(2, '0')) +
             field("FREQ", i % 2 ? "14.074" : "7.030") + field("MODE", i % 2 ? "FT8" : "CW");
      if (i % 11 == 3) log += field("LOTW_QSL_SENT", "N");
      if (i % 13 == 5) log += field("LOTW_QSL_SENT", "Y");
      log += "<EOR>\r\n";
    }
    Write(dir.path() + "/log.adi", log);
    AdifImportOptions options;
    options.allowDuplicates = true;
    QVERIFY(ImportAdif(dir.path() + "/log.adi", options).ok);
    const UnsentRule rule = QslUnsentRule(QslService::Lotw);
    const QslPending pending = FindQslUploads(QslService::Lotw);
    std::vector<SentMark> sent;
    for (size_t k = 0; k < pending.marks.size(); ++k) {
      if (k % 3 == 0) sent.push_back(pending.marks[k]);
      if (k % 7 == 1) {  // sent, and edited since
        SentMark m = pending.marks[k];
        m.print = "0";
        sent.push_back(m);
      }
    }
    QVERIFY(MarkQsosSent(QslRouteKind::Lotw, sent, QDate(2026, 2, 1)).ok);
    const QList<std::pair<qint64, quint32>> slow = BySlowRule(QslService::Lotw);
    QVERIFY(slow.size() > 30'000);
    // Among them QSOs alike, in later batches than the first of them.
    QVERIFY(std::any_of(slow.cbegin(), slow.cend(), [](const auto& p) { return p.first > 40'000 && p.second >= 4; }));
    QCOMPARE(Picked(ReadUnsentQsos(rule).qsos), slow);
    const QslPending again = FindQslUploads(QslService::Lotw);
    QList<std::pair<qint64, quint32>> marked;
    for (const SentMark& m : again.marks) marked.append({m.index, m.occurrence});
    QCOMPARE(marked, slow);
    QCOMPARE(again.adi.count("<EOR>"), slow.size());
  }

  // The eQSL dates are the route's own: read into the QSO and written back as they came.
  void eqslDatesAreTheRoutes() {
    const Qso q = QsoFromAdif(Fields({{"CALL", "DL1A"}, {"QSO_DATE", "20260110"}, {"EQSL_QSL_SENT", "Y"},
                                      {"EQSL_QSLSDATE", "20260201"}, {"EQSL_QSLRDATE", "20260202"}}));
    QCOMPARE(q.eqsl.sentOn, QDate(2026, 2, 1));
    QCOMPARE(q.eqsl.receivedOn, QDate(2026, 2, 2));
    QVERIFY(q.otherFields.empty());
    const AdifRecord back = AdifFromQso(q);
    QCOMPARE(back.value("EQSL_QSLSDATE"), QByteArrayView("20260201"));
    QCOMPARE(back.value("EQSL_QSLRDATE"), QByteArrayView("20260202"));
  }
};

QTEST_GUILESS_MAIN(TestQslUpload)
#include "test_qslupload.moc"
