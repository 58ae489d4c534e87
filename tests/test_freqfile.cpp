// The frequency database's two files, on real files in a temporary AppDir.
#include "fixtures/FileBytes.h"
#include "fixtures/FileSizeLimit.h"
#include "fixtures/ReadOnlyFile.h"
#include "fixtures/TempAppDir.h"
#include "freqdb/FreqFile.h"
#include "freqdb/FreqRecord.h"
#include "platform/CodePage.h"
#include "platform/RecordFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>
#include <functional>
#include <vector>

// QtTest carries table columns as QVariant, so both enums need this before addColumn and QFETCH
// can use them. It has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(FileStep)
Q_DECLARE_METATYPE(FreqFailure)

namespace {

// The literals in this file are UTF-8. Expected file bytes go through Cp instead, because the
// files store one byte per Cyrillic letter.
QString U(const char* s) { return QString::fromUtf8(s); }
// Builds the expected bytes of one record independently of PackFreqRecord, so the packing test
// does not compare the code with itself. The texts must already be in the file's code page. The
// fill byte goes into the space after each text, zero unless a test wants leftovers there.
QByteArray Rec(const QByteArray& category, const QByteArray& freq, const QByteArray& mode,
               const QByteArray& description, char fill = 0) {
  QByteArray r = Field(20, category, -1, fill) + Field(9, freq, -1, fill) +
                 Field(3, mode, -1, fill) + Field(255, description, -1, fill);
  // Each field is a length byte followed by its capacity: 21 + 10 + 4 + 256 = 291 bytes. A change
  // to a capacity here or in the record layout stops the run at once in a debug build.
  Q_ASSERT(r.size() == kFreqRecordSize);
  return r;
}

// A temporary AppDir with its Data folder, as the main window leaves it.
struct FreqDir : TempAppDir {
  // The base class has set up the folder before this body runs, so path() is valid here. Tests
  // create their FreqDir first, before they put any file in place.
  FreqDir() { QDir().mkdir(path() + "/Data"); }
};

// Returns whatever rows were collected even when listing fails, so a test that cares about failure
// must pass the code pointer.
std::vector<FreqRow> List(const QString& category, FreqFailure* code = nullptr) {
  std::vector<FreqRow> rows;
  const FreqFailure rc = ListFreqRecords(category, &rows);
  if (code) *code = rc;
  return rows;
}

FreqRow Row(const char* f, const char* m, const char* d) { return {U(f), U(m), U(d)}; }

// Records of a small database: two categories, a record of a category in no list, the same
// record in two categories, a record with bytes after its texts (a foreign writer's).
const QByteArray kR0 = Rec(Cp("Без категории"), "7 040.00", "LSB", Cp("Местный круглый стол"));
const QByteArray kR1 = Rec("DX", "14 195.00", "USB", "DXpedition");
const QByteArray kR2 = Rec("Gone", "3 650.50", "CW", "category removed long ago");
// Its category is an ordinary text to the record functions, which compare the stored name and do
// not consult the category list.
const QByteArray kR3 = Rec("DX", "28 400.25", "FM", "beacon", '\x7f');
// The 0x7f fill shows whether a record is copied byte for byte. Unpacking and repacking it would
// turn those bytes into zeros and fail the delete tests.
const QByteArray kR4 = Rec(Cp("Без категории"), "14 195.00", "USB", "DXpedition");
// The order matters to the expected results: kR1 and kR4 hold the same frequency, mode and
// description, and differ only in category and position.
const QByteArray kSmall = kR0 + kR1 + kR2 + kR3 + kR4;

// Shorter than a record, so it stands for an incomplete record at the end of a file. The value
// 0x55 makes it visible if any of it survives or is read as text.
QByteArray Tail() { return QByteArray(100, '\x55'); }

}  // namespace

// QtTest runs each private slot as a test, and one named with _data fills the table for the slot
// of the same name, which then runs once for each row. Tests share no files, since each makes its
// own folder; the armed file step fault is the state that could leak between them.
class TestFreqFile : public QObject {
  Q_OBJECT

 private slots:
  // Runs after every test and every table row. A fault that was armed but never reached, such as
  // the read fault in the row for a file shorter than a record, would otherwise strike in a later
  // test.
  void cleanup() { ClearFileStepFaults(); }

