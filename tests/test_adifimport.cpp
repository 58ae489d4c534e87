// Export and import of the journal on real files in a temporary AppDir: the six programs'
// samples, round trips compared whole, duplicates, all or nothing under injected faults,
// the companion store, and the command line.
#include "adif/AdiReader.h"
#include "store/AdifCompanion.h"
#include "exchange/AdifExchange.h"
#include "adif/AdifText.h"
#include "adif/AdifWriter.h"
#include "adif/AdxReader.h"
#include "fixtures/FileBytes.h"
#include "fixtures/ReadOnlyFile.h"
#include "fixtures/TempAppDir.h"
#include "store/JournalFile.h"
#include "store/JournalRecord.h"
#include "platform/AppDir.h"
#include "platform/Clock.h"
#include "platform/CountText.h"
#include "platform/RecordFile.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <vector>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

// Each test makes a TempAppDir, lets ImportAdif, ExportAdif or the companion functions work on it,
// then reads the files back from disk and compares rows, field maps or whole byte arrays. The
// helpers in the unnamed namespace do both ends of this: Typed and PutRecords lay down a journal,
// while Rows, Maps and Differences turn the results into something a failed check can print.
// AppDir is global and follows the newest TempAppDir, so a test with two folders must use the
// older one by its own path. The clock override and the injected file faults are global too, and
// are reset around each test run. The last test starts the real program instead of calling the
// functions.
Q_DECLARE_METATYPE(FileStep)

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// MARLOX_TEST_DATA has to be defined by the build as a string literal, because it is joined to
// "/adif/" at compile time inside QStringLiteral.
QString Sample(const QString& name) { return QStringLiteral(MARLOX_TEST_DATA "/adif/") + name; }

// The LoTW and eQSL samples are confirmation files; as test data their QSOs come in all the same.
const AdifImportOptions kAsQsos{false, true};

// Worked out anew on each call. A path kept from before a second TempAppDir was made would still
// point into the first one's folder.
QString JournalPath() { return AppDir + "/Data/journal.dat"; }

// The journal's records as grid rows: "date|time|frequency|call|name|rst1|rst2|qth|qsl|note".
QStringList Rows() {
  const QByteArray bytes = Bytes(JournalPath());
  QStringList rows;
  // The bound lets through whole records only, so a torn tail shorter than kJournalRecordSize
  // gives no row. A test that cares about such a tail has to compare the bytes or the file size.
  for (qsizetype at = 0; at + kJournalRecordSize <= bytes.size(); at += kJournalRecordSize) {
    const JournalTexts t = UnpackRecord(bytes.constData() + at);
    rows << QStringList(t.begin(), t.end()).join(u'|');
  }
  return rows;
}

// Takes the texts in column order, so the index in `texts` is the journal column: 3 is the
// callsign, 5 the report received, 6 the report sent. Slot 8 is the QSL column and stays empty
// here because PackRecord gets that state as a separate flag. The loop runs to kJournalColumns, so
// the array must keep as many entries as there are columns.
JournalRecord Typed(const char* date, const char* time, const char* freq, const char* call,
                    const char* name, const char* rst1, const char* rst2, const char* qth,
                    bool qsl, const char* note) {
  JournalTexts t;
  const char* texts[] = {date, time, freq, call, name, rst1, rst2, qth, "", note};
  for (int c = 0; c < kJournalColumns; ++c) t[size_t(c)] = U(texts[c]);
  return PackRecord(t, qsl);
}

void PutRecords(const std::vector<JournalRecord>& records) {
  QByteArray all;
  // Records stand back to back with no header or separator, which is what lets Rows and View find
  // record i at i * kJournalRecordSize. An empty list gives a journal of no bytes.
  for (const JournalRecord& r : records) all.append(r.bytes.data(), kJournalRecordSize);
  PutBytes(JournalPath(), all);
}

using FieldMap = QMap<QByteArray, QByteArray>;

// The first value of each field of every QSO; _INTL values replace their plain fields when
// `foldIntl` (how ADI and ADX both say the same thing).
QList<FieldMap> Maps(const QByteArray& bytes, bool adx, bool foldIntl = false) {
  // Both readers are built over the same bytes but the loop advances just the one chosen by `adx`.
  // They fill the same AdifRecord type, so ADI and ADX results can be compared with each other
  // directly.
  QList<FieldMap> maps;
  AdifRecord qso;
  AdiReader adi(bytes);
  AdxReader xml(bytes);
  while (adx ? xml.next(qso) : adi.next(qso)) {
    FieldMap m;
    for (const AdifField& f : qso)
      if (!m.contains(f.name)) m.insert(f.name, f.value);
    if (foldIntl) {
      // keys() returns a list of its own, so the map may be changed inside the loop.
      for (const QByteArray& name : m.keys()) {
        const QByteArray plain = PlainOfIntl(name);
        // take() removes the _INTL entry and insert() overwrites the plain one if it exists. With
        // NAME holding an ASCII form and NAME_INTL holding "Николай", the result is a single NAME
        // with "Николай".
        if (!plain.isEmpty()) m.insert(plain, m.take(name));
      }
    }
    maps << m;
  }
  return maps;
}

// Returns an empty string when the lists are equal, otherwise a text about the first difference,
// meant for QVERIFY2. It stops at the first QSO that differs, so one shifted QSO does not flood
// the output.
QString Differences(const QList<FieldMap>& a, const QList<FieldMap>& b) {
  if (a.size() != b.size()) return QStringLiteral("%1 QSOs against %2").arg(a.size()).arg(b.size());
  for (qsizetype i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    QStringList d;
    // Keys of both sides are walked so that a field lost in `b` and a field added in `b` both show
    // up. A key present in both comes twice, hence removeDuplicates below. A field that is empty
    // on one side and absent on the other adds no entry, but the "QSO n: " prefix still makes the
    // result non-empty and the check fails.
    for (const QByteArray& k : a[i].keys() + b[i].keys())
      if (a[i].value(k) != b[i].value(k))
        d << QString::fromUtf8(k + ": '" + a[i].value(k) + "' / '" + b[i].value(k) + "'");
    d.removeDuplicates();
    return QStringLiteral("QSO %1: ").arg(i) + d.join(u"; ");
  }
  return QString();
}

// Squeezes the counts into one line so that a data row can state them all and a failure shows them
// together. Cuts are listed as column:count for the columns that had any: "5:2,6:1" is two texts
// cut in column 5 and one in column 6. With no cuts the line has two blanks after "cut", and the
// expected strings must have them too.
QString Summary(const AdifImportSummary& s) {
  QStringList cuts;
  for (int c = 0; c < kJournalColumns; ++c)
    if (s.cut[size_t(c)]) cuts << QStringLiteral("%1:%2").arg(c).arg(s.cut[size_t(c)]);
  return QStringLiteral("read %1 imported %2 dup %3 nocall %4 nodate %5 cut %6 replaced %7 warnings %8")
      .arg(s.read).arg(s.imported).arg(s.duplicatesSkipped).arg(s.skippedNoCall).arg(s.skippedNoDate)
      .arg(cuts.join(u',')).arg(s.charactersReplaced).arg(s.warningCount);
}

// A file of `n` QSOs with different callsigns, each with fields the journal cannot hold.
QByteArray ManyQsos(int n, int first = 0) {
  QByteArray out = "made for a test\n<EOH>\n";
  for (int i = first; i < first + n; ++i) {
    // The length in the CALL tag is computed because it varies with the number: R0X has 3
    // characters, R4999X has 6. A fixed length would break the tag for part of the QSOs.
    const QByteArray call = "R" + QByteArray::number(i) + "X";
    out += "<CALL:" + QByteArray::number(call.size()) + ">" + call +
           "<QSO_DATE:8>20240105<TIME_ON:6>120000<FREQ:9>14.074000<MODE:3>FT8<GRIDSQUARE:4>KO85<EOR>\n";
  }
  return out;
}

// Exports the whole journal again and picks one QSO by its record index. A failed export or an
// index past the end gives an empty map, whose value() is an empty array, so a comparison with a
// real value then fails instead of crashing.
FieldMap ExportedQso(int index) {
  const QString out = AppDir + "/out.adi";
  const AdifExportResult r = ExportAdif(out);
  if (!r.ok) return {};
  const QList<FieldMap> maps = Maps(Bytes(out), false);
  return index < maps.size() ? maps[index] : FieldMap();
}

JournalView View(const QByteArray& bytes) {
  // The lambda keeps a reference to `bytes`, not a copy. The array must outlive the view, and
  // changing it while the view is in use changes what the view shows.
  return {bytes.size() / kJournalRecordSize, [&bytes](qint64 i) { return bytes.constData() + i * kJournalRecordSize; }};
}

QStringList BackupNames(const QString& app) {
  return QDir(app + "/BakUp").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

qint64 FreeBytes(const QString& folder) {
  struct statvfs st {};
  return ::statvfs(QFile::encodeName(folder).constData(), &st) == 0 ? qint64(st.f_bavail) * qint64(st.f_frsize) : -1;
}

}  // namespace

class TestAdifImport : public QObject {
  Q_OBJECT

 private slots:
  // With a fixed time, anything that consults the clock gives the same result on each run.
  void init() { SetUtcNowOverride([] { return QDateTime(QDate(2024, 12, 14), QTime(14, 30, 15), Qt::UTC); }); }
  // Called after a failed test as well. QVERIFY and QCOMPARE leave the test function at once, so a
  // fault set by a failing test would otherwise stay armed for the next one.
  void cleanup() {
    ClearFileStepFaults();
    SetUtcNowOverride({});
  }

