// Which QSOs an upload hands over, for every service the same rule: the first pass over the
// stored bytes and companion rows gives exactly the QSOs that the rule picks of the whole
// journal read into QSOs, and a sent QSO's fingerprint made from its first fields is the one
// of the QSO those fields make.
#include "exchange/AdifExchange.h"
#include "fixtures/TempAppDir.h"
#include "services/QslUpload.h"
#include "store/JournalFile.h"
#include "store/QsoConfirm.h"
#include "store/QsoConvert.h"

#include <QFile>
#include <QtTest>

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
