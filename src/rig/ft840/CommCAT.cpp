#include "rig/ft840/CommCAT.h"

#include "rig/ft840/StatusFramer.h"
#include "platform/DeviceUsers.h"
#include "platform/FdWrite.h"

#include <QCoreApplication>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <system_error>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// One row per command kind: its opcode and which parameter bytes it takes from the arguments.
struct CatKindRow {
  CatCommandKind kind;
  std::uint8_t opcode;
  bool byte4, byte3, byte2, byte1;
};

constexpr CatKindRow kCatKinds[] = {
    //  kind                          opcode  byte4  byte3  byte2  byte1
    {CatCommandKind::Pacing,          0x0E,   true,  false, false, false},
    {CatCommandKind::ReadFlags,       0xFA,   false, false, false, false},
    {CatCommandKind::ReadMeter,       0xF7,   false, false, false, false},
    {CatCommandKind::StatusUpdate,    0x10,   false, false, false, false},  // byte 4 is always 2
    {CatCommandKind::Split,           0x01,   true,  false, false, false},
    {CatCommandKind::Lock,            0x04,   true,  false, false, false},
    {CatCommandKind::VfoSelect,       0x05,   true,  false, false, false},
    {CatCommandKind::Up,              0x07,   true,  true,  false, false},
    {CatCommandKind::Down,            0x08,   true,  true,  false, false},
    {CatCommandKind::Mode,            0x0C,   true,  false, false, false},
    {CatCommandKind::Mox,             0x0F,   true,  false, false, false},
    {CatCommandKind::VfoCopy,         0x85,   true,  false, false, false},
    {CatCommandKind::FreqStep,        0x8E,   true,  false, false, false},
    {CatCommandKind::SetFrequency,    0x0A,   true,  true,  true,  true},
};
constexpr std::size_t kCatKindCount = sizeof(kCatKinds) / sizeof(kCatKinds[0]);

constexpr bool KindTableInOrder() {
  for (std::size_t i = 0; i < kCatKindCount; ++i)
    if (static_cast<std::size_t>(kCatKinds[i].kind) != i) return false;
  return true;
}
static_assert(KindTableInOrder(), "the kind table is indexed by the kind's number");

// A write of one block may wait this long for the port to take it. Five bytes always fit the
// driver's buffer unless the output is stopped (flow control, a stalled adapter), and a
// stopped line must not hold the user interface any longer than this.
constexpr int kWriteLimitMs = 40;
// Pause between waits that fail at once (port hung up), so the reader does not spin.
constexpr int kFailedWaitPauseMs = 100;

// Module state; CatPort, CatWakeFd and CatOutputStuck are used by the user-interface thread
// only (the reader gets its own copies of the descriptors when it starts and they stay valid
// until it has been joined).
int CatPort = -1;
int CatWakeFd = -1;
bool CatOutputStuck = false;  // the last write ran out of time: the next one does not wait
std::thread CatReader;
std::atomic<bool> CatStopFlag{false};
std::atomic<QObject*> CatReceiver{nullptr};

// The hand-over of status blocks. The display only ever needs the newest block, so the reader
// leaves each one in a slot, replacing one that still waits there, and asks the receiver's
// thread to collect it only when the slot was empty. However fast the radio sends, at most one
// collection is queued and the memory in use stays the same.
std::mutex CatSlotMutex;
std::optional<StatusBlock> CatSlot;  // guarded by CatSlotMutex

// Input the poll has asked to be dropped. DiscardCatInput flushes the driver's queue and sets
// the flag under CatInputMutex; the reader holds the same mutex from taking bytes out of the
// queue to adding them to its block, so a flush never falls between the two, and it drops its
// partial block before it reads again.
std::mutex CatInputMutex;
bool CatDropPartial = false;  // guarded by CatInputMutex

// On the receiver's thread: passes the waiting block, if any, to the receiver.
void CollectBlock() {
  std::optional<StatusBlock> block;
  {
    std::lock_guard<std::mutex> lock(CatSlotMutex);
    block.swap(CatSlot);
  }
  QObject* receiver = CatReceiver.load();
  if (!block || !receiver) return;
  StatusBlockEvent ev(*block);
  QCoreApplication::sendEvent(receiver, &ev);
}

// On the reader's thread.
void LeaveBlock(const StatusBlock& block) {
  QObject* receiver = CatReceiver.load();
  if (!receiver) return;
  bool wasEmpty = false;
  {
    std::lock_guard<std::mutex> lock(CatSlotMutex);
    wasEmpty = !CatSlot.has_value();
    CatSlot = block;
  }
  if (wasEmpty) QMetaObject::invokeMethod(receiver, [] { CollectBlock(); }, Qt::QueuedConnection);
}

void Post(QEvent* ev) {
  QObject* receiver = CatReceiver.load();
  if (!receiver) {
    delete ev;
    return;
  }
  QCoreApplication::postEvent(receiver, ev);
}