  void importsEachSample_data();
  void importsEachSample();
  void sameQsosFromMojibakeAndWindows1251();
  void journalToAdiToJournalIsByteIdentical_data();
  void journalToAdiToJournalIsByteIdentical();
  void adifToJournalToAdifKeepsEveryField_data();
  void adifToJournalToAdifKeepsEveryField();
  void adxToJournalToAdxKeepsEveryField();
  void duplicates();
  void skippedQsosAreCounted();
  void exportCountsUnreadableDates();
  void allOrNothingUnderFaults_data();
  void allOrNothingUnderFaults();
  void cancelLeavesEverythingAsItWas();
  void progressReachesTheEnd();
  void companionFollowsAddEditDelete();
  void companionEntriesReadBack();
  void journalChangedElsewhereStillExports();
  void damagedCompanionNeverStopsAnything();
  void exportIntoWhatIsNoPlainFile();
  void hugeValuesNeverDamageTheCompanion();
  void hostileFiles_data();
  void hostileFiles();
  void repeatedFieldsExportOnce();
  void commandLine();
  void companionThatCannotBeWrittenFailsTheImport_data();
  void companionThatCannotBeWrittenFailsTheImport();
  void backupsOnlyBeforeAChange();
  void firstImportInANewFolder();
  void readOnlyDataFolderNamesFileAndReason();
  void commandLineFilesThatAreNoLog();
  void commandLineUnknownOptionsAndNoDisplay();
};

void TestAdifImport::importsEachSample_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("summary");
  QTest::addColumn<int>("index");
  QTest::addColumn<QString>("row");
  // Shared by the three logger32 rows: the UTF-8 file and the Windows-1251 file must give the same
  // counts, cuts included.
  const QString l32 = U("read 40 imported 40 dup 0 nocall 0 nodate 0 cut 5:2,6:1 replaced 0 warnings 0");
  // The rows show how the import fits dates and times. A date keeps its four-digit year when that
  // makes at most eight characters (7.2.2024) and otherwise gets two digits (23.4.22). A time is
  // the first five characters of h:m:s without leading zeros, so a one-digit hour or minute leaves
  // a trailing colon (6:32:) while 13:52 has none. The note repeats the reports in words, which
  // shows column 5 is the received one (-12) and column 6 the sent one (-03).
  QTest::newRow("jtdx: no header fields, 1 Hz frequency, trailing blank kept")
      << U("jtdx_wsjtx_log.adi") << U("read 30 imported 30 dup 0 nocall 0 nodate 0 cut  replaced 0 warnings 0") << 28
      << U("23.4.22|6:32:|50 314.0|HL2EIZ|Wu Bo|-12|-03||No QSL|FT8  Sent: -03  Rcvd: -12  Distance: ");
  QTest::newRow("n1mm: contest fields, RST 599")
      << U("n1mm_logger_plus.adi") << U("read 19 imported 19 dup 0 nocall 0 nodate 0 cut  replaced 0 warnings 0") << 0
      << U("25.8.18|12:5:|14 091.7|DS5USH||599|599||No QSL|1995");
  QTest::newRow("logger32: mojibake restored, 59+ cut") << U("logger32.adi") << l32 << 7
      << U("12.10.13|10:9:|14 125.5|UA1M|Алексей|59+|59|Царское Село|No QSL|");
  QTest::newRow("logger32: Cyrillic note with four blanks") << U("logger32.adi") << l32 << 37
      << U("1.12.13|11:0:|7 000.00|UR5IOU|Виктор|59+|59|Донецк|No QSL|Отличный мужичёк    Днём");
  QTest::newRow("logger32 in Windows-1251") << U("logger32.cp1251-reconstructed.adi") << l32 << 1
      << U("12.10.13|8:29:|14 000.0|RA4PDO|Николай|58|58|д. Печиши|No QSL|");
  // A frequency in the GHz range still has to fit the column: 2380.041 MHz is held as "2380 041",
  // in kHz with no decimals.
  QTest::newRow("lotw: confirmed, 13 cm") << U("lotw_report.adi")
      << U("read 30 imported 30 dup 0 nocall 0 nodate 0 cut  replaced 0 warnings 0") << 0
      << U("26.1.26|13:52|2380 041|IC8TEM|||||Yes QSL|");
  QTest::newRow("qrz: UTF-8 byte lengths, Chinese as ?") << U("qrz_logbook.adi")
      << U("read 30 imported 30 dup 0 nocall 0 nodate 0 cut 4:2,7:13 replaced 14 warnings 0") << 19
      << U("7.2.2024|1:48:|21 075.1|BG3IZM|lianyi ?|-14|-08|????????????88?|No QSL|FT8  Sent: -08  Rcvd: -14");
  // DU3/WA7WJR is exactly ten characters and is stored whole; the summary has no entry for column
  // 3. The twelve-character callsign in skippedQsosAreCounted shows the other side of this limit.
  QTest::newRow("qrz: prefixed call of exactly 10") << U("qrz_logbook.adi")
      << U("read 30 imported 30 dup 0 nocall 0 nodate 0 cut 4:2,7:13 replaced 14 warnings 0") << 0
      << U("3.2.2024|4:44:|21 075.8|DU3/WA7WJR||-11|-14||No QSL|FT8  Sent: -14  Rcvd: -11");
  // Missing values become empty columns and do not stop the QSO. Nothing is put in place of the
  // frequency, and the received report stays empty while the sent one is -06.
  QTest::newRow("eqsl: no FREQ, empty RST_RCVD") << U("eqsl_inbox.adi")
      << U("read 31 imported 31 dup 0 nocall 0 nodate 0 cut  replaced 0 warnings 0") << 0
      << U("21.11.22|13:39||3A2MW|||-06||No QSL|");
}

void TestAdifImport::importsEachSample() {
  QFETCH(QString, file);
  QFETCH(QString, summary);
  QFETCH(int, index);
  QFETCH(QString, row);
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  const AdifImportResult r = ImportAdif(Sample(file), kAsQsos);
  QVERIFY2(r.ok, qPrintable(r.error));
  QCOMPARE(Summary(r.summary), summary);
  const QStringList rows = Rows();
  QCOMPARE(rows.size(), int(r.summary.imported));
  QCOMPARE(rows[index], row);
  QVERIFY(!QFile::exists(dir.path() + "/Data/journal.tmp"));
  // The text a person reads names every count.
  const QString text = ImportSummaryText(r.summary);
  QVERIFY(text.contains(U("Импортировано: %1").arg(r.summary.imported)));
  QVERIFY(text.contains(U("Пропущено дубликатов: 0")));
}

void TestAdifImport::sameQsosFromMojibakeAndWindows1251() {
  // The stored UTF-8 mojibake and the Windows-1251 it came from give the same journal, and the
  // second import finds all 40 QSOs already there.
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  QVERIFY(ImportAdif(Sample("logger32.adi")).ok);
  const QByteArray first = Bytes(JournalPath());
  // Importing the other encoding over the first also proves that duplicates are recognised by the
  // decoded callsign, date and time, and that a run with nothing to add leaves the bytes alone.
  const AdifImportResult again = ImportAdif(Sample("logger32.cp1251-reconstructed.adi"));
  QVERIFY(again.ok);
  QCOMPARE(again.summary.imported, qint64(0));
  QCOMPARE(again.summary.duplicatesSkipped, qint64(40));
  QCOMPARE(Bytes(JournalPath()), first);
  // A fresh empty journal is needed here. In the first folder the second file was skipped as
  // duplicates, so its own texts were never written and could not be compared.
  TempAppDir other(TempAppDir::WithEmptyJournal);
  QVERIFY(ImportAdif(Sample("logger32.cp1251-reconstructed.adi")).ok);
  QCOMPARE(Bytes(JournalPath()), first);
}

void TestAdifImport::journalToAdiToJournalIsByteIdentical_data() {
  QTest::addColumn<QString>("file");
  QTest::newRow("ADI") << U("/out.adi");
  QTest::newRow("ADX") << U("/out.adx");
}

void TestAdifImport::journalToAdiToJournalIsByteIdentical() {
  // Records as the editor stores them, every kind of text it can hold.
  QFETCH(QString, file);
  // The callsigns all differ, so none is dropped as a duplicate. The records try the awkward
  // cases: no frequency, "<EOR>" inside a text, which must not end the QSO, reports made of blanks
  // or starting with one, a note of 255 Cyrillic letters and a letter outside Windows-1251. What
  // PackRecord does to such texts has already happened when `before` is read, so the comparison is
  // between stored bytes and not with these literals.
  const std::vector<JournalRecord> records = {
      Typed("14.12.2024", "14:30:15", "14 200.00", "UA3AAA", "Николай", "599", "579", "Москва", true, "Контест"),
      Typed("5.3.2008", "9:5:3", "7 040.00", "RA9ABC/P", "Сергей Иванович Петров-Водкин", "59", "57", "Санкт-Петербург ул.", false, ""),
      Typed("1.1.2009", "0:0:0", "", "DL1ABC", "Hans", "5", "", "Berlin", false, "note with <EOR> inside"),
      Typed("31.12.1999", "23:59:59", "3 599.99", "K1ABC", "", "-10", "+03", "", true, QString(255, u'я').toUtf8().constData()),
      Typed("28.2.1970", "12:0:0", "28 000.00", "JA1XYZ", "?", "   ", " 59", "Tōkyō", false, "«кавычки» — тире №1"),
      Typed("29.2.2068", "9:30:0", "144 300.00", "VK2ABC", "Bob", "59+", "5NN", "Sydney", true, "x"),
  };
  TempAppDir source(TempAppDir::WithEmptyJournal);
  PutRecords(records);
  const QByteArray before = Bytes(JournalPath());
  const AdifExportResult e = ExportAdif(source.path() + file);
  QVERIFY2(e.ok, qPrintable(e.error));
  QCOMPARE(e.summary.exported, qint64(records.size()));
  // The records were written straight to the journal and no import ran, so there is no companion
  // to draw on. The export must carry everything by itself.
  QCOMPARE(e.summary.withCompanion, qint64(0));
  QVERIFY(!QFile::exists(source.path() + file + ".tmp"));

  // From here on AppDir is the target folder. `source` has to stay in scope, because the file
  // being imported lies in its folder.
  TempAppDir target(TempAppDir::WithEmptyJournal);
  const AdifImportResult i = ImportAdif(source.path() + file);
  QVERIFY2(i.ok, qPrintable(i.error));
  QCOMPARE(i.summary.imported, qint64(records.size()));
  // Whole files are compared, so the order of the records is checked along with their contents.
  QCOMPARE(Bytes(JournalPath()), before);
  // ADI gives nothing the journal lacks: nothing for the companion to keep. (ADX has the
  // ASCII forms of the Cyrillic texts beside the _INTL ones, and keeps them.)
  if (file.endsWith(u".adi")) QVERIFY(!QFile::exists(target.path() + "/Data/journal.companion"));
}

