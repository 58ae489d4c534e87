// Files of confirmations read into plain values: the real LoTW report and eQSL inbox, and the
// files that must be refused or read with care (a web page, a log, a cut download).
#include "qso/BandPlan.h"
#include "services/QslApply.h"
#include "services/QslFile.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QString Sample(const QString& name) { return QStringLiteral(MARLOX_TEST_DATA "/adif/") + name; }

const QDate kToday(2027, 1, 2);

qint64 Utc(int y, int mo, int d, int h, int mi) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC).toSecsSinceEpoch();
}

const char* const kLotwHeader =
    "ARRL Logbook of the World Status Report\r\n<PROGRAMID:4>LoTW\r\n"
    "<APP_LoTW_LASTQSL:19>2026-01-27 06:51:11\r\n<APP_LoTW_NUMREC:1>2\r\n<eoh>\r\n";
const char* const kLotwConfirmed =
    "<CALL:5>ZS1AA<BAND:3>20M<MODE:3>SSB<APP_LoTW_MODEGROUP:5>PHONE<QSO_DATE:8>20260125"
    "<TIME_ON:6>164500<QSL_RCVD:1>Y<QSLRDATE:8>20260127<eor>\r\n";
const char* const kLotwUploaded =
    "<CALL:5>ZS1AB<BAND:3>20M<MODE:2>CW<QSO_DATE:8>20260125<TIME_ON:4>1700<QSL_RCVD:1>N<eor>\r\n";

}  // namespace

