// Confirmations applied to a journal on the disk through `marlox --apply-qsl`: what becomes
// confirmed, what stays (journal.dat byte for byte, the paper QSL flag), the state in the
// export, the backup before the change, a second run that changes nothing, the unmatched
// saved, and a file that is no file of confirmations.
#include "services/QslFile.h"
#include "store/JournalRecord.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QString Sample(const QString& name) { return QStringLiteral(MARLOX_TEST_DATA "/adif/") + name; }

int RunMarlox(const QStringList& args, const QString& cwd, QString* out = nullptr, QString* err = nullptr) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("XDG_DATA_HOME", cwd + "/xdg");
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(cwd);
  p.start(QStringLiteral(MARLOX_PATH), args);
  if (!p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished();
    return -2;
  }
  if (out) *out = QString::fromUtf8(p.readAllStandardOutput());
  if (err) *err = QString::fromUtf8(p.readAllStandardError());
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
}

int Backups(const QString& dir) { return int(QDir(dir + "/BakUp").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()); }

// The exported line of the QSO with `call` at `time` (TIME_ON as exported).
QByteArray ExportedLine(const QByteArray& adi, const QByteArray& call, const QByteArray& time) {
  for (const QByteArray& line : adi.split('\n'))
    if (line.contains("<CALL:" + QByteArray::number(call.size()) + ">" + call) && line.contains(">" + time)) return line;
  return {};
}

// Our own log of QSOs that LoTW's sample report confirms, or not.
const char* const kLog =
    "Marlox test log\r\n<ADIF_VER:5>3.1.4<PROGRAMID:4>Test<EOH>\r\n"
    // 3 minutes from LoTW's 13:52: confirmed.
    "<CALL:6>IC8TEM<QSO_DATE:8>20260126<TIME_ON:4>1355<FREQ:8>2400.040<MODE:3>FT8<RST_SENT:3>-10<RST_RCVD:3>-12<EOR>\r\n"
    // FT4 written as a mode of its own; LoTW says MFSK/FT4: confirmed.
    "<CALL:5>M9KCA<QSO_DATE:8>20260124<TIME_ON:4>1631<FREQ:8>2400.040<MODE:3>FT4<EOR>\r\n"
    // Two QSOs with one station, each confirmed by its own record.
    "<CALL:6>BD8CBU<QSO_DATE:8>20260125<TIME_ON:4>0850<FREQ:8>2400.040<MODE:4>MFSK<SUBMODE:3>FT4<EOR>\r\n"
    "<CALL:6>BD8CBU<QSO_DATE:8>20260125<TIME_ON:4>1018<FREQ:8>2400.040<MODE:3>FT8<EOR>\r\n"
    // Another mode group than LoTW's: not confirmed.
    "<CALL:4>ZS1A<QSO_DATE:8>20260125<TIME_ON:4>1645<FREQ:8>2400.040<MODE:3>SSB<EOR>\r\n"
    // 31 minutes from LoTW's 10:12:37: not confirmed.
    "<CALL:4>UN3G<QSO_DATE:8>20260121<TIME_ON:6>104400<FREQ:8>2400.040<MODE:4>MFSK<SUBMODE:3>FT4<EOR>\r\n"
    // Confirmed by LoTW before.
    "<CALL:6>DL6GBM<QSO_DATE:8>20260125<TIME_ON:4>1302<FREQ:8>2400.040<MODE:3>FT8<LOTW_QSL_RCVD:1>Y<LOTW_QSLRDATE:8>20260126<EOR>\r\n"
    // Nothing to do with the report; a paper QSL.
    "<CALL:6>UA3ABC<QSO_DATE:8>20260101<TIME_ON:4>1200<FREQ:6>14.195<MODE:3>SSB<QSL_RCVD:1>Y<EOR>\r\n";

}  // namespace

class TestQslApply : public QObject {
  Q_OBJECT