void TestAdifImport::adifToJournalToAdifKeepsEveryField_data() {
  QTest::addColumn<QString>("file");
  for (const char* f : {"jtdx_wsjtx_log.adi", "n1mm_logger_plus.adi", "logger32.adi", "logger32.cp1251-reconstructed.adi",
                        "lotw_report.adi", "qrz_logbook.adi", "eqsl_inbox.adi"})
    QTest::newRow(f) << U(f);
}

void TestAdifImport::adifToJournalToAdifKeepsEveryField() {
  QFETCH(QString, file);
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  QVERIFY(ImportAdif(Sample(file), kAsQsos).ok);
  QList<FieldMap> original = Maps(Bytes(Sample(file)), false);
  // ADI: every field of every QSO, cut texts and Cyrillic included.
  const AdifExportResult e = ExportAdif(dir.path() + "/back.adi");
  QVERIFY2(e.ok, qPrintable(e.error));
  QCOMPARE(e.summary.withCompanion, qint64(original.size()));
  const QString adiDiff = Differences(original, Maps(Bytes(dir.path() + "/back.adi"), false));
  QVERIFY2(adiDiff.isEmpty(), qPrintable(adiDiff));
  // ADX: the same fields, non-ASCII texts in their _INTL form.
  QVERIFY(ExportAdif(dir.path() + "/back.adx").ok);
  const QString adxDiff = Differences(original, Maps(Bytes(dir.path() + "/back.adx"), true, true));
  QVERIFY2(adxDiff.isEmpty(), qPrintable(adxDiff));
  // ASCII only: the same QSOs, nothing but ASCII.
  QVERIFY(ExportAdif(dir.path() + "/ascii.adi", {true}).ok);
  const QByteArray ascii = Bytes(dir.path() + "/ascii.adi");
  QVERIFY(IsAscii(ascii));
  QCOMPARE(Maps(ascii, false).size(), original.size());
}

void TestAdifImport::adxToJournalToAdxKeepsEveryField() {
  // An ADX file with _INTL fields and application fields, through the journal and back.
  TempAppDir first(TempAppDir::WithEmptyJournal);
  QVERIFY(ImportAdif(Sample("logger32.adi")).ok);
  QVERIFY(ImportAdif(Sample("n1mm_logger_plus.adi")).ok);
  const QString adx = first.path() + "/log.adx";
  QVERIFY(ExportAdif(adx).ok);
  TempAppDir second(TempAppDir::WithEmptyJournal);
  const AdifImportResult r = ImportAdif(adx);
  QVERIFY2(r.ok, qPrintable(r.error));
  // 40 QSOs from logger32 and 19 from n1mm.
  QCOMPARE(r.summary.imported, qint64(59));
  QCOMPARE(Bytes(JournalPath()), Bytes(first.path() + "/Data/journal.dat"));
  QVERIFY(ExportAdif(second.path() + "/again.adx").ok);
  // No folding this time: both sides are ADX, so the _INTL fields and their ASCII twins must each
  // come back as they were.
  const QString diff = Differences(Maps(Bytes(adx), true), Maps(Bytes(second.path() + "/again.adx"), true));
  QVERIFY2(diff.isEmpty(), qPrintable(diff));
  // Shows that the first export really contained _INTL elements; without them the comparison above
  // would say nothing about that path.
  QVERIFY(Bytes(adx).contains(U("<NAME_INTL>Николай</NAME_INTL>").toUtf8()));
}

void TestAdifImport::duplicates() {
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  // One QSO typed here already: the same call, date and minute as jtdx's first.
  PutRecords({Typed("2.4.2022", "5:27:31", "50 313.91", "VK6ZKO", "Jim", "-11", "-25", "", false, "")});
  AdifImportResult r = ImportAdif(Sample("jtdx_wsjtx_log.adi"));
  QVERIFY(r.ok);
  QCOMPARE(r.summary.duplicatesSkipped, qint64(1));
  QCOMPARE(r.summary.imported, qint64(29));
  QCOMPARE(r.summary.recordsBefore, qint64(1));
  r = ImportAdif(Sample("jtdx_wsjtx_log.adi"));
  QCOMPARE(r.summary.duplicatesSkipped, qint64(30));
  QCOMPARE(Rows().size(), 30);
  r = ImportAdif(Sample("jtdx_wsjtx_log.adi"), {true});
  QCOMPARE(r.summary.imported, qint64(30));
  QCOMPARE(r.summary.duplicatesImported, qint64(30));
  QCOMPARE(Rows().size(), 60);

  // Within one file: the band decides only where both QSOs have one.
  // A call in lower case from an old journal is the same call.
  TempAppDir other(TempAppDir::WithEmptyJournal);
  PutRecords({Typed("1.1.2024", "12:00:30", "", "ua3b", "", "", "", "", false, "")});
  const QString file = other.path() + "/dupes.adi";
  PutBytes(file, "<CALL:4>UA3B<QSO_DATE:8>20240101<TIME_ON:4>1200<EOR>\n"
                 "<CALL:4>UA3A<QSO_DATE:8>20240101<TIME_ON:4>1200<BAND:3>20m<EOR>\n"
                 "<CALL:4>ua3a<QSO_DATE:8>20240101<TIME_ON:6>120059<FREQ:6>14.200<EOR>\n"  // same, same band
                 "<CALL:4>UA3A<QSO_DATE:8>20240101<TIME_ON:4>1200<BAND:3>40M<EOR>\n"       // other band
                 "<CALL:4>UA3A<QSO_DATE:8>20240101<TIME_ON:4>1200<EOR>\n"                  // no band
                 "<CALL:4>UA3A<QSO_DATE:8>20240101<TIME_ON:4>1201<BAND:3>20m<EOR>\n");     // next minute
  r = ImportAdif(file);
  QCOMPARE(r.summary.imported, qint64(3));
  QCOMPARE(r.summary.duplicatesSkipped, qint64(3));
}

void TestAdifImport::skippedQsosAreCounted() {
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  const QString file = dir.path() + "/bad.adi";
  PutBytes(file, "<QSO_DATE:8>20240101<TIME_ON:4>1200<EOR>"           // no call
                 "<CALL:3>   <QSO_DATE:8>20240101<EOR>"                // blank call
                 "<CALL:3>ABC<QSO_DATE:8>2024011<EOR>"                 // no date
                 "<CALL:3>ABD<QSO_DATE:8>20240230<EOR>"                // no such day
                 "<CALL:3>ABE<QSO_DATE:8>20240101<TIME_ON:4>2460<FREQ:9>7.100.123<EOR>"
                 "<CALL:12>ABCDEFGHIJKL<QSO_DATE:8>20240101<TIME_ON:4>1200<EOR>");
  const AdifImportResult r = ImportAdif(file);
  QVERIFY(r.ok);
  QCOMPARE(r.summary.skippedNoCall, qint64(2));
  QCOMPARE(r.summary.skippedNoDate, qint64(2));
  QCOMPARE(r.summary.imported, qint64(2));
  QCOMPARE(r.summary.timeUnread, qint64(1));
  QCOMPARE(r.summary.frequencyUnread, qint64(1));
  QCOMPARE(r.summary.cut[colCallsign], qint64(1));
  QCOMPARE(Rows(), QStringList({U("1.1.2024|||ABE|||||No QSL|"), U("1.1.2024|12:0:||ABCDEFGHIJ|||||No QSL|")}));
  // The full callsign goes out again.
  QCOMPARE(ExportedQso(1).value("CALL"), QByteArray("ABCDEFGHIJKL"));
  // A file with no QSO to add leaves the journal file alone.
  const QByteArray before = Bytes(JournalPath());
  PutBytes(file, "<EOH>nothing here");
  const AdifImportResult none = ImportAdif(file);
  QVERIFY(none.ok);
  QCOMPARE(none.kind, AdifFileKind::NoQsos);
  QCOMPARE(none.summary.read, qint64(0));
  QCOMPARE(Bytes(JournalPath()), before);
}

void TestAdifImport::exportCountsUnreadableDates() {
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  // The first record has no readable date or time and is still exported, counted once although
  // both are unreadable.
  PutRecords({Typed("Wait...", ".", "", "UA3AAA", "Ivan", "59", "59", "X", false, ""),
              Typed("1.2.2024", "12:00", "Wait...", "UA3BBB", "Petr", "599", "599", "Y", false, "")});
  const QString out = dir.path() + "/o.adi";
  const AdifExportResult r = ExportAdif(out);
  QVERIFY(r.ok);
  QCOMPARE(r.summary.exported, qint64(2));
  QCOMPARE(r.summary.dateOrTimeUnread, qint64(1));
  const QList<FieldMap> maps = Maps(Bytes(out), false);
  // The map is compared whole, so it also checks that QSO_DATE, TIME_ON and FREQ are left out and
  // not written empty. The journal has no mode column and neither record has a readable frequency;
  // the mode follows from the reports, 59 giving SSB and 599 giving CW.
  QCOMPARE(maps[0], FieldMap({{"CALL", "UA3AAA"}, {"MODE", "SSB"}, {"RST_RCVD", "59"}, {"RST_SENT", "59"},
                               {"NAME", "Ivan"}, {"QTH", "X"}, {"QSL_RCVD", "N"}}));
  QCOMPARE(maps[1].value("MODE"), QByteArray("CW"));
  QVERIFY(!maps[1].contains("FREQ"));
  QVERIFY(ExportSummaryText(r.summary).contains(U("Без читаемой даты или времени: 1")));
  // Errors: the journal's own files, no journal, a folder that cannot take the file.
  const QByteArray journal = Bytes(JournalPath());
  // The second path names the journal by a detour through "..", so a plain comparison of strings
  // would let it pass and the export would overwrite its own source.
  for (const QString& own : {JournalPath(), dir.path() + "/Data/../Data/journal.dat", dir.path() + "/Data/journal.companion"}) {
    const AdifExportResult r = ExportAdif(own);
    QVERIFY(!r.ok);
    QVERIFY(r.error.contains(U("файл журнала")));
  }
  QCOMPARE(Bytes(JournalPath()), journal);
  QFile::remove(JournalPath());
  QVERIFY(!ExportAdif(out).ok);
  // Puts back an empty journal, so that the next failure comes from the target folder and not from
  // the missing journal.
  PutRecords({});
  const AdifExportResult bad = ExportAdif(dir.path() + "/no/such/folder/o.adi");
  QVERIFY(!bad.ok);
  QVERIFY(bad.error.contains(U("Не могу создать файл")));
}

