// Windows-1251 at the file boundary: the system converter and the built-in table agree,
// every byte survives a round trip, and what the code page cannot hold becomes "?".
#include "platform/CodePage.h"

#include <QtTest>

class TestCodePage : public QObject {
  Q_OBJECT

 private slots:
  void everyByteRoundTrips() {
    QByteArray all;
    for (int i = 0; i < 256; ++i) all.append(char(i));
    const QString text = FromCp1251(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(ToCp1251(text), all);
    QCOMPARE(FromCp1251ByTable(all), text);
    QCOMPARE(ToCp1251ByTable(text), all);
  }

  void knownLetters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << QStringLiteral("COM1=100 kHz") << QByteArray("COM1=100 kHz");
    QTest::newRow("russian") << QString::fromUtf8("Привет, Ёё!")
                             << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2, \xA8\xB8!");
    QTest::newRow("punctuation") << QString::fromUtf8("№ € — «»")
                                 << QByteArray("\xB9 \x88 \x97 \xAB\xBB");
    QTest::newRow("unassigned 0x98") << QString(QChar(0x98)) << QByteArray("\x98");
  }
  void knownLetters() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(ToCp1251(text), bytes);
    QCOMPARE(FromCp1251(bytes), text);
    QCOMPARE(ToCp1251ByTable(text), bytes);
    QCOMPARE(FromCp1251ByTable(bytes), text);
  }

  void unmappableBecomesQuestionMark_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("latin accent") << QString::fromUtf8("café") << QByteArray("caf?");
    QTest::newRow("cjk") << QString::fromUtf8("a中b") << QByteArray("a?b");
    // A character outside the basic plane is one character, so one "?".
    QTest::newRow("emoji") << QString::fromUtf8("x\xF0\x9F\x98\x80y") << QByteArray("x?y");
    // A real control character 0x1A is no substitute and stays.
    QTest::newRow("ctrl-z stays") << (QStringLiteral("a") + QChar(0x1A) + QString::fromUtf8("é"))
                                  << QByteArray("a\x1A?");
    QTest::newRow("greek") << QString::fromUtf8("Ωmega") << QByteArray("?mega");
  }
  void unmappableBecomesQuestionMark() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(ToCp1251(text), bytes);
    QCOMPARE(ToCp1251ByTable(text), bytes);
  }

  void emptyStaysEmpty() {
    QVERIFY(ToCp1251(QString()).isEmpty());
    QVERIFY(FromCp1251(QByteArray()).isEmpty());
  }
};

QTEST_GUILESS_MAIN(TestCodePage)
#include "test_codepage.moc"
