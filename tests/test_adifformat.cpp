// ADI and ADX reading and writing, transliteration, the band table and the pieces of the
// journal <-> ADIF mapping, as tables of cases.
#include "adif/AdiReader.h"
#include "exchange/AdifExchange.h"
#include "dxcc/CountryFile.h"
#include "fixtures/EditorImport.h"
#include "platform/Clock.h"
#include "qso/BandPlan.h"
#include "store/AdifMapping.h"
#include "adif/AdifText.h"
#include "adif/AdifWriter.h"
#include "adif/AdxReader.h"
#include "store/JournalRecord.h"
#include "rig/ft840/StatusDecode.h"
#include "platform/CodePage.h"

#include <QBuffer>
#include <QFile>
#include <QtTest>

// Runs literal byte strings and sample logs through the ADIF readers, writers and text converters
// and compares what comes out with flat expected strings. ReadAdi drains a reader into a
// ReadResult, with each QSO flattened by Joined, so that a case needs one line of input and one of
// output. Writer tests first compare exact bytes or fragments and then feed the output back to the
// matching reader. The last test runs the samples through two ways of making a journal record and
// wants equal bytes. Tests share no data, but journalDateAndTime replaces the program-wide clock
// and has to put it back.
Q_DECLARE_METATYPE(AdifTextEncoding)

namespace {

// Takes the literal's bytes as UTF-8, so the Cyrillic and Chinese expectations hold only while the
// compiler stores narrow literals in UTF-8.
QString U(const char* s) { return QString::fromUtf8(s); }
// Goes through QString because the literal itself is UTF-8: "Николай" is 14 bytes in the source
// but 7 here, which is why the cases give it length 7.
QByteArray Cp1251(const char* s) { return ToCp1251(U(s)); }

// Every QSO of `bytes` as "NAME=value|NAME=value", the QSOs joined by " / ".
struct ReadResult {
  // Nothing is escaped, so a case whose value holds "|" or " / " could not be told from two fields
  // or two QSOs.
  QString qsos;
  QString header;
  // The number the cases compare; the texts beside it serve mainly to explain a wrong count.
  qint64 warnings = 0;
  QStringList warningTexts;
  AdifTextEncoding encoding = AdifTextEncoding::Utf8;
  qint64 expected = 0;
};

// Keeps the record's own field order, so the comparisons check order as well as content. A record
// without fields gives an empty string, which is how readerHeaders recognises a header that has
// none.
QString Joined(const AdifRecord& r) {
  QStringList fields;
  for (const AdifField& f : r) fields << QString::fromUtf8(f.name) + u'=' + Utf8Text(f.value);
  return fields.join(u'|');
}

// Reads to the end before it asks for the warnings, because some of them, such as the one for a
// last record without <EOR>, arise only while QSOs are being read. A plain literal passed here
// becomes a QByteArray that ends at its first NUL.
ReadResult ReadAdi(const QByteArray& bytes) {
  ReadResult r;
  AdiReader reader(bytes);
  AdifRecord qso;
  QStringList all;
  while (reader.next(qso)) all << Joined(qso);
  r.qsos = all.join(u" / ");
  r.header = Joined(reader.header());
  r.warnings = reader.warnings().count;
  r.warningTexts = reader.warnings().texts;
  r.encoding = reader.encoding();
  r.expected = reader.expectedRecords();
  return r;
}

// A file that cannot be opened gives an empty array and no failure, so callers must notice it
// themselves: readerSamples checks for emptiness and importMatchesTheEditorsPath counts the QSOs.
QByteArray SampleBytes(const QString& name) {
  QFile f(QStringLiteral(MARLOX_TEST_DATA "/adif/") + name);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  return f.readAll();
}

// Values are C strings and end at the first NUL. An empty literal is passed to add() like any
// other value, which adiWriterLayout uses to see an empty field left out of the output.
AdifRecord Record(std::initializer_list<std::pair<const char*, const char*>> fields) {
  AdifRecord r;
  for (const auto& [n, v] : fields) r.add(n, QByteArray(v));
  return r;
}

}  // namespace

// Qt Test runs the private slots as tests in the order they are declared. A slot whose name ends
// in _data is not a test: it fills the table for its namesake, which then runs once per row, so
// the two names must match but for that ending.
class TestAdifFormat : public QObject {
  Q_OBJECT

 private slots:
  // The country fields an export adds from the callsign; the QSO's own values (from the
  // companion store) win, and an unknown call gets none.
  void countryFieldsFromTheCallsign() {
    const CountryLoad load = LoadCountryFile(
        {QStringLiteral(MARLOX_TEST_DATA "/cty/cty.dat"), QStringLiteral(MARLOX_TEST_DATA "/cty/cty.csv")});
    // The table is dereferenced below, and QVERIFY2 returns from the slot on failure, so a list
    // that did not load ends the test here with its reason.
    QVERIFY2(load.error.isEmpty(), qPrintable(load.error));
    AdifRecord dl;
    dl.add("CALL", "DL1ABC");
    AddCountryFields(*load.table, dl);
    QCOMPARE(dl.text("COUNTRY"), QString("Germany"));
    QCOMPARE(dl.text("DXCC"), QString("230"));
    QCOMPARE(dl.text("CONT"), QString("EU"));
    QCOMPARE(dl.text("CQZ"), QString("14"));
    QCOMPARE(dl.text("ITUZ"), QString("28"));
    AdifRecord own;
    own.add("CALL", "RK3CQ");
    // No CQ zone is numbered 99, so the value can only be the QSO's own; a lookup that overwrote
    // it would show at once.
    own.add("CQZ", "99");
    AddCountryFields(*load.table, own);
    QCOMPARE(own.text("CQZ"), QString("99"));
    QCOMPARE(own.text("ITUZ"), QString("20"));  // the exact call's own zone
    QCOMPARE(own.text("DXCC"), QString("54"));
    AdifRecord unknown;
    unknown.add("CALL", "Q0Q");
    AddCountryFields(*load.table, unknown);
    // Only CALL may remain. Counting the fields also catches country fields added with empty
    // values, which a look at their texts would miss.
    QCOMPARE(unknown.size(), 1);
  }

  void readerQuirks_data();
  void readerQuirks();
  void readerWarningsSayWhere();
  void readerNewWarningsSayWhatAndWhere();
  void readerCutsHugeValues();
  void adxRepeatedAndControl();
  void readerHeaders();
  void readerSamples_data();
  void readerSamples();
  void adiWriterLayout();
  void adiWriterLengthsAndAscii();
  void fieldsAfterTheQso_data();
  void fieldsAfterTheQso();
  void transliteration_data();
  void transliteration();
  void adxRoundTripAndIntl();
  void adxReaderCases();
  void bandTable();
  void journalDateAndTime_data();
  void journalDateAndTime();
  void frequencies_data();
  void frequencies();
  void displayTextMatchesFrontPanel();
  void modeFromReports_data();
  void modeFromReports();
  void importMatchesTheEditorsPath();
};