void TestAdifImport::allOrNothingUnderFaults_data() {
  QTest::addColumn<FileStep>("step");
  QTest::addColumn<int>("nth");
  QTest::addColumn<bool>("companionExisted");
  // 3000 records in the journal: two copy writes; 5000 new QSOs: three more; then the intent
  // (write 6, flush 2, rename 1), the companion's entries (write 7, flush 3) and the journal's
  // rename (2). Whatever fails, neither file changes: the companion cannot be torn from the
  // journal (it once kept the QSOs in the journal and lost their other fields).
  for (const bool existed : {false, true}) {
    const char* c = existed ? ", companion there" : "";
    QTest::addRow("temporary file not created%s", c) << FileStep::Create << 1 << existed;
    QTest::addRow("first copy write%s", c) << FileStep::Write << 1 << existed;
    QTest::addRow("second copy write%s", c) << FileStep::Write << 2 << existed;
    QTest::addRow("first new write%s", c) << FileStep::Write << 3 << existed;
    QTest::addRow("last new write%s", c) << FileStep::Write << 5 << existed;
    QTest::addRow("reading the journal%s", c) << FileStep::Read << 2 << existed;
    QTest::addRow("flush%s", c) << FileStep::Sync << 1 << existed;
    QTest::addRow("close%s", c) << FileStep::Close << 2 << existed;
    QTest::addRow("intent write%s", c) << FileStep::Write << 6 << existed;
    QTest::addRow("intent flush%s", c) << FileStep::Sync << 2 << existed;
    QTest::addRow("intent rename%s", c) << FileStep::Rename << 1 << existed;
    QTest::addRow("companion write%s", c) << FileStep::Write << 7 << existed;
    QTest::addRow("companion flush%s", c) << FileStep::Sync << 3 << existed;
    QTest::addRow("journal rename%s", c) << FileStep::Rename << 2 << existed;
  }
}

void TestAdifImport::allOrNothingUnderFaults() {
  QFETCH(FileStep, step);
  QFETCH(int, nth);
  QFETCH(bool, companionExisted);
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  std::vector<JournalRecord> old;
  for (int i = 0; i < 3000; ++i)
    old.push_back(Typed("1.1.2020", "10:0:0", "7 000.00", QByteArray("UA" + QByteArray::number(i)).constData(),
                        "Иван", "599", "599", "Омск", i % 2, ""));
  PutRecords(old);
  const QString companion = dir.path() + "/Data/journal.companion";
  if (companionExisted) {
    // A companion of other QSOs (none of them in this journal): its bytes must stay as they are.
    PutBytes(companion, "MARLOXCOMPANION1");
    QCOMPARE(AppendCompanionEntries(CompanionEntry(MakeCompanionRow(old[0].bytes.data(), 0, 0, "<MODE:2>CW"))),
             QString());
  }
  const QByteArray before = Bytes(JournalPath());
  const QByteArray companionBefore = Bytes(companion);
  const QString file = dir.path() + "/many.adi";
  PutBytes(file, ManyQsos(5000));

  SetFileStepFault(step, nth);
  const AdifImportResult r = ImportAdif(file);
  ClearFileStepFaults();
  QVERIFY(!r.ok);
  QVERIFY2(r.error.contains(U("Журнал не изменён")), qPrintable(r.error));
  // The message names the file that failed and the system's reason.
  QVERIFY2(r.error.contains(dir.path() + "/Data/journal.") && r.error.contains(U("Input/output error")),
           qPrintable(r.error));
  QCOMPARE(Bytes(JournalPath()), before);
  if (companionExisted) QCOMPARE(Bytes(companion), companionBefore);
  else QVERIFY(!QFile::exists(companion));
  const QStringList left = QDir(dir.path() + "/Data").entryList(QDir::Files | QDir::Hidden);
  const QStringList expected = companionExisted ? QStringList{"journal.companion", "journal.dat"} : QStringList{"journal.dat"};
  QCOMPARE(left, expected);
}

void TestAdifImport::cancelLeavesEverythingAsItWas() {
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  QVERIFY(ImportAdif(Sample("lotw_report.adi"), kAsQsos).ok);
  const QByteArray journal = Bytes(JournalPath());
  const QByteArray companion = Bytes(dir.path() + "/Data/journal.companion");
  const QString file = dir.path() + "/many.adi";
  PutBytes(file, ManyQsos(20000));
  std::atomic_bool cancel = false;
  int calls = 0;
  AdifTaskControl control{[&](qint64, qint64) {
                            if (++calls == 2) cancel = true;
                          },
                          &cancel};
  const AdifImportResult r = ImportAdif(file, {}, control);
  QVERIFY(r.cancelled);
  QVERIFY(!r.ok);
  QCOMPARE(Bytes(JournalPath()), journal);
  QCOMPARE(Bytes(dir.path() + "/Data/journal.companion"), companion);
  QVERIFY(!QFile::exists(dir.path() + "/Data/journal.tmp"));
  // Export: the target stays as it was.
  PutBytes(file, "old");
  QVERIFY(ImportAdif(dir.path() + "/../nothing").error.size() > 0);
  cancel = false;
  calls = 0;
  std::vector<JournalRecord> many(10000, Typed("1.1.2020", "10:0:0", "", "UA1A", "", "", "", "", false, ""));
  PutRecords(many);
  const AdifExportResult e = ExportAdif(file, {}, control);
  QVERIFY(e.cancelled);
  QCOMPARE(Bytes(file), QByteArray("old"));
  QVERIFY(!QFile::exists(file + ".tmp"));
}

void TestAdifImport::progressReachesTheEnd() {
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  PutRecords(std::vector<JournalRecord>(5000, Typed("1.1.2020", "10:0:0", "", "UA1A", "", "", "", "", false, "")));
  const QString file = dir.path() + "/many.adi";
  PutBytes(file, ManyQsos(10000) + "<CALL:3>ABC<QSO_DATE:8>20240101");  // the last without <EOR>
  qint64 last = -1, total = 0;
  bool ordered = true;
  const AdifTaskControl control{[&](qint64 done, qint64 t) {
    // Progress may stand still but not go back or pass its total. `&=` keeps an earlier failure,
    // so one check at the end covers all the reports, those of the export included.
    ordered &= done >= last && done <= t;
    last = done;
    total = t;
  }};
  QVERIFY(ImportAdif(file, {}, control).ok);
  QVERIFY(ordered);
  QCOMPARE(last, total);
  // The export counts from the start again; compared with the import's final value, its first
  // report would look like a step back.
  last = -1;
  QVERIFY(ExportAdif(dir.path() + "/o.adi", {}, control).ok);
  QVERIFY(ordered);
  // 5000 records from before, 10000 from ManyQsos and the last QSO, which was imported although
  // the file ends without its <EOR>. The 5000 identical old records stay, as duplicates are looked
  // for among incoming QSOs.
  QCOMPARE(last, qint64(15001));
  QCOMPARE(total, qint64(15001));
}

