// The serial link: command blocks, opening and configuring the port, and the reader that
// turns the radio's answers into 29-byte status blocks. Runs against a simulated radio on a
// real pseudo-terminal.
#include "rig/ft840/CommCAT.h"
#include "fixtures/PortHolder.h"
#include "fixtures/SimRadio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <time.h>
#include <unistd.h>

Q_DECLARE_METATYPE(CatCommandKind)
Q_DECLARE_METATYPE(CatBlock)

namespace {

// Stands in for the main window: collects what the reader posts.
class Receiver : public QObject {
 public:
  std::vector<StatusBlock> blocks;
  int switchOffs = 0;
  std::thread::id deliveredOn;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == StatusBlockEvent::eventType()) {
      blocks.push_back(static_cast<StatusBlockEvent*>(e)->block);
      deliveredOn = std::this_thread::get_id();
      return true;
    }
    if (e->type() == CatSwitchOffEvent::eventType()) {
      ++switchOffs;
      return true;
    }
    return QObject::event(e);
  }
};

CatBlock Block(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4,
               std::uint8_t b5) {
  return CatBlock{b1, b2, b3, b4, b5};
}

StatusBlock Numbered(std::uint8_t start) {
  StatusBlock b{};
  for (int i = 0; i < kStatusBlockSize; ++i) b[i] = static_cast<std::uint8_t>(start + i);
  return b;
}

QByteArray Bytes(const StatusBlock& b, int count = kStatusBlockSize) {
  return QByteArray(reinterpret_cast<const char*>(b.data()), count);
}

double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

// One poll as the panel sends it: waiting input dropped, then the three requests in order.
bool Poll() {
  DiscardCatInput();
  return SendCatCommand(CatCommandKind::ReadMeter) && SendCatCommand(CatCommandKind::ReadFlags) &&
         SendCatCommand(CatCommandKind::StatusUpdate);
}


constexpr int kPromptMs = 3000;  // "at once", generously, for a loaded machine

}  // namespace

class TestCommCat : public QObject {
  Q_OBJECT

  Receiver receiver;

 private slots:
  void init() {
    receiver.blocks.clear();
    receiver.switchOffs = 0;
    SetCatReceiver(&receiver);
  }

  void cleanup() {
    // A failing test must not leave the port open for the next one.
    if (CatPortIsOpen()) QVERIFY(CloseCatPort());
    QVERIFY(!CatPortIsOpen());
  }

