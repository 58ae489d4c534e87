// Finding QSOs in the stored records: one table over a small hand-made journal, the rows changed
// in this session matched by what they show, and the code page's case folding.
#include "fixtures/FileBytes.h"
#include "store/JournalRecord.h"
#include "store/JournalSearch.h"
#include "platform/CodePage.h"

#include <QtTest>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// Builds one stored record from a callsign in plain bytes and texts that Cp turns into code-page
// bytes. The fields add up to 9+6+9+11+26+4+4+16+1+256 = 342 bytes, a length byte in front of each
// text, so a changed width here would shift the records after it.
QByteArray Rec(const QByteArray& call, const char* name, const char* qth, char qsl,
               const char* note) {
  return Field(8, "5.3.08") + Field(5, "9:5") + Field(8, "7 040.00") + Field(10, call) +
         Field(25, Cp(name)) + Field(3, "599") + Field(3, "579") + Field(15, Cp(qth)) +
         QByteArray(1, qsl) + Field(255, Cp(note));
}

// Lower-case callsigns come from an old file; a QSL byte of 2 counts as confirmed.
const QByteArray kJournal =
    Rec("UA3ABC", "Иван", "Москва", 1, "contest") +      // 0
    Rec("ua3abc/p", "иван", "Тула", 0, "") +             // 1
    Rec("DL/UA3ABC", "Hans", "Berlin", 1, "Ёлка") +      // 2
    Rec("UA3ABC/9", "Пётр", "Омск", 0, "QSL via bureau") +  // 3
    Rec("RA9XYZ", "Сергей", "ИВАНОВО", 2, "тест") +      // 4
    Rec("UA3AB", "John", "London", 0, "") +              // 5
    Rec("K1ABC", "Ёжик", "", 0, "a?b");                  // 6
// Must equal the number of Rec calls above: the search gets a bare pointer and this count, so too
// large a value would read past the array.
constexpr qint64 kCount = 7;

using Rows = QList<int>;

Rows Search(const QString& text, bool wide, QslFilter qsl,
            const std::map<qint64, JournalTexts>& shown = {}, const CallColumn* calls = nullptr,
            const QByteArray& journal = kJournal) {
  JournalQuery q;
  q.text = text;
  q.wide = wide;
  q.qsl = qsl;
  const std::vector<int> found =
      SearchJournal(journal.constData(), journal.size() / kJournalRecordSize, q, shown, calls);
  return Rows(found.begin(), found.end());
}

const char* Record(const QByteArray& journal, int i) {
  return journal.constData() + i * kJournalRecordSize;
}

}  // namespace

