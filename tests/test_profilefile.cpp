// The settings file layer: Windows profile-string rules on real files.
#include "fixtures/FileBytes.h"
#include "fixtures/FileSizeLimit.h"
#include "fixtures/TempAppDir.h"
#include "platform/CodePage.h"
#include "platform/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Checks how ProfileFile reads, parses and writes settings by putting exact bytes into an
// options.ini in a temporary directory, calling the class, and comparing the returned value or the
// whole file byte for byte. Qt Test pairs each slot with the _data slot of the same name, which
// fills a table; the slot then runs once per row and fetches the columns by name. Each run makes
// its own directory, so no settings pass from one row or test to another.
QString IniPath(const TempAppDir& dir) { return dir.path() + "/options.ini"; }


}  // namespace

// A column name and type in a _data slot must match the QFETCH in its test, because Qt Test checks
// this only at run time.
class TestProfileFile : public QObject {
  Q_OBJECT

 private slots:
  // Several values in one rewrite give the bytes that writing them one at a time gives.
  void writeStringsMatchesOneByOne_data() {
    QTest::addColumn<QByteArray>("file");
    // A null array means that no file is made, while the non-null empty array in the next row
    // makes a file of zero bytes. The isNull() test below depends on that difference.
    QTest::newRow("no file") << QByteArray();
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("LF endings, other keys kept")
        << QByteArray("; note\n[cat]\ncomport=COM3\nBaud=9600\n\n[Other]\nx=1");
    // The sections stand in the opposite order to the entries and CAT has no final line ending, so
    // keys must go into the middle of the file as well as at its end.
    QTest::newRow("interface first, no last ending")
        << QByteArray("[INTERFACE]\r\nYesQSLColor=5\r\n[CAT]\r\nPacing=7");
  }
  void writeStringsMatchesOneByOne() {
    QFETCH(QByteArray, file);
    const QList<ProfileFile::Entry> entries = {
        {"CAT", "ComPort", "/dev/ttyUSB0"}, {"CAT", "Pacing", "2"},
        {"CAT", "DOWN/UPStep", "1 MHz"},    {"CAT", "PTTHotKey", "16496"},
        {"INTERFACE", "NoQSLColor", "-16777199"}, {"INTERFACE", "YesQSLColor", "-16777208"}};
    // Two directories start with the same contents: one takes the entries singly, the other takes
    // them in one call.
    TempAppDir one, all;
    if (!file.isNull()) {
      PutBytes(IniPath(one), file);
      PutBytes(IniPath(all), file);
    }
    ProfileFile a(IniPath(one));
    for (const auto& e : entries) QVERIFY(a.WriteString(e.section, e.key, e.value));
    QVERIFY(ProfileFile(IniPath(all)).WriteStrings(entries));
    QCOMPARE(Bytes(IniPath(all)), Bytes(IniPath(one)));
  }