// Each row gives the input, the QSOs as Joined writes them, the number of warnings and the
// encoding found. Values must be streamed in column order and with the column's exact type, hence
// QByteArray(...) and U(...): Qt Test takes a bare literal for a QString.
void TestAdifFormat::readerQuirks_data() {
  QTest::addColumn<QByteArray>("input");
  QTest::addColumn<QString>("qsos");
  QTest::addColumn<int>("warnings");
  QTest::addColumn<AdifTextEncoding>("encoding");
  const auto utf8 = AdifTextEncoding::Utf8;

  QTest::newRow("lowercase names and tags") << QByteArray("<call:5>UA3AA<qso_date:8>20240101<eor>")
      << U("CALL=UA3AA|QSO_DATE=20240101") << 0 << utf8;
  QTest::newRow("mixed-case name") << QByteArray("<eQSL_QSL_RCVD:1>Y <CALL:2>K1 <EoR>")
      << U("EQSL_QSL_RCVD=Y|CALL=K1") << 0 << utf8;
  // RST_RCVD:0 stands right before <EOR>, so a zero length must consume nothing or the record
  // would lose its end.
  QTest::newRow("no separators") << QByteArray("<CALL:3>ABC<BAND:3>20M<RST_RCVD:0><EOR><CALL:3>DEF<EOR>")
      << U("CALL=ABC|BAND=20M / CALL=DEF") << 0 << utf8;
  QTest::newRow("one field per line, CRLF") << QByteArray("<CALL:3>ABC\r\n<BAND:3>20M\r\n<eor>\r\n\r\n")
      << U("CALL=ABC|BAND=20M") << 0 << utf8;
  QTest::newRow("type indicators") << QByteArray("<QSO_DATE:8:D>20131011<FREQ:6:N>14.074<CALL:3:s>ABC<EOR>")
      << U("QSO_DATE=20131011|FREQ=14.074|CALL=ABC") << 0 << utf8;
  // Length 2 takes "SM", and the reader then skips to the next field tag. The <x> on the way has
  // no length, so it neither makes a field nor gives a warning.
  QTest::newRow("comments after values") << QByteArray("<MY_STATE:2>SM // Smolensk <x> oblast\n<CALL:3>ABC // c\n<eor>")
      << U("MY_STATE=SM|CALL=ABC") << 0 << utf8;
  QTest::newRow("zero-length field is absent") << QByteArray("<gridsquare:0> <call:3>ABC <eor>")
      << U("CALL=ABC") << 0 << utf8;
  // The lengths count the blanks: 3 covers " 01" and 9 covers "  tenx 73". Trimming is right only
  // for a value cut short of its length, as a later row shows.
  QTest::newRow("leading and trailing blanks kept") << QByteArray("<RST_SENT:3> 01<QSLMSG:9>  tenx 73<COMMENT:5>Dist <EOR>")
      << U("RST_SENT= 01|QSLMSG=  tenx 73|COMMENT=Dist ") << 0 << utf8;
  // The whole tag is passed over without a warning, unlike a tag with a good name and an
  // unreadable length, which does give one.
  QTest::newRow("a name that is not ASCII makes no tag") << QByteArray("<N\xC3\xA4ME:3>abc<CALL:3>ABC<EOR>")
      << U("CALL=ABC") << 0 << utf8;
  QTest::newRow("bare tag ignored") << QByteArray("<CALL:3>ABC <APP_LoTW_EOF> <EOR><APP_LoTW_EOF>")
      << U("CALL=ABC") << 0 << utf8;
  // The length decides where a value ends: 5 covers "a<b>c" and 7 covers "I <3 it", and each ends
  // just where the next real tag starts.
  QTest::newRow("tag-like text inside a value") << QByteArray("<QSLMSG:5>a<b>c<COMMENT:7>I <3 it<EOR>")
      << U("QSLMSG=a<b>c|COMMENT=I <3 it") << 0 << utf8;
  // The 22 bytes end right where the real <EOR> begins, so the inner one is text. In the "length
  // swallows" rows below, the length ends in the middle of a tag instead.
  QTest::newRow("a length that fits may hold a tag") << QByteArray("<COMMENT:22>note with <EOR> inside<EOR>")
      << U("COMMENT=note with <EOR> inside") << 0 << utf8;
  QTest::newRow("// inside a value, by its length") << QByteArray("<QSLMSG:14>hrd // confirm<CALL:3>ABC<EOR>")
      << U("QSLMSG=hrd // confirm|CALL=ABC") << 0 << utf8;
  QTest::newRow("UTF-8, lengths in bytes") << QByteArray("<name:10>lianyi \xE8\xB5\xB5\n<qth:9>\xE5\x86\x85\xE8\x92\x99\xE5\x8F\xA4\n<eor>")
      << U("NAME=lianyi 赵|QTH=内蒙古") << 0 << utf8;
  // "Odžak" is 5 characters but 6 bytes, so 5 taken as bytes would lose the "k"; counted in
  // characters it reaches the next tag. The literal is split after \xBE because "a" would
  // otherwise be read as one more hex digit.
  QTest::newRow("UTF-8, lengths in characters") << QByteArray("<QTH:5>Od\xC5\xBE" "ak<NAME:8>AVENDA\xC3\x91O<EOR>")
      << U("QTH=Odžak|NAME=AVENDAÑO") << 0 << utf8;
  // The mark is not text before the first tag and adds nothing to the value: six letters, twelve
  // bytes.
  QTest::newRow("UTF-8 byte-order mark") << QByteArray("\xEF\xBB\xBF<NAME:12>\xD0\x9D\xD0\xB8\xD0\xBA\xD0\xBE\xD0\xBB\xD0\xB0<EOR>")
      << U("NAME=Никола") << 0 << utf8;
  // The mark settles the encoding, so the lone byte B6 becomes U+FFFD and does not turn the file
  // into Windows-1251. No warning is expected for it.
  QTest::newRow("byte-order mark, broken UTF-8") << QByteArray("\xEF\xBB\xBF<CALL:3>A\xB6" "B<EOR>")
      << U("CALL=A\uFFFDB") << 0 << utf8;
  // The same three bytes count as a mark only at the start of the file; here they are the whole
  // value of NAME and must not be dropped.
  QTest::newRow("U+FEFF inside a value is a character") << QByteArray("<NAME:3>\xEF\xBB\xBF<CALL:3>ABC<EOR>")
      << U("NAME=\uFEFF|CALL=ABC") << 0 << utf8;
  // One byte is one character in this code page, so length 7 fits the name whether it is counted
  // in bytes or characters.
  QTest::newRow("Windows-1251, lengths in characters") << (QByteArray("<NAME:7>") + Cp1251("Николай") + "<QTH:9>" + Cp1251("д. Печиши") + "<EOR>")
      << U("NAME=Николай|QTH=д. Печиши") << 0 << AdifTextEncoding::Cp1251;
  // C3 8D is U+00CD, and the byte CD is "Н" in Windows-1251, so going back through Latin-1
  // restores the name. The length 7 counts characters, while the value takes 14 bytes.
  QTest::newRow("Latin-1 mojibake of Windows-1251") << QByteArray("<NAME:7>\xC3\x8D\xC3\xA8\xC3\xAA\xC3\xAE\xC3\xAB\xC3\xA0\xC3\xA9 <QTH:4>Kyiv <EOR>")
      << U("NAME=Николай|QTH=Kyiv") << 0 << AdifTextEncoding::Latin1Mojibake;
  // "àéè" would turn into "айи" if it were taken for mojibake. The length 6 counts the bytes of
  // the three letters, and such text has to stay as it is.
  QTest::newRow("Latin-1 text counted in bytes is no mojibake") << QByteArray("<NAME:9>AVENDA\xC3\x91O <QTH:6>\xC3\xA0\xC3\xA9\xC3\xA8 <EOR>")
      << U("NAME=AVENDAÑO|QTH=àéè") << 0 << utf8;
  // Here the length does count characters (6, for 7 bytes), as in mojibake, but one accented
  // letter among ASCII ones must not be enough to convert the word.
  QTest::newRow("Latin-1 words with mixed letters are no mojibake") << QByteArray("<NAME:6>M\xC3\xBCller <EOR>")
      << U("NAME=Müller") << 0 << utf8;
  // Length 7 takes "HB9XYZ<" and so ends inside the QTH tag. The value is cut back before the tag,
  // QTH is still read, and one warning is given.
  QTest::newRow("length swallows the next field") << QByteArray("<CALL:7>HB9XYZ<QTH:4>Bern<EOR>")
      << U("CALL=HB9XYZ|QTH=Bern") << 1 << utf8;
  // Length 12 reaches "Sao Paulo<EO". Without the cut the record end would be lost and both QSOs
  // would run together.
  QTest::newRow("length swallows <EOR>") << QByteArray("<QTH:12>Sao Paulo<EOR><CALL:3>ABC<EOR>")
      << U("QTH=Sao Paulo / CALL=ABC") << 1 << utf8;
  // Two separate warnings: the length 20 with only three bytes left, and the record that no <EOR>
  // closes.
  QTest::newRow("length past the end of the file") << QByteArray("<CALL:3>ABC<NAME:20>Bob")
      << U("CALL=ABC|NAME=Bob") << 2 << utf8;
  // The length does not fit in 32 bits, so it must not wrap into a small or negative one. The
  // value ends at the next tag, and as <EOR> is found there is just one warning.
  QTest::newRow("huge length") << QByteArray("<CALL:3>ABC<NAME:999999999999999>Bob<EOR>")
      << U("CALL=ABC|NAME=Bob") << 1 << utf8;
  QTest::newRow("missing <EOR> at the end") << QByteArray("<CALL:3>ABC<EOR>\n<CALL:3>DEF\n")
      << U("CALL=ABC / CALL=DEF") << 1 << utf8;
  QTest::newRow("garbage between records") << QByteArray("<CALL:3>ABC<EOR> junk <<< > <x y> <:3>zz <A:x>\x01\x02 <CALL:3>DEF<EOR> tail <")
      << U("CALL=ABC / CALL=DEF") << 1 << utf8;  // <A:x> is a field tag whose length cannot be read
  // One warning for each of the three repeats, CALL, NAME and MODE. The later values are dropped
  // but still consumed, so the fields after them are read in step.
  QTest::newRow("a repeated field: the first wins") << QByteArray("<CALL:5>UA3AA <CALL:5>UA3BB <NAME:3>Bob<NAME:3>Tom<MODE:2>CW<MODE:3>SSB<EOR>")
      << U("CALL=UA3AA|NAME=Bob|MODE=CW") << 3 << utf8;
  // Length 9 takes "UA3BB \r\n<", which is cut before the tag and then loses its blank and line
  // break too. QTH goes the same way: "Tver  <EO" becomes "Tver".
  QTest::newRow("a cut keeps no trailing blank") << QByteArray("<CALL:9>UA3BB \r\n<NAME:3>Bob<QTH:9>Tver  <EOR>")
      << U("CALL=UA3BB|NAME=Bob|QTH=Tver") << 2 << utf8;
  // The NULs are added as single characters because a literal would end at them. One warning is
  // given per field, not per character: CALL, NAME and QTH, whose only byte goes and which is then
  // absent. Tab and line breaks stay.
  QTest::newRow("control characters dropped") << (QByteArray("<CALL:6>UA") + '\0' + "3BB<NAME:5>B\x01o\x7F" "b<QTH:1>" + '\0' + "<COMMENT:5>a\tb\r\n<EOR>")
      << U("CALL=UA3BB|NAME=Bob|COMMENT=a\tb\r\n") << 3 << utf8;
  // Four tags cannot be read: a negative length, "5x", an empty length and the two-character type
  // "x1". Their values are skipped as text, so the records of UA3BB and UA3DD have no fields left
  // and make no QSO.
  QTest::newRow("broken tags") << QByteArray("<CALL:-5>UA3AA<QSO_DATE:8>20240101<EOR>\n<CALL:5x>UA3BB<EOR>\n<CALL:>UA3CC<NAME:3>Bob<EOR><CALL:5:x1>UA3DD<EOR>")
      << U("QSO_DATE=20240101 / NAME=Bob") << 4 << utf8;
  // The file counts as Windows-1251 as soon as one value is not UTF-8, yet each value is decoded
  // by itself: the name and town that are valid UTF-8 must not turn into garbage.
  QTest::newRow("one Windows-1251 value among UTF-8 ones") << (QByteArray("<NAME:14>\xD0\x9D\xD0\xB8\xD0\xBA\xD0\xBE\xD0\xBB\xD0\xB0\xD0\xB9<EOR><NAME:7>") + Cp1251("Николай") + "<QTH:8>\xD0\x9E\xD0\xBC\xD1\x81\xD0\xBA<EOR>")
      << U("NAME=Николай / NAME=Николай|QTH=Омск") << 1 << AdifTextEncoding::Cp1251;
  // The first name has 14 bytes under length 7, so its length must be counted in characters even
  // though the file holds Windows-1251 as well; taken as bytes it would stop in the middle of a
  // letter.
  QTest::newRow("UTF-8 values counted in characters beside Windows-1251") << (QByteArray("<NAME:7>\xD0\x9D\xD0\xB8\xD0\xBA\xD0\xBE\xD0\xBB\xD0\xB0\xD0\xB9<QTH:4>") + Cp1251("Омск") + "<EOR>")
      << U("NAME=Николай|QTH=Омск") << 1 << AdifTextEncoding::Cp1251;
  // Three record ends without a field between them are not errors, so no warning either.
  QTest::newRow("empty records are no QSOs") << QByteArray("<EOR><eor>  <EOR>") << QString() << 0 << utf8;
  QTest::newRow("empty file") << QByteArray() << QString() << 0 << utf8;
}

