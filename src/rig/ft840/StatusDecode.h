#pragma once
#include "rig/ft840/CatProtocol.h"
#include "rig/ft840/CommCAT.h"

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>

// Decoding of the radio's 29-byte status block into what the front-panel display shows.
// No widgets here: the panel applies the result, tests and benchmarks use it directly.
// The fields, flag bits and indicator rules are the protocol's tables in CatProtocol.h.

// What one block does to one indicator. Mode labels keep their state for a mode code the
// radio does not report normally, and NAR and CLAR are never set by a block.
enum class Visibility : std::uint8_t { Hidden, Shown, Unchanged };

struct DecodedStatus {
  std::uint8_t meter = 0;
  quint32 frequency = 0;  // units of 10 Hz
  std::uint8_t modeCode = 0;
  std::array<Visibility, kIndicatorCount> indicators{};
};

DecodedStatus DecodeStatusBlock(const StatusBlock& block);

// What `rule` makes of one indicator for `block`.
Visibility DecideIndicator(const IndicatorRule& rule, const StatusBlock& block);

// The S-meter bar's colour number: 0x5555 + meter, red in the lowest byte.
constexpr quint32 SMeterColorNumber(std::uint8_t meter) { return 0x5555u + meter; }

// A colour number (00BBGGRR) as a colour.
QColor ColorFromNumber(quint32 number);

// The display text of a frequency in units of 10 Hz, by the program's one frequency rule
// (FrequencyDisplayText): "14 100.00"; short numbers get only the marks that fit ("5", "1.23").
QString FormatFreqText(quint64 units10Hz);