  void buildsCommandBlocks_data() {
    QTest::addColumn<CatCommandKind>("kind");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("third");
    QTest::addColumn<int>("fourth");
    QTest::addColumn<CatBlock>("expected");  // byte 1 first, as on the line

    using K = CatCommandKind;
    // Every kind with all four arguments set, so that each byte a kind ignores shows up.
    QTest::newRow("Pacing") << K::Pacing << 7 << 0x11 << 0x22 << 0x33 << Block(0, 0, 0, 7, 0x0E);
    QTest::newRow("ReadFlags") << K::ReadFlags << 1 << 2 << 3 << 4 << Block(0, 0, 0, 0, 0xFA);
    QTest::newRow("ReadMeter") << K::ReadMeter << 1 << 2 << 3 << 4 << Block(0, 0, 0, 0, 0xF7);
    QTest::newRow("StatusUpdate, first 0") << K::StatusUpdate << 0 << 0 << 0 << 0
                                           << Block(0, 0, 0, 2, 0x10);
    QTest::newRow("StatusUpdate, first 9") << K::StatusUpdate << 9 << 5 << 6 << 7
                                           << Block(0, 0, 0, 2, 0x10);
    QTest::newRow("Split on") << K::Split << 1 << 9 << 9 << 9 << Block(0, 0, 0, 1, 0x01);
    QTest::newRow("Lock off") << K::Lock << 0 << 9 << 9 << 9 << Block(0, 0, 0, 0, 0x04);
    QTest::newRow("VfoSelect B") << K::VfoSelect << 1 << 9 << 9 << 9 << Block(0, 0, 0, 1, 0x05);
    QTest::newRow("Up 1 MHz") << K::Up << 0 << 1 << 9 << 9 << Block(0, 0, 1, 0, 0x07);
    QTest::newRow("Up 100 kHz") << K::Up << 0 << 0 << 9 << 9 << Block(0, 0, 0, 0, 0x07);
    QTest::newRow("Down 1 MHz") << K::Down << 0 << 1 << 9 << 9 << Block(0, 0, 1, 0, 0x08);
    QTest::newRow("Mode USB") << K::Mode << 1 << 0 << 0 << 0 << Block(0, 0, 0, 1, 0x0C);
    QTest::newRow("Mode FM, extra args") << K::Mode << 6 << 7 << 8 << 9 << Block(0, 0, 0, 6, 0x0C);
    QTest::newRow("Mox transmit") << K::Mox << 1 << 9 << 9 << 9 << Block(0, 0, 0, 1, 0x0F);
    QTest::newRow("VfoCopy") << K::VfoCopy << 0 << 9 << 9 << 9 << Block(0, 0, 0, 0, 0x85);
    QTest::newRow("FreqStep down") << K::FreqStep << 1 << 9 << 9 << 9 << Block(0, 0, 0, 1, 0x8E);
    QTest::newRow("SetFrequency 7 040.00") << K::SetFrequency << 0x00 << 0x70 << 0x40 << 0x00
                                           << Block(0x00, 0x40, 0x70, 0x00, 0x0A);
    QTest::newRow("SetFrequency 1 840.00") << K::SetFrequency << 0x00 << 0x18 << 0x40 << 0x00
                                           << Block(0x00, 0x40, 0x18, 0x00, 0x0A);
    QTest::newRow("SetFrequency 14 100.00") << K::SetFrequency << 0x01 << 0x41 << 0x00 << 0x00
                                            << Block(0x00, 0x00, 0x41, 0x01, 0x0A);
    QTest::newRow("SetFrequency 28 200.00") << K::SetFrequency << 0x02 << 0x82 << 0x00 << 0x00
                                            << Block(0x00, 0x00, 0x82, 0x02, 0x0A);
    QTest::newRow("SetFrequency 123 456.78") << K::SetFrequency << 0x12 << 0x34 << 0x56 << 0x78
                                             << Block(0x78, 0x56, 0x34, 0x12, 0x0A);
  }

  void buildsCommandBlocks() {
    QFETCH(CatCommandKind, kind);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, third);
    QFETCH(int, fourth);
    QFETCH(CatBlock, expected);
    QCOMPARE(BuildCatCommand(kind, first, second, third, fourth), expected);