class TestQslFile : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;

  QString write(const QString& name, const QByteArray& bytes) {
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
    return path;
  }

 private slots:
  void lotwSample() {
    const QslFile file = ReadQslFile(Sample(u"lotw_report.adi"_s), kToday);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QCOMPARE(file.service, QslService::Lotw);
    QCOMPARE(file.records, 30);
    QCOMPARE(qint64(file.confirmations.size()), 30);
    QCOMPARE(file.lastQsl, u"2026-01-27 06:51:11"_s);
    QVERIFY(!file.complete);  // cut after 30 of the 85 records its header counts, without the end mark

    const QslConfirmation& first = file.confirmations[0];
    QCOMPARE(first.match.callsign, u"IC8TEM"_s);
    QCOMPARE(first.match.band, BandByName("13cm"));
    QCOMPARE(first.match.mode, QByteArray("FT8"));
    QCOMPARE(first.match.group, ModeGroup::Data);
    QVERIFY(first.match.hasStart);
    QCOMPARE(first.match.startUtc, Utc(2026, 1, 26, 13, 52));
    QCOMPARE(first.receivedOn, QDate(2026, 1, 27));
    QCOMPARE(first.fields.value("MY_STATE"), QByteArrayView("SM"));  // the comment after it is no part of it

    int ft4 = 0;
    for (const QslConfirmation& c : file.confirmations)
      if (c.match.mode == "MFSK" && c.match.submode == "FT4") ++ft4;
    QCOMPARE(ft4, 16);
  }

  void eqslSample() {
    const QslFile file = ReadQslFile(Sample(u"eqsl_inbox.adi"_s), kToday);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QCOMPARE(file.service, QslService::Eqsl);
    QCOMPARE(qint64(file.confirmations.size()), 31);
    QVERIFY(file.complete);
    const QslConfirmation& first = file.confirmations[0];
    QCOMPARE(first.match.callsign, u"3A2MW"_s);
    QCOMPARE(first.match.band, BandByName("20m"));
    QCOMPARE(first.match.mode, QByteArray("FT8"));
    QCOMPARE(first.match.startUtc, Utc(2022, 11, 21, 13, 39));
    QCOMPARE(first.receivedOn, kToday);  // the inbox says no day of receipt
  }

  // Only QSL_RCVD Y is a confirmation; the end mark or the header's count makes a report whole.
  void lotwRecords() {
    QslFile file = ReadQslFile(write(u"two.adi"_s, QByteArray(kLotwHeader) + kLotwConfirmed + kLotwUploaded), kToday);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QCOMPARE(file.records, 2);
    QCOMPARE(file.notConfirmed, 1);
    QCOMPARE(qint64(file.confirmations.size()), 1);
    QCOMPARE(file.confirmations[0].match.group, ModeGroup::Phone);
    QCOMPARE(file.confirmations[0].match.startUtc, Utc(2026, 1, 25, 16, 45));
    QVERIFY(file.complete);  // NUMREC 2, two records

    file = ReadQslFile(write(u"one.adi"_s, QByteArray(kLotwHeader) + kLotwConfirmed), kToday);
    QVERIFY(!file.complete);  // one of two, no end mark
    file = ReadQslFile(write(u"end.adi"_s, QByteArray(kLotwHeader) + kLotwConfirmed + "<APP_LoTW_EOF>\r\n"), kToday);
    QVERIFY(file.complete);
  }

  // A download cut inside a record: the record is left out and the file is not whole.
  void cutRecord() {
    const QByteArray cut = QByteArray(kLotwHeader) + kLotwConfirmed + QByteArray(kLotwConfirmed).left(60);
    const QslFile file = ReadQslFile(write(u"cut.adi"_s, cut), kToday);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QCOMPARE(qint64(file.confirmations.size()), 1);
    QVERIFY(!file.complete);
    QVERIFY(file.warnings.count > 0);
  }

  // A report with nothing new since the last download: no record, no error.
  void emptyReport() {
    const QslFile file = ReadQslFile(write(u"none.adi"_s, QByteArray(kLotwHeader).replace("NUMREC:1>2", "NUMREC:1>0") + "<APP_LoTW_EOF>\r\n"), kToday);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QCOMPARE(file.service, QslService::Lotw);
    QVERIFY(file.confirmations.empty());
    QVERIFY(file.complete);
  }

  // Records without a date or callsign are counted and left out.
  void unreadable() {
    const QByteArray bytes = QByteArray(kLotwHeader) +
                             "<CALL:5>ZS1AA<BAND:3>20M<MODE:2>CW<QSO_DATE:8>2026012X<TIME_ON:4>1700<QSL_RCVD:1>Y<eor>\r\n"
                             "<BAND:3>20M<MODE:2>CW<QSO_DATE:8>20260125<TIME_ON:4>1700<QSL_RCVD:1>Y<eor>\r\n";
    const QslFile file = ReadQslFile(write(u"bad.adi"_s, bytes), kToday);
    QCOMPARE(file.unreadable, 2);
    QVERIFY(file.confirmations.empty());
  }

  void refused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("says");
    QTest::newRow("web page") << QByteArray("<!DOCTYPE html><html><head><title>Logbook of the World</title></head>"
                                            "<body>Username/password incorrect</body></html>\n")
                              << u"не является файлом ADIF"_s;
    QTest::newRow("a log") << QByteArray("<ADIF_VER:5>3.1.4<EOH>\n<CALL:5>ZS1AA<QSO_DATE:8>20260125<TIME_ON:4>1700<EOR>\n")
                           << u"журнал QSO, а не подтверждения"_s;
    QTest::newRow("nothing in it") << QByteArray("<ADIF_VER:5>3.1.4<EOH>\n") << u"нет ни одного QSO"_s;
  }
  void refused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, says);
    const QslFile file = ReadQslFile(write(u"refused.adi"_s, bytes), kToday);
    QVERIFY2(file.error.contains(u"refused.adi"_s), qPrintable(file.error));
    QVERIFY2(file.error.contains(says), qPrintable(file.error));
    QVERIFY(file.confirmations.empty());
  }

  // The plan over a journal of three of the report's QSOs, one confirmed already; the same
  // report again changes nothing; the unmatched, saved, read back as a report of their own.
  void plan() {
    const QslFile file = ReadQslFile(Sample(u"lotw_report.adi"_s), kToday);
    QCOMPARE(qint64(file.confirmations.size()), 30);
    std::vector<QslJournalQso> journal;
    for (int i : {0, 1, 2}) {
      QslJournalQso q;
      q.index = 10 + i;
      q.values = file.confirmations[size_t(i)].match;
      q.values.group = ModeGroup::Unknown;    // the journal has its own mode, not LoTW's group
      q.values.startUtc += (i - 1) * 7 * 60;  // within the window
      journal.push_back(q);
    }
    journal[0].values.callsign = journal[0].values.callsign.toLower();
    journal[1].confirmed = true;
    QslJournalQso other = journal[2];  // another station: no part of the plan
    other.index = 20;
    other.values.callsign = u"ZZ9ZZZ"_s;
    journal.push_back(other);

    QVERIFY(QslCallKeys(file.confirmations).contains(u"IC8TEM"_s));
    const QslPlan plan = PlanQslApply(file.confirmations, journal);
    QCOMPARE(qint64(plan.newly.size()), 2);
    QCOMPARE(plan.newly[0].index, 10);
    QCOMPARE(plan.newly[0].receivedOn, QDate(2026, 1, 27));
    QCOMPARE(plan.newly[1].index, 12);
    QCOMPARE(plan.already, 1);
    QCOMPARE(qint64(plan.unmatched.size()), 27);
    QCOMPARE(plan.unmatched.front(), 3);
    const QString summary = QslSummaryText(file, plan);
    QVERIFY2(summary.startsWith(u"LoTW: новых подтверждений: 2, уже подтверждённых: 1, не найдено в журнале: 27"_s), qPrintable(summary));
    QVERIFY2(summary.contains(u"неполный"_s), qPrintable(summary));

    for (QslJournalQso& q : journal) q.confirmed = q.index != 20;
    const QslPlan again = PlanQslApply(file.confirmations, journal);
    QVERIFY(again.newly.empty());
    QCOMPARE(again.already, 3);

    const QString saved = write(u"unmatched.adi"_s, QslUnmatchedAdi(file, plan, QDateTime(kToday, QTime(12, 0), Qt::UTC)));
    const QslFile back = ReadQslFile(saved, kToday);
    QVERIFY2(back.error.isEmpty(), qPrintable(back.error));
    QCOMPARE(back.service, QslService::Lotw);
    QVERIFY(back.complete);
    QCOMPARE(qint64(back.confirmations.size()), 27);
    QCOMPARE(back.confirmations[0].match.callsign, file.confirmations[3].match.callsign);
    QCOMPARE(back.confirmations[0].match.startUtc, file.confirmations[3].match.startUtc);
    QCOMPARE(back.confirmations[0].receivedOn, file.confirmations[3].receivedOn);
  }

  // A confirmation given twice in one file marks its QSO once.
  void twiceInOneFile() {
    const QslFile file = ReadQslFile(write(u"twice.adi"_s, QByteArray(kLotwHeader) + kLotwConfirmed + kLotwConfirmed), kToday);
    QslJournalQso q;
    q.index = 5;
    q.values = file.confirmations[0].match;
    const QslPlan plan = PlanQslApply(file.confirmations, {q});
    QCOMPARE(qint64(plan.newly.size()), 1);
    QCOMPARE(plan.already, 1);
    QVERIFY(plan.unmatched.empty());
  }

  void missingFile() {
    const QslFile file = ReadQslFile(m_dir.filePath(u"absent.adi"_s), kToday);
    QVERIFY(file.error.contains(u"absent.adi"_s));
  }
};

QTEST_GUILESS_MAIN(TestQslFile)
#include "test_qslfile.moc"