void TestAdifFormat::readerQuirks() {
  QFETCH(QByteArray, input);
  QFETCH(QString, qsos);
  QFETCH(int, warnings);
  QFETCH(AdifTextEncoding, encoding);
  const ReadResult r = ReadAdi(input);
  QCOMPARE(r.qsos, qsos);
  // A plain comparison would show only the two numbers; this way a failing row prints the warnings
  // that were given.
  QVERIFY2(r.warnings == warnings, qPrintable(r.warningTexts.join(u"; ")));
  QCOMPARE(r.encoding, encoding);
}

void TestAdifFormat::readerWarningsSayWhere() {
  const ReadResult r = ReadAdi("hdr<EOH>\n<CALL:7>HB9XYZ<QTH:4>Bern<EOR>\n\n<CALL:3>DEF<NAME:99>Bob");
  // The warnings must come in the order of the file and with the reader's exact wording, so a
  // changed message has to be changed here as well. The last record gives two: its long length
  // first, then its missing end.
  QCOMPARE(r.warningTexts, QStringList({U("строка 2: поле CALL: длина 7 захватывает следующий тег <QTH>; значение обрезано до него"),
                                        U("строка 4: поле NAME: длина 99 выходит за конец файла; взято до конца файла"),
                                        U("строка 4: последняя запись не закрыта тегом <EOR>; она прочитана")}));
}