class JournalSearchTest : public QObject {
  Q_OBJECT
 private slots:
  void filterTable_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<int>("qsl");
    QTest::addColumn<Rows>("rows");
    const int all = int(QslFilter::All), yes = int(QslFilter::Confirmed),
              no = int(QslFilter::Unconfirmed);
    QTest::newRow("base call finds its portable forms")
        << "UA3ABC" << false << all << Rows{0, 1, 2, 3};
    QTest::newRow("without regard to case") << "ua3abc" << false << all << Rows{0, 1, 2, 3};
    QTest::newRow("contains") << "3AB" << false << all << Rows{0, 1, 2, 3, 5};
    QTest::newRow("portable form itself") << "UA3ABC/P" << false << all << Rows{1};
    QTest::newRow("star alone: every QSO") << "*" << false << all << Rows{0, 1, 2, 3, 4, 5, 6};
    QTest::newRow("question mark one character") << "UA?ABC" << false << all << Rows{0, 1, 2, 3};
    QTest::newRow("star between parts") << "U*9" << false << all << Rows{3};
    QTest::newRow("prefix form with star") << "DL/*ABC" << false << all << Rows{2};
    QTest::newRow("parts in their order only") << "9*UA" << false << all << Rows{};
    QTest::newRow("nothing matches") << "ZZ9ZZ" << false << all << Rows{};
    QTest::newRow("names need the wide choice") << U("иван") << false << all << Rows{};
    QTest::newRow("name, QTH, Cyrillic case") << U("иван") << true << all << Rows{0, 1, 4};
    QTest::newRow("Ё folds as well") << U("ЁЛКА") << true << all << Rows{2};
    QTest::newRow("ё in a name") << U("ёж") << true << all << Rows{6};
    QTest::newRow("note, Latin case") << "BUREAU" << true << all << Rows{3};
    QTest::newRow("wildcard across a blank") << "a?b" << true << all << Rows{3, 6};
    QTest::newRow("a character no field can hold") << U("☺") << true << all << Rows{};
    QTest::newRow("confirmed, QSL byte 2 too") << "" << false << yes << Rows{0, 2, 4};
    QTest::newRow("not confirmed") << "" << false << no << Rows{1, 3, 5, 6};
    QTest::newRow("callsign and QSL state") << "UA3ABC" << false << no << Rows{1, 3};
  }
  void filterTable() {
    QFETCH(QString, text);
    QFETCH(bool, wide);
    QFETCH(int, qsl);
    QFETCH(Rows, rows);
    QCOMPARE(Search(text, wide, QslFilter(qsl)), rows);
    // The same through the compact callsign column.
    CallColumn calls;
    calls.build(kJournal.constData(), kCount);
    QCOMPARE(Search(text, wide, QslFilter(qsl), {}, &calls), rows);
  }

  // The callsign column answers as the records do after adds, edits and deletes; a stored
  // field's bytes beyond its length are no part of the call.
  void callColumnFollowsTheChanges() {
    QByteArray journal = kJournal;
    QByteArray stale = Rec("UA3AB", "", "", 1, "");
    stale[kJournalLayout[colCallsign].offset + 6] = 'C';  // "UA3AB" then a stale "C"
    journal += stale;  // 7
    CallColumn calls;
    calls.build(journal.constData(), 8);
    const auto both = [&](const QString& text, QslFilter qsl, const Rows& rows) {
      QCOMPARE(Search(text, false, qsl, {}, nullptr, journal), rows);
      QCOMPARE(Search(text, false, qsl, {}, &calls, journal), rows);
    };
    both("UA3AB", QslFilter::Confirmed, Rows({0, 2, 7}));
    both("UA3ABC", QslFilter::All, Rows({0, 1, 2, 3}));
    // An add, an edit that changes the call and the QSL state, a delete.
    journal += Rec("ua3abc/m", "", "", 1, "");  // 8
    calls.append(Record(journal, 8));
    journal.replace(0, kJournalRecordSize, Rec("RA9ABC", "", "", 0, ""));
    calls.replace(0, Record(journal, 0));
    journal.remove(2 * kJournalRecordSize, kJournalRecordSize);  // DL/UA3ABC
    calls.remove(2);
    QCOMPARE(calls.count(), 8);
    both("UA3ABC", QslFilter::All, Rows({1, 2, 7}));  // UA3ABC/P, UA3ABC/9, UA3ABC/M
    both("ABC", QslFilter::Unconfirmed, Rows({0, 1, 2, 5}));
    both("ABC", QslFilter::Confirmed, Rows({7}));
    both("", QslFilter::Confirmed, Rows({3, 6, 7}));
    // A column of other records is not taken: the records answer.
    CallColumn other;
    other.build(kJournal.constData(), 3);
    QCOMPARE(Search("RA9", false, QslFilter::All, {}, &other, journal), Rows({0, 3}));
  }

  // A row changed in this session shows the texts as typed, longer than the file keeps: it is
  // found by what it shows, and no longer by what it showed before.
  void changedRowsMatchWhatTheyShow() {
    // Starts from stored record 5 (UA3AB, John, not confirmed), so the fields not replaced below
    // keep their stored texts, the QSL state among them.
    JournalTexts t = UnpackRecord(kJournal.constData() + 5 * kJournalRecordSize);
    t[colCallsign] = "UA3ABCDEFGHIJ";  // stored as UA3ABCDEFG
    t[colName] = U("Джон Смит-Иванов");
    std::map<qint64, JournalTexts> shown{{5, t}};
    QCOMPARE(Search("GHIJ", false, QslFilter::All, shown), Rows{5});
    QCOMPARE(Search("GHIJ", false, QslFilter::All), Rows{});
    // Row 4 is found through its stored bytes and row 5 through the map, and both come back in
    // file order.
    QCOMPARE(Search(U("иванов"), true, QslFilter::All, shown), Rows({4, 5}));
    QCOMPARE(Search("john", true, QslFilter::All, shown), Rows{});
    QCOMPARE(Search("G?IJ", false, QslFilter::Unconfirmed, shown), Rows{5});
    QCOMPARE(Search("GHIJ", false, QslFilter::Confirmed, shown), Rows{});
  }

  // Many records: the work shared between threads gives the same rows in file order.
  void manyRecordsInFileOrder() {
    QByteArray big;
    Rows expected;
    for (int i = 0; i < 450000; ++i) {
      const QByteArray call = i % 1000 == 7 ? "RX" + QByteArray::number(i) : "UA" + QByteArray::number(i);
      if (i % 1000 == 7) expected << i;
      big += Field(8, "1.1.24") + QByteArray(kJournalLayout[colCallsign].offset - 9, '\0') +
             Field(10, call) + QByteArray(kJournalRecordSize - 35, '\0');
    }
    JournalQuery q;
    q.text = "rx";
    const std::vector<int> found = SearchJournal(big.constData(), 450000, q);
    QCOMPARE(Rows(found.begin(), found.end()), expected);
    CallColumn calls;
    calls.build(big.constData(), 450000);
    QCOMPARE(calls.entries(), 450000);
    const std::vector<int> viaColumn = SearchJournal(big.constData(), 450000, q, {}, &calls);
    QCOMPARE(Rows(viaColumn.begin(), viaColumn.end()), expected);
  }

  void foldingCoversTheCodePagesLetters() {
    const QString upper = U("ABCXYZАБВЭЮЯЁЂЃЉЊЌЋЏЎЈҐЄЇІЅ");
    const QString lower = U("abcxyzабвэюяёђѓљњќћџўјґєїіѕ");
    const QByteArray u = ToCp1251(upper), l = ToCp1251(lower);
    // The loop pairs the two arrays by index, so a letter lost in conversion must stop the test
    // here.
    QCOMPARE(u.size(), l.size());
    for (int i = 0; i < u.size(); ++i) {
      QCOMPARE(FoldCp1251(uchar(u[i])), uchar(l[i]));
      // A lower-case byte must fold to itself, or text already in lower case would stop matching.
      QCOMPARE(FoldCp1251(uchar(l[i])), uchar(l[i]));
    }
    // Digits, the slash and the two wildcards must pass through folding unchanged.
    for (const char c : QByteArray("0123456789/?*-. "))
      QCOMPARE(FoldCp1251(uchar(c)), uchar(c));
  }
};

QTEST_GUILESS_MAIN(JournalSearchTest)
#include "test_journalsearch.moc"
