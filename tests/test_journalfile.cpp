// The record-file layer and the journal's file operations, on real files in a temporary AppDir.
#include "fixtures/FileBytes.h"
#include "fixtures/FileSizeLimit.h"
#include "fixtures/ReadOnlyFile.h"
#include "fixtures/TempAppDir.h"
#include "store/JournalFile.h"
#include "store/JournalRecord.h"
#include "platform/CodePage.h"
#include "platform/LargeBuffer.h"
#include "platform/RecordFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>
#include <vector>

// Checks how journal texts become fixed-size records and how the journal file survives its
// operations and their failures. Most tests build the expected bytes by hand with RecordBytes or
// Sample, put them in a fresh JournalDir, run one operation, then compare its code and the whole
// file with what was built. Read gathers what ReadJournal hands to its callbacks. Injected step
// faults, a file size limit and a killed child process interrupt the operations part way. Faults
// are shared state outside the test object, so cleanup clears them after each test.
Q_DECLARE_METATYPE(FileStep)
Q_DECLARE_METATYPE(JournalFailure)

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// A text field made by hand: length byte, the cp1251 characters, then `fill` up to its size.
// A record made field by field, in file order.
QByteArray RecordBytes(const QByteArray& date, const QByteArray& time, const QByteArray& freq,
                       const QByteArray& call, const QByteArray& name, const QByteArray& rst1,
                       const QByteArray& rst2, const QByteArray& qth, char qsl,
                       const QByteArray& note) {
  // Each text field takes its capacity plus one length byte, so the fields start at 0 (date), 9
  // (time), 15 (frequency), 24 (callsign), 35 (name), 61 and 65 (reports), 69 (QTH), 85 (the QSL
  // byte, which has no length) and 86 (note). That makes 342 bytes in all. The tests below patch
  // bytes 24, 35 and 85 by number, so a change of layout must change them too.
  QByteArray r = Field(8, date) + Field(5, time) + Field(8, freq) + Field(10, call) +
                 Field(25, name) + Field(3, rst1) + Field(3, rst2) + Field(15, qth) +
                 QByteArray(1, qsl) + Field(255, note);
  Q_ASSERT(r.size() == kJournalRecordSize);
  return r;
}

// Every text here fits its field and the QSL byte defaults to 1, so unpacking and packing a sample
// gives the same bytes back. Tests rely on that when they compare whole files. The callsign holds
// i itself, which tells any record from its neighbours, while the day repeats every 28 records: i
// = 27 gives 28.3.08 and i = 28 gives 1.3.08 again.
QByteArray Sample(int i, char qsl = 1) {
  return RecordBytes(QByteArray::number(i % 28 + 1) + ".3.08", "9:5", "7 040.00",
                     "UA" + QByteArray::number(i), Cp("Иван"), "599", "579", Cp("Москва"), qsl,
                     "n" + QByteArray::number(i));
}

QByteArray Pack(const JournalTexts& t, bool confirmed) {
  const JournalRecord r = PackRecord(t, confirmed);
  // The size is passed because a record is full of zero bytes, and the byte array takes its own
  // copy before r goes out of scope.
  return QByteArray(r.bytes.data(), kJournalRecordSize);
}

// Fills the columns from 0 upwards in file order; columns left off at the end stay empty. The QSL
// column has its place in the list (index 8) even though PackRecord takes that state as a separate
// argument.
JournalTexts Texts(std::initializer_list<const char*> utf8) {
  JournalTexts t;
  size_t i = 0;
  for (const char* s : utf8) t[i++] = U(s);
  return t;
}

struct ReadResult {
  JournalFailure code = JournalFailure::None;
  // Stays at -1 when the count callback is not called, which a count of 0 could not tell apart.
  qint64 announced = -1;
  std::vector<JournalTexts> rows;
  // The index of the first record of each block, in the order the blocks came.
  std::vector<qint64> firsts;
};

// Turns the callbacks of ReadJournal into a value that can be compared. Rows from blocks delivered
// before a failure stay in the result, so a test that cares about success must look at the code as
// well.
ReadResult Read() {
  ReadResult r;
  r.code = ReadJournal({[&](qint64 n) { r.announced = n; },
                        [&](qint64 first, const char* recs, qint64 n) {
                          r.firsts.push_back(first);
                          // The block is unpacked inside the callback, so nothing here keeps the
                          // pointer after the callback returns.
                          for (qint64 i = 0; i < n; ++i)
                            r.rows.push_back(UnpackRecord(recs + i * kJournalRecordSize));
                        }});
  return r;
}

// A temporary AppDir with its Data folder, as the main window leaves it.
struct JournalDir : TempAppDir {
  // Data must exist before the first PutBytes or CreateJournal, as the journal lives inside it.
  JournalDir() { QDir().mkdir(path() + "/Data"); }
};

QByteArray Join(const std::vector<QByteArray>& records) {
  QByteArray all;
  for (const QByteArray& r : records) all += r;
  return all;
}

}  // namespace