void TestAdifFormat::readerNewWarningsSayWhatAndWhere() {
  const ReadResult r = ReadAdi(QByteArray("<EOH>\n<CALL:5>UA3AA<CALL:5>UA3BB<EOR>\n<CALL:-5>UA3CC<EOR>\n") +
                               "<CALL:5>UA3DD<NAME:4>B" + '\0' + "ob<EOR>\n<NAME:3>" + Cp1251("Юра") +
                               "<QTH:4>\xD0\x9E\xD0\xBC\xD1\x81\xD0\xBA<EOR>");
  QCOMPARE(r.warningTexts, QStringList({U("строка 2: поле CALL повторяется в записи; взято первое значение"),
                                        U("строка 3: тег <CALL:-5> испорчен: длина не читается; поле пропущено"),
                                        U("строка 4: поле NAME: удалено управляющих символов: 1"),
                                        U("строка 5: поле NAME: текст не в UTF-8, как другие в файле; прочитан как Windows-1251")}));
}

void TestAdifFormat::readerCutsHugeValues() {
  // A value longer than the limit is cut at a character's end, with the field named.
  const QByteArray name = "a" + U("я").toUtf8().repeated(int(kMaxAdifValueBytes / 2) + 10);
  // ASCII, five bytes over the limit, so it can be cut at exactly the limit. NAME above is one
  // byte and then two-byte letters, so there the limit falls inside a letter.
  const QByteArray call(int(kMaxAdifValueBytes) + 5, 'K');
  const QByteArray file = "<NAME:" + QByteArray::number(name.size()) + ">" + name + "<CALL:" +
                          QByteArray::number(call.size()) + ">" + call + "<EOR>";
  // Both readers must cut alike, so the same checks run on the ADI and the ADX form of one QSO.
  for (const bool adx : {false, true}) {
    AdifRecord qso;
    // Holds a copy of the warnings, as each reader lives only inside its branch.
    AdifWarnings w;
    if (adx) {
      const QByteArray xml = "<ADX><RECORDS><RECORD><NAME>" + name + "</NAME><CALL>" + call + "</CALL></RECORD></RECORDS></ADX>";
      AdxReader reader(xml);
      QVERIFY(reader.next(qso));
      w = reader.warnings();
    } else {
      AdiReader reader(file);
      QVERIFY(reader.next(qso));
      w = reader.warnings();
    }
    QCOMPARE(qso.value("NAME").size(), kMaxAdifValueBytes - 1);  // "a", then whole two-byte letters
    QVERIFY(IsValidUtf8(qso.value("NAME")));
    QCOMPARE(qso.value("CALL").size(), kMaxAdifValueBytes);
    // One warning for each of the two fields, in the order of the record, so the first text is the
    // one for NAME.
    QCOMPARE(w.count, qint64(2));
    QVERIFY2(w.texts[0].contains(U("поле NAME: значение длиннее 1048576 байт")), qPrintable(w.texts[0]));
  }
}

void TestAdifFormat::adxRepeatedAndControl() {
  // The second call element is in small letters and still counts as a repeat, since names are
  // compared in capitals.
  AdxReader reader("<ADX><RECORDS><RECORD><CALL>UA3AA</CALL><call>UA3BB</call><NAME>Bob</NAME></RECORD></RECORDS></ADX>");
  AdifRecord qso;
  QVERIFY(reader.next(qso));
  // CALL and NAME; a repeat that was kept beside the first one would make it three.
  QCOMPARE(qso.size(), 2);
  QCOMPARE(qso.value("CALL"), QByteArray("UA3AA"));
  QCOMPARE(reader.warnings().texts, QStringList(U("строка 1: поле CALL повторяется в записи; взято первое значение")));
}

void TestAdifFormat::readerHeaders() {
  // Text before <EOH> is the header; its fields are the header's, whatever their case.
  ReadResult r = ReadAdi("ADIF 3 Export\nfor G8JFT \n<PROGRAMID:4>eQSL\n<ADIF_Ver:5>3.1.0\n<EOH>\n<CALL:3>ABC<EOR>");
  // ADIF_Ver comes out in capitals like a QSO's field name, so lookups in the header need just one
  // spelling.
  QCOMPARE(r.header, U("PROGRAMID=eQSL|ADIF_VER=3.1.0"));
  QCOMPARE(r.qsos, U("CALL=ABC"));
  // Header text without fields, with a lowercase <eoh>.
  r = ReadAdi("WSJT-X ADIF Export<eoh>\n<call:3>ABC <eor>");
  QCOMPARE(r.header, QString());
  QCOMPARE(r.qsos, U("CALL=ABC"));
  // A file that starts with "<" has no header text; fields before <EOH> still make a header.
  r = ReadAdi("<ADIF_VER:5>3.1.4<EOH><CALL:3>ABC<EOR>");
  QCOMPARE(r.header, U("ADIF_VER=3.1.4"));
  QCOMPARE(r.qsos, U("CALL=ABC"));
  // No <EOH>: no header, the leading text is skipped.
  r = ReadAdi("just text\n<CALL:3>ABC<EOR>");
  QCOMPARE(r.header, QString());
  QCOMPARE(r.qsos, U("CALL=ABC"));
  // No QSO is read first: the header text is there as soon as the reader is made. Blanks around
  // the whole text go, while the indent of the second line stays.
  AdiReader reader(QByteArray("  Log of UA3AAA\n  second line\n<EOH>"));
  QCOMPARE(reader.headerText(), U("Log of UA3AAA\n  second line"));
}

void TestAdifFormat::readerSamples_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<int>("qsos");
  QTest::addColumn<int>("fields");
  QTest::addColumn<AdifTextEncoding>("encoding");
  // Fields of the QSOs, those of length 0 left out (counted by a separate script).
  QTest::newRow("jtdx") << U("jtdx_wsjtx_log.adi") << 30 << 444 << AdifTextEncoding::Utf8;
  QTest::newRow("n1mm") << U("n1mm_logger_plus.adi") << 19 << 475 << AdifTextEncoding::Utf8;
  QTest::newRow("logger32") << U("logger32.adi") << 40 << 734 << AdifTextEncoding::Latin1Mojibake;
  // The same 40 QSOs and 734 fields are expected as in the row above and only the encoding
  // differs, so the way the text is decoded must not change how the fields are cut.
  QTest::newRow("logger32 cp1251") << U("logger32.cp1251-reconstructed.adi") << 40 << 734 << AdifTextEncoding::Cp1251;
  QTest::newRow("lotw") << U("lotw_report.adi") << 30 << 960 << AdifTextEncoding::Utf8;
  QTest::newRow("qrz") << U("qrz_logbook.adi") << 30 << 1410 << AdifTextEncoding::Utf8;
  QTest::newRow("eqsl") << U("eqsl_inbox.adi") << 31 << 317 << AdifTextEncoding::Utf8;
}