// Sleeps up to `ms`, but returns at once when CloseCatPort signals the wake-up descriptor.
void PauseUnlessWoken(int wakeFd, int ms) {
  pollfd p{wakeFd, POLLIN, 0};
  poll(&p, 1, ms);
}

// The reader: collects the radio's answers in blocks of kStatusBlockSize bytes and hands each
// over. Bytes that arrive are taken out of the port's queue into `block` as they come, so that
// a partial block does not keep poll() reporting input and the thread sleeps until more
// arrive. Once the block is full, whatever else has arrived is flushed from the port and
// dropped. A block once complete is always handed over; CloseCatPort empties the slot after
// the reader has ended.
void CatReaderThread(int port, int wakeFd) {
  StatusFramer framer;
  while (!CatStopFlag.load()) {
    pollfd fds[2] = {{port, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    const int n = poll(fds, 2, -1);
    if (CatStopFlag.load() || (n > 0 && fds[1].revents != 0)) break;
    if (n < 0) {
      if (errno != EINTR) PauseUnlessWoken(wakeFd, kFailedWaitPauseMs);
      continue;
    }
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
      // The line is gone (adapter unplugged, other end closed): every wait fails at once.
      // Keep starting over until CAT control is switched off; nothing is reported.
      PauseUnlessWoken(wakeFd, kFailedWaitPauseMs);
      continue;
    }
    if (!(fds[0].revents & POLLIN)) continue;

    ssize_t got = 0;
    int readError = 0;
    bool complete = false;
    {
      std::lock_guard<std::mutex> lock(CatInputMutex);
      if (CatDropPartial) {
        framer.dropPartial();
        CatDropPartial = false;
      }
      int queued = 0;
      if (ioctl(port, FIONREAD, &queued) < 0) queued = 1;  // cannot tell: read what comes
      // Flushed since poll() saw it (by a poll's discard): a read now would return 0, which
      // is no end of file.
      if (queued <= 0) continue;
      const std::size_t want = std::min<std::size_t>(framer.room(), std::size_t(queued));
      got = read(port, framer.tail(), want);
      readError = errno;
      if (got > 0 && framer.commit(static_cast<std::size_t>(got))) {
        // The rest of this burst (the tail of the poll's answers, or noise) is not wanted.
        tcflush(port, TCIFLUSH);
        complete = true;
      }
    }
    if (got < 0) {
      if (readError == EINTR) continue;
      if (readError == EAGAIN || readError == EWOULDBLOCK) {
        // Told there was input, yet none: treat like a failed wait.
        PauseUnlessWoken(wakeFd, kFailedWaitPauseMs);
        continue;
      }
      // A read failure: have CAT control switched off on the user-interface thread.
      Post(new CatSwitchOffEvent());
      return;
    }
    if (got == 0) {
      // End of file although input was reported: the line will never deliver a block again.
      // The reader ends; CAT control stays on until the user switches it off.
      break;
    }
    if (complete) LeaveBlock(framer.block());
  }
}

// Closes what a failed open has set up so far.
void CloseHalfOpen(int fd, bool exclusive) {
  if (exclusive) ioctl(fd, TIOCNXCL);
  close(fd);
}

bool ConfigureLine(int fd) {
  termios tio{};
  if (tcgetattr(fd, &tio) != 0) return false;
  // Raw 8-bit: the status bytes use all eight bits, and no byte may be taken as a control
  // character, translated or echoed.
  cfmakeraw(&tio);
  // 4800 is the standard rate nearest to the radio's 4799.
  if (cfsetispeed(&tio, B4800) != 0 || cfsetospeed(&tio, B4800) != 0) return false;
  // Modem lines are ignored and there is no flow control: a CTS line that nobody drives
  // must not hold up the commands, and XON/XOFF are ordinary values in the status bytes.
  // HUPCL (what happens to DTR at close) stays as the port had it.
  tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CRTSCTS);
  tio.c_cflag |= CS8 | CSTOPB | CREAD | CLOCAL;
  tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  if (tcsetattr(fd, TCSANOW, &tio) != 0) return false;
  // tcsetattr succeeds when any part of the change took; check the parts that matter.
  termios now{};
  if (tcgetattr(fd, &now) != 0) return false;
  return cfgetospeed(&now) == B4800 && (now.c_cflag & CSIZE) == CS8 &&
         (now.c_cflag & CSTOPB) && !(now.c_cflag & PARENB);
}

}  // namespace

QEvent::Type StatusBlockEvent::eventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

QEvent::Type CatSwitchOffEvent::eventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

CatBlock BuildCatCommand(CatCommandKind kind, std::uint8_t first, std::uint8_t second,
                         std::uint8_t third, std::uint8_t fourth) {
  CatBlock block{};
  const auto index = static_cast<std::size_t>(kind);
  if (index >= kCatKindCount) return block;  // not a kind the radio knows: all zero
  const CatKindRow& row = kCatKinds[index];
  if (row.byte1) block[0] = fourth;
  if (row.byte2) block[1] = third;
  if (row.byte3) block[2] = second;
  if (row.byte4) block[3] = first;
  if (kind == CatCommandKind::StatusUpdate) block[3] = 2;
  block[4] = row.opcode;
  return block;
}