void TestAdifImport::companionFollowsAddEditDelete() {
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  const QString file = dir.path() + "/in.adi";
  // B and C have the same date, time and callsign: told apart by their occurrence.
  PutBytes(file, "<CALL:4>UA1A<QSO_DATE:8>20240101<TIME_ON:4>1200<MODE:3>FT8<GRIDSQUARE:4>AA00<NAME:30>Александр Владимирович Иванов<EOR>\n"
                 "<CALL:4>UA2B<QSO_DATE:8>20240101<TIME_ON:4>1300<BAND:3>20m<GRIDSQUARE:4>BB11<EOR>\n"
                 "<CALL:4>UA2B<QSO_DATE:8>20240101<TIME_ON:4>1300<BAND:3>40m<GRIDSQUARE:4>CC22<EOR>\n");
  QVERIFY(ImportAdif(file).ok);
  QByteArray journal = Bytes(JournalPath());
  // A QSO typed while CAT control is on keeps the radio's mode.
  const JournalRecord typed = Typed("2.1.2024", "8:0:0", "14 200.00", "UA3C", "Ivan", "59", "59", "Tver", false, "");
  QCOMPARE(AppendRecord(typed), JournalFailure::None);
  journal = Bytes(JournalPath());
  QCOMPARE(CompanionAfterAdd(View(journal), AdifMode{"SSB", "USB"}), QString());
  QCOMPARE(CompanionAfterAdd(View(journal), AdifMode{}), QString());  // CAT off: nothing kept

  QCOMPARE(ExportedQso(0).value("GRIDSQUARE"), QByteArray("AA00"));
  QCOMPARE(ExportedQso(0).value("NAME"), U("Александр Владимирович Иванов").toUtf8());
  QCOMPARE(ExportedQso(1).value("GRIDSQUARE"), QByteArray("BB11"));
  QCOMPARE(ExportedQso(2).value("GRIDSQUARE"), QByteArray("CC22"));
  QCOMPARE(ExportedQso(2).value("BAND"), QByteArray("40m"));
  QCOMPARE(ExportedQso(3).value("MODE"), QByteArray("SSB"));
  QCOMPARE(ExportedQso(3).value("SUBMODE"), QByteArray("USB"));

  // Delete B: C is now the first of its texts and keeps its own fields.
  const QByteArray b = journal.mid(kJournalRecordSize, kJournalRecordSize);
  QByteArray without = journal;
  without.remove(kJournalRecordSize, kJournalRecordSize);
  QCOMPARE(RewriteJournal(without.constData(), 3), JournalFailure::None);
  QCOMPARE(CompanionAfterDelete(View(without), 1, b.constData()), QString());
  QCOMPARE(ExportedQso(1).value("GRIDSQUARE"), QByteArray("CC22"));
  QCOMPARE(ExportedQso(2).value("SUBMODE"), QByteArray("USB"));

  // Edit A's name: the new name goes out, the rest of A's fields stay.
  journal = Bytes(JournalPath());
  const QByteArray a = journal.left(kJournalRecordSize);
  JournalTexts t = UnpackRecord(a.constData());
  t[colName] = U("Саша");
  QCOMPARE(ReplaceRecord(0, PackRecord(t, false)), JournalFailure::None);
  journal = Bytes(JournalPath());
  QCOMPARE(CompanionAfterEdit(View(journal), 0, a.constData()), QString());
  QCOMPARE(ExportedQso(0).value("NAME"), U("Саша").toUtf8());
  QCOMPARE(ExportedQso(0).value("GRIDSQUARE"), QByteArray("AA00"));
  QCOMPARE(ExportedQso(0).value("MODE"), QByteArray("FT8"));
  // Edit its callsign: the row follows; the old callsign does not come back.
  const QByteArray a2 = journal.left(kJournalRecordSize);
  t[colCallsign] = U("UA1AA");
  QCOMPARE(ReplaceRecord(0, PackRecord(t, false)), JournalFailure::None);
  journal = Bytes(JournalPath());
  QCOMPARE(CompanionAfterEdit(View(journal), 0, a2.constData()), QString());
  QCOMPARE(ExportedQso(0).value("CALL"), QByteArray("UA1AA"));
  QCOMPARE(ExportedQso(0).value("GRIDSQUARE"), QByteArray("AA00"));
  // Editing the time of the typed QSO to C's texts makes it C's twin: C keeps its fields.
  const QByteArray typedBefore = journal.mid(2 * kJournalRecordSize, kJournalRecordSize);
  JournalTexts tt = UnpackRecord(typedBefore.constData());
  tt[colDate] = U("1.1.24");
  tt[colTime] = U("13:0:");
  tt[colCallsign] = U("UA2B");
  QCOMPARE(ReplaceRecord(2, PackRecord(tt, false)), JournalFailure::None);
  journal = Bytes(JournalPath());
  QCOMPARE(CompanionAfterEdit(View(journal), 2, typedBefore.constData()), QString());
  QCOMPARE(ExportedQso(1).value("GRIDSQUARE"), QByteArray("CC22"));
  QCOMPARE(ExportedQso(2).value("SUBMODE"), QByteArray("USB"));
  QCOMPARE(ExportedQso(2).value("GRIDSQUARE"), QByteArray());
}

void TestAdifImport::companionEntriesReadBack() {
  // The import's direct way of writing an entry and the row-by-row way write the same bytes,
  // and the reader gives the row back.
  const JournalRecord r = Typed("14.12.2024", "14:30:15", "14 200.00", "UA3AAA", "Николай", "599", "579", "Москва", true, "");
  // The empty BAND field is there on purpose: a value of length 0 has to come back as a field and
  // not vanish.
  const QByteArray fields = "<MODE:3>FT8<GRIDSQUARE:4>KO85<BAND:0>";
  QByteArray direct;
  // 7 is the hint and 2 the occurrence, as the reads below show. The import writes entries this
  // way without building a CompanionRow first, so the two forms must not drift apart.
  AppendCompanionEntry(direct, r.bytes.data(), 7, 2, fields);
  QCOMPARE(direct, CompanionEntry(MakeCompanionRow(r.bytes.data(), 7, 2, fields)));
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  // Two entries in one append make the reader find where the first ends and the second begins.
  QCOMPARE(AppendCompanionEntries(direct + direct), QString());
  CompanionReader reader;
  QVERIFY(reader.open());
  CompanionRow row;
  QVERIFY(reader.next(row));
  QCOMPARE(row.occurrence, 2u);
  QCOMPARE(row.hint, 7u);
  QVERIFY(RowMatches(row, r.bytes.data()));
  QVERIFY(row.prints == RecordPrints(r.bytes.data()));
  QCOMPARE(row.fields, fields);
  QVERIFY(reader.next(row));
  QVERIFY(!reader.next(row));
  // Reaching the end after whole entries is not damage; this count is for entries that could not
  // be read.
  QCOMPARE(reader.damaged(), qint64(0));
}

void TestAdifImport::journalChangedElsewhereStillExports() {
  // Another installation deletes and edits records without the companion: what still matches
  // goes out with its fields, the rest with what the journal says.
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  QVERIFY(ImportAdif(Sample("lotw_report.adi"), kAsQsos).ok);
  QByteArray journal = Bytes(JournalPath());
  journal.remove(0, 3 * kJournalRecordSize);  // the first three QSOs gone
  JournalTexts t = UnpackRecord(journal.constData() + 5 * kJournalRecordSize);
  t[colCallsign] = U("EDITED");
  const JournalRecord edited = PackRecord(t, true);
  journal.replace(5 * kJournalRecordSize, kJournalRecordSize, QByteArray(edited.bytes.data(), kJournalRecordSize));
  PutBytes(JournalPath(), journal);
  const QString out = dir.path() + "/o.adi";
  const AdifExportResult r = ExportAdif(out);
  QVERIFY(r.ok);
  QCOMPARE(r.summary.exported, qint64(27));
  QCOMPARE(r.summary.withCompanion, qint64(26));
  const QList<FieldMap> back = Maps(Bytes(out), false);
  const QList<FieldMap> original = Maps(Bytes(Sample("lotw_report.adi")), false);
  QCOMPARE(back[0], original[3]);
  QCOMPARE(back[26], original[29]);
  QCOMPARE(back[5].value("CALL"), QByteArray("EDITED"));
  QVERIFY(!back[5].contains("GRIDSQUARE"));
  // Without the companion at all: derived values.
  QFile::remove(dir.path() + "/Data/journal.companion");
  const AdifExportResult bare = ExportAdif(out);
  QVERIFY(bare.ok);
  QCOMPARE(bare.summary.withCompanion, qint64(0));
  QVERIFY(bare.summary.companionProblem.isEmpty());
  QCOMPARE(Maps(Bytes(out), false)[0].value("FREQ"), QByteArray("2380.041"));
}

void TestAdifImport::damagedCompanionNeverStopsAnything() {
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  QVERIFY(ImportAdif(Sample("lotw_report.adi"), kAsQsos).ok);
  const QString companion = dir.path() + "/Data/journal.companion";
  const QByteArray journal = Bytes(JournalPath());
  // Bytes overwritten in the middle: that row is lost, the others still go out.
  QByteArray c = Bytes(companion);
  c.replace(c.size() / 2, 40, QByteArray(40, 'x'));
  PutBytes(companion, c);
  const QString out = dir.path() + "/o.adi";
  AdifExportResult r = ExportAdif(out);
  QVERIFY(r.ok);
  QCOMPARE(r.summary.exported, qint64(30));
  QCOMPARE(r.summary.withCompanion, qint64(29));
  QVERIFY(r.summary.companionProblem.contains(U("испорченных")));
  QVERIFY(ExportSummaryText(r.summary).contains(U("Файл-спутник")));
  // A torn last entry, as a crash in the middle of an append leaves it.
  PutBytes(companion, Bytes(companion).chopped(7));
  r = ExportAdif(out);
  QVERIFY(r.ok);
  QCOMPARE(r.summary.withCompanion, qint64(28));
  // Not a companion file at all: export uses the journal alone; import moves it aside.
  PutBytes(companion, "something else entirely");
  r = ExportAdif(out);
  QVERIFY(r.ok);
  QCOMPARE(r.summary.withCompanion, qint64(0));
  QVERIFY(!r.summary.companionProblem.isEmpty());
  AdifImportResult i = ImportAdif(Sample("eqsl_inbox.adi"), kAsQsos);
  QVERIFY(i.ok);
  QVERIFY(i.summary.companionProblem.isEmpty());
  QCOMPARE(Bytes(companion + ".damaged"), QByteArray("something else entirely"));
  QCOMPARE(ExportAdif(out).summary.withCompanion, qint64(31));
  // A companion that cannot be used or moved aside (folders in its place): the QSOs come in
  // all the same.
  // A companion that cannot be written (folders in its place): the import does not happen,
  // since its QSOs would lose their other fields.
  QFile::remove(companion);
  QFile::remove(companion + ".damaged");
  QVERIFY(QDir().mkdir(companion));
  QVERIFY(QDir().mkpath(companion + ".damaged/full"));
  const QByteArray withEqsl = Bytes(JournalPath());
  i = ImportAdif(Sample("n1mm_logger_plus.adi"));
  QVERIFY(!i.ok);
  QVERIFY2(i.error.contains(U("файл-спутник")) && i.error.contains(U("Журнал не изменён")), qPrintable(i.error));
  QCOMPARE(Bytes(JournalPath()), withEqsl);
  QVERIFY(!QFile::exists(dir.path() + "/Data/journal.tmp"));
  QCOMPARE(Rows().size(), 30 + 31);
  QVERIFY(Bytes(JournalPath()).startsWith(journal));
  r = ExportAdif(out);
  QVERIFY(r.ok);
  QCOMPARE(r.summary.exported, qint64(61));
  // The hooks report and go on.
  const QByteArray j = Bytes(JournalPath());
  QVERIFY(!CompanionAfterAdd(View(j), AdifMode{"CW", {}}).isEmpty());
}