void TestAdifFormat::readerSamples() {
  QFETCH(QString, file);
  QFETCH(int, qsos);
  QFETCH(int, fields);
  QFETCH(AdifTextEncoding, encoding);
  const QByteArray bytes = SampleBytes(file);
  // Without this a missing sample would show up below as a wrong QSO count, which would look like
  // a reader error.
  QVERIFY(!bytes.isEmpty());
  AdiReader reader(bytes);
  AdifRecord qso;
  int n = 0, f = 0;
  while (reader.next(qso)) {
    ++n;
    f += qso.size();
  }
  QCOMPARE(n, qsos);
  // The count the reader gives in advance must be exact for these files, not just near.
  QCOMPARE(reader.expectedRecords(), qint64(qsos));
  // Catches a field that was lost or made up while the number of QSOs stayed right.
  QCOMPARE(f, fields);
  QCOMPARE(reader.encoding(), encoding);
  // These logs must be read without any complaint, so a new warning that fires on one of them
  // fails here.
  QVERIFY2(reader.warnings().count == 0, qPrintable(reader.warnings().texts.join(u"; ")));
}

void TestAdifFormat::adiWriterLayout() {
  // The flag chooses the text: false writes UTF-8, true transliterates to ASCII.
  AdiWriter w(false);
  QByteArray out = w.header(QDateTime(QDate(2024, 12, 14), QTime(14, 30, 15), Qt::UTC));
  QCOMPARE(out, QByteArray("ADIF export from Marlox\r\n<ADIF_VER:5>3.1.4\r\n<PROGRAMID:6>Marlox\r\n"
                           "<PROGRAMVERSION:3>1.0\r\n<CREATED_TIMESTAMP:15>20241214 143015\r\n<EOH>\r\n"));
  // RST_RCVD is empty and must be left out altogether, not written with length 0, as the expected
  // bytes below show.
  w.append(out, Record({{"CALL", "UA3AA"}, {"RST_RCVD", ""}, {"NAME", "Ivan"}}));
  w.append(out, Record({{"CALL", "K1ABC"}}));
  QVERIFY(out.endsWith("<EOH>\r\n<CALL:5>UA3AA <NAME:4>Ivan <EOR>\r\n<CALL:5>K1ABC <EOR>\r\n"));
  // What the writer writes, the reader reads back, header included.
  AdiReader reader(out);
  // Also shows that the blank after each value lies outside its length, since the name comes back
  // as "Ivan" without one.
  AdifRecord qso;
  QVERIFY(reader.next(qso));
  QCOMPARE(Joined(qso), U("CALL=UA3AA|NAME=Ivan"));
  QCOMPARE(reader.header().text("PROGRAMID"), U("Marlox"));
  QCOMPARE(reader.header().text("CREATED_TIMESTAMP"), U("20241214 143015"));
  QCOMPARE(reader.headerText(), U("ADIF export from Marlox"));
}

void TestAdifFormat::adiWriterLengthsAndAscii() {
  // Covers an _INTL field beside its plain one, an _INTL field alone, and a character that has no
  // ASCII form.
  const AdifRecord qso = Record({{"NAME", "Николай"}, {"NAME_INTL", "Николай Ив."}, {"QTH_INTL", "Щёлково"},
                                 {"COMMENT", "73 赵"}});
  QByteArray utf8;
  AdiWriter(false).append(utf8, qso);
  // Lengths in UTF-8 bytes; NAME_INTL left out beside NAME, QTH_INTL written as QTH.
  QCOMPARE(utf8, U("<NAME:14>Николай <QTH:14>Щёлково <COMMENT:6>73 赵 <EOR>\r\n").toUtf8());
  QByteArray ascii;
  AdiWriter w(true);
  w.append(ascii, qso);
  // The replace makes the expected length 10, the number of letters in "Shchelkovo". Lengths here
  // count the ASCII text as written, not the Cyrillic it came from.
  QCOMPARE(ascii, QByteArray("<NAME:7>Nikolai <QTH:9>Shchelkovo <COMMENT:4>73 ? <EOR>\r\n").replace("9>Shchelkovo", "10>Shchelkovo"));
  // Counts the source characters that were changed, not the letters they became: "Щ" is one though
  // it gives "Shch". NAME_INTL adds nothing because it is not written.
  QCOMPARE(w.transliterated(), qint64(7 + 7 + 1));
}

// Fields handed to a writer beside a QSO (an export's country fields) come out exactly as if
// they were the QSO's own last fields, in ADI, ADI in ASCII and ADX.
void TestAdifFormat::fieldsAfterTheQso_data() {
  using Fields = std::vector<std::pair<QByteArray, QByteArray>>;
  QTest::addColumn<Fields>("own");
  QTest::addColumn<Fields>("more");
  auto u = [](const char* s) { return QByteArray(s); };
  QTest::newRow("plain") << Fields{{"CALL", "DL1ABC"}, {"NAME", u("Ганс")}}
                         << Fields{{"COUNTRY", "Germany"}, {"DXCC", "230"}, {"CQZ", "14"}};
  // COUNTRY comes only in the second list, so the writer has to look there before it writes
  // COUNTRY_INTL under the plain name; otherwise an ADI record would hold COUNTRY twice.
  QTest::newRow("an _INTL field yields to a plain one after it")
      << Fields{{"CALL", "UA3AA"}, {"COUNTRY_INTL", u("Россия")}} << Fields{{"COUNTRY", "European Russia"}};
  QTest::newRow("an _INTL field without its plain one")
      << Fields{{"CALL", "UA3AA"}, {"COUNTRY_INTL", u("Россия")}} << Fields{{"CQZ", "16"}};
  QTest::newRow("not ASCII after the QSO") << Fields{{"CALL", "UA3AA"}} << Fields{{"COUNTRY", u("Россия")}};
  QTest::newRow("an _INTL of one after the QSO")
      << Fields{{"CALL", "UA3AA"}, {"COUNTRY_INTL", u("Рос")}} << Fields{{"COUNTRY", u("Россия")}};
  QTest::newRow("an _INTL after the QSO") << Fields{{"CALL", "UA3AA"}, {"QTH", u("Омск")}}
                                          << Fields{{"QTH_INTL", u("Омск")}};
  // An empty list must give the same bytes as append() called without one.
  QTest::newRow("none after") << Fields{{"CALL", "UA3AA"}, {"QTH_INTL", u("Омск")}} << Fields{};
}