  void readString_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    // The rows give "<def>" where the lookup must fail, so a default can't be confused with a
    // stored value or with an empty one.
    const QByteArray base = "[CAT]\r\nComPort=COM1\r\nPacing=3\r\n[INTERFACE]\r\nNoQSLColor=255\r\n";
    QTest::newRow("exact") << base << "CAT" << "ComPort" << "COM1";
    QTest::newRow("names any case") << base << "cat" << "COMPORT" << "COM1";
    QTest::newRow("file names any case")
        << QByteArray("[cAt]\r\ncomPORT=COM1\r\n") << "CAT" << "ComPort" << "COM1";
    QTest::newRow("second section") << base << "interface" << "noqslcolor" << "255";
    QTest::newRow("missing section") << base << "AUDIO" << "ComPort" << "<def>";
    QTest::newRow("missing key") << base << "CAT" << "Baud" << "<def>";
    QTest::newRow("key of other section") << base << "CAT" << "NoQSLColor" << "<def>";
    // A key above the first header belongs to no section and is not found through a later one.
    QTest::newRow("key before any section")
        << QByteArray("ComPort=COM9\r\n[CAT]\r\n") << "CAT" << "ComPort" << "<def>";
    QTest::newRow("blanks around name and value")
        << QByteArray("  [ CAT ]  \r\n \t ComPort \t=  COM 1 \t\r\n") << "CAT" << "ComPort"
        << "COM 1";
    // One matching pair of quotes is removed after the outer blanks are trimmed, so blanks inside
    // the quotes survive.
    QTest::newRow("double quotes") << QByteArray("[A]\r\nk=\" x y \"\r\n") << "A" << "k" << " x y ";
    QTest::newRow("single quotes") << QByteArray("[A]\r\nk='x'\r\n") << "A" << "k" << "x";
    QTest::newRow("unequal quotes") << QByteArray("[A]\r\nk=\"x'\r\n") << "A" << "k" << "\"x'";
    // One quote character can't be both the opening and the closing quote, so it stays as the
    // value.
    QTest::newRow("lone quote") << QByteArray("[A]\r\nk=\"\r\n") << "A" << "k" << "\"";
    QTest::newRow("empty value is no default")
        << QByteArray("[A]\r\nk=\r\n") << "A" << "k" << "";
    // Only the first equals sign separates name from value.
    QTest::newRow("equals in value") << QByteArray("[A]\r\nk=a=b\r\n") << "A" << "k" << "a=b";
    QTest::newRow("first duplicate key")
        << QByteArray("[A]\r\nk=1\r\nK=2\r\n") << "A" << "k" << "1";
    // The search ends with the first section that matches. The later [a] also matches without
    // regard to case, but its k=2 is never reached.
    QTest::newRow("first duplicate section")
        << QByteArray("[A]\r\nx=0\r\n[B]\r\n[a]\r\nk=2\r\n") << "A" << "k" << "<def>";
    QTest::newRow("comment is no key")
        << QByteArray("[A]\r\n;k=1\r\n") << "A" << "k" << "<def>";
    QTest::newRow("line without equals is no key")
        << QByteArray("[A]\r\nk\r\n") << "A" << "k" << "<def>";
    QTest::newRow("LF endings") << QByteArray("[A]\nk=v\n") << "A" << "k" << "v";
    QTest::newRow("no final line ending") << QByteArray("[A]\r\nk=v") << "A" << "k" << "v";
    // A header still opens section A when its closing bracket is missing.
    QTest::newRow("header without bracket")
        << QByteArray("[A\r\nk=v\r\n") << "A" << "k" << "v";
    QTest::newRow("slash in key")
        << QByteArray("[CAT]\r\nDOWN/UPStep=1 MHz\r\n") << "CAT" << "down/upstep" << "1 MHz";
    QTest::newRow("russian names any case")
        << ToCp1251(QString::fromUtf8("[Раздел]\r\nКлюч=Значение\r\n"))
        << QString::fromUtf8("РАЗДЕЛ") << QString::fromUtf8("ключ")
        << QString::fromUtf8("Значение");
    QTest::newRow("empty file") << QByteArray() << "A" << "k" << "<def>";
    // The length is given because the data starts with a zero byte, where the constructor would
    // otherwise stop: 12 bytes of garbage line, 5 of header and 5 of key line make 22.
    QTest::newRow("garbage bytes")
        << QByteArray("\x00\xff\x98garbage\r\n[A]\r\nk=v\r\n", 22) << "A" << "k" << "v";
  }
  void readString() {
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    TempAppDir dir;
    PutBytes(IniPath(dir), file);
    QCOMPARE(ProfileFile(IniPath(dir)).ReadString(section, key, "<def>"), expected);
  }

  void readMissingFileOrDirectoryGivesDefault() {
    TempAppDir dir;
    QCOMPARE(ProfileFile(IniPath(dir)).ReadString("CAT", "ComPort", "d"), QString("d"));
    QCOMPARE(ProfileFile(IniPath(dir)).ReadInteger("CAT", "Pacing", 7), 7);
    // A directory in the file's place exists but can't be read as a file; the result must still be
    // the default.
    QVERIFY(QDir(dir.path()).mkdir("options.ini"));
    QCOMPARE(ProfileFile(IniPath(dir)).ReadString("CAT", "ComPort", "d"), QString("d"));
  }

  void longValueCutTo2047() {
    TempAppDir dir;
    QByteArray value;
    // The repeating alphabet shows where the cut falls: the last letter kept has index 2046, and
    // 2046 % 26 = 18 gives 's'.
    for (int i = 0; i < 3000; ++i) value.append(char('a' + i % 26));
    PutBytes(IniPath(dir), "[A]\r\nk=" + value + "\r\nnext=1\r\n");
    const ProfileFile ini(IniPath(dir));
    QCOMPARE(ini.ReadString("A", "k", "d"), QString::fromLatin1(value.left(2047)));
    // The cut shortens only the returned value. The rest of the long line must not be taken for
    // new lines, and the key after it must still be found.
    QCOMPARE(ini.ReadInteger("A", "next", 0), 1);
  }

  void invalidBytesReadAndKept() {
    TempAppDir dir;
    // Windows-1251 assigns no character to byte 0x98, so it stands for input that has no regular
    // decoding.
    const QByteArray file = "[A]\r\nk=\x98x\x98\r\nother=\x98\r\n";
    PutBytes(IniPath(dir), file);
    ProfileFile ini(IniPath(dir));
    const QString v = ini.ReadString("A", "k", "d");
    // Each invalid byte becomes exactly one character, so x stays in the middle.
    QCOMPARE(v.size(), 3);
    QCOMPARE(v.at(1), QChar('x'));
    // Adding a key rewrites the file, yet the invalid bytes in the untouched lines must come
    // through unchanged.
    QVERIFY(ini.WriteString("A", "new", "1"));
    QCOMPARE(Bytes(IniPath(dir)), file + "new=1\r\n");
    // Writing the value read puts the same bytes back.
    QVERIFY(ini.WriteString("A", "k", v));
    QCOMPARE(Bytes(IniPath(dir)), file + "new=1\r\n");
  }

  void parseInteger_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<int>("value");
    QTest::newRow("decimal") << "12" << true << 12;
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("minus") << "-5" << true << -5;
    QTest::newRow("plus") << "+7" << true << 7;
    QTest::newRow("dollar hex") << "$1F" << true << 31;
    QTest::newRow("0x hex") << "0x1f" << true << 31;
    QTest::newRow("0X hex") << "0X1F" << true << 31;
    // Hex fills all 32 bits and is then read as signed: 0xFF000011 is 4278190097, and less
    // 4294967296 that is -16777199.
    QTest::newRow("hex wraps to negative") << "$FF000011" << true << -16777199;
    QTest::newRow("all ones") << "0xFFFFFFFF" << true << -1;
    QTest::newRow("max") << "2147483647" << true << 2147483647;
    // The cast keeps the column type int. Written as a plain literal, 2147483648 doesn't fit an
    // int, so its negation would have a wider type than the column accepts.
    QTest::newRow("min") << "-2147483648" << true << int(0x80000000u);
    // Decimal text must fit the signed range and doesn't wrap as hex does.
    QTest::newRow("above max") << "2147483648" << false << 0;
    QTest::newRow("below min") << "-2147483649" << false << 0;
    // This needs 33 bits, one more than hex may use.
    QTest::newRow("hex above 32 bits") << "$100000000" << false << 0;
    QTest::newRow("huge decimal") << "99999999999999999999999" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("trailing letters") << "12abc" << false << 0;
    QTest::newRow("inner blank") << "1 2" << false << 0;
    QTest::newRow("outer blanks") << " 12 " << false << 0;  // the read trims them first
    QTest::newRow("sign only") << "-" << false << 0;
    QTest::newRow("double sign") << "--5" << false << 0;
    QTest::newRow("dollar only") << "$" << false << 0;
    QTest::newRow("0x only") << "0x" << false << 0;
    // A sign is accepted only before decimal digits; negative hex is written through its top bit.
    QTest::newRow("signed hex") << "-$5" << false << 0;
    QTest::newRow("hex with sign inside") << "0x-1" << false << 0;
    QTest::newRow("bad hex digit") << "$1G" << false << 0;
    QTest::newRow("decimal point") << "1.5" << false << 0;
    // These are full-width Unicode digits. Only ASCII digits count, though Unicode classes both as
    // digits.
    QTest::newRow("other digits") << QString::fromUtf8("１２") << false << 0;
    QTest::newRow("words") << "abc" << false << 0;
  }
  void parseInteger() {
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(int, value);
    const std::optional<qint32> n = ProfileFile::ParseInteger(text);
    QCOMPARE(n.has_value(), isNumber);
    // The value column is a mere filler in rows that are not numbers, so it is compared only when
    // a number came back.
    if (isNumber) QCOMPARE(*n, value);
  }

  void readInteger_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");
    // ParseInteger refuses these blanks when called directly; here the string read has already
    // removed them.
    QTest::newRow("blanks around") << QByteArray(" 12 ") << 12;
    QTest::newRow("quoted") << QByteArray("\"12\"") << 12;
    QTest::newRow("hex") << QByteArray("$1F") << 31;
    QTest::newRow("garbage") << QByteArray("12abc") << -99;
    // An empty value gives the default here, whereas ReadString returns it as an empty string.
    QTest::newRow("empty") << QByteArray("") << -99;
    QTest::newRow("invalid byte") << QByteArray("1\x98") << -99;
  }
  void readInteger() {
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    TempAppDir dir;
    PutBytes(IniPath(dir), "[A]\r\nn=" + value + "\r\n");
    // The names differ in case from the file, so the integer read is shown to follow the same name
    // matching as the string read.
    QCOMPARE(ProfileFile(IniPath(dir)).ReadInteger("a", "N", -99), expected);
  }

  void write_data() {
    QTest::addColumn<QByteArray>("before");  // "<missing>" for no file
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("creates file") << QByteArray("<missing>") << "CAT" << "ComPort" << "COM1"
                                  << QByteArray("[CAT]\r\nComPort=COM1\r\n");
    // An empty value still writes its key line; it does not delete the key.
    QTest::newRow("empty file") << QByteArray() << "CAT" << "ComPort" << ""
                                << QByteArray("[CAT]\r\nComPort=\r\n");
    // The changed line loses its indent and the blanks around the equals sign but keeps the file's
    // spelling of the key. The other lines, even the meaningless X, stay as they were.
    QTest::newRow("replace in place, file spelling kept")
        << QByteArray("; note\r\n[cat]\r\n  comport = old \r\nX\r\nPacing=1\r\n") << "CAT"
        << "ComPort" << "COM2"
        << QByteArray("; note\r\n[cat]\r\ncomport=COM2\r\nX\r\nPacing=1\r\n");
    QTest::newRow("replace first duplicate only")
        << QByteArray("[A]\r\nk=1\r\nk=2\r\n") << "A" << "K" << "9"
        << QByteArray("[A]\r\nk=9\r\nk=2\r\n");
    // The new key goes after the section's last line that isn't blank, so the blank line still
    // separates it from [B].
    QTest::newRow("new key at end of its section")
        << QByteArray("[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n") << "a" << "k" << "v"
        << QByteArray("[A]\r\na=1\r\nk=v\r\n\r\n[B]\r\nb=2\r\n");
    // Comments and lines without an equals sign count as part of the section, so the key goes
    // below them.
    QTest::newRow("new key after garbage of its section")
        << QByteArray("[A]\r\na=1\r\nno equals here\r\n;c\r\n[B]\r\n") << "A" << "k" << "v"
        << QByteArray("[A]\r\na=1\r\nno equals here\r\n;c\r\nk=v\r\n[B]\r\n");
    QTest::newRow("new key in empty last section") << QByteArray("[A]\r\n") << "A" << "k" << "v"
                                                   << QByteArray("[A]\r\nk=v\r\n");
    // A new section follows everything already there, including the blank line at the end.
    QTest::newRow("new section at end")
        << QByteArray("garbage\r\n[A]\r\na=1\r\n\r\n") << "B" << "k" << "v"
        << QByteArray("garbage\r\n[A]\r\na=1\r\n\r\n[B]\r\nk=v\r\n");
    // The old last line must get an ending first, or the new key would run on into its value.
    QTest::newRow("no final line ending")
        << QByteArray("[A]\r\na=1") << "A" << "b" << "2" << QByteArray("[A]\r\na=1\r\nb=2\r\n");
    // A CR at the end of a last line without ending is part of its text: the ending added
    // after it must not turn it into a CR LF (the key's value would lose the CR).
    QTest::newRow("last line ending in CR keeps it")
        << QByteArray("[A]\na=1\nb=2\r") << "B" << "k" << "v"
        << QByteArray("[A]\na=1\nb=2\r\r\n[B]\nk=v\n");
    // Added lines take the line ending the file already uses; CR LF is for files that have none
    // yet.
    QTest::newRow("LF file stays LF")
        << QByteArray("[A]\na=1\n") << "B" << "b" << "2" << QByteArray("[A]\na=1\n[B]\nb=2\n");
    // A replaced line keeps its own ending, here CR LF, although the lines around it end in LF.
    QTest::newRow("mixed endings kept")
        << QByteArray("[A]\na=1\r\nc=3\n") << "A" << "a" << "2"
        << QByteArray("[A]\na=2\r\nc=3\n");
    QTest::newRow("key of the same name elsewhere untouched")
        << QByteArray("[B]\r\nk=1\r\n[A]\r\n") << "A" << "k" << "2"
        << QByteArray("[B]\r\nk=1\r\n[A]\r\nk=2\r\n");
    QTest::newRow("russian in code page")
        << QByteArray("<missing>") << QString::fromUtf8("Раздел") << QString::fromUtf8("Ключ")
        << QString::fromUtf8("Знач")
        << QByteArray("[\xD0\xE0\xE7\xE4\xE5\xEB]\r\n\xCA\xEB\xFE\xF7=\xC7\xED\xE0\xF7\r\n");
    // The code page has no é, so that character is lost on writing and can't be read back.
    QTest::newRow("unmappable as question mark")
        << QByteArray("<missing>") << "A" << "k" << QString::fromUtf8("café")
        << QByteArray("[A]\r\nk=caf?\r\n");
    // CR and LF each become one blank, hence two blanks before [B] and one after. Left alone, they
    // would let a value start a new section in the file.
    QTest::newRow("line breaks in value as blanks")
        << QByteArray("[A]\r\nz=0\r\n") << "A" << "k" << "a\r\n[B]\nb"
        << QByteArray("[A]\r\nz=0\r\nk=a  [B] b\r\n");
  }
  void write() {
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    TempAppDir dir;
    // The marker text is needed because an empty array already stands for an existing empty file.
    if (before != "<missing>") PutBytes(IniPath(dir), before);
    ProfileFile ini(IniPath(dir));
    QVERIFY(ini.WriteString(section, key, value));
    QCOMPARE(Bytes(IniPath(dir)), after);
  }

  void writtenValueReadsBack_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "100 kHz";
    QTest::newRow("russian") << QString::fromUtf8("Привет");
    QTest::newRow("empty") << "";
  }
  void writtenValueReadsBack() {
    QFETCH(QString, value);
    TempAppDir dir;
    ProfileFile ini(IniPath(dir));
    QVERIFY(ini.WriteString("CAT", "DOWN/UPStep", value));
    // Reading under names in another case and with a default that differs from each value shows
    // that the written line itself was found.
    QCOMPARE(ini.ReadString("cat", "down/upstep", "<def>"), value);
  }

  void writeInteger() {
    TempAppDir dir;
    ProfileFile ini(IniPath(dir));
    QVERIFY(ini.WriteInteger("INTERFACE", "NoQSLColor", -16777199));
    QVERIFY(ini.WriteInteger("INTERFACE", "Zero", 0));
    QCOMPARE(Bytes(IniPath(dir)), QByteArray("[INTERFACE]\r\nNoQSLColor=-16777199\r\nZero=0\r\n"));
    QCOMPARE(ini.ReadInteger("INTERFACE", "NoQSLColor", 0), -16777199);
  }

  void writeFailsWhenPathIsDirectory() {
    TempAppDir dir;
    QVERIFY(QDir(dir.path()).mkdir("options.ini"));
    ProfileFile ini(IniPath(dir));
    QVERIFY(!ini.WriteString("CAT", "ComPort", "COM1"));
    // The failed write must not remove or replace the directory that is in its way.
    QVERIFY(QFileInfo(IniPath(dir)).isDir());
    QCOMPARE(ProfileFile::WriteErrorText(IniPath(dir)), "Unable to write to " + IniPath(dir));
  }

  void writeFailureLeavesFileIntact() {
    TempAppDir dir;
    const QByteArray file = "; mine\r\n[CAT]\r\nComPort=COM1\r\n";
    PutBytes(IniPath(dir), file);
    ProfileFile ini(IniPath(dir));
    {
      FileSizeLimit limit(8);  // any rewrite of the file exceeds it
      // This write replaces a line and the next one adds a line, so both kinds of rewrite meet the
      // limit.
      QVERIFY(!ini.WriteString("CAT", "ComPort", "COM2"));
      QVERIFY(!ini.WriteString("CAT", "Pacing", "3"));
    }
    QCOMPARE(Bytes(IniPath(dir)), file);
    // A failed write must not leave a temporary file beside the settings either.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"options.ini"});
    // With the limit gone, the same object can write again; an earlier failure does not stick.
    QVERIFY(ini.WriteString("CAT", "ComPort", "COM2"));
  }

  void writeFailsInReadOnlyPlaces() {
    if (::geteuid() == 0) QSKIP("permissions do not bind root");
    TempAppDir dir;
    const QString sub = dir.path() + "/ro";
    QVERIFY(QDir().mkdir(sub));
    // Without write permission on the directory, no entry can be created in it, neither the
    // settings file nor a temporary one.
    QVERIFY(QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QVERIFY(!ProfileFile(sub + "/options.ini").WriteString("CAT", "ComPort", "COM1"));
    QVERIFY(!QFile::exists(sub + "/options.ini"));
    QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                   QFileDevice::ExeOwner);

    const QByteArray file = "[CAT]\r\nComPort=COM1\r\n";
    PutBytes(IniPath(dir), file);
    // The directory stays writable here, so putting a new file in place of the old one would be
    // possible. A read-only file must be refused all the same.
    QVERIFY(QFile::setPermissions(IniPath(dir), QFileDevice::ReadOwner));
    QVERIFY(!ProfileFile(IniPath(dir)).WriteString("CAT", "ComPort", "COM2"));
    QCOMPARE(Bytes(IniPath(dir)), file);
  }
};

// This main creates a QCoreApplication without a GUI, so the tests need no display. The moc file
// is included below because the Q_OBJECT class is defined in this source file rather than in a
// header.
QTEST_GUILESS_MAIN(TestProfileFile)
#include "test_profilefile.moc"