bool SendCatCommand(CatCommandKind kind, std::uint8_t first, std::uint8_t second,
                    std::uint8_t third, std::uint8_t fourth) {
  if (CatPort < 0) return false;
  if (static_cast<std::size_t>(kind) >= kCatKindCount) return false;
  const CatBlock block = BuildCatCommand(kind, first, second, third, fourth);

  // The block counts as written once the port has taken all five bytes. There is no
  // tcdrain(): it has no time limit, and a line that does not move would hang the UI. While
  // the line is known to be stuck, a write tries once without waiting, so a press that sends
  // two blocks does not wait twice.
  const bool written =
      WriteAllWithin(CatPort, block.data(), block.size(), CatOutputStuck ? 0 : kWriteLimitMs);
  // A block that did not go out whole must not go out in part later, shifting every block
  // after it; nor should commands go out late in a burst when the line moves again.
  if (!written) tcflush(CatPort, TCOFLUSH);
  CatOutputStuck = !written;
  return written;
}

void DiscardCatInput() {
  if (CatPort < 0) return;
  std::lock_guard<std::mutex> lock(CatInputMutex);
  tcflush(CatPort, TCIFLUSH);
  CatDropPartial = true;
}

void SetCatReceiver(QObject* receiver) { CatReceiver.store(receiver); }

bool OpenCatPort(const QString& portName) {
  if (CatPort >= 0) return false;  // one port at most

  const QByteArray path = QFile::encodeName(portName);
  if (path.isEmpty()) return false;
  // The device must exist already (no O_CREAT); it must not become our controlling terminal.
  const int fd = open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  if (!isatty(fd)) {
    close(fd);
    return false;
  }
  // Exclusive use: another program that set TIOCEXCL, or holds the lock, keeps the port.
  // TIOCEXCL alone does not stop a privileged opener, hence the lock as well.
  int alreadyExclusive = 0;
  if (ioctl(fd, TIOCGEXCL, &alreadyExclusive) == 0 && alreadyExclusive) {
    close(fd);
    return false;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  if (ioctl(fd, TIOCEXCL) != 0) {
    close(fd);
    return false;
  }
  // Neither the flag nor the lock stops a program that uses neither (most rig programs open
  // the port plainly), so refuse a port that any other process has open. Checked after the
  // flag is set: a plain opener that comes later is kept out by the flag (unless it is root).
  struct stat st {};
  if (fstat(fd, &st) != 0 || DeviceOpenByOtherProcess(st.st_rdev)) {
    CloseHalfOpen(fd, true);
    return false;
  }
  if (!ConfigureLine(fd) || tcflush(fd, TCIOFLUSH) != 0) {
    CloseHalfOpen(fd, true);
    return false;
  }
  const int wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeFd < 0) {
    CloseHalfOpen(fd, true);
    return false;
  }
  CatStopFlag.store(false);
  CatDropPartial = false;  // the reader is not running: no lock needed
  CatOutputStuck = false;
  try {
    CatReader = std::thread(CatReaderThread, fd, wakeFd);
  } catch (const std::system_error&) {
    close(wakeFd);
    CloseHalfOpen(fd, true);
    return false;
  }
  CatPort = fd;
  CatWakeFd = wakeFd;
  return true;
}

bool CloseCatPort() {
  if (CatPort < 0) return true;
  CatStopFlag.store(true);
  const std::uint64_t one = 1;
  // Wakes a reader blocked in poll() at once; the counter cannot overflow with one write.
  [[maybe_unused]] const ssize_t w = write(CatWakeFd, &one, sizeof one);
  if (CatReader.joinable()) CatReader.join();

  // A block not yet collected belongs to the session that is ending; so does a pending request
  // to switch off, which would otherwise act on the next session. A collection still queued
  // finds the slot empty (or, after a new open, a block of the new session) and is harmless.
  {
    std::lock_guard<std::mutex> lock(CatSlotMutex);
    CatSlot.reset();
  }
  if (QObject* receiver = CatReceiver.load())
    QCoreApplication::removePostedEvents(receiver, CatSwitchOffEvent::eventType());

  close(CatWakeFd);
  CatWakeFd = -1;
  // Unsent output would make close() wait until the line takes it (for a serial port up to
  // its closing wait, 30 s by default); on a stopped line that is never.
  tcflush(CatPort, TCIOFLUSH);
  ioctl(CatPort, TIOCNXCL);  // the tty keeps the flag while others have it open
  const int fd = CatPort;
  CatPort = -1;
  // On Linux the descriptor is released even when close() reports EINTR.
  return close(fd) == 0 || errno == EINTR;
}

bool CatPortIsOpen() { return CatPort >= 0; }