  // ---- The record ----

  void packCutsEachField_data() {
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("short texts") << "DX" << "7 000.00" << "CW" << "x"
                                 << Rec("DX", "7 000.00", "CW", "x");
    QTest::newRow("all empty") << "" << "" << "" << "" << QByteArray(kFreqRecordSize, '\0');
    QTest::newRow("exactly the capacities")
        << QString(20, 'c') << "14 195.00" << "USB" << QString(255, 'd')
        << Rec(QByteArray(20, 'c'), "14 195.00", "USB", QByteArray(255, 'd'));
    // Ten characters of "100 000.00" meet a capacity of nine, so the last zero is lost and "100
    // 000.0" is stored. The cut is silent: packing reports nothing.
    QTest::newRow("one over each capacity")
        << QString(21, 'c') << "100 000.00" << "USBX" << QString(256, 'd')
        << Rec(QByteArray(20, 'c'), "100 000.0", "USB", QByteArray(255, 'd'));
    QTest::newRow("cyrillic, one byte each")
        << U("Без категории") << "756.43" << "AM" << U("Радио «Маяк»")
        << Rec(Cp("Без категории"), "756.43", "AM", Cp("Радио «Маяк»"));
    // The text has 21 letters and spaces, so only the final letter goes. Counting UTF-8 bytes
    // instead would cut it near the middle.
    QTest::newRow("cyrillic cut at 20")
        << U("Любительские маяки КВ") << "" << "" << ""
        << Rec(Cp("Любительские маяки К"), "", "", "");
  }
  void packCutsEachField() {
    QFETCH(QString, category);
    QFETCH(QString, frequency);
    QFETCH(QString, mode);
    QFETCH(QString, description);
    QFETCH(QByteArray, stored);
    const FreqRecord r = PackFreqRecord(category, {frequency, mode, description});
    // The whole record is compared, so the unused bytes after each text must be zero as well as
    // the texts right.
    QCOMPARE(QByteArray(r.bytes.data(), kFreqRecordSize), stored);
  }

  void unpackTakesLengthCharacters() {
    // Bytes after the characters are ignored; a length over the capacity reads the capacity.
    QByteArray r = kR3;
    QCOMPARE(UnpackFreqRow(r.constData()), Row("28 400.25", "FM", "beacon"));
    // The mode's length byte follows the category's 21 bytes and the frequency's 10, hence offset
    // 31. With 200 there, reading is held to the capacity of 3 and gives "FM" plus the fill byte,
    // and does not run on into the description.
    r[31] = char(200);  // ModeText length
    QCOMPARE(UnpackFreqField(r.constData(), ffMode), QString("FM\x7f"));
  }

  void failureTexts() {
    const std::pair<FreqFailure, const char*> table[] = {
        {FreqFailure::F1, "Не могу открыть файл базы частот."},
        {FreqFailure::F2, "Не могу закрыть файл базы частот."},
        {FreqFailure::F3, "Файл базы частот не создан,\n\rпопробуйте восстановить файл с резервной копии."},
        {FreqFailure::F4, "Не могу создать новый файл базы частот."},
        {FreqFailure::F5, "Не могу закрыть новый файл базы частот."},
        {FreqFailure::F6, "Не могу перемещаться по файлу базы частот."},
        {FreqFailure::F7, "Не могу призвести чтение из файла базы частот."},
        {FreqFailure::F8, "Не могу перейти в конец файла базы частот."},
        {FreqFailure::F9, "Не могу произвести запись в файл базы частот."},
        {FreqFailure::F10, "Не могу обнулить файл базы частот."},
        {FreqFailure::F11, "Не могу записать в файл базы частот."},
        {FreqFailure::F12, "Не могу обрезать файл базы частот."},
    };
    for (const auto& [code, text] : table) QCOMPARE(FreqFailureText(code), U(text));
    // Success has an empty text, so a caller must test the code and not show a message for None.
    QCOMPARE(FreqFailureText(FreqFailure::None), QString());
  }

  // ---- The start-up check ----