// Qt Test runs each private slot as a test and calls a slot named with _data first to fill the
// table of its partner, which then runs once for each row.
class TestJournalFile : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this after every test and every data row. A failed QCOMPARE returns from the
  // test at once, so without this a fault still armed could hit the next one.
  void cleanup() { ClearFileStepFaults(); }

  // ---- Text fields ----

  void textField_data() {
    QTest::addColumn<int>("capacity");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("stored");
    // The explicit size is needed: without it QByteArray stops at the first zero byte and this
    // value would be empty.
    QTest::newRow("empty") << 5 << QString() << QByteArray("\x00\x00\x00\x00\x00\x00", 6);
    // The literal is split because a hex escape takes all the hex digits after it: written in one
    // piece, the 9 would become part of the length byte.
    QTest::newRow("shorter, rest zero") << 5 << "9:5" << QByteArray("\x03" "9:5\x00\x00", 6);
    QTest::newRow("exactly the capacity") << 3 << "599" << QByteArray("\x03" "599");
    QTest::newRow("cut to the capacity") << 5 << "14:30:15" << QByteArray("\x05" "14:30");
    QTest::newRow("cyrillic one byte each") << 4 << U("Иван") << (QByteArray("\x04") + Cp("Иван"));
    QTest::newRow("cyrillic cut") << 3 << U("Москва") << (QByteArray("\x03") + Cp("Мос"));
    // The euro sign exists in cp1251, as 0x88, and so survives; the smiley does not and becomes
    // one question mark, which still counts towards the length of 4.
    QTest::newRow("unmappable is ?") << 4 << U("a€☺b") << QByteArray("\x04" "a\x88?b");
    // The emoji is two UTF-16 units in a QString. Replaced unit by unit it would give two question
    // marks, and the b would no longer fit in the capacity of 3.
    QTest::newRow("surrogate pair one ?") << 3 << U("a😀b") << QByteArray("\x03" "a?b");
  }
  void textField() {
    QFETCH(int, capacity);
    QFETCH(QString, text);
    QFETCH(QByteArray, stored);
    // Starts with 0xEE in every byte, so padding that PackTextField fails to zero shows up in the
    // comparison.
    QByteArray field(capacity + 1, '\xEE');
    PackTextField(field.data(), capacity, text);
    QCOMPARE(field, stored);
    // Reading back gives the text after cutting and replacement, not the one typed, so the
    // expected text is decoded from the stored bytes: the length byte says how many to take from
    // byte 1 on.
    QCOMPARE(UnpackTextField(field.constData(), capacity),
             FromCp1251(stored.mid(1, uchar(stored[0]))));
  }

  // Two ways of reading, chosen by the length byte of a field with capacity 5. A length of 0 to 5
  // is believed exactly, even across a zero byte. A larger one, here 0xC8 = 200, is replaced by
  // the capacity and the text then ends at the first zero byte: 200 before "abcde" reads as 5
  // characters, before "ab" and a zero as 2.
  void textFieldReadsLengthAndCapacity_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("length takes exactly its characters")
        << QByteArray("\x02" "abcde", 6) << "ab";
    QTest::newRow("length larger than the field reads as the capacity")
        << QByteArray("\xC8" "abcde", 6) << "abcde";
    QTest::newRow("length 0 ignores the rest") << QByteArray("\x00" "abcde", 6) << QString();
    QTest::newRow("length larger than the field stops at the padding")
        << QByteArray("\xC8" "ab\0d\0", 6) << "ab";
    QTest::newRow("length within the field keeps a NUL") << QByteArray("\x04" "ab\0d\0", 6)
                                                         << QString::fromLatin1("ab\0d", 4);
  }
  void textFieldReadsLengthAndCapacity() {
    QFETCH(QByteArray, field);
    QFETCH(QString, text);
    QCOMPARE(UnpackTextField(field.constData(), 5), text);
    // The length function must follow the same rule as the reader, or code that uses one would
    // disagree with code that uses the other.
    QCOMPARE(TextFieldLength(field.constData(), 5), text.size());
  }

  // The grid's record store against a plain vector: growth moves the bytes, erasing shifts them.
  void largeBufferKeepsItsBytes() {
    LargeBuffer b;
    std::vector<char> ref;
    QCOMPARE(b.size(), size_t(0));
    for (int round = 0; round < 40; ++round) {
      // Chunks grow from 100000 to 138103 bytes, about 4.7 million in all, which makes the buffer
      // grow many times over.
      QByteArray chunk(100000 + round * 977, char('a' + round % 26));
      // The letters repeat after 26 rounds; the round number in the first byte keeps chunks with
      // the same letter distinct.
      chunk[0] = char(round);
      b.append(chunk.constData(), size_t(chunk.size()));
      ref.insert(ref.end(), chunk.begin(), chunk.end());
      // True in rounds 3, 10, 17, 24, 31 and 38. The cut starts a third of the way in, so a long
      // run of bytes after it has to move down by 4321, and later appends must land at the new
      // end.
      if (round % 7 == 3) {
        const size_t at = ref.size() / 3, n = 4321;
        b.erase(at, n);
        ref.erase(ref.begin() + qsizetype(at), ref.begin() + qsizetype(at + n));
      }
    }
    QVERIFY(b.capacity() >= b.size());
    // Sizes are compared before contents because std::equal reads ref.size() bytes from the buffer
    // without knowing where it ends.
    QCOMPARE(b.size(), ref.size());
    QVERIFY(std::equal(ref.begin(), ref.end(), b.data()));
    b.reserve(b.capacity() * 2, 1000);  // a larger run keeps what was there
    QVERIFY(std::equal(ref.begin(), ref.end(), b.data()));
    LargeBuffer moved = std::move(b);
    // The moved-from buffer must report itself empty, since the bytes now belong to the other one.
    QCOMPARE(b.size(), size_t(0));
    QVERIFY(std::equal(ref.begin(), ref.end(), moved.data()));
    moved.truncate(10);
    QCOMPARE(moved.size(), size_t(10));
  }

  // ---- Records ----

  void packCutsEachField_data() {
    // One column is filled and the rest stay empty, so a wrong result can come only from the rule
    // for that column.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("callsign of 12") << int(colCallsign) << "UA3ABC/P/QRP" << "UA3ABC/P/Q";
    QTest::newRow("frequency of 9") << int(colFrequency) << "14 200.00" << "14 200.0";
    QTest::newRow("time with seconds") << int(colTime) << "14:30:15" << "14:30";
    QTest::newRow("short time whole") << int(colTime) << "9:5:7" << "9:5:7";
    // A date is the one text here not simply cut at its capacity. "14.12.2024" has 10 characters
    // for 8 places, and a plain cut would leave "14.12.20", a wrong year; dropping the century
    // gives "14.12.24". The rule applies only when the text is too long and is a date: "5.3.2008"
    // fits as it is, and "14.12.2024 r" falls back to the plain cut.
    QTest::newRow("date keeps its year") << int(colDate) << "14.12.2024" << "14.12.24";
    QTest::newRow("date of 9 keeps its year") << int(colDate) << "15.3.2008" << "15.3.08";
    QTest::newRow("date that fits stays") << int(colDate) << "5.3.2008" << "5.3.2008";
    QTest::newRow("other date text cut") << int(colDate) << "14.12.2024 r" << "14.12.20";
    QTest::newRow("clock not started") << int(colDate) << "Wait..." << "Wait...";
    QTest::newRow("name of exactly 25") << int(colName) << QString(25, 'N') << QString(25, 'N');
    QTest::newRow("name of 26") << int(colName) << QString(26, 'N') << QString(25, 'N');
    QTest::newRow("rst of 4") << int(colRst1) << "5999" << "599";
    // Capacity counts cp1251 bytes, one for each Cyrillic letter: 15 of these 16 characters fit,
    // where UTF-8 would need about twice the room.
    QTest::newRow("qth of 16") << int(colQth) << U("Санкт-Петербург!") << U("Санкт-Петербург");
    QTest::newRow("note of exactly 255") << int(colNote) << QString(255, 'x') << QString(255, 'x');
    QTest::newRow("note of 300") << int(colNote) << QString(300, 'x') << QString(255, 'x');
  }
  void packCutsEachField() {
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    JournalTexts t;
    t[size_t(column)] = typed;
    const JournalRecord r = PackRecord(t, false);
    QCOMPARE(UnpackRecord(r.bytes.data())[size_t(column)], stored);
  }

  // The text in the QSL column is there to show that it has no effect: byte 85 follows the flag
  // given to PackRecord and nothing else.
  void packAndUnpackWholeRecord() {
    const JournalTexts t = Texts({"14.12.2024", "14:30:15", "14 200.00", "UA3ABC", "Иван",
                                  "599", "579", "Москва", "ignored", "тест"});
    const QByteArray expected = RecordBytes("14.12.24", "14:30", "14 200.0", "UA3ABC",
                                            Cp("Иван"), "599", "579", Cp("Москва"), 1, Cp("тест"));
    QCOMPARE(Pack(t, true), expected);
    // Only byte 85 may differ between a confirmed and an unconfirmed record. The replacement works
    // on a copy, as expected is used again below.
    QCOMPARE(Pack(t, false), QByteArray(expected).replace(85, 1, QByteArray(1, '\0')));

    JournalTexts back = UnpackRecord(expected.constData());
    QCOMPARE(back[colQsl], QString("Yes QSL"));
    QCOMPARE(back[colName], U("Иван"));
    QCOMPARE(back[colDate], QString("14.12.24"));
    QCOMPARE(UnpackRecord(Pack(t, false).constData())[colQsl], QString("No QSL"));
    QByteArray two = expected;
    // PackRecord writes 0 or 1, but a file may hold other values; 2 must still read as confirmed.
    two[85] = 2;
    QCOMPARE(UnpackRecord(two.constData())[colQsl], QString("Yes QSL"));
  }

  void normalizeStoresAsPackWould_data() {
    QTest::addColumn<QByteArray>("raw");
    const QByteArray plain = Sample(1);
    QTest::newRow("already packed") << plain;
    QByteArray qsl = plain;
    qsl[85] = 2;
    QTest::newRow("qsl byte 2") << qsl;
    QByteArray longLen = plain;
    // The callsign field begins at byte 24. "UA1" is followed by zeros, so the length of 200 still
    // reads as 3 characters, and 3 is what NormalizeRecord has to store.
    longLen[24] = char(200);  // callsign length beyond its 10
    QTest::newRow("length larger than field") << longLen;
    QByteArray padded = plain;
    padded[35] = char(200);  // the name "Иван" and its padding NULs
    QTest::newRow("length larger than field, padded") << padded;
    QByteArray junk = plain;
    // In this sample every length byte and the QSL byte are nonzero, so the zeros replaced by 0xAA
    // are just the padding after the texts.
    for (int i = 0; i < kJournalRecordSize; ++i)
      if (i != 0 && i != 9 && i != 85) junk[i] = junk[i] ? junk[i] : char(0xAA);
    QTest::newRow("junk after the texts") << junk;
    // Each length reads as 255. That is beyond every field but the note, whose capacity is exactly
    // 255, so there it is a valid length.
    QTest::newRow("all 0xFF") << QByteArray(kJournalRecordSize, '\xFF');
  }
  // Normalizing in place must leave a record that reads as before, with lengths and QSL byte in
  // the form PackRecord writes. The expected header bytes come from a full unpack and pack of the
  // same raw record.
  void normalizeStoresAsPackWould() {
    QFETCH(QByteArray, raw);
    QByteArray n = raw;
    NormalizeRecord(n.data());
    const QByteArray packed = Pack(UnpackRecord(raw.constData()), RecordConfirmed(raw.constData()));
    // What a reader takes is the same, and every length and QSL byte is as PackRecord writes
    // it; the bytes after the texts, never read, stay.
    QCOMPARE(UnpackRecord(n.constData()), UnpackRecord(raw.constData()));
    // Checks just the header bytes, since the two records may rightly differ in the padding:
    // packing zeroes it and normalizing leaves it.
    for (const JournalField& f : kJournalLayout) QCOMPARE(n[f.offset], packed[f.offset]);
    for (int i = 0; i < kJournalRecordSize; ++i) {
      bool header = false;
      for (const JournalField& f : kJournalLayout) header = header || f.offset == i;
      if (!header) QCOMPARE(n[i], raw[i]);
    }
  }

  // The rows fix the order of the checks: callsign (3), correspondent's report (5), operator's
  // report (6), name (4), QTH (7). That is not column order: with 3, 5, 6 and 7 filled it is the
  // name that is missed. The note (9) is never asked for.
  void entryChecksInOrder_data() {
    QTest::addColumn<QString>("filled");  // columns holding text, as digits
    QTest::addColumn<QString>("message");
    QTest::newRow("only a note") << "9" << U("Не указан позывной корреспондента!");
    QTest::newRow("callsign") << "3" << U("Не указан рапорт корреспондента!");
    QTest::newRow("callsign rst1") << "35" << U("Не указан рапорт оператора!");
    QTest::newRow("no name") << "3567" << U("Не указано имя корреспондента!");
    QTest::newRow("no qth") << "3564" << U("Не указан QTH корреспондента!");
    QTest::newRow("qth but no callsign") << "45679" << U("Не указан позывной корреспондента!");
    QTest::newRow("all five") << "34567" << QString();
  }
  void entryChecksInOrder() {
    QFETCH(QString, filled);
    QFETCH(QString, message);
    JournalTexts t;
    for (QChar c : filled) t[size_t(c.digitValue())] = " ";  // a blank counts as text
    // The result is an index into kEntryChecks, not a column number, and is negative when nothing
    // is missing.
    const int i = FirstMissingEntry(t);
    QCOMPARE(i < 0 ? QString() : U(kEntryChecks[size_t(i)].message), message);
  }

  // An edit: a field that came empty may stay so; one that held text may not be emptied.
  void entryChecksOfAnEdit_data() {
    QTest::addColumn<QString>("before");  // columns holding text, as digits
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("message");
    QTest::newRow("imported without name and QTH, saved so") << "356" << "356" << QString();
    QTest::newRow("WSJT-X QSO: no QTH, QSL changed") << "3456" << "3456" << QString();
    QTest::newRow("a name that was there is emptied") << "34567" << "3567" << U("Не указано имя корреспондента!");
    QTest::newRow("the callsign is emptied") << "34567" << "4567" << U("Не указан позывной корреспондента!");
    QTest::newRow("no reports when it came") << "347" << "347" << QString();
    QTest::newRow("a name added, QTH still empty") << "356" << "3564" << QString();
  }
  // The same texts are checked twice: against the earlier ones, where a gap that was there before
  // is accepted, and then alone, where it is not. For "356" saved over "356" the first finds
  // nothing and the second still finds the missing name. The second check counts digits, so it
  // suits rows that list only the five checked columns.
  void entryChecksOfAnEdit() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, message);
    JournalTexts b, a;
    for (QChar c : before) b[size_t(c.digitValue())] = "x";
    for (QChar c : after) a[size_t(c.digitValue())] = "x";
    const int i = FirstMissingEntry(a, &b);
    QCOMPARE(i < 0 ? QString() : U(kEntryChecks[size_t(i)].message), message);
    // A new QSO typed by hand keeps all five checks.
    if (after.size() < 5) QVERIFY(FirstMissingEntry(a) >= 0);
  }

  // ---- Operations ----

  void readsHandMadeFile() {
    JournalDir dir;
    QByteArray longName = Sample(2);
    // Overwrites the whole name field, bytes 35 to 60. The length of 200 reads as the capacity of
    // 25, and there is no zero to stop at, so the 9 letters come back followed by 16 Z.
    longName.replace(35, 26, Field(25, Cp("Александр"), 200, 'Z'));  // length byte 200
    QByteArray qsl2 = Sample(3, 2);
    // Three records and a tail make 1126 bytes. Only whole records of 342 count, so 3 are
    // announced and the last 100 bytes are passed over.
    const QByteArray file = Sample(1, 0) + longName + qsl2 + QByteArray(100, 'T');  // a tail
    PutBytes(JournalFilePath(), file);

    const ReadResult r = Read();
    QCOMPARE(r.code, JournalFailure::None);
    QCOMPARE(r.announced, 3);
    QCOMPARE(int(r.rows.size()), 3);
    QCOMPARE(r.rows[0][colQsl], QString("No QSL"));
    QCOMPARE(r.rows[0][colName], U("Иван"));
    QCOMPARE(r.rows[0][colQth], U("Москва"));
    QCOMPARE(r.rows[0][colCallsign], QString("UA1"));
    QCOMPARE(r.rows[1][colName], U("Александр") + QString(16, 'Z'));
    QCOMPARE(r.rows[2][colQsl], QString("Yes QSL"));
    QCOMPARE(Bytes(JournalFilePath()), file);  // reading changes nothing
  }

  void readsManyRecordsInOrder() {
    JournalDir dir;
    std::vector<QByteArray> recs;
    for (int i = 0; i < 5000; ++i) recs.push_back(Sample(i));
    PutBytes(JournalFilePath(), Join(recs));
    const ReadResult r = Read();
    QCOMPARE(r.code, JournalFailure::None);
    QCOMPARE(r.announced, 5000);
    QCOMPARE(int(r.rows.size()), 5000);
    // Looks at both sides of 2048 and 4096 as well as the ends, where a block boundary could lose
    // or repeat a record.
    for (int i : {0, 2047, 2048, 4095, 4096, 4999})
      QCOMPARE(r.rows[size_t(i)][colCallsign], "UA" + QString::number(i));
    QCOMPARE(r.firsts.front(), 0);
    // Blocks must come in rising order with no index twice, so a receiver can place its rows by
    // the index alone.
    for (size_t i = 1; i < r.firsts.size(); ++i) QVERIFY(r.firsts[i] > r.firsts[i - 1]);
  }

  void emptyFileAnnouncesNothing() {
    JournalDir dir;
    PutBytes(JournalFilePath(), {});
    const ReadResult r = Read();
    QCOMPARE(r.code, JournalFailure::None);
    // The count callback is not called at all for an empty file, rather than called with 0.
    QCOMPARE(r.announced, -1);
    QVERIFY(r.rows.empty());
    // An empty journal takes an append.
    QCOMPARE(AppendRecord(PackRecord(Texts({"1.1.24", "0:0", "", "UA1"}), true)),
             JournalFailure::None);
    QCOMPARE(Bytes(JournalFilePath()), Pack(Texts({"1.1.24", "0:0", "", "UA1"}), true));
  }

  void createMakesEmptyFile() {
    JournalDir dir;
    QCOMPARE(CreateJournal(), JournalFailure::None);
    QCOMPARE(Bytes(JournalFilePath()), QByteArray());
    // Creating over a journal that has a record empties it without any question, so the caller has
    // to decide beforehand whether that is wanted.
    PutBytes(JournalFilePath(), Sample(1));
    QCOMPARE(CreateJournal(), JournalFailure::None);  // cuts an existing one
    QCOMPARE(Bytes(JournalFilePath()), QByteArray());
  }

  // The new record goes at the last whole-record boundary, not at the end of the file: at byte 342
  // here, not 442. Written at the end it would be out of step, and every later reader would split
  // it wrongly. Its 342 bytes cover the 100 of the tail completely.
  void appendGoesOverTheTail() {
    JournalDir dir;
    const QByteArray a = Sample(1), b = Sample(2);
    PutBytes(JournalFilePath(), a + QByteArray(100, 'T'));
    const JournalRecord r = PackRecord(UnpackRecord(b.constData()), true);
    QCOMPARE(AppendRecord(r), JournalFailure::None);
    QCOMPARE(Bytes(JournalFilePath()), a + b);
  }

  void replaceChangesOneRecordOnly() {
    JournalDir dir;
    std::vector<QByteArray> recs = {Sample(0), Sample(1), Sample(2)};
    PutBytes(JournalFilePath(), Join(recs) + "tail");
    const JournalTexts t = Texts({"2.2.24", "1:2", "", "RA9", "Петр", "59", "57", "Омск", "",
                                  "x"});
    // Record 1 covers bytes 342 to 683. Changing the expected list at the same index shows that
    // both neighbours and the tail stay byte for byte.
    QCOMPARE(ReplaceRecord(1, PackRecord(t, false)), JournalFailure::None);
    recs[1] = Pack(t, false);
    QCOMPARE(Bytes(JournalFilePath()), Join(recs) + "tail");  // same size, tail untouched
  }

  void rewriteHoldsExactlyTheRecords() {
    JournalDir dir;
    QByteArray qsl2 = Sample(1, 2);
    QByteArray longLen = Sample(2);
    longLen[24] = char(200);
    std::vector<QByteArray> recs = {Sample(0, 0), qsl2, longLen, Sample(3)};
    PutBytes(JournalFilePath(), Join(recs) + "tail");
    // Delete record 0: the others are written as PackRecord stores their texts.
    const QByteArray remaining = qsl2 + longLen + Sample(3);
    std::vector<qint64> progress;
    QCOMPARE(RewriteJournal(remaining.constData(), 3, [&](qint64 n) { progress.push_back(n); }),
             JournalFailure::None);
    QByteArray expected;
    // The input keeps its QSL byte of 2 and its length of 200, while the file gets 1 and 3:
    // normalizing is part of the rewrite.
    for (const QByteArray& r : {qsl2, longLen, Sample(3)})
      expected += Pack(UnpackRecord(r.constData()), RecordConfirmed(r.constData()));
    QCOMPARE(Bytes(JournalFilePath()), expected);
    QCOMPARE(uchar(Bytes(JournalFilePath())[85]), uchar(1));  // the QSL byte of 2 became 1
    // The last progress report equals the number of records, so a progress bar ends full.
    QCOMPARE(progress.back(), 3);
    QVERIFY(!QFile::exists(JournalTempPath()));

    QCOMPARE(RewriteJournal(nullptr, 0), JournalFailure::None);  // the only record deleted
    QCOMPARE(Bytes(JournalFilePath()), QByteArray());
  }

  void rewriteKeepsPermissions() {
    JournalDir dir;
    PutBytes(JournalFilePath(), Sample(0) + Sample(1));
    // The rewrite puts a new file in the place of the old one, so permissions would be lost unless
    // they are carried over. Group read is set to make the mode differ from a plain owner-only
    // one.
    QVERIFY(QFile::setPermissions(JournalFilePath(), QFileDevice::ReadOwner |
                                                        QFileDevice::WriteOwner |
                                                        QFileDevice::ReadGroup));
    const QByteArray one = Sample(1);
    QCOMPARE(RewriteJournal(one.constData(), 1), JournalFailure::None);
    // Qt also reports the rights of the current user, so the expected set has the User flags
    // although only Owner and Group were set.
    QCOMPARE(QFile::permissions(JournalFilePath()),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                 QFileDevice::WriteUser | QFileDevice::ReadGroup);
  }

  // Every step that fails gives its operation's code and leaves the file as it was.
  void failedStepGivesItsCode_data() {
    QTest::addColumn<QString>("op");
    // The metatype declarations at the top are what lets Qt Test hold these enums in a column.
    QTest::addColumn<FileStep>("step");
    // Which occurrence of the step fails, counted from 1 after the fault is set. A second read,
    // seek or write happens only with more than one chunk of records.
    QTest::addColumn<int>("nth");
    QTest::addColumn<JournalFailure>("code");
    QTest::newRow("create: create") << "create" << FileStep::Create << 1 << JournalFailure::J4;
    QTest::newRow("create: close") << "create" << FileStep::Close << 1 << JournalFailure::J5;
    QTest::newRow("read: open") << "read" << FileStep::Open << 1 << JournalFailure::J1;
    QTest::newRow("read: seek") << "read" << FileStep::Seek << 1 << JournalFailure::J6;
    QTest::newRow("read: second seek") << "read" << FileStep::Seek << 2 << JournalFailure::J6;
    QTest::newRow("read: read") << "read" << FileStep::Read << 1 << JournalFailure::J7;
    QTest::newRow("read: second read") << "read" << FileStep::Read << 2 << JournalFailure::J7;
    QTest::newRow("read: close") << "read" << FileStep::Close << 1 << JournalFailure::J2;
    QTest::newRow("append: open") << "append" << FileStep::Open << 1 << JournalFailure::J1;
    QTest::newRow("append: seek") << "append" << FileStep::Seek << 1 << JournalFailure::J8;
    QTest::newRow("append: write") << "append" << FileStep::Write << 1 << JournalFailure::J9;
    QTest::newRow("append: flush") << "append" << FileStep::Sync << 1 << JournalFailure::J9;
    QTest::newRow("append: close") << "append" << FileStep::Close << 1 << JournalFailure::J2;
    QTest::newRow("replace: open") << "replace" << FileStep::Open << 1 << JournalFailure::J10;
    QTest::newRow("replace: seek") << "replace" << FileStep::Seek << 1 << JournalFailure::J11;
    QTest::newRow("replace: write") << "replace" << FileStep::Write << 1 << JournalFailure::J9;
    QTest::newRow("replace: flush") << "replace" << FileStep::Sync << 1 << JournalFailure::J9;
    QTest::newRow("replace: close") << "replace" << FileStep::Close << 1 << JournalFailure::J2;
    QTest::newRow("rewrite: open") << "rewrite" << FileStep::Open << 1 << JournalFailure::J1;
    QTest::newRow("rewrite: create") << "rewrite" << FileStep::Create << 1 << JournalFailure::J1;
    QTest::newRow("rewrite: first write") << "rewrite" << FileStep::Write << 1 << JournalFailure::J12;
    QTest::newRow("rewrite: later write") << "rewrite" << FileStep::Write << 2 << JournalFailure::J12;
    QTest::newRow("rewrite: sync") << "rewrite" << FileStep::Sync << 1 << JournalFailure::J12;
    QTest::newRow("rewrite: close") << "rewrite" << FileStep::Close << 2 << JournalFailure::J2;
    QTest::newRow("rewrite: rename") << "rewrite" << FileStep::Rename << 1 << JournalFailure::J12;
  }
  // Runs one operation with one step made to fail, then checks the code it returns and, where the
  // operation can still promise it, that the file is unchanged. An operation name that matches no
  // branch leaves the code at None, so a misspelt row fails instead of passing unnoticed.
  void failedStepGivesItsCode() {
    QFETCH(QString, op);
    QFETCH(FileStep, step);
    QFETCH(int, nth);
    QFETCH(JournalFailure, code);
    JournalDir dir;
    std::vector<QByteArray> recs;
    for (int i = 0; i < 5000; ++i) recs.push_back(Sample(i));  // more than one chunk
    const QByteArray before = Join(recs);
    PutBytes(JournalFilePath(), before);
    const QByteArray remaining = before.mid(kJournalRecordSize);

    // Set after the journal is written and cleared before it is read back, so that the count
    // covers the steps of the operation alone.
    SetFileStepFault(step, nth);
    JournalFailure got = JournalFailure::None;
    if (op == "create") got = CreateJournal();
    if (op == "read") got = Read().code;
    if (op == "append") got = AppendRecord(PackRecord(Texts({"1.1.24", "0:0"}), true));
    if (op == "replace") got = ReplaceRecord(2, PackRecord(Texts({"1.1.24", "0:0"}), true));
    if (op == "rewrite") got = RewriteJournal(remaining.constData(), 4999);
    ClearFileStepFaults();
    QCOMPARE(got, code);
    QVERIFY(!JournalFailureText(code).isEmpty());
    // A flush or close that fails after a completed write (or cut) cannot undo it.
    if ((step == FileStep::Close || step == FileStep::Sync) && op != "read" && op != "rewrite")
      return;
    // Reached for the rows where the old journal must be intact. A rewrite is held to this even
    // when its sync or close fails, because it works on a temporary file until the rename; that
    // file must be gone too.
    QCOMPARE(Bytes(JournalFilePath()), before);
    QVERIFY(!QFile::exists(JournalTempPath()));
  }

  // The rename has happened when the folder's sync fails: the new content is there.
  void folderSyncFailureAfterRename() {
    JournalDir dir;
    PutBytes(JournalFilePath(), Sample(0) + Sample(1));
    SetFileStepFault(FileStep::SyncFolder, 1);
    const QByteArray one = Sample(1);
    // The same J12 that elsewhere comes with the old file intact. After J12 a caller cannot tell
    // from the code which content is on disk and must not assume the old one.
    QCOMPARE(RewriteJournal(one.constData(), 1), JournalFailure::J12);
    QCOMPARE(Bytes(JournalFilePath()), one);
  }

  void failureTexts_data() {
    QTest::addColumn<JournalFailure>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("J1") << JournalFailure::J1 << U("Не могу открыть файл журнала.");
    QTest::newRow("J2") << JournalFailure::J2 << U("Не могу закрыть файл журнала.");
    // J3 is the one code no other test here expects from an operation, so this row is all that
    // covers it. The line break is compared exactly, in the order newline, carriage return.
    QTest::newRow("J3") << JournalFailure::J3
                        << U("Файл журнала не создан,\n\rпопробуйте восстановить файл с резервной копии.");
    QTest::newRow("J4") << JournalFailure::J4 << U("Не могу создать новый файл журнала.");
    QTest::newRow("J5") << JournalFailure::J5 << U("Не могу закрыть новый файл журнала.");
    QTest::newRow("J6") << JournalFailure::J6 << U("Не могу перемещаться по файлу журнала.");
    QTest::newRow("J7") << JournalFailure::J7 << U("Не могу призвести чтение из файла журнала.");
    QTest::newRow("J8") << JournalFailure::J8 << U("Не могу перейти в конец файла журнала.");
    QTest::newRow("J9") << JournalFailure::J9 << U("Не могу произвести запись в файл журнала.");
    QTest::newRow("J10") << JournalFailure::J10 << U("Не могу перезаписать файл журнала.");
    QTest::newRow("J11") << JournalFailure::J11 << U("Не могу заменить запись в файле журнала.");
    QTest::newRow("J12") << JournalFailure::J12 << U("Не могу записать данные в файл журнала.");
  }
  void failureTexts() {
    QFETCH(JournalFailure, code);
    QFETCH(QString, text);
    QCOMPARE(JournalFailureText(code), text);
  }

  void readOnlyFileIsJ1() {
    JournalDir dir;
    const QByteArray file = Sample(0) + Sample(1);
    PutBytes(JournalFilePath(), file);
    ReadOnlyFile ro(JournalFilePath());
    if (!ro.isReadOnly()) QSKIP("this file system cannot make the file read-only for root");
    // Even reading fails, so a journal that cannot be written is refused when it is opened rather
    // than at the first change.
    QCOMPARE(Read().code, JournalFailure::J1);
    QCOMPARE(AppendRecord(PackRecord(Texts({"1.1.24"}), true)), JournalFailure::J1);
    QCOMPARE(ReplaceRecord(0, PackRecord(Texts({"1.1.24"}), true)), JournalFailure::J10);
    // On Unix a rename needs rights on the folder, not on the file it replaces, so a rewrite could
    // get past a read-only journal. Opening the old file first is what makes it stop with J1.
    QCOMPARE(RewriteJournal(file.constData(), 1), JournalFailure::J1);
    QCOMPARE(Bytes(JournalFilePath()), file);
  }

  // A disk that fills up part way through a delete: the old journal stays whole.
  void deleteWithWriteFailurePartWay() {
    JournalDir dir;
    std::vector<QByteArray> recs;
    for (int i = 0; i < 5000; ++i) recs.push_back(Sample(i));
    const QByteArray before = Join(recs);
    PutBytes(JournalFilePath(), before);
    const QByteArray remaining = before.mid(kJournalRecordSize);
    JournalFailure got;
    {
      // The limit is 1026100 bytes, 100 bytes into record 3000, out of the 1709658 the new file
      // needs. The write therefore breaks off inside a record. The block ends the life of the
      // limit before the files are looked at.
      FileSizeLimit limit(3000 * kJournalRecordSize + 100);  // fails inside the second chunk
      got = RewriteJournal(remaining.constData(), 4999);
    }
    QCOMPARE(got, JournalFailure::J12);
    QCOMPARE(Bytes(JournalFilePath()), before);
    QVERIFY(!QFile::exists(JournalTempPath()));
  }

  // A process killed at any point of a delete leaves all the old records or all the new ones.
  void deleteKilledPartWay_data() {
    // The step and its count name the point where the child process dies. The rename is the
    // dividing line: killed before it, the old journal must be there; killed after it, the new
    // one.
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("nth");
    QTest::addColumn<bool>("newContent");
    QTest::newRow("creating the new file") << "create" << 1 << false;
    QTest::newRow("first write") << "write" << 1 << false;
    QTest::newRow("second write") << "write" << 2 << false;
    QTest::newRow("last write") << "write" << 3 << false;
    QTest::newRow("before the sync") << "sync" << 1 << false;
    QTest::newRow("before closing") << "close" << 2 << false;
    QTest::newRow("before the rename") << "rename" << 1 << false;
    QTest::newRow("after the rename") << "syncfolder" << 1 << true;
    QTest::newRow("not killed") << "none" << 0 << true;
  }
  // The delete runs in a separate program, since a kill would end the test as well. Only the
  // journal is checked: a killed process has no chance to remove its temporary file.
  void deleteKilledPartWay() {
    QFETCH(QString, step);
    QFETCH(int, nth);
    QFETCH(bool, newContent);
    JournalDir dir;
    std::vector<QByteArray> recs;
    for (int i = 0; i < 5000; ++i) recs.push_back(Sample(i));
    const QByteArray before = Join(recs);
    PutBytes(JournalFilePath(), before);
    const qint64 index = 1234;
    // The expected result is the file without record 1234, that is without the 342 bytes from
    // 422028 on.
    const QByteArray after =
        before.left(index * kJournalRecordSize) + before.mid((index + 1) * kJournalRecordSize);

    QProcess p;
    p.start(QStringLiteral(JOURNALCRASH_PATH),
            {dir.path(), step, QString::number(nth), QString::number(index)});
    // Also false when the program could not be started, so a missing helper fails here and is not
    // taken for a crash.
    QVERIFY(p.waitForFinished(30000));
    if (step == "none") {
      QCOMPARE(p.exitStatus(), QProcess::NormalExit);
      QCOMPARE(p.exitCode(), 0);
    } else {
      QCOMPARE(p.exitStatus(), QProcess::CrashExit);  // killed where it was asked to be
    }
    const QByteArray now = Bytes(JournalFilePath());
    // Comparing sizes first prints both numbers on a mismatch: 1710000 bytes before the delete,
    // 1709658 after it. The check of the content below says only true or false.
    QCOMPARE(now.size(), (newContent ? after : before).size());
    QVERIFY(now == (newContent ? after : before));
  }
};

// Starts a QCoreApplication without a GUI, so these tests need no display. The moc file is
// included after it because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestJournalFile)
#include "test_journalfile.moc"