void TestAdifImport::hugeValuesNeverDamageTheCompanion() {
  // A 16.7 MB field is cut to the stated limit with its name and line; a QSO whose other fields
  // together would make an entry too long to read back keeps none of them, with a warning.
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  const QByteArray huge(16'700'000, 'x');
  QByteArray file = "<EOH>\n<CALL:5>UA3AA<QSO_DATE:8>20240105<TIME_ON:4>1200<MODE:3>FT8<NOTES:" +
                    QByteArray::number(huge.size()) + ">" + huge + "<EOR>\n<CALL:5>UA3BB<QSO_DATE:8>20240105<TIME_ON:4>1300<MODE:2>CW";
  const QByteArray mib(int(kMaxAdifValueBytes), 'y');
  for (int i = 0; i < 17; ++i) file += "<APP_T_F" + QByteArray::number(i) + ":" + QByteArray::number(mib.size()) + ">" + mib;
  file += "<EOR>\n<CALL:5>UA3CC<QSO_DATE:8>20240105<TIME_ON:4>1400<MODE:3>SSB<EOR>\n";
  const QString path = dir.path() + "/huge.adi";
  PutBytes(path, file);
  const AdifImportResult r = ImportAdif(path);
  QVERIFY2(r.ok, qPrintable(r.error));
  QCOMPARE(r.summary.imported, qint64(3));
  QVERIFY(r.summary.companionProblem.isEmpty());
  QCOMPARE(r.summary.warnings.size(), 2);
  QVERIFY2(r.summary.warnings[0].startsWith(U("строка 2: поле NOTES: значение длиннее 1048576 байт")), qPrintable(r.summary.warnings[0]));
  QVERIFY2(r.summary.warnings[1].startsWith(U("строка 3: QSO с UA3BB: поля, которых нет в журнале")), qPrintable(r.summary.warnings[1]));
  const AdifExportResult e = ExportAdif(dir.path() + "/o.adi");
  QVERIFY(e.ok);
  QVERIFY2(e.summary.companionProblem.isEmpty(), qPrintable(e.summary.companionProblem));
  QCOMPARE(e.summary.withCompanion, qint64(2));
  const QList<FieldMap> out = Maps(Bytes(dir.path() + "/o.adi"), false);
  QCOMPARE(out.size(), 3);
  QCOMPARE(out[0].value("MODE"), QByteArray("FT8"));
  QCOMPARE(out[0].value("NOTES").size(), kMaxAdifValueBytes);
  QCOMPARE(out[2].value("MODE"), QByteArray("SSB"));
}

void TestAdifImport::exportIntoWhatIsNoPlainFile() {
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  PutRecords(std::vector<JournalRecord>(3, Typed("1.1.2020", "10:0:0", "", "UA1A", "", "", "", "", false, "")));
  auto isChar = [](const char* p) {
    struct stat st {};
    return ::stat(p, &st) == 0 && S_ISCHR(st.st_mode);
  };
  // A device: written into, its error reported; the node stays a device. As root the test
  // makes its own node of the same device, so that a fault cannot replace the system's one.
  QByteArray full = "/dev/full";
  if (::geteuid() == 0) {
    full = QFile::encodeName(dir.path() + "/full");
    QCOMPARE(::mknod(full.constData(), S_IFCHR | 0666, makedev(1, 7)), 0);
  }
  QVERIFY(isChar(full.constData()));
  AdifExportResult r = ExportAdif(QFile::decodeName(full));
  QVERIFY(!r.ok);
  QVERIFY2(r.error.contains(QFile::decodeName(full)) && r.error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))),
           qPrintable(r.error));
  QVERIFY(isChar(full.constData()));
  QVERIFY(!QFile::exists(QFile::decodeName(full) + ".tmp"));
  // A symbolic link: its target gets the export, the link stays; a dangling one makes its target.
  const QString real = dir.path() + "/real.adi", link = dir.path() + "/link.adi";
  PutBytes(real, "old");
  QVERIFY(QFile::link(real, link));
  r = ExportAdif(link);
  QVERIFY2(r.ok, qPrintable(r.error));
  QVERIFY(QFileInfo(link).isSymLink());
  QCOMPARE(Maps(Bytes(real), false).size(), 3);
  QVERIFY(!QFile::exists(real + ".tmp") && !QFile::exists(link + ".tmp"));
  const QString later = dir.path() + "/later.adi", dangling = dir.path() + "/dangling.adi";
  QVERIFY(QFile::link(later, dangling));
  QVERIFY(ExportAdif(dangling).ok);
  QVERIFY(QFileInfo(dangling).isSymLink());
  QCOMPARE(Maps(Bytes(later), false).size(), 3);
  // A FIFO: its reader gets the whole export.
  const QString fifo = dir.path() + "/pipe.adi";
  QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  QByteArray got;
  std::thread reader([&] {
    QFile f(fifo);
    if (f.open(QIODevice::ReadOnly)) got = f.readAll();
  });
  r = ExportAdif(fifo);
  reader.join();
  QVERIFY2(r.ok, qPrintable(r.error));
  QCOMPARE(Maps(got, false).size(), 3);
  struct stat st {};
  QVERIFY(::stat(QFile::encodeName(fifo).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
}

void TestAdifImport::hostileFiles_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("summary");
  QTest::addColumn<QString>("rows");         // all rows, joined by " / "
  QTest::addColumn<QStringList>("warnings");  // each a part of one warning, in order
  const int log = int(AdifFileKind::Log);
  QTest::newRow("one Windows-1251 name among UTF-8 ones") << U("mixed_encoding.adi") << log
      << U("read 21 imported 21 dup 0 nocall 0 nodate 0 cut  replaced 0 warnings 1") << QString()
      << QStringList{U("строка 23: поле NAME: текст не в UTF-8")};
  QTest::newRow("repeated fields: the first wins") << U("repeated_fields.adi") << log
      << U("read 1 imported 1 dup 0 nocall 0 nodate 0 cut  replaced 0 warnings 3")
      << U("5.1.2024|12:0:||UA3AA|Bob||||No QSL|")
      << QStringList{U("строка 2: поле CALL повторяется"), U("строка 2: поле NAME повторяется"), U("строка 2: поле MODE повторяется")};
  QTest::newRow("a cut and control characters") << U("cut_and_nul.adi") << log
      << U("read 1 imported 1 dup 0 nocall 0 nodate 0 cut  replaced 0 warnings 3")
      << U("5.1.2024|12:0:||UA3BB|Bob|||Tver |No QSL|")
      << QStringList{U("строка 2: поле CALL: длина 8"), U("строка 3: поле NAME: удалено управляющих символов: 2"),
                     U("строка 3: поле QTH: удалено управляющих символов: 1")};
  QTest::newRow("broken tags and a bad date: every skipped QSO with its line") << U("broken_tags.adi") << log
      << U("read 5 imported 1 dup 0 nocall 3 nodate 1 cut  replaced 0 warnings 7") << U("5.1.2024|12:0:||UA3AA|||||No QSL|")
      << QStringList{U("строка 3: тег <CALL:-5> испорчен"), U("строка 4: тег <CALL:5x> испорчен"), U("строка 5: тег <CALL:> испорчен"),
                     U("строка 3: QSO пропущено: нет позывного"), U("строка 4: QSO пропущено: нет позывного"),
                     U("строка 5: QSO пропущено: нет позывного"), U("строка 6: QSO с UA3EE пропущено: нет даты")};
  QTest::newRow("a binary file") << U("binary.adi") << int(AdifFileKind::NotAdif)
      << U("read 0 imported 0 dup 0 nocall 0 nodate 0 cut  replaced 0 warnings 0") << QString() << QStringList();
  QTest::newRow("an empty file") << U("empty.adi") << int(AdifFileKind::NoQsos)
      << U("read 0 imported 0 dup 0 nocall 0 nodate 0 cut  replaced 0 warnings 0") << QString() << QStringList();
  QTest::newRow("a header alone") << U("header_only.adi") << int(AdifFileKind::NoQsos)
      << U("read 0 imported 0 dup 0 nocall 0 nodate 0 cut  replaced 0 warnings 0") << QString() << QStringList();
  QTest::newRow("a LoTW report") << U("../lotw_report.adi") << int(AdifFileKind::LotwReport)
      << U("read 0 imported 0 dup 0 nocall 0 nodate 0 cut  replaced 0 warnings 0") << QString() << QStringList();
  QTest::newRow("an eQSL inbox") << U("../eqsl_inbox.adi") << int(AdifFileKind::EqslInbox)
      << U("read 0 imported 0 dup 0 nocall 0 nodate 0 cut  replaced 0 warnings 0") << QString() << QStringList();
  QTest::newRow("LoTW fields without a header") << U("lotw_noheader.adi") << int(AdifFileKind::LotwReport)
      << U("read 0 imported 0 dup 0 nocall 0 nodate 0 cut  replaced 0 warnings 0") << QString() << QStringList();
  QTest::newRow("eQSL fields without a header") << U("eqsl_noheader.adi") << int(AdifFileKind::EqslInbox)
      << U("read 0 imported 0 dup 0 nocall 0 nodate 0 cut  replaced 0 warnings 0") << QString() << QStringList();
}