 private slots:
  void lotwReport() {
    QTemporaryDir dir;
    const QString d = dir.path();
    Write(d + "/log.adi", kLog);
    QString out, err;
    QCOMPARE(RunMarlox({"--import-adif", d + "/log.adi"}, d, &out, &err), 0);
    const QByteArray journalBefore = Bytes(d + "/Data/journal.dat");
    QVERIFY(!journalBefore.isEmpty());
    const int backupsBefore = Backups(d);

    QCOMPARE(RunMarlox({"--apply-qsl", Sample(u"lotw_report.adi"_s), "--qsl-unmatched", d + "/unmatched.adi"}, d, &out, &err), 0);
    QVERIFY2(out.startsWith(u"LoTW: новых подтверждений: 4, уже подтверждённых: 1, не найдено в журнале: 25\n"_s), qPrintable(out + err));
    QVERIFY2(out.contains(u"неполный"_s), qPrintable(out));  // the sample is cut
    QCOMPARE(Bytes(d + "/Data/journal.dat"), journalBefore);  // the record, its paper flag included, stays
    QCOMPARE(Backups(d), backupsBefore + 1);

    QCOMPARE(RunMarlox({"--export-adif", d + "/out.adi"}, d, &out, &err), 0);
    const QByteArray adi = Bytes(d + "/out.adi");
    struct Row {
      QByteArray call, time;
      bool lotw;
      QByteArray paper;
    };
    const Row rows[] = {{"IC8TEM", "1355", true, "N"}, {"M9KCA", "1631", true, "N"}, {"BD8CBU", "0850", true, "N"},
                        {"BD8CBU", "1018", true, "N"}, {"ZS1A", "1645", false, "N"}, {"UN3G", "1044", false, "N"},
                        {"UA3ABC", "1200", false, "Y"}};
    for (const Row& r : rows) {
      const QByteArray line = ExportedLine(adi, r.call, r.time);
      QVERIFY2(!line.isEmpty(), r.call.constData());
      QVERIFY2(line.contains("<QSL_RCVD:1>Y") == (r.paper == "Y"), line.constData());
      QVERIFY2(line.contains("<LOTW_QSL_RCVD:1>Y") == r.lotw, line.constData());
      QVERIFY2(line.contains("<LOTW_QSLRDATE:8>20260127") == r.lotw, line.constData());
    }
    QVERIFY(ExportedLine(adi, "M9KCA", "1631").contains("<MODE:3>FT4"));  // the QSO's own mode stays
    QVERIFY(ExportedLine(adi, "DL6GBM", "1302").contains("<LOTW_QSLRDATE:8>20260126"));  // as it was

    // The same report again: nothing new, nothing written, no backup.
    const QByteArray companion = Bytes(d + "/Data/journal.companion");
    QCOMPARE(RunMarlox({"--apply-qsl", Sample(u"lotw_report.adi"_s)}, d, &out, &err), 0);
    QVERIFY2(out.startsWith(u"LoTW: новых подтверждений: 0, уже подтверждённых: 5, не найдено в журнале: 25\n"_s), qPrintable(out + err));
    QCOMPARE(Bytes(d + "/Data/journal.companion"), companion);
    QCOMPARE(Backups(d), backupsBefore + 1);

    // The unmatched, saved, are the service's records: read back as a whole report.
    const QslFile unmatched = ReadQslFile(d + "/unmatched.adi", QDate(2027, 1, 2));
    QVERIFY2(unmatched.error.isEmpty(), qPrintable(unmatched.error));
    QCOMPARE(unmatched.service, QslService::Lotw);
    QVERIFY(unmatched.complete);
    QCOMPARE(qint64(unmatched.confirmations.size()), 25);
  }

  void eqslInbox() {
    QTemporaryDir dir;
    const QString d = dir.path();
    Write(d + "/log.adi",
          "<ADIF_VER:5>3.1.4<EOH>\r\n"
          "<CALL:5>3A2MW<QSO_DATE:8>20221121<TIME_ON:4>1340<BAND:3>20m<FREQ:6>14.074<MODE:3>FT8<EOR>\r\n");
    QString out, err;
    QCOMPARE(RunMarlox({"--import-adif", d + "/log.adi"}, d, &out, &err), 0);
    QCOMPARE(RunMarlox({"--apply-qsl", Sample(u"eqsl_inbox.adi"_s)}, d, &out, &err), 0);
    QVERIFY2(out.startsWith(u"eQSL: новых подтверждений: 1, уже подтверждённых: 0, не найдено в журнале: 30\n"_s), qPrintable(out + err));
    QCOMPARE(RunMarlox({"--export-adif", d + "/out.adi"}, d, &out, &err), 0);
    const QByteArray line = ExportedLine(Bytes(d + "/out.adi"), "3A2MW", "1340");
    QVERIFY2(line.contains("<EQSL_QSL_RCVD:1>Y"), line.constData());
    QVERIFY2(line.contains("<EQSL_QSLRDATE:8>"), line.constData());
    QVERIFY2(!line.contains("LOTW_QSL_RCVD"), line.constData());
  }

