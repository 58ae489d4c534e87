#pragma once
#include "cat/CommCAT.h"

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>

// Decoding of the radio's 29-byte status block into what the front-panel display shows.
// No widgets here: the panel applies the result, tests and benchmarks use it directly.

// The 24 indicator labels of the display, in the order of their table.
namespace Ind {
enum Indicator : int {
  Tx, Rx, Split, Gen, VfoA, VfoB, Mem, MTune,
  Lsb, Usb, Cw, Am, Fm, Nar, Swr, Tuner,
  Wait, Fast, Lock, Minus, Plus, Tone, Scan, Clar
};
}  // namespace Ind
constexpr int kIndicatorCount = 24;

// objectName of each indicator label, indexed by Ind::Indicator.
extern const std::array<const char*, kIndicatorCount> kIndicatorNames;

// What one block does to one indicator. Mode labels keep their state for a mode code the
// radio does not report normally, and NAR and CLAR are never set by a block.
enum class Visibility : std::uint8_t { Hidden, Shown, Unchanged };

struct DecodedStatus {
  std::uint8_t meter = 0;
  quint32 frequency = 0;  // units of 10 Hz
  std::uint8_t modeCode = 0;
  std::array<Visibility, kIndicatorCount> indicators{};
};

// Offsets of the fields read from a block.
namespace StatusOffset {
constexpr int Meter = 0;
constexpr int Flags1 = 5;
constexpr int Flags2 = 6;
constexpr int Flags3 = 7;
constexpr int StatusFlags = 10;
constexpr int Frequency = 12;  // 3 bytes, most significant first
constexpr int ModeCode = 17;
constexpr int ToneFlags = 19;
}  // namespace StatusOffset

DecodedStatus DecodeStatusBlock(const StatusBlock& block);

// The S-meter bar's colour number: 0x5555 + meter, red in the lowest byte.
constexpr quint32 SMeterColorNumber(std::uint8_t meter) { return 0x5555u + meter; }

// A colour number (00BBGGRR) as a colour.
QColor ColorFromNumber(quint32 number);

// The display text of a frequency in units of 10 Hz: kHz with two decimals and a blank
// before the thousands ("14 100.00"); short numbers get only the marks that fit ("5", "1.23").
QString FormatFreqText(quint32 units10Hz);
