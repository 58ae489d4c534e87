// Stable /dev/serial/by-id names listed beside the plain device paths, on a directory of
// real files and links standing in for /dev.
#include "platform/SerialPorts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Builds a small device tree in a temporary folder and compares the whole list WithStableNames
// returns, order included. Each plain path keeps its place and is followed by the by-id links that
// resolve to it. Entries without a link stay as they are.
class TestSerialPorts : public QObject {
  Q_OBJECT

 private slots:
  void stableNamesFollowTheirDevice() {
    QTemporaryDir dev;
    QVERIFY(dev.isValid());
    const QString root = dev.path();
    // ttyUSB7 is listed below but not created: a plain path stays in the result even when no such
    // file exists.
    for (const char* name : {"ttyUSB0", "ttyUSB1", "ttyS0"}) {
      QFile f(root + "/" + name);
      QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(root).mkpath("serial/by-id"));
    const QString byId = root + "/serial/by-id";
    // Links as udev makes them: relative, named after the adapter.
    QVERIFY(QFile::link("../../ttyUSB1", byId + "/usb-FTDI_FT232R_A50285BI-if00-port0"));
    QVERIFY(QFile::link("../../ttyUSB0", byId + "/usb-Prolific_PL2303-if00-port0"));
    // A second link to ttyUSB0, made after the Prolific one but expected before it: links to one
    // device come in name order.
    QVERIFY(QFile::link("../../ttyUSB0", byId + "/usb-Another_Name_For_It-if00"));
    QVERIFY(QFile::link("../../ttyACM9", byId + "/usb-Unplugged-if00"));  // leads nowhere

    const QStringList plain{root + "/ttyS0", root + "/ttyUSB0", root + "/ttyUSB1",
                            root + "/ttyUSB7"};
    QCOMPARE(WithStableNames(plain, byId),
             (QStringList{root + "/ttyS0", root + "/ttyUSB0",
                          byId + "/usb-Another_Name_For_It-if00",
                          byId + "/usb-Prolific_PL2303-if00-port0", root + "/ttyUSB1",
                          byId + "/usb-FTDI_FT232R_A50285BI-if00-port0", root + "/ttyUSB7"}));
  }

  void withoutTheFolderThePlainListStays() {
    const QStringList plain{"/dev/ttyS0", "COM1"};
    QCOMPARE(WithStableNames(plain, "/nonexistent/serial/by-id"), plain);
    QCOMPARE(WithStableNames({}, "/nonexistent"), QStringList());
  }
};

QTEST_GUILESS_MAIN(TestSerialPorts)
#include "test_serialports.moc"