  // A journal of the program's own records, without a companion (no mode, no seconds): the
  // confirmed QSO gets a companion row of its own, the others none; journal.dat stays.
  void journalWithoutCompanion() {
    QTemporaryDir dir;
    const QString d = dir.path();
    QDir(d).mkdir("Data");
    QByteArray journal;
    auto add = [&journal](const char* date, const char* time, const char* freq, const char* call) {
      JournalTexts t;
      t[colDate] = QString::fromLatin1(date);
      t[colTime] = QString::fromLatin1(time);
      t[colFrequency] = QString::fromLatin1(freq);
      t[colCallsign] = QString::fromLatin1(call);
      t[colName] = u"Op"_s;
      t[colRst1] = u"-06"_s;  // a digital mode's reports: no mode follows from them
      t[colRst2] = u"-10"_s;
      t[colQsl] = kNoQsl;
      const JournalRecord r = PackRecord(t, false);
      journal.append(r.bytes.data(), kJournalRecordSize);
    };
    add("20.11.22", "10:00", "7 074.00", "EA9QD");
    // The same date, time and callsign twice (on another band first): the second is confirmed.
    add("21.11.22", "13:40", "7 074.00", "3A2MW");
    add("21.11.22", "13:40", "14 074.0", "3A2MW");
    add("21.11.22", "13:55", "14 074.0", "RV3LE");
    Write(d + "/Data/journal.dat", journal);
    QString out, err;
    QCOMPARE(RunMarlox({"--apply-qsl", Sample(u"eqsl_inbox.adi"_s)}, d, &out, &err), 0);
    QVERIFY2(out.startsWith(u"eQSL: новых подтверждений: 2, уже подтверждённых: 0, не найдено в журнале: 29\n"_s), qPrintable(out + err));
    QCOMPARE(Bytes(d + "/Data/journal.dat"), journal);
    QCOMPARE(RunMarlox({"--export-adif", d + "/out.adi"}, d, &out, &err), 0);
    const QByteArray adi = Bytes(d + "/out.adi");
    QList<QByteArray> twins;
    for (const QByteArray& line : adi.split('\n'))
      if (line.contains("<CALL:5>3A2MW")) twins << line;
    QCOMPARE(twins.size(), 2);
    QVERIFY2(twins[0].contains("<BAND:3>40m") && !twins[0].contains("EQSL_QSL_RCVD"), twins[0].constData());
    QVERIFY2(twins[1].contains("<BAND:3>20m") && twins[1].contains("<EQSL_QSL_RCVD:1>Y"), twins[1].constData());
    QVERIFY(ExportedLine(adi, "RV3LE", "1355").contains("<EQSL_QSL_RCVD:1>Y"));
    QVERIFY(!ExportedLine(adi, "EA9QD", "1000").contains("EQSL_QSL_RCVD"));  // 22.11 in the inbox: another day
  }

  // A log, a web page: refused with the reason, nothing changed.
  void refused() {
    QTemporaryDir dir;
    const QString d = dir.path();
    Write(d + "/log.adi", kLog);
    QString out, err;
    QCOMPARE(RunMarlox({"--import-adif", d + "/log.adi"}, d, &out, &err), 0);
    const QByteArray journal = Bytes(d + "/Data/journal.dat"), companion = Bytes(d + "/Data/journal.companion");
    QCOMPARE(RunMarlox({"--apply-qsl", d + "/log.adi"}, d, &out, &err), 1);
    QVERIFY2(err.contains(u"журнал QSO, а не подтверждения"_s), qPrintable(err));
    Write(d + "/page.adi", "<!DOCTYPE html><html><body>Username/password incorrect</body></html>");
    QCOMPARE(RunMarlox({"--apply-qsl", d + "/page.adi"}, d, &out, &err), 1);
    QVERIFY2(err.contains(u"не является файлом ADIF"_s), qPrintable(err));
    QCOMPARE(Bytes(d + "/Data/journal.dat"), journal);
    QCOMPARE(Bytes(d + "/Data/journal.companion"), companion);
  }
};

QTEST_GUILESS_MAIN(TestQslApply)
#include "test_qslapply.moc"
