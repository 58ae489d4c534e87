#pragma once
#include <QEvent>
#include <QString>
#include <array>
#include <cstdint>

class QObject;

// The serial link to the radio's CAT port: one port and one reader thread at most.
// All functions here are called on the user-interface thread only.

// The radio's answer to one poll, exactly as received.
constexpr int kStatusBlockSize = 29;
using StatusBlock = std::array<std::uint8_t, kStatusBlockSize>;

// The kinds of 5-byte command block the program sends; numbers and opcodes are the radio's.
enum class CatCommandKind : std::uint8_t {
  Pacing = 0,
  ReadFlags = 1,
  ReadMeter = 2,
  StatusUpdate = 3,
  Split = 4,
  Lock = 5,
  VfoSelect = 6,
  Up = 7,
  Down = 8,
  Mode = 9,
  Mox = 10,
  VfoCopy = 11,
  FreqStep = 12,
  SetFrequency = 13,
};

// Bytes 1..5 in the order they go on the line; the opcode is last.
using CatBlock = std::array<std::uint8_t, 5>;

// Builds the block for `kind`. `first` goes to byte 4, `second` to byte 3, `third` to byte 2,
// `fourth` to byte 1, each only where the kind uses that byte; unused bytes are 0.
CatBlock BuildCatCommand(CatCommandKind kind, std::uint8_t first = 0, std::uint8_t second = 0,
                         std::uint8_t third = 0, std::uint8_t fourth = 0);

// Writes one block to the open port and waits until the port has taken it, for a few tens of
// milliseconds at most. False, and nothing sent, while the port is closed, when the write
// fails or when the line does not take the block in time (its output is stopped).
bool SendCatCommand(CatCommandKind kind, std::uint8_t first = 0, std::uint8_t second = 0,
                    std::uint8_t third = 0, std::uint8_t fourth = 0);

// Drops whatever input is waiting: the bytes in the port's queue and the reader's partial
// block. The poll calls it before its first block, so that the answer starts a block even
// after a stray byte on the line.
void DiscardCatInput();

// The object that receives the reader's events (StatusBlockEvent and CatSwitchOffEvent), on
// its own thread. Set once by the owner of the CAT control before the port opens.
void SetCatReceiver(QObject* receiver);

// Opens `portName` exactly as given (a device path such as /dev/ttyUSB0), exclusively,
// raw 8-bit, 4800 baud, 8N2, and starts the reader. False, and nothing left open, on failure,
// including when another process has the device open or locked.
bool OpenCatPort(const QString& portName);

// Stops the reader (waking it at once), waits for it, closes the port. False when closing fails.
bool CloseCatPort();

bool CatPortIsOpen();

// Delivered for the newest 29 bytes received: a block that waits to be delivered is replaced
// by the next one, so a receiver that is busy gets only the latest. The event owns the bytes.
class StatusBlockEvent : public QEvent {
 public:
  static QEvent::Type eventType();
  explicit StatusBlockEvent(const StatusBlock& bytes) : QEvent(eventType()), block(bytes) {}
  StatusBlock block;
};

// Posted by the reader after a failed read: switch CAT control off on the UI thread.
class CatSwitchOffEvent : public QEvent {
 public:
  static QEvent::Type eventType();
  CatSwitchOffEvent() : QEvent(eventType()) {}
};