    // The same block goes on the line.
    SimRadio radio;
    radio.setBehaviour(SimRadio::Behaviour::Silent);
    QVERIFY(radio.isOk());
    QVERIFY(OpenCatPort(radio.portName()));
    QVERIFY(SendCatCommand(kind, first, second, third, fourth));
    QVERIFY(radio.waitForBlocks(1));
    QCOMPARE(radio.received().front(), expected);
  }

  void kindOutsideTheTableSendsNothing() {
    QCOMPARE(BuildCatCommand(static_cast<CatCommandKind>(14), 1, 2, 3, 4), CatBlock{});
    SimRadio radio;
    QVERIFY(OpenCatPort(radio.portName()));
    QVERIFY(!SendCatCommand(static_cast<CatCommandKind>(200), 1, 2, 3, 4));
    QVERIFY(SendCatCommand(CatCommandKind::VfoCopy));
    QVERIFY(radio.waitForBlocks(1));
    QCOMPARE(radio.received().front(), Block(0, 0, 0, 0, 0x85));
  }

  void sendWhileClosedSendsNothing() {
    SimRadio radio;
    QVERIFY(radio.isOk());
    QVERIFY(!CatPortIsOpen());
    QVERIFY(!SendCatCommand(CatCommandKind::Mode, 1));
    QVERIFY(!SendCatCommand(CatCommandKind::StatusUpdate));
    // After a session has ended as well.
    QVERIFY(OpenCatPort(radio.portName()));
    QVERIFY(CloseCatPort());
    QVERIFY(!SendCatCommand(CatCommandKind::Mox, 1));
    // A marker sent in a new session is the first block the radio hears: nothing before it
    // was on the line.
    QVERIFY(OpenCatPort(radio.portName()));
    const CatBlock marker = BuildCatCommand(CatCommandKind::VfoCopy, 0xA5);
    QVERIFY(SendCatCommand(CatCommandKind::VfoCopy, 0xA5));
    QVERIFY(radio.waitForBlocks(1));
    QCOMPARE(radio.received().front(), marker);
    QVERIFY(CloseCatPort());
  }

  void openFailsOnWhatIsNotASerialPort_data() {
    QTest::addColumn<QString>("which");
    QTest::newRow("missing device") << "missing";
    QTest::newRow("regular file") << "file";
    QTest::newRow("directory") << "dir";
    QTest::newRow("empty name") << "empty";
    QTest::newRow("not a tty device") << "null";
  }

  void openFailsOnWhatIsNotASerialPort() {
    QFETCH(QString, which);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString name;
    if (which == "missing") name = dir.filePath("ttyUSB9");
    if (which == "file") {
      name = dir.filePath("ttyS0");
      QFile f(name);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("x");
    }
    if (which == "dir") name = dir.path();
    if (which == "null") name = "/dev/null";
    QVERIFY(!OpenCatPort(name));
    QVERIFY(!CatPortIsOpen());
    QVERIFY(!SendCatCommand(CatCommandKind::ReadMeter));
    // Nothing was created in the device's place.
    if (which == "missing") QVERIFY(!QFile::exists(name));
    QVERIFY(CloseCatPort());  // nothing open: nothing to fail
  }

  void portHeldByAnotherOpenerIsRefused() {
    SimRadio radio;
    QVERIFY(radio.isOk());
    const QByteArray path = QFile::encodeName(radio.portName());

    // Another program holds the line.
    const int other = ::open(path.constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    QVERIFY(other >= 0);
    QCOMPARE(flock(other, LOCK_EX | LOCK_NB), 0);
    QVERIFY(!OpenCatPort(radio.portName()));
    QVERIFY(!CatPortIsOpen());
    ::close(other);

    // Another program has made the tty exclusive (a privileged opener is not stopped by that).
    QCOMPARE(ioctl(radio.slaveFd(), TIOCEXCL), 0);
    QVERIFY(!OpenCatPort(radio.portName()));
    QVERIFY(!CatPortIsOpen());
    QCOMPARE(ioctl(radio.slaveFd(), TIOCNXCL), 0);

    // Free again: it opens.
    QVERIFY(OpenCatPort(radio.portName()));
  }

  void portOpenInAnotherProcessIsRefused() {
    // A program that takes neither the lock nor the exclusive flag, in another process.
    SimRadio radio;
    QVERIFY(radio.isOk());
    PortHolder other(radio.portName());
    QVERIFY(other.isHolding());
    QVERIFY(!OpenCatPort(radio.portName()));
    QVERIFY(!CatPortIsOpen());
    // The same device under another name is the same port.
    QTemporaryDir dir;
    const QString alias = dir.filePath(QStringLiteral("by-id-radio"));
    QVERIFY(QFile::link(radio.portName(), alias));
    QVERIFY(!OpenCatPort(alias));
    QVERIFY(!CatPortIsOpen());
    // Our own descriptors do not count (the radio holds one in this process), and the port
    // opens once the other program has let go.
    other.release();
    QVERIFY(OpenCatPort(alias));
  }

  void openPortIsExclusive() {
    SimRadio radio;
    QVERIFY(OpenCatPort(radio.portName()));
    const QByteArray path = QFile::encodeName(radio.portName());

    int excl = 0;
    QCOMPARE(ioctl(radio.slaveFd(), TIOCGEXCL, &excl), 0);
    QVERIFY(excl != 0);
    const int second = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (geteuid() != 0) {
      QVERIFY(second < 0);  // TIOCEXCL keeps everybody but a privileged opener out
    } else {
      QVERIFY(second >= 0);
      QVERIFY(flock(second, LOCK_EX | LOCK_NB) != 0);  // and the lock keeps out the rest
      ::close(second);
    }
    // One port at most: a second open is refused and the first keeps working.
    QVERIFY(!OpenCatPort(radio.portName()));
    QVERIFY(CatPortIsOpen());
    QVERIFY(SendCatCommand(CatCommandKind::Lock, 1));
    QVERIFY(radio.waitForBlocks(1));

    // Closing gives the line back to everybody.
    QVERIFY(CloseCatPort());
    QCOMPARE(ioctl(radio.slaveFd(), TIOCGEXCL, &excl), 0);
    QCOMPARE(excl, 0);
    const int after = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    QVERIFY(after >= 0);
    QCOMPARE(flock(after, LOCK_EX | LOCK_NB), 0);
    ::close(after);
    QVERIFY(OpenCatPort(radio.portName()));
  }

  void configuresTheLine() {
    SimRadio radio;
    QVERIFY(radio.isOk());
    // Start from a cooked line with the wrong framing, as a port may have been left.
    termios before{};
    QCOMPARE(tcgetattr(radio.slaveFd(), &before), 0);
    before.c_iflag |= ICRNL | IXON | IXOFF | ISTRIP;
    before.c_oflag |= OPOST | ONLCR;
    before.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
    before.c_cflag = (before.c_cflag & ~CSIZE) | CS7 | PARENB;
    before.c_cflag &= ~(CSTOPB | CLOCAL);
    before.c_cflag |= CRTSCTS;
    cfsetispeed(&before, B9600);
    cfsetospeed(&before, B9600);
    QCOMPARE(tcsetattr(radio.slaveFd(), TCSANOW, &before), 0);

    QVERIFY(OpenCatPort(radio.portName()));
    termios t{};
    QCOMPARE(tcgetattr(radio.slaveFd(), &t), 0);
    QCOMPARE(cfgetispeed(&t), speed_t(B4800));
    QCOMPARE(cfgetospeed(&t), speed_t(B4800));
    QCOMPARE(t.c_cflag & CSIZE, tcflag_t(CS8));
    QVERIFY(t.c_cflag & CSTOPB);
    QVERIFY(!(t.c_cflag & PARENB));
    QVERIFY(t.c_cflag & CREAD);
    QVERIFY(t.c_cflag & CLOCAL);
    QVERIFY(!(t.c_cflag & CRTSCTS));
    QVERIFY(!(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)));
    QVERIFY(!(t.c_iflag & (ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP | PARMRK)));
    QVERIFY(!(t.c_oflag & OPOST));
    QCOMPARE(int(t.c_cc[VMIN]), 0);
    QCOMPARE(int(t.c_cc[VTIME]), 0);
  }

  void lineIsEightBitClean() {
    // Bytes a cooked line would eat or change: XON/XOFF, CR/LF, interrupt, erase, high bit.
    SimRadio radio;
    radio.setBehaviour(SimRadio::Behaviour::Silent);
    QVERIFY(OpenCatPort(radio.portName()));
    StatusBlock tricky{};
    const std::uint8_t special[] = {0x11, 0x13, 0x0D, 0x0A, 0x03, 0x1A, 0x1C, 0x04,
                                    0x7F, 0xFF, 0x80, 0x00, 0x15, 0x17, 0x12, 0x16};
    for (int i = 0; i < kStatusBlockSize; ++i)
      tricky[i] = special[i % sizeof special] ^ (i >= 16 ? 0x80 : 0);
    QVERIFY(radio.writeRaw(Bytes(tricky)));
    QTRY_COMPARE_WITH_TIMEOUT(receiver.blocks.size(), size_t(1), 5000);
    QCOMPARE(receiver.blocks.front(), tricky);

    QVERIFY(SendCatCommand(CatCommandKind::SetFrequency, 0x99, 0x13, 0x11, 0x0D));
    QVERIFY(SendCatCommand(CatCommandKind::Pacing, 0xFF));
    QVERIFY(radio.waitForBlocks(2));
    QCOMPARE(radio.received()[0], Block(0x0D, 0x11, 0x13, 0x99, 0x0A));
    QCOMPARE(radio.received()[1], Block(0, 0, 0, 0xFF, 0x0E));
  }

  void pollIsAnsweredWithOneBlock() {
    SimRadio radio;
    SimRadio::State s;
    s.frequency = 1410000;  // 14 100.00 kHz
    s.modeCode = 1;
    s.meter = 0xC8;
    s.flags1 = 0x85;
    s.flags2 = 0xA4;
    s.flags3 = 0xA0;
    s.statusFlags = 0x40;
    s.toneFlags = 0x18;
    radio.setState(s);
    QVERIFY(OpenCatPort(radio.portName()));
    QVERIFY(Poll());
    QTRY_COMPARE_WITH_TIMEOUT(receiver.blocks.size(), size_t(1), 5000);
    const StatusBlock b = receiver.blocks.front();
    QCOMPARE(b, radio.statusBlock());
    QCOMPARE(b[0], std::uint8_t(0xC8));
    QCOMPARE(b[5], std::uint8_t(0x85));
    QCOMPARE(b[6], std::uint8_t(0xA4));
    QCOMPARE(b[7], std::uint8_t(0xA0));
    QCOMPARE(b[10], std::uint8_t(0x40));
    QCOMPARE((b[12] << 16) | (b[13] << 8) | b[14], 1410000);
    QCOMPARE(b[17], std::uint8_t(1));
    QCOMPARE(b[19], std::uint8_t(0x18));
    // Delivered to the receiver on its own (this) thread, not the reader's.
    QCOMPARE(receiver.deliveredOn, std::this_thread::get_id());
    QCOMPARE(receiver.switchOffs, 0);

    // Several polls in a row: one block each.
    for (int i = 0; i < 4; ++i) {
      QVERIFY(Poll());
      QVERIFY(radio.waitForBlocks(3 * (i + 2)));
      QTRY_COMPARE_WITH_TIMEOUT(receiver.blocks.size(), size_t(i + 2), 5000);
    }
  }

  void commandsReachTheRadioState() {
    // The radio's view of what was sent, seen back through the status blocks.
    SimRadio radio;
    QVERIFY(OpenCatPort(radio.portName()));
    QVERIFY(SendCatCommand(CatCommandKind::SetFrequency, 0x00, 0x18, 0x40, 0x00));
    QVERIFY(SendCatCommand(CatCommandKind::Mode, 3));
    QVERIFY(SendCatCommand(CatCommandKind::Split, 1));
    QVERIFY(SendCatCommand(CatCommandKind::Up, 0, 1));
    QVERIFY(Poll());
    QTRY_COMPARE_WITH_TIMEOUT(receiver.blocks.size(), size_t(1), 5000);
    const StatusBlock b = receiver.blocks.front();
    QCOMPARE((b[12] << 16) | (b[13] << 8) | b[14], 284000);  // 1 840.00 + 1 MHz
    QCOMPARE(b[17], std::uint8_t(2));                         // CW
    QVERIFY(b[5] & 0x04);
    QVERIFY(b[10] & 0x40);
  }

  void restOfABurstIsDiscarded() {
    SimRadio radio;
    QVERIFY(OpenCatPort(radio.portName()));
    QByteArray forty;
    for (int i = 0; i < 40; ++i) forty.append(char(0x40 + i));
    QVERIFY(radio.writeRaw(forty));
    QTRY_COMPARE_WITH_TIMEOUT(receiver.blocks.size(), size_t(1), 5000);
    QCOMPARE(Bytes(receiver.blocks.front()), forty.left(29));

    // The 11 left over do not start the next block: had they, the next block would be cut
    // into two halves of different blocks.
    const StatusBlock next = Numbered(0xA0);
    QVERIFY(radio.writeRaw(Bytes(next)));
    QTRY_COMPARE_WITH_TIMEOUT(receiver.blocks.size(), size_t(2), 5000);
    QCOMPARE(receiver.blocks[1], next);
  }

  void partialBlockWaitsForTheRest() {
    SimRadio radio;
    QVERIFY(OpenCatPort(radio.portName()));
    const StatusBlock whole = Numbered(1);
    QVERIFY(radio.writeRaw(Bytes(whole, 28)));
    QTest::qWait(500);
    QCOMPARE(receiver.blocks.size(), size_t(0));

    // The reader sleeps meanwhile rather than spinning on the queued bytes.
    const double cpu0 = ProcessCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(1000);
    const double cpu = ProcessCpuSeconds() - cpu0;
    QVERIFY2(cpu < 0.25 * wall.elapsed() / 1000.0, qPrintable(QString::number(cpu)));
    QCOMPARE(receiver.blocks.size(), size_t(0));

    QVERIFY(radio.writeRaw(QByteArray(1, char(whole[28]))));
    QTRY_COMPARE_WITH_TIMEOUT(receiver.blocks.size(), size_t(1), 5000);
    QCOMPARE(receiver.blocks.front(), whole);
  }

  void blockArrivingInDribsIsAssembled() {
    SimRadio radio;
    QVERIFY(OpenCatPort(radio.portName()));
    const StatusBlock whole = Numbered(0x30);
    const QByteArray all = Bytes(whole);
    for (int at = 0; at < all.size(); at += 3) {
      QVERIFY(radio.writeRaw(all.mid(at, 3)));
      QTest::qWait(10);
    }
    QTRY_COMPARE_WITH_TIMEOUT(receiver.blocks.size(), size_t(1), 5000);
    QCOMPARE(receiver.blocks.front(), whole);
  }

  void closeWhileReaderWaitsIsPrompt() {
    SimRadio radio;
    QVERIFY(OpenCatPort(radio.portName()));
    QTest::qWait(100);  // let the reader settle into its wait
    QElapsedTimer t;
    t.start();
    QVERIFY(CloseCatPort());
    QVERIFY2(t.elapsed() < kPromptMs, qPrintable(QString::number(t.elapsed())));
    QVERIFY(!CatPortIsOpen());

    // Nothing is read or posted after the close.
    QVERIFY(radio.writeRaw(Bytes(Numbered(0))));
    QTest::qWait(300);
    QCOMPARE(receiver.blocks.size(), size_t(0));
    QCOMPARE(receiver.switchOffs, 0);
  }

  void blockNotYetDeliveredIsDroppedAtClose() {
    SimRadio radio;
    QVERIFY(OpenCatPort(radio.portName()));
    QVERIFY(radio.writeRaw(Bytes(Numbered(0))));
    // The reader has taken the whole block, and so handed it over, while this thread has
    // delivered nothing.
    QVERIFY(radio.waitUntilProgramHasRead());
    QVERIFY(CloseCatPort());
    // Nor does it reach the next session.
    QVERIFY(OpenCatPort(radio.portName()));
    QCoreApplication::processEvents();
    QCOMPARE(receiver.blocks.size(), size_t(0));
    // That session's own blocks do.
    const StatusBlock next = Numbered(0x70);
    QVERIFY(radio.writeRaw(Bytes(next)));
    QTRY_COMPARE_WITH_TIMEOUT(receiver.blocks.size(), size_t(1), 5000);
    QCOMPARE(receiver.blocks.front(), next);
  }

  void waitingBlockIsReplacedByTheNewest() {
    // The receiver is busy (this thread delivers nothing) while five blocks come in: it then
    // gets the newest, not a backlog.
    SimRadio radio;
    radio.setBehaviour(SimRadio::Behaviour::Silent);
    QVERIFY(OpenCatPort(radio.portName()));
    for (int i = 0; i < 5; ++i) {
      DiscardCatInput();  // as a poll does: the previous block is complete, nothing is cut
      QVERIFY(radio.writeRaw(Bytes(Numbered(std::uint8_t(0x10 * i)))));
      QVERIFY(radio.waitUntilProgramHasRead());
    }
    QTRY_VERIFY_WITH_TIMEOUT(!receiver.blocks.empty() && receiver.blocks.back() == Numbered(0x40),
                             5000);
    // The one collected at once may have been the fourth, if the fifth was still on its way.
    QVERIFY2(receiver.blocks.size() <= 2, qPrintable(QString::number(receiver.blocks.size())));
  }

  void floodKeepsOneBlockWaiting() {
    SimRadio radio;
    radio.setBehaviour(SimRadio::Behaviour::Flood);
    QVERIFY(OpenCatPort(radio.portName()));
    // A busy receiver: the flood puts 8 MB on the line while nothing is delivered.
    QVERIFY(radio.waitForFlooded(radio.floodedBytes() + 8 * 1024 * 1024, 60000));
    QCoreApplication::sendPostedEvents();
    QVERIFY2(receiver.blocks.size() <= 2, qPrintable(QString::number(receiver.blocks.size())));
    QVERIFY(!receiver.blocks.empty());
    radio.setBehaviour(SimRadio::Behaviour::Silent);
    QVERIFY(CloseCatPort());
  }

  void strayByteDoesNotShiftTheNextPoll() {
    SimRadio radio;
    SimRadio::State s;
    s.frequency = 1410000;
    radio.setState(s);
    QVERIFY(OpenCatPort(radio.portName()));
    // An answer with one byte too many; the extra one comes after the reader has flushed.
    QVERIFY(radio.writeRaw(Bytes(Numbered(0x20))));
    QTRY_COMPARE_WITH_TIMEOUT(receiver.blocks.size(), size_t(1), 5000);
    QVERIFY(radio.writeRaw(QByteArray(1, char(0x55))));
    QVERIFY(radio.waitUntilProgramHasRead());  // the reader holds it as the start of a block
    QVERIFY(Poll());
    QTRY_COMPARE_WITH_TIMEOUT(receiver.blocks.size(), size_t(2), 5000);
    QCOMPARE(receiver.blocks[1], radio.statusBlock());
  }

  void stoppedOutputFailsFast() {
    SimRadio radio;
    radio.setBehaviour(SimRadio::Behaviour::Silent);
    QVERIFY(OpenCatPort(radio.portName()));
    radio.setOutputStopped(true);
    // A block the line does not take fails within tens of milliseconds (the bounds are for a
    // loaded machine).
    QElapsedTimer t;
    t.start();
    QVERIFY(!SendCatCommand(CatCommandKind::Mox, 1));
    QVERIFY2(t.elapsed() < 500, qPrintable(QString::number(t.elapsed())));
    // Once the line is known to be stuck, the next blocks fail without waiting again.
    t.restart();
    for (int i = 0; i < 50; ++i) QVERIFY(!SendCatCommand(CatCommandKind::Mox, 1));
    QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));

    // When the line moves again, nothing of the failed blocks goes out, in whole or in part:
    // the radio hears exactly the blocks sent from then on.
    radio.setOutputStopped(false);
    QVERIFY(SendCatCommand(CatCommandKind::Lock, 1));
    QVERIFY(SendCatCommand(CatCommandKind::VfoCopy));
    // A third block marks the end: whatever else went out would have come before it.
    QVERIFY(SendCatCommand(CatCommandKind::VfoCopy, 0xA5));
    QVERIFY(radio.waitForBlocks(3));
    const std::vector<CatBlock> heard = radio.received();
    QCOMPARE(heard.size(), size_t(3));
    QCOMPARE(heard[2], BuildCatCommand(CatCommandKind::VfoCopy, 0xA5));
    QCOMPARE(heard[0], Block(0, 0, 0, 1, 0x04));
    QCOMPARE(heard[1], Block(0, 0, 0, 0, 0x85));

    // Closing does not wait for a stopped line either.
    radio.setOutputStopped(true);
    QVERIFY(!SendCatCommand(CatCommandKind::Mox, 1));
    t.restart();
    QVERIFY(CloseCatPort());
    QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
    radio.setOutputStopped(false);
  }

  void reopenAfterCloseWorks() {
    SimRadio radio;
    for (int round = 0; round < 10; ++round) {
      QVERIFY(OpenCatPort(radio.portName()));
      QVERIFY(Poll());
      QTRY_COMPARE_WITH_TIMEOUT(receiver.blocks.size(), size_t(round + 1), 5000);
      QVERIFY(CloseCatPort());
    }
    QCOMPARE(radio.pollsAnswered(), 10);
  }

  void answersQueuedBeforeOpenAreFlushed() {
    SimRadio radio;
    QVERIFY(radio.writeRaw(Bytes(Numbered(0x50), 20)));
    QVERIFY(OpenCatPort(radio.portName()));
    const StatusBlock next = Numbered(0x90);
    QVERIFY(radio.writeRaw(Bytes(next)));
    QTRY_COMPARE_WITH_TIMEOUT(receiver.blocks.size(), size_t(1), 5000);
    QCOMPARE(receiver.blocks.front(), next);
  }

  void silentRadioPostsNothing() {
    SimRadio radio;
    radio.setBehaviour(SimRadio::Behaviour::AnswerOnce);
    QVERIFY(OpenCatPort(radio.portName()));
    QVERIFY(Poll());
    QTRY_COMPARE_WITH_TIMEOUT(receiver.blocks.size(), size_t(1), 5000);
    QCOMPARE(radio.behaviour(), SimRadio::Behaviour::Silent);
    QVERIFY(Poll());
    QVERIFY(Poll());
    QVERIFY(radio.waitForBlocks(9));
    QCOMPARE(radio.pollsAnswered(), 1);
    // The radio answers again: its answer is the second block delivered, so the silent polls
    // brought none.
    radio.setBehaviour(SimRadio::Behaviour::Normal);
    QVERIFY(Poll());
    QTRY_COMPARE_WITH_TIMEOUT(receiver.blocks.size(), size_t(2), 5000);
    QCOMPARE(receiver.blocks[1], radio.statusBlock());
  }

  void garbageIsPostedAsItComes() {
    SimRadio radio;
    radio.setBehaviour(SimRadio::Behaviour::Garbage);
    QVERIFY(OpenCatPort(radio.portName()));
    for (int i = 0; i < 20; ++i) {
      QVERIFY(Poll());
      QVERIFY(radio.waitForBlocks(3 * (i + 1)));
    }
    QTRY_VERIFY_WITH_TIMEOUT(receiver.blocks.size() >= 1, 5000);
    QCOMPARE(radio.pollsAnswered(), 20);
    QVERIFY(receiver.blocks.size() <= 20);
    // The radio comes back to its senses: the next poll gives the radio's own block. The
    // garbage still on its way inbound has no marker to wait for; it is given its time.
    radio.setBehaviour(SimRadio::Behaviour::Normal);
    QTest::qWait(200);
    receiver.blocks.clear();
    QVERIFY(Poll());
    QTRY_VERIFY_WITH_TIMEOUT(!receiver.blocks.empty(), 5000);
    QCOMPARE(receiver.blocks.back(), radio.statusBlock());
    QCOMPARE(receiver.switchOffs, 0);
  }

  void floodDoesNotStopTheLink() {
    SimRadio radio;
    radio.setBehaviour(SimRadio::Behaviour::Flood);
    QVERIFY(OpenCatPort(radio.portName()));
    QTRY_VERIFY_WITH_TIMEOUT(receiver.blocks.size() >= 10, 10000);
    // Commands still go out while the line is busy inbound.
    QVERIFY(SendCatCommand(CatCommandKind::Mox, 0));
    QVERIFY(radio.waitForBlocks(1));
    QElapsedTimer t;
    t.start();
    QVERIFY(CloseCatPort());
    QVERIFY2(t.elapsed() < kPromptMs, qPrintable(QString::number(t.elapsed())));
    const size_t seen = receiver.blocks.size();
    QTest::qWait(200);
    QCOMPARE(receiver.blocks.size(), seen);
    QCOMPARE(receiver.switchOffs, 0);
  }

  void hangUpWhileOpen() {
    SimRadio radio;
    QVERIFY(OpenCatPort(radio.portName()));
    QVERIFY(Poll());
    QTRY_COMPARE_WITH_TIMEOUT(receiver.blocks.size(), size_t(1), 5000);

    radio.hangUp();
    QCOMPARE(radio.behaviour(), SimRadio::Behaviour::HangUp);
    // The reader keeps waiting (and failing) without eating the processor.
    const double cpu0 = ProcessCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(1000);
    const double cpu = ProcessCpuSeconds() - cpu0;
    QVERIFY2(cpu < 0.25 * wall.elapsed() / 1000.0, qPrintable(QString::number(cpu)));
    // Nothing reported; CAT control stays as it is until switched off.
    QCOMPARE(receiver.switchOffs, 0);
    QCOMPARE(receiver.blocks.size(), size_t(1));
    QVERIFY(CatPortIsOpen());
    QVERIFY(!SendCatCommand(CatCommandKind::ReadMeter));  // the line takes nothing

    QElapsedTimer t;
    t.start();
    QVERIFY(CloseCatPort());
    QVERIFY2(t.elapsed() < kPromptMs, qPrintable(QString::number(t.elapsed())));
  }
};

QTEST_GUILESS_MAIN(TestCommCat)
#include "test_commcat.moc"