void TestAdifImport::hostileFiles() {
  QFETCH(QString, file);
  QFETCH(int, kind);
  QFETCH(QString, summary);
  QFETCH(QString, rows);
  QFETCH(QStringList, warnings);
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  PutRecords({Typed("1.1.2020", "10:0:0", "", "UA1A", "", "", "", "", false, "")});
  const QByteArray before = Bytes(JournalPath());
  const QString path = Sample("hostile/" + file);
  QCOMPARE(int(InspectAdifFile(path)), kind);
  const AdifImportResult r = ImportAdif(path);
  QCOMPARE(int(r.kind), kind);
  QCOMPARE(Summary(r.summary), summary);
  QCOMPARE(r.summary.warnings.size(), warnings.size());
  for (int i = 0; i < warnings.size(); ++i)
    QVERIFY2(r.summary.warnings[i].startsWith(warnings[i]), qPrintable(r.summary.warnings[i]));
  if (kind != int(AdifFileKind::Log)) {
    // Nothing changes; the words say what the file is.
    QCOMPARE(r.ok, kind == int(AdifFileKind::NoQsos));
    QCOMPARE(r.error, r.ok ? QString() : AdifKindText(AdifFileKind(kind), path));
    QCOMPARE(Bytes(JournalPath()), before);
    QVERIFY(!QFile::exists(dir.path() + "/Data/journal.companion"));
    return;
  }
  QVERIFY2(r.ok, qPrintable(r.error));
  const QStringList all = Rows().mid(1);
  if (!rows.isEmpty()) QCOMPARE(all.join(u" / "), rows);
  if (file == u"mixed_encoding.adi") {
    // Twenty names in UTF-8 as written, the one in Windows-1251 read as such; the export agrees.
    QCOMPARE(all.filter(U("|Николай|")).size(), 20);
    QVERIFY(all.last().contains(U("|Пётр|")));
    const QList<FieldMap> out = Maps(Bytes(ExportAdif(AppDir + "/o.adi").ok ? AppDir + "/o.adi" : QString()), false);
    QCOMPARE(out.size(), 22);
    QCOMPARE(out[1].value("NAME"), U("Николай").toUtf8());
    QCOMPARE(out[21].value("NAME"), U("Пётр").toUtf8());
  }
}

void TestAdifImport::repeatedFieldsExportOnce() {
  // The journal and the export both take the first of a repeated field, and the export
  // writes each field once, even from a companion entry written with a field twice.
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  QVERIFY(ImportAdif(Sample("hostile/repeated_fields.adi")).ok);
  const QString out = dir.path() + "/o.adi";
  QVERIFY(ExportAdif(out).ok);
  QByteArray text = Bytes(out);
  QCOMPARE(text.count("<MODE:"), qsizetype(1));
  QCOMPARE(text.count("<CALL:"), qsizetype(1));
  QVERIFY(text.contains("<MODE:2>CW"));
  QVERIFY(text.contains("<CALL:5>UA3AA"));
  QVERIFY(text.contains("<NAME:3>Bob"));
  const QByteArray journal = Bytes(JournalPath());
  QFile::remove(dir.path() + "/Data/journal.companion");
  QCOMPARE(AppendCompanionEntries(CompanionEntry(MakeCompanionRow(
               journal.constData(), 0, 0, "<MODE:2>CW<MODE:3>SSB<GRIDSQUARE:4>KO85<GRIDSQUARE:4>KO86"))),
           QString());
  QVERIFY(ExportAdif(out).ok);
  text = Bytes(out);
  QCOMPARE(text.count("<MODE:"), qsizetype(1));
  QCOMPARE(text.count("<GRIDSQUARE:"), qsizetype(1));
  QVERIFY(text.contains("<MODE:2>CW") && text.contains("<GRIDSQUARE:4>KO85"));
}

namespace {

// The program run with `args` in `cwd`, without any display (a window would fail to start)
// unless `platform` names one; the exit code, -1 for a crash.
int RunMarlox(const QStringList& args, const QString& cwd, const QString& xdg, QString* out = nullptr,
              QString* err = nullptr, const QString& platform = QStringLiteral("xcb")) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.insert("QT_QPA_PLATFORM", platform);
  env.insert("XDG_DATA_HOME", xdg);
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

int Backups(const QString& dir) { return int(QDir(dir + "/BakUp").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()); }

}  // namespace

void TestAdifImport::commandLine() {
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  QTemporaryDir elsewhere;
  auto run = [&](const QStringList& args, const QString& cwd, QString* out = nullptr, QString* err = nullptr) {
    return RunMarlox(args, cwd, elsewhere.path() + "/xdg", out, err);
  };
  QString out, err;
  QCOMPARE(run({"--import-adif", Sample("jtdx_wsjtx_log.adi")}, dir.path(), &out, &err), 0);
  QVERIFY2(out.contains(U("Импортировано: 30")), qPrintable(out + err));
  // The journal was empty: nothing to back up. Then duplicates only: no change, no backup.
  auto backups = [&] { return QDir(dir.path() + "/BakUp").entryList(QDir::Dirs | QDir::NoDotAndDotDot); };
  QCOMPARE(backups().size(), 0);
  QCOMPARE(run({"--import-adif", Sample("jtdx_wsjtx_log.adi")}, dir.path(), &out), 0);
  QVERIFY(out.contains(U("Пропущено дубликатов: 30")));
  QCOMPARE(backups().size(), 0);
  // A change of a journal with QSOs: the backup holds it as it was before.
  const QByteArray with30 = Bytes(dir.path() + "/Data/journal.dat");
  QCOMPARE(run({"--import-adif", Sample("jtdx_wsjtx_log.adi"), "--allow-duplicates"}, dir.path(), &out), 0);
  QVERIFY(out.contains(U("Импортировано: 30")));
  QCOMPARE(backups().size(), 1);
  QCOMPARE(Bytes(dir.path() + "/BakUp/" + backups()[0] + "/journal.dat"), with30);
  // From another folder with --data-dir; a relative file name is the caller's.
  QCOMPARE(run({"--data-dir", dir.path(), "--export-adif", "log.adi"}, elsewhere.path(), &out), 0);
  QVERIFY(out.contains(U("Экспортировано QSO: 60")));
  QCOMPARE(Maps(Bytes(elsewhere.path() + "/log.adi"), false).size(), 60);
  QCOMPARE(run({"--export-adif=" + elsewhere.path() + "/log.adx", "--data-dir=" + dir.path()}, "/", &out), 0);
  QVERIFY(Bytes(elsewhere.path() + "/log.adx").startsWith("<?xml"));
  QCOMPARE(run({"--export-adif", elsewhere.path() + "/a.adi", "--ascii"}, dir.path()), 0);
  QVERIFY(IsAscii(Bytes(elsewhere.path() + "/a.adi")));
  QCOMPARE(run({"--version"}, dir.path(), &out), 0);
  QCOMPARE(out.trimmed(), U("Marlox 1.0"));
  QCOMPARE(run({"--help"}, dir.path(), &out), 0);
  QVERIFY(out.contains("--export-adif") && out.contains("--allow-duplicates") &&
          out.contains("--user-data"));
  // The desktop entry's folder is made on the first start, under $XDG_DATA_HOME.
  QCOMPARE(run({"--user-data", "--export-adif", elsewhere.path() + "/u.adi"}, "/", &out, &err), 1);
  QVERIFY2(QFileInfo(elsewhere.path() + "/xdg/marlox").isDir(), qPrintable(err));
  QVERIFY(err.contains(U("Не могу открыть файл журнала")));

  // Failures: exit code 1 and a message on standard error, nothing changed.
  const QByteArray journal = Bytes(dir.path() + "/Data/journal.dat");
  struct Bad {
    QStringList args;
    const char* message;
  };
  const Bad bad[] = {
      {{"--import-adif", dir.path() + "/missing.adi"}, "Не могу открыть файл"},
      {{"--export-adif", "x.adi", "--data-dir", elsewhere.path()}, "Не могу открыть файл журнала"},
      {{"--export-adif", "x.adi", "--import-adif", "y.adi"}, "нельзя давать вместе"},
      {{"--export-adif", "x.adi", "--allow-duplicates"}, "--allow-duplicates"},
      {{"--import-adif", "y.adi", "--ascii"}, "--ascii"},
      {{"--export-adif"}, "--export-adif"},
      {{"--data-dir", "/no/such/folder"}, "нет такой папки"},
      {{"--data-dir", "/tmp", "--user-data"}, "нельзя давать вместе"},
  };
  for (const Bad& b : bad) {
    err.clear();
    QCOMPARE(run(b.args, dir.path(), &out, &err), 1);
    QVERIFY2(err.startsWith("marlox: ") && err.contains(U(b.message)), qPrintable(err));
    QVERIFY(out.isEmpty());
  }
  QCOMPARE(Bytes(dir.path() + "/Data/journal.dat"), journal);
}

void TestAdifImport::companionThatCannotBeWrittenFailsTheImport_data() {
  QTest::addColumn<QString>("fault");
  QTest::addColumn<QString>("reason");
  QTest::newRow("read-only companion") << "read-only" << "Operation not permitted";
  // 40 QSOs, then 7,000 imported onto a 3 MB file system: the new journal fits, the
  // companion's entries do not.
  QTest::newRow("full disk") << "full disk" << "No space left on device";
}