void TestAdifFormat::fieldsAfterTheQso() {
  using Fields = std::vector<std::pair<QByteArray, QByteArray>>;
  QFETCH(Fields, own);
  QFETCH(Fields, more);
  AdifRecord qso, whole;
  std::vector<AdifFieldView> views;
  for (const auto& [name, value] : own) {
    qso.add(name, value);
    whole.add(name, value);
  }
  for (const auto& [name, value] : more) {
    whole.add(name, value);
    // The references are to elements of `more`, which lives until the slot ends, so a view that
    // merely points at the texts stays valid through all the writers below.
    views.push_back({name, value});
  }
  for (bool ascii : {false, true}) {
    QByteArray apart, together;
    // A new writer for each call, so nothing one of them keeps between records can reach the
    // other's output.
    AdiWriter(ascii).append(apart, qso, views);
    AdiWriter(ascii).append(together, whole);
    QCOMPARE(apart, together);
  }
  QBuffer apart, together;
  apart.open(QIODevice::WriteOnly);
  together.open(QIODevice::WriteOnly);
  // begin() is not called, so the comparison covers the record and whatever end() writes, without
  // a header and its timestamp.
  AdxWriter a(&apart), t(&together);
  a.append(qso, views);
  t.append(whole);
  // Both writers are ended before the buffers are compared, so no output still to come can be
  // missed.
  a.end();
  t.end();
  QCOMPARE(apart.data(), together.data());
}

void TestAdifFormat::transliteration_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QByteArray>("ascii");
  // The mapping loses information: "Е" and "Ё" both give E, "И" and "Й" both give I, and "Ь" gives
  // nothing, so the original text cannot be recovered from the result.
  QTest::newRow("Russian alphabet") << U("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ")
      << QByteArray("ABVGDEEZHZIIKLMNOPRSTUFKHTSCHSHSHCHIEYEIUIA");
  QTest::newRow("small letters") << U("абвгдеёжзийклмнопрстуфхцчшщъыьэюя")
      << QByteArray("abvgdeezhziiklmnoprstufkhtschshshchieyeiuia");
  // A capital that becomes several letters has just its first one in capitals when a small letter
  // follows: "Жуков" gives "Zhukov". The next row has a capital following and expects ZH.
  QTest::newRow("capital before small letters") << U("Жуков Щукин Юрий Ярославль") << QByteArray("Zhukov Shchukin Iurii Iaroslavl");
  QTest::newRow("all capitals") << U("ЖУКОВ") << QByteArray("ZHUKOV");
  QTest::newRow("Ukrainian and Belarusian") << U("Ґалич Євген Київ Ўлас") << QByteArray("Galich Ievgen Kiiv Ulas");
  QTest::newRow("marks dropped") << U("AVENDAÑO Müller é") << QByteArray("AVENDANO Muller e");
  QTest::newRow("punctuation") << U("«Дом» — №5 … ‘a’") << QByteArray("\"Dom\" - No5 ... 'a'");
  // The emoji is two UTF-16 units but one character, so it must give one question mark.
  QTest::newRow("no ASCII form") << U("赵 😀") << QByteArray("? ?");
}

void TestAdifFormat::transliteration() {
  QFETCH(QString, text);
  QFETCH(QByteArray, ascii);
  QCOMPARE(TransliterateToAscii(text), ascii);
}

void TestAdifFormat::adxRoundTripAndIntl() {
  QBuffer buf;
  buf.open(QIODevice::WriteOnly);
  AdxWriter w(&buf);
  w.begin(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC));
  // Each field tests one form of output: a Cyrillic name, markup characters, an application field,
  // a name with a blank that cannot be an XML element, and a Cyrillic value in CNTY, which gets no
  // _INTL twin.
  w.append(Record({{"CALL", "UA3AA"}, {"NAME", "Николай"}, {"QTH", "Moscow"}, {"COMMENT", "a < b & \"c\""},
                   {"APP_N1MM_EXCHANGE1", "1995"}, {"MY-ODD NAME", "x"}, {"CNTY", "Щёлково"}}));
  // This QSO already has both forms, so its own NAME_INTL must be written once and not be joined
  // by one made from NAME.
  w.append(Record({{"CALL", "K1ABC"}, {"NAME", "Jo"}, {"NAME_INTL", "Йо"}}));
  w.end();
  buf.close();
  const QByteArray xml = buf.data();
  QVERIFY(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  QVERIFY(xml.contains("<NAME>Nikolai</NAME>"));
  QVERIFY(xml.contains(U("<NAME_INTL>Николай</NAME_INTL>").toUtf8()));
  QVERIFY(xml.contains("<APP PROGRAMID=\"N1MM\" FIELDNAME=\"EXCHANGE1\">1995</APP>"));
  QVERIFY(xml.contains("<USERDEF FIELDNAME=\"MY-ODD NAME\">x</USERDEF>"));
  QVERIFY(xml.contains("<ADIF_VER>3.1.4</ADIF_VER>"));

  AdxReader reader(xml);
  AdifRecord qso;
  QVERIFY(reader.next(qso));
  // The round trip is not an identity: the one Cyrillic NAME comes back as an ASCII NAME followed
  // by NAME_INTL. The APP element is joined again into APP_N1MM_EXCHANGE1, and the markup
  // characters are plain text again.
  QCOMPARE(Joined(qso), U("CALL=UA3AA|NAME=Nikolai|NAME_INTL=Николай|QTH=Moscow|COMMENT=a < b & \"c\"|"
                          "APP_N1MM_EXCHANGE1=1995|MY-ODD NAME=x|CNTY=Щёлково"));
  QVERIFY(reader.next(qso));
  QCOMPARE(Joined(qso), U("CALL=K1ABC|NAME=Jo|NAME_INTL=Йо"));
  QVERIFY(!reader.next(qso));
  QCOMPARE(reader.header().text("PROGRAMID"), U("Marlox"));
  QCOMPARE(reader.warnings().count, qint64(0));
}

void TestAdifFormat::adxReaderCases() {
  // Any case, empty elements absent, broken XML stops with a warning after the good QSOs.
  const QByteArray xml =
      "<?xml version=\"1.0\"?>\n<adx><header><adif_ver>3.1.4</adif_ver></header><records>"
      "<record><call>ABC</call><gridsquare></gridsquare><app programid=\"lotw\" fieldname=\"owncall\">R3LO</app></record>"
      "<RECORD><CALL>DEF</CALL><Userdef FieldName=\"epc\">7</Userdef></RECORD>"
      "<RECORD><CALL>GHI</CALL><NAME>bro";
  AdxReader reader(xml);
  AdifRecord qso;
  QVERIFY(reader.next(qso));
  // The two attributes are put in capitals and joined into APP_LOTW_OWNCALL, while the empty
  // gridsquare leaves no field.
  QCOMPARE(Joined(qso), U("CALL=ABC|APP_LOTW_OWNCALL=R3LO"));
  QVERIFY(reader.next(qso));
  QCOMPARE(Joined(qso), U("CALL=DEF|EPC=7"));
  // The third record is given up although its CALL was complete. This differs from ADI, where a
  // last record without its end is still returned, with a warning.
  QVERIFY(!reader.next(qso));
  QCOMPARE(reader.warnings().count, qint64(1));
  QCOMPARE(reader.header().text("ADIF_VER"), U("3.1.4"));
}