  void checkFreqFile() {
    FreqDir dir;
    int asked = 0;
    // Makes a callback with a fixed reply that counts its calls. The counter is how the test tells
    // "asked and agreed" from "not asked at all".
    auto answer = [&](bool yes) {
      return [&asked, yes] {
        ++asked;
        return yes;
      };
    };
    // Missing and refused: nothing is made.
    QCOMPARE(CheckFreqFile(answer(false)), FreqFailure::F3);
    QCOMPARE(asked, 1);
    QVERIFY(!QFile::exists(FreqFilePath()));
    // Missing and agreed: an empty file.
    QCOMPARE(CheckFreqFile(answer(true)), FreqFailure::None);
    QCOMPARE(asked, 2);
    QCOMPARE(Bytes(FreqFilePath()), QByteArray());
    // Present: opened and closed, not asked, not changed (a tail included).
    PutBytes(FreqFilePath(), kSmall + Tail());
    // The reply here would be a refusal, so a check that asked needlessly would return F3 as well
    // as raise the counter.
    QCOMPARE(CheckFreqFile(answer(false)), FreqFailure::None);
    QCOMPARE(asked, 2);
    QCOMPARE(Bytes(FreqFilePath()), kSmall + Tail());
  }

  void checkFreqFileSteps_data() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<FileStep>("step");
    QTest::addColumn<FreqFailure>("code");
    // The same failing step gives different codes depending on whether the file was there: a
    // failed close is F2 for an existing file and F5 for one just created.
    QTest::newRow("open") << true << FileStep::Open << FreqFailure::F1;
    QTest::newRow("close") << true << FileStep::Close << FreqFailure::F2;
    QTest::newRow("create") << false << FileStep::Create << FreqFailure::F4;
    QTest::newRow("close the new file") << false << FileStep::Close << FreqFailure::F5;
  }
  void checkFreqFileSteps() {
    QFETCH(bool, present);
    QFETCH(FileStep, step);
    QFETCH(FreqFailure, code);
    FreqDir dir;
    if (present) PutBytes(FreqFilePath(), kSmall);
    // The second argument says which occurrence of the step fails, counted from one. Arm it after
    // the setup writes, just before the call under test.
    SetFileStepFault(step, 1);
    QCOMPARE(CheckFreqFile([] { return true; }), code);
  }

  // A file that exists but cannot be opened for writing stops the start.
  void readOnlyFileIsF1() {
    FreqDir dir;
    PutBytes(FreqFilePath(), kSmall);
    ReadOnlyFile ro(FreqFilePath());
    // Root may ignore permission bits, and then the file would open normally and the expectations
    // below would not hold.
    if (!ro.isReadOnly()) QSKIP("this file system cannot make the file read-only for root");
    QCOMPARE(CheckFreqFile([] { return true; }), FreqFailure::F1);
    FreqFailure code;
    // Listing fails too, although it changes nothing: the database is opened in a way that needs
    // write access. The category file differs, as a read-only one can still be loaded.
    List("DX", &code);
    QCOMPARE(code, FreqFailure::F1);
    QCOMPARE(AppendFreqRecord("DX", Row("7 000.00", "CW", "x")), FreqFailure::F1);
    QCOMPARE(DeleteFreqRecord("DX", Row("14 195.00", "USB", "DXpedition")), FreqFailure::F1);
    QCOMPARE(Bytes(FreqFilePath()), kSmall);
  }

  // ---- Listing ----

  void listsEachCategory_data() {
    QTest::addColumn<QString>("category");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::newRow("built-in") << U("Без категории")
                              << QList<QStringList>{{"7 040.00", "LSB", U("Местный круглый стол")},
                                                    {"14 195.00", "USB", "DXpedition"}};
    QTest::newRow("DX") << "DX"
                        << QList<QStringList>{{"14 195.00", "USB", "DXpedition"},
                                              {"28 400.25", "FM", "beacon"}};
    QTest::newRow("a category no list names") << "Gone"
                                              << QList<QStringList>{{"3 650.50", "CW",
                                                                     "category removed long ago"}};
    // Names are matched exactly, as the next rows show: "dx" and "DX " both miss the records of
    // "DX". An unknown name is no error, just an empty list.
    QTest::newRow("case counts") << "dx" << QList<QStringList>{};
    QTest::newRow("no trimming") << "DX " << QList<QStringList>{};
    QTest::newRow("empty name") << "" << QList<QStringList>{};
  }
  void listsEachCategory() {
    QFETCH(QString, category);
    QFETCH(QList<QStringList>, rows);
    FreqDir dir;
    PutBytes(FreqFilePath(), kSmall + Tail());  // the tail is never read
    FreqFailure code;
    const std::vector<FreqRow> got = List(category, &code);
    QCOMPARE(code, FreqFailure::None);
    QList<QStringList> texts;
    // The rows are turned into string lists because the table column holds that type. The
    // comparison also fixes the order, which is that of the records in the file.
    for (const FreqRow& r : got) texts << QStringList{r.frequency, r.mode, r.description};
    QCOMPARE(texts, rows);
    QCOMPARE(Bytes(FreqFilePath()), kSmall + Tail());
  }

  void listSteps_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<FileStep>("step");
    QTest::addColumn<FreqFailure>("code");
    QTest::newRow("open") << kSmall << FileStep::Open << FreqFailure::F1;
    QTest::newRow("move") << kSmall << FileStep::Seek << FreqFailure::F6;
    QTest::newRow("read") << kSmall << FileStep::Read << FreqFailure::F7;
    QTest::newRow("close") << kSmall << FileStep::Close << FreqFailure::F2;
    // A file with no records is still opened and closed, so a close failure must be reported even
    // when there was nothing to list.
    QTest::newRow("close an empty file") << QByteArray() << FileStep::Close << FreqFailure::F2;
    // 100 / 291 is 0 whole records, so the read step is never reached, the armed fault stays
    // unused and the result is None.
    QTest::newRow("short of a record is empty: nothing read")
        << Tail() << FileStep::Read << FreqFailure::None;
  }
  void listSteps() {
    QFETCH(QByteArray, content);
    QFETCH(FileStep, step);
    QFETCH(FreqFailure, code);
    FreqDir dir;
    PutBytes(FreqFilePath(), content);
    SetFileStepFault(step, 1);
    FreqFailure got;
    List("DX", &got);
    QCOMPARE(got, code);
  }

  // ---- Appending ----

  void appendWholeFile_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // The same record is expected in every row. The new record starts at the last whole record
    // boundary, not at the end of the file.
    const QByteArray added = Rec("DX", "21 150.00", "USB", Cp("ночной"));
    QTest::newRow("0-byte file") << QByteArray() << added;
    QTest::newRow("after the last record") << kSmall << kSmall + added;
    QTest::newRow("over an incomplete tail") << kSmall + Tail() << kSmall + added;
    // The cut to one byte less than a record gives the longest possible incomplete tail, 290
    // bytes. The new record's 291 bytes cover it completely, so nothing of it is left behind.
    QTest::newRow("over a longer tail")
        << kSmall + QByteArray(kFreqRecordSize + 10, 'z').left(kFreqRecordSize - 1)
        << kSmall + added;
  }
  void appendWholeFile() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    FreqDir dir;
    PutBytes(FreqFilePath(), before);
    QCOMPARE(AppendFreqRecord("DX", Row("21 150.00", "USB", "ночной")), FreqFailure::None);
    QCOMPARE(Bytes(FreqFilePath()), after);
    // The new row comes last in its category because listing follows file order. This also takes
    // the Cyrillic text through the code page and back.
    QCOMPARE(List("DX").back(), Row("21 150.00", "USB", "ночной"));
  }

  void appendSteps_data() {
    QTest::addColumn<FileStep>("step");
    QTest::addColumn<FreqFailure>("code");
    QTest::newRow("open") << FileStep::Open << FreqFailure::F1;
    // A failed move is F8 here but F6 when listing or deleting, so the code tells which operation
    // was under way.
    QTest::newRow("move to the end") << FileStep::Seek << FreqFailure::F8;
    QTest::newRow("write") << FileStep::Write << FreqFailure::F9;
    // A flush failure counts as a failed write: success is reported only once the flush has
    // succeeded too.
    QTest::newRow("flush") << FileStep::Sync << FreqFailure::F9;
    QTest::newRow("close") << FileStep::Close << FreqFailure::F2;
  }
  void appendSteps() {
    QFETCH(FileStep, step);
    QFETCH(FreqFailure, code);
    FreqDir dir;
    PutBytes(FreqFilePath(), kSmall);
    SetFileStepFault(step, 1);
    QCOMPARE(AppendFreqRecord("DX", Row("7 000.00", "CW", "x")), code);
  }

  // ---- Deleting ----

  void deleteWholeFile_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<bool>("removed");
    // Fits both kR1 and kR4, so the category alone decides which of them a delete removes.
    const QStringList dxp{"14 195.00", "USB", "DXpedition"};
    QTest::newRow("same record in two categories: the later one's")
        << kSmall << U("Без категории") << dxp << kR0 + kR1 + kR2 + kR3 << true;
    QTest::newRow("same record in two categories: the earlier one's")
        << kSmall << "DX" << dxp << kR0 + kR2 + kR3 + kR4 << true;
    QTest::newRow("first record") << kSmall << U("Без категории")
                                  << QStringList{"7 040.00", "LSB", U("Местный круглый стол")}
                                  << kR1 + kR2 + kR3 + kR4 << true;
    QTest::newRow("moved records keep their bytes")
        << kSmall << "Gone" << QStringList{"3 650.50", "CW", "category removed long ago"}
        << kR0 + kR1 + kR3 + kR4 << true;
    QTest::newRow("the tail goes too") << kSmall + Tail() << "DX" << dxp
                                       << kR0 + kR2 + kR3 + kR4 << true;
    // Only one record goes per call, the earliest match. Had the last one been removed, the file
    // would read kR1 + kR2 instead.
    QTest::newRow("first of two equal records in one category")
        << kR1 + kR2 + kR1 << "DX" << dxp << kR2 + kR1 << true;
    QTest::newRow("the only record") << kR1 << "DX" << dxp << QByteArray() << true;
    QTest::newRow("the only record, another category: kept")
        << kR1 << U("Без категории") << dxp << kR1 << false;
    // The description is compared with case, like the category, so "dxpedition" does not match
    // "DXpedition".
    QTest::newRow("the only record, another description: kept")
        << kR1 << "DX" << QStringList{"14 195.00", "USB", "dxpedition"} << kR1 << false;
    // Without a match the file is not rewritten, which is why the tail survives here, while a
    // successful delete drops it.
    QTest::newRow("nothing matches: nothing changes")
        << kSmall + Tail() << "DX" << QStringList{"14 195.00", "LSB", "DXpedition"}
        << kSmall + Tail() << false;
    QTest::newRow("0-byte file") << QByteArray() << "DX" << dxp << QByteArray() << false;
  }
  void deleteWholeFile() {
    QFETCH(QByteArray, before);
    QFETCH(QString, category);
    QFETCH(QStringList, row);
    QFETCH(QByteArray, after);
    QFETCH(bool, removed);
    FreqDir dir;
    PutBytes(FreqFilePath(), before);
    qint64 count = -1;
    // Both outputs start with wrong values, so the test fails if the function leaves them unset.
    bool gone = !removed;
    QCOMPARE(DeleteFreqRecord(category, {row[0], row[1], row[2]}, &count, &gone),
             FreqFailure::None);
    QCOMPARE(gone, removed);
    // The count is of whole records before the delete, and is given whether or not one was
    // removed. For kSmall with its tail it is 1555 / 291 = 5, the tail not counting.
    QCOMPARE(count, qint64(before.size() / kFreqRecordSize));
    QCOMPARE(Bytes(FreqFilePath()), after);
    QVERIFY(!QFile::exists(FreqTempPath()));
  }

  void deleteKeepsPermissions() {
    FreqDir dir;
    PutBytes(FreqFilePath(), kSmall);
    // The delete puts a new file in the old one's place, so the permissions have to be carried
    // over explicitly or the new file would get the defaults.
    QVERIFY(QFile::setPermissions(FreqFilePath(), QFile::ReadOwner | QFile::WriteOwner));
    QCOMPARE(DeleteFreqRecord("DX", Row("14 195.00", "USB", "DXpedition")), FreqFailure::None);
    // The mask keeps the owner, group and other bits. It leaves out Qt's "user" bits, 0x0700,
    // which describe the access of whoever runs the test.
    QCOMPARE(QFile::permissions(FreqFilePath()) & 0x7077,
             QFile::ReadOwner | QFile::WriteOwner);
  }

  void deleteSteps_data() {
    QTest::addColumn<FileStep>("step");
    // Needed because a delete closes two files: the first close is the old database's, the second
    // the new file's. Both give F2.
    QTest::addColumn<int>("nth");
    QTest::addColumn<FreqFailure>("code");
    QTest::newRow("open") << FileStep::Open << 1 << FreqFailure::F1;
    QTest::newRow("move") << FileStep::Seek << 1 << FreqFailure::F6;
    QTest::newRow("read") << FileStep::Read << 1 << FreqFailure::F7;
    QTest::newRow("close the old file") << FileStep::Close << 1 << FreqFailure::F2;
    QTest::newRow("create the new file") << FileStep::Create << 1 << FreqFailure::F10;
    QTest::newRow("write the records") << FileStep::Write << 1 << FreqFailure::F11;
    QTest::newRow("flush them") << FileStep::Sync << 1 << FreqFailure::F11;
    QTest::newRow("close the new file") << FileStep::Close << 2 << FreqFailure::F2;
    QTest::newRow("put it in place") << FileStep::Rename << 1 << FreqFailure::F12;
  }
  void deleteSteps() {
    QFETCH(FileStep, step);
    QFETCH(int, nth);
    QFETCH(FreqFailure, code);
    FreqDir dir;
    PutBytes(FreqFilePath(), kSmall + Tail());
    SetFileStepFault(step, nth);
    // Starts as true so that the check below proves the function sets it to false on failure.
    bool removed = true;
    QCOMPARE(DeleteFreqRecord("DX", Row("14 195.00", "USB", "DXpedition"), nullptr, &removed),
             code);
    QVERIFY(!removed);
    QCOMPARE(Bytes(FreqFilePath()), kSmall + Tail());  // as it was
    // Whichever step fails, the partly made new file must be removed, or it would be left in the
    // user's data folder.
    QVERIFY(!QFile::exists(FreqTempPath()));
  }

  // The rename is done but cannot be made lasting: the code is still reported.
  void folderSyncFailureAfterRename() {
    FreqDir dir;
    PutBytes(FreqFilePath(), kSmall);
    SetFileStepFault(FileStep::SyncFolder, 1);
    // F12 is also the code of a failed rename, where the old content stays. A caller therefore
    // cannot conclude from F12 that the record is still there and should read the file again.
    QCOMPARE(DeleteFreqRecord("DX", Row("14 195.00", "USB", "DXpedition")), FreqFailure::F12);
    QCOMPARE(Bytes(FreqFilePath()), kR0 + kR2 + kR3 + kR4);
  }

  // A disk that fills up part way through the new file: the old one stays whole.
  void deleteWithWriteFailurePartWay() {
    FreqDir dir;
    QByteArray before;
    for (int i = 0; i < 400; ++i)
      before += Rec("DX", QByteArray::number(1000 + i) + ".00", "CW", "n" + QByteArray::number(i));
    PutBytes(FreqFilePath(), before);
    FreqFailure got;
    {
      // The new file would hold 399 records. The limit stops it 17 bytes into the 201st, so the
      // failure falls inside a record and after many good ones. The inner block ends the limit
      // before the checks.
      FileSizeLimit limit(200 * kFreqRecordSize + 17);
      got = DeleteFreqRecord("DX", Row("1000.00", "CW", "n0"));
    }
    QCOMPARE(got, FreqFailure::F11);
    QCOMPARE(Bytes(FreqFilePath()), before);
    QVERIFY(!QFile::exists(FreqTempPath()));
  }

  // A process killed at any point of a delete leaves all the old records or all but the one.
  void deleteKilledPartWay_data() {
    // Steps are given by name because they go to another program as command line arguments, not as
    // FileStep values.
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("nth");
    QTest::addColumn<bool>("newContent");
    QTest::newRow("opening") << "open" << 1 << false;
    QTest::newRow("reading") << "read" << 1 << false;
    QTest::newRow("closing the old file") << "close" << 1 << false;
    QTest::newRow("creating the new file") << "create" << 1 << false;
    QTest::newRow("writing") << "write" << 1 << false;
    QTest::newRow("before the flush") << "sync" << 1 << false;
    QTest::newRow("closing the new file") << "close" << 2 << false;
    QTest::newRow("before the rename") << "rename" << 1 << false;
    // The rename is the dividing point: a kill at any step before it leaves the old content, and
    // from the folder flush on the new content is in place.
    QTest::newRow("after the rename") << "syncfolder" << 1 << true;
    QTest::newRow("not killed") << "none" << 0 << true;
  }
  void deleteKilledPartWay() {
    QFETCH(QString, step);
    QFETCH(int, nth);
    QFETCH(bool, newContent);
    FreqDir dir;
    QByteArray before;
    // Many records make the file about 870 KB, and the categories alternate, so odd indexes belong
    // to DX.
    for (int i = 0; i < 3000; ++i)
      before += Rec(i % 2 ? "DX" : Cp("Без категории"), QByteArray::number(1000 + i) + ".00",
                    "CW", "n" + QByteArray::number(i));
    PutBytes(FreqFilePath(), before);
    // Frequency and description both follow from the index: 1000 + 1235 gives "2235.00" and
    // "n1235", the texts passed to the program below.
    const int index = 1235;  // a DX record
    const QByteArray after =
        before.left(index * kFreqRecordSize) + before.mid((index + 1) * kFreqRecordSize);

    QProcess p;
    // A separate process is needed because the kill must end it without any cleanup, which cannot
    // be done inside the test itself. The build supplies the program's path.
    p.start(QStringLiteral(FREQCRASH_PATH),
            {dir.path(), step, QString::number(nth), "DX", "2235.00", "CW", "n1235"});
    // Also false if the program could not be started, so a missing helper fails here and not at
    // the checks below.
    QVERIFY(p.waitForFinished(30000));
    if (step == "none") {
      QCOMPARE(p.exitStatus(), QProcess::NormalExit);
      QCOMPARE(p.exitCode(), 0);
    } else {
      QCOMPARE(p.exitStatus(), QProcess::CrashExit);  // killed where it was asked to be
    }
    const QByteArray now = Bytes(FreqFilePath());
    // Sizes are compared first because they give a readable message; the full contents follow as a
    // plain truth test.
    QCOMPARE(now.size(), (newContent ? after : before).size());
    QVERIFY(now == (newContent ? after : before));
  }

  // ---- Categories ----

  void categoryLines_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("list");
    QTest::newRow("CR LF") << QByteArray("A\r\nB\r\n") << QStringList{"A", "B"};
    QTest::newRow("LF") << QByteArray("A\nB\n") << QStringList{"A", "B"};
    QTest::newRow("CR") << QByteArray("A\rB\r") << QStringList{"A", "B"};
    QTest::newRow("mixed") << QByteArray("A\rB\nC\r\nD") << QStringList{"A", "B", "C", "D"};
    QTest::newRow("last line unended") << QByteArray("A\r\nB") << QStringList{"A", "B"};
    // Only CR followed by LF is a single line end. In the reverse order each ends a line, and an
    // empty entry appears between them.
    QTest::newRow("LF CR is two ends") << QByteArray("A\n\rB") << QStringList{"A", "", "B"};
    // A line end closes a line and does not open another: two ends give two entries, not three.
    QTest::newRow("empty lines kept") << QByteArray("A\r\n\r\n") << QStringList{"A", ""};
    QTest::newRow("blanks kept") << QByteArray(" A \r\n") << QStringList{" A "};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("cp1251") << (Cp("Без категории") + "\r\n" + Cp("Маяки") + "\r\n")
                            << QStringList{U("Без категории"), U("Маяки")};
  }
  void categoryLines() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, list);
    FreqDir dir;
    PutBytes(FreqCatPath(), file);
    // The old entry must be gone afterwards, which shows that loading replaces the list and does
    // not append. For an empty file the result is an empty list.
    QStringList got{"old"};
    QString error;
    QVERIFY(LoadFreqCategories(&got, &error));
    QCOMPARE(got, list);
  }

  void categoriesWithoutFileStayAsTheyAre() {
    FreqDir dir;
    QStringList list{U("Без категории"), "DX"};
    QString error;
    // A missing file counts as success and leaves the caller's list alone, so the caller can fill
    // in default categories beforehand. An empty file, by contrast, clears the list.
    QVERIFY(LoadFreqCategories(&list, &error));
    QCOMPARE(list, (QStringList{U("Без категории"), "DX"}));
    QVERIFY(!QFile::exists(FreqCatPath()));
  }

  void saveCategories() {
    FreqDir dir;
    QString error;
    // The empty name in the middle becomes a bare line end and must come back as an entry, or the
    // names after it would move up.
    const QStringList list{U("Без категории"), "DX", "", U("Маяки")};
    QVERIFY(SaveFreqCategories(list, &error));
    QCOMPARE(Bytes(FreqCatPath()), Cp("Без категории") + "\r\nDX\r\n\r\n" + Cp("Маяки") + "\r\n");
    QStringList back;
    QVERIFY(LoadFreqCategories(&back, &error));
    QCOMPARE(back, list);
    // The whole list replaces the file; an empty list leaves an empty file.
    QVERIFY(SaveFreqCategories({}, &error));
    QCOMPARE(Bytes(FreqCatPath()), QByteArray());
    QVERIFY(!QFile::exists(FreqCatTempPath()));
  }

  void categoryFileFailures_data() {
    QTest::addColumn<FileStep>("step");
    QTest::addColumn<int>("nth");
    // Saving first opens the existing file as a trial before it creates the new one. That trial
    // has its own close, so the new file's close below is the second.
    QTest::newRow("probe") << FileStep::Open << 1;
    QTest::newRow("create") << FileStep::Create << 1;
    QTest::newRow("write") << FileStep::Write << 1;
    QTest::newRow("flush") << FileStep::Sync << 1;
    QTest::newRow("close") << FileStep::Close << 2;
    QTest::newRow("rename") << FileStep::Rename << 1;
  }
  void categoryFileFailures() {
    QFETCH(FileStep, step);
    QFETCH(int, nth);
    FreqDir dir;
    const QByteArray old = "A\r\nB\r\n";
    PutBytes(FreqCatPath(), old);
    SetFileStepFault(step, nth);
    QString error;
    QVERIFY(!SaveFreqCategories({"C"}, &error));
    // The message must name the category file itself, in the platform's path style, even when the
    // failing step concerned the temporary file.
    QVERIFY(error.contains(QDir::toNativeSeparators(FreqCatPath())));
    QCOMPARE(Bytes(FreqCatPath()), old);
    QVERIFY(!QFile::exists(FreqCatTempPath()));
  }

  void categoryFileReadFailure() {
    FreqDir dir;
    // A folder under the file's name exists but cannot be opened as a file, which separates
    // "unreadable" from "missing". Loading must fail here and leave the list as it was.
    QVERIFY(QDir().mkdir(FreqCatPath()));  // there, but no file to read
    QStringList list{"old"};
    QString error;
    QVERIFY(!LoadFreqCategories(&list, &error));
    QCOMPARE(list, QStringList{"old"});
    QVERIFY(error.contains(QDir::toNativeSeparators(FreqCatPath())));
    // Saving must be refused as well, and the folder must still stand afterwards.
    QVERIFY(!SaveFreqCategories({"A"}, &error));
    QVERIFY(QFileInfo(FreqCatPath()).isDir());
  }

  void readOnlyCategoryFileIsNotReplaced() {
    FreqDir dir;
    PutBytes(FreqCatPath(), "A\r\n");
    ReadOnlyFile ro(FreqCatPath());
    if (!ro.isReadOnly()) QSKIP("this file system cannot make the file read-only for root");
    QString error;
    // On Unix a rename depends on the folder's permissions, not the file's, so it could replace a
    // read-only file. The trial opening is what makes saving respect the protection.
    QVERIFY(!SaveFreqCategories({"B"}, &error));
    QCOMPARE(Bytes(FreqCatPath()), QByteArray("A\r\n"));
    QStringList list;
    QVERIFY(LoadFreqCategories(&list, &error));  // reading it is fine
    QCOMPARE(list, QStringList{"A"});
  }
};

// Runs the tests with a core application only, so no display is needed. The moc file is included
// after it because the test class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestFreqFile)
#include "test_freqfile.moc"