void TestAdifImport::companionThatCannotBeWrittenFailsTheImport() {
  QFETCH(QString, fault);
  QFETCH(QString, reason);
  TempAppDir dir;
  const QString data = dir.path() + "/Data";
  QVERIFY(QDir().mkdir(data));
  bool mounted = false;
  if (fault == "full disk") {
    mounted = ::mount("tmpfs", QFile::encodeName(data).constData(), "tmpfs", 0, "size=3m") == 0;
    if (!mounted) QSKIP("no tmpfs can be mounted here");
  }
  struct Unmount {
    QString at;
    bool on;
    ~Unmount() {
      if (on) ::umount2(QFile::encodeName(at).constData(), MNT_DETACH);
    }
  } unmount{data, mounted};
  PutBytes(JournalPath(), {});
  PutBytes(dir.path() + "/first.adi", ManyQsos(40, 100000));
  QVERIFY(ImportAdif(dir.path() + "/first.adi").ok);
  const QString companion = data + "/journal.companion";
  const QByteArray journal = Bytes(JournalPath()), companionBefore = Bytes(companion);
  QCOMPARE(journal.size(), 40 * kJournalRecordSize);
  PutBytes(dir.path() + "/more.adi", ManyQsos(7000));
  const qint64 free = FreeBytes(data);
  std::unique_ptr<ReadOnlyFile> ro;
  if (fault == "read-only") {
    ro = std::make_unique<ReadOnlyFile>(companion);
    if (!ro->isReadOnly()) QSKIP("the file system cannot make a file read-only");
    if (::geteuid() != 0) reason = "Permission denied";
  }
  QString out, err;
  QCOMPARE(RunMarlox({"--import-adif", dir.path() + "/more.adi"}, dir.path(), dir.path() + "/xdg", &out, &err), 1);
  ro.reset();
  // The reason, on standard error, with the file; nothing on standard output; nothing changed.
  QVERIFY2(err.startsWith("marlox: ") && err.contains(companion) && err.contains(reason), qPrintable(err));
  QVERIFY2(err.contains(U("Журнал не изменён")), qPrintable(err));
  QVERIFY2(out.isEmpty(), qPrintable(out));
  QCOMPARE(Bytes(JournalPath()), journal);
  QCOMPARE(Bytes(companion), companionBefore);
  QCOMPARE(QDir(data).entryList(QDir::Files | QDir::Hidden).join(" "), QString("journal.companion journal.dat"));
  // The small disk is left as free as it was (the temporary journal gone, the companion cut
  // back); the big one is shared with other programs.
  if (mounted) QCOMPARE(FreeBytes(data), free);
}

void TestAdifImport::backupsOnlyBeforeAChange() {
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  // An older backup, different from the files now.
  PutBytes(dir.path() + "/first.adi", ManyQsos(5));
  QVERIFY(ImportAdif(dir.path() + "/first.adi").ok);
  QString out, err;
  PutBytes(dir.path() + "/second.adi", ManyQsos(5, 10));
  QCOMPARE(RunMarlox({"--import-adif", dir.path() + "/second.adi"}, dir.path(), dir.path() + "/xdg", &out, &err), 0);
  const QStringList older = BackupNames(dir.path());
  QCOMPARE(older.size(), 1);
  QCOMPARE(Bytes(dir.path() + "/BakUp/" + older[0] + "/journal.dat").size(), 5 * kJournalRecordSize);
  // Eleven imports that change nothing (no QSOs; duplicates only) with the default keep of 10:
  // no backup of an unchanged journal, so the older one stays.
  PutBytes(dir.path() + "/empty.adi", "made for a test\n<EOH>\n");
  for (int i = 0; i < 11; ++i) {
    QCOMPARE(RunMarlox({"--import-adif", dir.path() + (i % 2 ? "/empty.adi" : "/second.adi")}, dir.path(), dir.path() + "/xdg", &out, &err), 0);
    QVERIFY2(err.isEmpty(), qPrintable(err));
  }
  QCOMPARE(BackupNames(dir.path()), older);
  // An import that adds: one backup of the journal as it was before it.
  const QByteArray ten = Bytes(JournalPath());
  PutBytes(dir.path() + "/third.adi", ManyQsos(5, 20));
  QCOMPARE(RunMarlox({"--import-adif", dir.path() + "/third.adi"}, dir.path(), dir.path() + "/xdg", &out, &err), 0);
  const QStringList now = BackupNames(dir.path());
  QCOMPARE(now.size(), 2);
  QCOMPARE(Bytes(dir.path() + "/BakUp/" + now.last() + "/journal.dat"), ten);
}

void TestAdifImport::firstImportInANewFolder() {
  // A data directory without Data/: the import makes the folder and the journal, as the window
  // does at its first start, and imports into it.
  QTemporaryDir fresh;
  QString out, err;
  QCOMPARE(RunMarlox({"--data-dir", fresh.path(), "--import-adif", Sample("jtdx_wsjtx_log.adi")}, "/", fresh.path() + "/xdg", &out, &err), 0);
  QVERIFY2(out.contains(U("Импортировано: 30")), qPrintable(out + err));
  QCOMPARE(QFileInfo(fresh.path() + "/Data/journal.dat").size(), 30 * kJournalRecordSize);
  QVERIFY(BackupNames(fresh.path()).isEmpty());  // nothing was there to keep
}

void TestAdifImport::readOnlyDataFolderNamesFileAndReason() {
  TempAppDir dir;
  const QString data = dir.path() + "/Data";
  QVERIFY(QDir().mkdir(data));
  if (::mount("tmpfs", QFile::encodeName(data).constData(), "tmpfs", 0, "size=1m") != 0)
    QSKIP("no tmpfs can be mounted here");
  PutBytes(JournalPath(), {});
  PutBytes(dir.path() + "/first.adi", ManyQsos(3));
  QVERIFY(ImportAdif(dir.path() + "/first.adi").ok);
  const QByteArray journal = Bytes(JournalPath());
  const bool ro = ::mount("tmpfs", QFile::encodeName(data).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m") == 0;
  QString out, err;
  const int rc = ro ? RunMarlox({"--import-adif", Sample("jtdx_wsjtx_log.adi")}, dir.path(), dir.path() + "/xdg", &out, &err) : -3;
  ::umount2(QFile::encodeName(data).constData(), MNT_DETACH);
  if (!ro) QSKIP("the file system cannot be made read-only here");
  QCOMPARE(rc, 1);
  QVERIFY2(err.contains(JournalPath()) && err.contains("Read-only file system"), qPrintable(err));
  Q_UNUSED(journal);
}

void TestAdifImport::commandLineFilesThatAreNoLog() {
  // A confirmation file or a file without ADIF: exit 1 with the reason; a file without QSOs:
  // exit 0 and a word. Neither changes the journal or makes a backup.
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  PutRecords({Typed("1.1.2020", "10:0:0", "", "UA1A", "", "", "", "", false, "")});
  const QByteArray journal = Bytes(JournalPath());
  QTemporaryDir xdg;
  struct Case {
    const char* file;
    int code;
    const char* words;
  };
  const Case cases[] = {
      {"lotw_report.adi", 1, "отчёт LoTW о подтверждениях"},
      {"eqsl_inbox.adi", 1, "входящие eQSL (подтверждения)"},
      {"hostile/binary.adi", 1, "не является файлом ADIF"},
      {"hostile/empty.adi", 0, "нет ни одного QSO"},
      {"hostile/header_only.adi", 0, "нет ни одного QSO"},
  };
  for (const Case& c : cases) {
    QString out, err;
    QCOMPARE(RunMarlox({"--import-adif", Sample(c.file)}, dir.path(), xdg.path(), &out, &err), c.code);
    QVERIFY2((c.code ? err : out).contains(U(c.words)), qPrintable(c.file + (": " + out + err)));
    if (c.code) QVERIFY(err.startsWith("marlox: ") && out.isEmpty());
    QCOMPARE(Backups(dir.path()), 0);
    QCOMPARE(Bytes(JournalPath()), journal);
  }
  // Counts in the summary as the status bar writes them.
  PutBytes(dir.path() + "/many.adi", ManyQsos(1500));
  QString out;
  QCOMPARE(RunMarlox({"--import-adif", dir.path() + "/many.adi"}, dir.path(), xdg.path(), &out), 0);
  QVERIFY(CountText(1500) != "1500");
  QVERIFY2(out.contains(U("Импортировано: ") + CountText(1500)), qPrintable(out));
  QCOMPARE(RunMarlox({"--export-adif", dir.path() + "/o.adi"}, dir.path(), xdg.path(), &out), 0);
  QVERIFY2(out.contains(U("Экспортировано QSO: ") + CountText(1501)), qPrintable(out));
  QVERIFY(ImportSummaryText(AdifImportSummary{2000070}).contains(U("Прочитано QSO из файла: ") + CountText(2000070)));
}

void TestAdifImport::commandLineUnknownOptionsAndNoDisplay() {
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  QTemporaryDir xdg;
  const QByteArray journal = Bytes(JournalPath());
  QString out, err;
  // An argument that is neither ours nor Qt's: the usage and the argument, exit 2, with a
  // display or without, with a job or without.
  for (const QStringList& args : {QStringList{"--bogus"}, QStringList{"-nonsense"}, QStringList{"stray"},
                                  QStringList{"--export-adif", "x.adi", "--bogus"}, QStringList{"-style", "fusion", "--bogus=1"}}) {
    for (const char* platform : {"xcb", "offscreen"}) {
      err.clear();
      QCOMPARE(RunMarlox(args, dir.path(), xdg.path(), &out, &err, platform), 2);
      QVERIFY2(err.startsWith(U("marlox: неизвестный параметр: ") + (args.size() > 2 ? args.last() : args.first())),
               qPrintable(err));
      QVERIFY(err.contains(U("Использование: marlox")) && err.contains("--import-adif"));
      QVERIFY(out.isEmpty());
    }
  }
  QVERIFY(!QFile::exists(dir.path() + "/x.adi"));
  // No job and no display: said plainly, exit 1, no core dump.
  for (const QStringList& args : {QStringList{}, QStringList{"--data-dir", dir.path()}, QStringList{"-style", "fusion"}}) {
    err.clear();
    QCOMPARE(RunMarlox(args, dir.path(), xdg.path(), &out, &err), 1);
    QVERIFY2(err.startsWith(U("marlox: для окна программы нужен дисплей")), qPrintable(err));
  }
  // Qt's own options go with a job as before.
  QCOMPARE(RunMarlox({"-style", "fusion", "--version"}, dir.path(), xdg.path(), &out), 0);
  QCOMPARE(out.trimmed(), U("Marlox 1.0"));
  QCOMPARE(Bytes(JournalPath()), journal);
}

// A main function without a GUI application, so the tests can run where there is no display.
QTEST_GUILESS_MAIN(TestAdifImport)
#include "test_adifimport.moc"