void TestAdifFormat::bandTable() {
  struct Case {
    quint64 hz;
    const char* band;
  };
  // Band ends belong to the band: 137 800 Hz is 2190m and one hertz more is no band. Likewise 54
  // MHz is still 6m, and 5m begins one hertz above it.
  const Case cases[] = {{135'700, "2190m"}, {137'800, "2190m"}, {137'801, nullptr}, {1'800'000, "160m"},
                        {3'599'990, "80m"},  {14'074'000, "20m"}, {14'350'001, nullptr},
                        {54'000'000, "6m"},  {54'000'001, "5m"}, {144'300'000, "2m"},
                        {2'380'041'070, "13cm"}, {7'500'000'000'000, "submm"}, {0, nullptr}};
  for (const Case& c : cases) {
    const int i = BandOfHz(c.hz);
    // The expected band is looked up in the plan by name, so a new case must use a name the plan
    // has: BandByName gives -1 for others, which is no index. A null band stands for a frequency
    // in no band.
    QCOMPARE(i < 0 ? nullptr : kBandPlan[size_t(i)].name, c.band ? kBandPlan[size_t(BandByName(QString::fromLatin1(c.band)))].name : nullptr);
  }
  QCOMPARE(BandByName(QStringView(u"20M")), BandOfHz(14'000'000));
  QCOMPARE(BandByName(QByteArrayView("13CM")), BandOfHz(2'400'000'000));
  // A number without its unit is not a band name, so "40" must not be taken for 40m.
  QCOMPARE(BandByName(QStringView(u"40")), -1);
}

void TestAdifFormat::journalDateAndTime_data() {
  QTest::addColumn<QByteArray>("date");
  QTest::addColumn<QDate>("expectedDate");
  QTest::addColumn<QByteArray>("time");
  QTest::addColumn<QString>("expectedTime");  // "h m s", "" when unreadable
  QTest::newRow("editor's texts") << QByteArray("5.3.2008") << QDate(2008, 3, 5) << QByteArray("9:5:3") << U("9 5 3");
  // A part of the time that is not in the text is reported as -1, so 14:30 can be told from
  // 14:30:00.
  QTest::newRow("stored short year") << QByteArray("14.12.24") << QDate(2024, 12, 14) << QByteArray("14:30") << U("14 30 -1");
  // Two digits: the latest such year not after next year (the clock says 2026 here).
  QTest::newRow("65 is 1965") << QByteArray("14.12.65") << QDate(1965, 12, 14) << QByteArray("9:30:") << U("9 30 -1");
  QTest::newRow("next year") << QByteArray("31.12.27") << QDate(2027, 12, 31) << QByteArray("0:0:0") << U("0 0 0");
  // With the clock in 2026, 27 is next year and stays 2027, while 28 would lie beyond it and goes
  // back to 1928.
  QTest::newRow("after next year") << QByteArray("1.1.28") << QDate(1928, 1, 1) << QByteArray("9:30") << U("9 30 -1");
  QTest::newRow("leading zeros") << QByteArray("05.03.08") << QDate(2008, 3, 5) << QByteArray("09:05") << U("9 5 -1");
  QTest::newRow("not a date") << QByteArray("Wait...") << QDate() << QByteArray(".") << QString();
  // A refused date or time gives no value at all; it is not moved to the nearest real one, and
  // 24:00 is not taken for midnight.
  QTest::newRow("no such day") << QByteArray("31.2.2024") << QDate() << QByteArray("24:00") << QString();
  QTest::newRow("three-digit year") << QByteArray("1.1.202") << QDate() << QByteArray("12:60") << QString();
  QTest::newRow("empty") << QByteArray() << QDate() << QByteArray() << QString();
}

void TestAdifFormat::journalDateAndTime() {
  QFETCH(QByteArray, date);
  QFETCH(QDate, expectedDate);
  QFETCH(QByteArray, time);
  QFETCH(QString, expectedTime);
  // Two-digit years are read relative to the current year, so without a fixed clock these rows
  // would begin to fail as time passes.
  SetUtcNowOverride([] { return QDateTime(QDate(2026, 6, 1), QTime(12, 0), QTimeZone::utc()); });
  const QDate read = JournalTextDate(date).value_or(QDate());
  // Put back before the first comparison, because a failing QCOMPARE leaves the slot at once and
  // later tests would go on running in 2026.
  SetUtcNowOverride({});
  QCOMPARE(read, expectedDate);
  const std::optional<ClockTime> t = JournalTextTime(time);
  // An unreadable time gives a null string, which compares equal to the empty one in the table.
  QCOMPARE(t ? QStringLiteral("%1 %2 %3").arg(t->hour).arg(t->minute).arg(t->second) : QString(), expectedTime);
}

void TestAdifFormat::frequencies_data() {
  QTest::addColumn<QByteArray>("journal");  // the kHz text
  QTest::addColumn<QByteArray>("mhz");      // FREQ written for it
  QTest::addColumn<QString>("band");
  // Journal texts are in kHz with a blank between thousands. FREQ is in MHz and keeps at least
  // three decimals: 14 074.00 gives 14.074, and 7040 below gives 7.040.
  QTest::newRow("front panel text") << QByteArray("14 074.00") << QByteArray("14.074") << U("20m");
  QTest::newRow("stored cut") << QByteArray("14 091.7") << QByteArray("14.0917") << U("20m");
  QTest::newRow("whole kHz") << QByteArray("7040") << QByteArray("7.040") << U("40m");
  QTest::newRow("10 Hz") << QByteArray("3 599.99") << QByteArray("3.59999") << U("80m");
  QTest::newRow("VHF cut after the point") << QByteArray("144 300.") << QByteArray("144.300") << U("2m");
  QTest::newRow("microwave") << QByteArray("2380 041") << QByteArray("2380.041") << U("13cm");
  QTest::newRow("LF stays kHz") << QByteArray("136") << QByteArray("0.136") << U("2190m");
  // As kHz this would be 7050 Hz, which is in no band, so it is read as MHz, where it falls in
  // 40m.
  QTest::newRow("typed as MHz") << QByteArray("7.050") << QByteArray("7.050") << U("40m");
  QTest::newRow("typed as MHz, comma") << QByteArray("3,5") << QByteArray("3.500") << U("80m");
  // Neither reading falls in a band, so the kHz one stands and FREQ is still written, just without
  // a band.
  QTest::newRow("no band either way") << QByteArray("12 345.67") << QByteArray("12.34567") << QString();
  QTest::newRow("not a number") << QByteArray("Wait...") << QByteArray() << QString();
  QTest::newRow("two points") << QByteArray("7.100.123") << QByteArray() << QString();
  QTest::newRow("zero") << QByteArray("0.00") << QByteArray() << QString();
}

void TestAdifFormat::frequencies() {
  QFETCH(QByteArray, journal);
  QFETCH(QByteArray, mhz);
  QFETCH(QString, band);
  const std::optional<Frequency> f = JournalTextFrequency(journal);
  // A text that gives no frequency is compared as an empty FREQ, the way the last rows of the
  // table expect it.
  QCOMPARE(f ? f->mhz : QByteArray(), mhz);
  const int b = f ? BandOfHz(f->hz) : -1;
  QCOMPARE(b < 0 ? QString() : QString::fromLatin1(kBandPlan[size_t(b)].name), band);
  // FREQ read back gives the same Hz (string arithmetic both ways).
  if (f) QCOMPARE(HzFromMhzText(f->mhz).value_or(0), f->hz);
}

void TestAdifFormat::displayTextMatchesFrontPanel() {
  // The import writes frequencies as the front panel shows them, beyond its range too.
  for (quint32 units : {0u, 5u, 123u, 13570u, 180000u, 1407400u, 2999999u, 14430000u, 4294967295u})
    QCOMPARE(FrequencyDisplayText(quint64(units) * 10), FormatFreqText(units));
  QCOMPARE(FrequencyDisplayText(2'380'041'070), U("2380 041.07"));
  // In steps of 10 Hz this is 4 708 800 000, more than the 32-bit argument of FormatFreqText can
  // hold, so it is compared with a literal. Only the last three digits before the point are set
  // apart.
  QCOMPARE(FrequencyDisplayText(47'088'000'000), U("47088 000.00"));
  QCOMPARE(HzFromMhzText("50.313912").value_or(0), quint64(50'313'912));
  QCOMPARE(HzFromMhzText(" 14.0758 ").value_or(0), quint64(14'075'800));
  QCOMPARE(HzFromMhzText("7,1").value_or(0), quint64(7'100'000));
  // Digits below 1 Hz are cut, not rounded; rounding would give 7 123 457.
  QCOMPARE(HzFromMhzText("7.1234567").value_or(0), quint64(7'123'456));
  QVERIFY(!HzFromMhzText("7.100.123"));
  QVERIFY(!HzFromMhzText("-7"));
  QVERIFY(!HzFromMhzText("12345678.9"));
}

void TestAdifFormat::modeFromReports_data() {
  QTest::addColumn<QByteArray>("rst1");
  QTest::addColumn<QByteArray>("rst2");
  QTest::addColumn<QByteArray>("mode");
  QTest::newRow("three digits") << QByteArray("599") << QByteArray("579") << QByteArray("CW");
  QTest::newRow("two digits") << QByteArray("59") << QByteArray("57") << QByteArray("SSB");
  QTest::newRow("59+ is phone") << QByteArray("59+") << QByteArray() << QByteArray("SSB");
  // The reports disagree on purpose: two digits in the first already mean SSB, so the three digits
  // in the second are not looked at.
  QTest::newRow("RST 1 decides first") << QByteArray("59") << QByteArray("599") << QByteArray("SSB");
  QTest::newRow("RST 2 when RST 1 says nothing") << QByteArray("-10") << QByteArray("579") << QByteArray("CW");
  QTest::newRow("dB reports say nothing") << QByteArray("-10") << QByteArray("+03") << QByteArray();
  QTest::newRow("empty") << QByteArray() << QByteArray() << QByteArray();
}

void TestAdifFormat::modeFromReports() {
  QFETCH(QByteArray, rst1);
  QFETCH(QByteArray, rst2);
  QFETCH(QByteArray, mode);
  QCOMPARE(ModeFromReports(rst1, rst2), mode);
  // The export of a journal record with these reports writes the same MODE.
  JournalTexts t;
  // The record gets a date, time and call as well, so it stands for an ordinary QSO in which just
  // the reports vary from row to row.
  t[colDate] = QStringLiteral("5.1.24");
  t[colTime] = QStringLiteral("12:00");
  t[colCallsign] = QStringLiteral("UA3AA");
  t[colRst1] = QString::fromLatin1(rst1);
  t[colRst2] = QString::fromLatin1(rst2);
  const JournalRecord record = PackRecord(t, false);
  AdifRecord out;
  AdifFieldsFromJournal(record.bytes.data(), out);
  // Stays empty when the export writes no MODE, which is what the rows without a clear report
  // expect.
  QByteArray exported;
  for (const AdifField& f : out)
    if (f.name == "MODE") exported = f.value;
  QCOMPARE(exported, mode);
}

void TestAdifFormat::importMatchesTheEditorsPath() {
  // The import's own way to a record gives exactly what texts and PackRecord give, for every
  // QSO of every sample and for awkward values.
  QByteArray awkward =
      "<CALL:6>\xC3\x9F" "abc\xC3\xB6<QSO_DATE:8>19991231<TIME_ON:4>0000<FREQ:11>10368.12345<NAME:30>"
      "\xF0\x9F\x98\x80\xD0\x81\xD1\x91\xE2\x84\x96 0123456789012345678901<EOR>"
      "<CALL:2>\xC2\xA0\xC2\xA0<QSO_DATE:8>20240101<EOR>"
      "<CALL:3>k1a<QSO_DATE:8>20690101<TIME_ON:6>235959<FREQ:4>0.01<QSL_RCVD:1>v<COMMENT_INTL:3>\xD0\xAF!<EOR>"
      "<CALL:3>k1b<QSO_DATE:8>19000101<TIME_ON:4>2400<FREQ:1>0<RST_RCVD:5>59+35<QTH:20>abcdefghijklmnopqrst<EOR>"
      // U+FEFF, which the code page's converter drops, beside a character it cannot hold.
      "<CALL:4>Y\xEF\xBB\xBF<QSO_DATE:8>20240101<NAME:7>\xEF\xBB\xBF" "a\xE8\xB5\xB5<QTH:4>\xEF\xBB\xBF" "a<EOR>";
  // The awkward values come first. All five of their records must reach the comparison, even the
  // one whose call is two no-break spaces.
  QList<QByteArray> inputs{awkward};
  for (const char* f : {"jtdx_wsjtx_log.adi", "n1mm_logger_plus.adi", "logger32.adi", "logger32.cp1251-reconstructed.adi",
                        "lotw_report.adi", "qrz_logbook.adi", "eqsl_inbox.adi"})
    inputs << SampleBytes(U(f));
  int compared = 0;
  for (const QByteArray& in : inputs) {
    AdiReader reader(in);
    AdifRecord qso;
    while (reader.next(qso)) {
      // Both results come from the same QSO, and they are compared even when it is skipped, so the
      // two ways must also agree on what they leave in a refused record.
      const JournalImport fast = JournalRecordFromAdif(qso), editor = JournalRecordFromAdifAsEditor(qso);
      QCOMPARE(int(fast.skip), int(editor.skip));
      // Compares the whole fixed-size record byte for byte, so a difference in padding after a
      // text counts too.
      QCOMPARE(QByteArray(fast.record.bytes.data(), kJournalRecordSize),
               QByteArray(editor.record.bytes.data(), kJournalRecordSize));
      QVERIFY(fast.cut == editor.cut);
      QCOMPARE(fast.replaced, editor.replaced);
      QCOMPARE(fast.band, editor.band);
      QCOMPARE(fast.timeUnread, editor.timeUnread);
      QCOMPARE(fast.frequencyUnread, editor.frequencyUnread);
      ++compared;
    }
  }
  // The five awkward records and the QSOs of each sample in the order listed above, 225 in all. A
  // sample that could not be opened yields no QSOs and would otherwise pass unnoticed.
  QCOMPARE(compared, 5 + 30 + 19 + 40 + 40 + 30 + 30 + 31);
}

// Makes a main() with a core application and no GUI, so the tests also run where there is no
// display.
QTEST_GUILESS_MAIN(TestAdifFormat)
#include "test_adifformat.moc"
