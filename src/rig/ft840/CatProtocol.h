#pragma once
#include "rig/ft840/CommCAT.h"

#include <QtGlobal>
#include <array>
#include <cstdint>
#include <optional>

// The FT-840's CAT protocol as named data: the mode numbers, the fields and flag bits of the
// status block, the display's indicators with how a block decides each of them, the band
// presets and the packed-BCD frequency of SetFrequency.

// ---- Modes ----

// Mode numbers of the Mode command (its byte 4).
enum class CatMode : std::uint8_t { Lsb = 0, Usb = 1, Cw = 3, Am = 5, Fm = 6 };

// The status block reports the mode as a code of its own: the index into this table.
inline constexpr CatMode kReportedModes[] = {CatMode::Lsb, CatMode::Usb, CatMode::Cw,
                                             CatMode::Am, CatMode::Fm};
inline constexpr int kReportedModeCount = int(std::size(kReportedModes));

// The mode a status code stands for; none for a code the radio does not report.
constexpr std::optional<CatMode> ReportedMode(std::uint8_t code) {
  if (code >= kReportedModeCount) return std::nullopt;
  return kReportedModes[code];
}

// ---- The status block ----

// Offsets of the fields read from a 29-byte status block. Bytes 0..4 answer ReadMeter,
// 5..9 ReadFlags, 10..28 StatusUpdate.
namespace StatusOffset {
constexpr int Meter = 0;
constexpr int Flags1 = 5;
constexpr int Flags2 = 6;
constexpr int Flags3 = 7;
constexpr int StatusFlags = 10;
constexpr int Frequency = 12;  // 3 bytes, most significant first, units of 10 Hz
constexpr int ModeCode = 17;   // an index into kReportedModes
constexpr int ToneFlags = 19;
}  // namespace StatusOffset

// The flag bits the display uses; all other bits are ignored.
namespace Flags1 {
enum : std::uint8_t {
  Lock = 0x01, Gen = 0x02, Split = 0x04, MTune = 0x10, Mem = 0x20, VfoB = 0x40, VfoA = 0x80
};
}  // namespace Flags1
namespace Flags2 {
enum : std::uint8_t { Scan = 0x04, Wait = 0x20, HiSwr = 0x40, Fast = 0x80 };
}  // namespace Flags2
namespace Flags3 {
enum : std::uint8_t { Tuner = 0x20, Tx = 0x80 };  // Tx clear: receiving (BUSY)
}  // namespace Flags3
namespace StatusFlags {
enum : std::uint8_t { Split = 0x40 };
}  // namespace StatusFlags
namespace ToneFlags {
enum : std::uint8_t { Minus = 0x08, Plus = 0x10 };
}  // namespace ToneFlags

// ---- The display's indicators ----

// The 24 indicator labels, in the order of kIndicators.
namespace Ind {
enum Indicator : int {
  Tx, Rx, Split, Gen, VfoA, VfoB, Mem, MTune,
  Lsb, Usb, Cw, Am, Fm, Nar, Swr, Tuner,
  Wait, Fast, Lock, Minus, Plus, Tone, Scan, Clar
};
}  // namespace Ind
inline constexpr int kIndicatorCount = 24;

// Panel: yellow text straight on the black display (PanelLeft: left-aligned);
// Yellow, Red: black text on an opaque background of that colour.
enum class IndicatorLook : std::uint8_t { Panel, PanelLeft, Yellow, Red };

// One byte of the status block tested against a mask: passes when any bit of the mask is
// set. An empty test (mask 0) always passes.
struct FlagTest {
  int offset = 0;
  std::uint8_t mask = 0;
};
constexpr FlagTest InFlags1(std::uint8_t mask) { return {StatusOffset::Flags1, mask}; }
constexpr FlagTest InFlags2(std::uint8_t mask) { return {StatusOffset::Flags2, mask}; }
constexpr FlagTest InFlags3(std::uint8_t mask) { return {StatusOffset::Flags3, mask}; }
constexpr FlagTest InStatusFlags(std::uint8_t mask) { return {StatusOffset::StatusFlags, mask}; }
constexpr FlagTest InToneFlags(std::uint8_t mask) { return {StatusOffset::ToneFlags, mask}; }

// How a status block decides an indicator.
struct IndicatorRule {
  enum Kind : std::uint8_t {
    Flags,       // shown when both `all` tests pass and no bit of `none` is set
    Mode,        // shown when `mode` is reported, hidden for another mode, kept for an odd code
    HiddenByFm,  // hidden when FM is reported, kept otherwise (NAR)
    Never,       // no block changes it (CLAR)
  };
  Kind kind = Never;
  FlagTest all[2] = {};
  FlagTest none = {};
  CatMode mode = CatMode::Lsb;
};
constexpr IndicatorRule When(FlagTest a, FlagTest b = {}) {
  return {IndicatorRule::Flags, {a, b}, {}, CatMode::Lsb};
}
constexpr IndicatorRule WhenNot(FlagTest a, FlagTest unless) {
  return {IndicatorRule::Flags, {a, {}}, unless, CatMode::Lsb};
}
constexpr IndicatorRule Unless(FlagTest unless) {
  return {IndicatorRule::Flags, {}, unless, CatMode::Lsb};
}
constexpr IndicatorRule WhenMode(CatMode m) { return {IndicatorRule::Mode, {}, {}, m}; }
constexpr IndicatorRule kHiddenByFm{IndicatorRule::HiddenByFm};
constexpr IndicatorRule kNeverByBlock{IndicatorRule::Never};

// One indicator: its label (objectName and caption), its place in the display (13 pixels
// high), its look, and how a status block decides it.
struct IndicatorRow {
  Ind::Indicator id;
  const char* name;
  const char* caption;
  int left, top, width;
  IndicatorLook look;
  IndicatorRule rule;
};
inline constexpr int kIndicatorHeight = 13;

inline constexpr IndicatorRow kIndicators[] = {
    // id, objectName, caption, left, top, width, look, shown when
    {Ind::Tx, "iTx", "TX", 3, 8, 32, IndicatorLook::Red, When(InFlags3(Flags3::Tx))},
    {Ind::Rx, "iRx", "BUSY", 3, 24, 32, IndicatorLook::Yellow, Unless(InFlags3(Flags3::Tx))},
    {Ind::Split, "iSplit", "SPLIT", 3, 40, 32, IndicatorLook::Yellow,
     When(InStatusFlags(StatusFlags::Split), InFlags1(Flags1::Split | Flags1::Mem))},
    {Ind::Gen, "iGen", "GEN", 3, 56, 32, IndicatorLook::Yellow, When(InFlags1(Flags1::Gen))},
    {Ind::VfoA, "iVfoA", "VFO-A", 48, 8, 32, IndicatorLook::PanelLeft,
     WhenNot(InFlags1(Flags1::VfoA), InFlags1(Flags1::VfoB))},
    {Ind::VfoB, "iVfoB", "VFO-B", 48, 24, 32, IndicatorLook::PanelLeft,
     WhenNot(InFlags1(Flags1::VfoB), InFlags1(Flags1::Mem | Flags1::MTune))},
    {Ind::Mem, "iMem", "MEM", 48, 40, 32, IndicatorLook::PanelLeft, When(InFlags1(Flags1::Mem))},
    {Ind::MTune, "iMTune", "M-TUNE", 48, 56, 41, IndicatorLook::PanelLeft,
     When(InFlags1(Flags1::MTune))},
    {Ind::Lsb, "iLsb", "LSB", 96, 8, 33, IndicatorLook::Panel, WhenMode(CatMode::Lsb)},
    {Ind::Usb, "iUsb", "USB", 128, 8, 33, IndicatorLook::Panel, WhenMode(CatMode::Usb)},
    {Ind::Cw, "iCw", "CW", 160, 8, 33, IndicatorLook::Panel, WhenMode(CatMode::Cw)},
    {Ind::Am, "iAm", "AM", 192, 8, 33, IndicatorLook::Panel, WhenMode(CatMode::Am)},
    {Ind::Fm, "iFm", "FM", 216, 8, 33, IndicatorLook::Panel, WhenMode(CatMode::Fm)},
    {Ind::Nar, "iNar", "NAR", 248, 8, 33, IndicatorLook::Yellow, kHiddenByFm},
    {Ind::Swr, "iSwr", "HI SWR", 288, 8, 41, IndicatorLook::Red, When(InFlags2(Flags2::HiSwr))},
    {Ind::Tuner, "iTuner", "TUNER", 288, 24, 41, IndicatorLook::Yellow,
     When(InFlags3(Flags3::Tuner))},
    {Ind::Wait, "iWait", "WAIT", 296, 40, 33, IndicatorLook::Panel, When(InFlags2(Flags2::Wait))},
    {Ind::Fast, "iFast", "FAST", 104, 56, 33, IndicatorLook::Yellow, When(InFlags2(Flags2::Fast))},
    {Ind::Lock, "iLock", "LOCK", 144, 56, 33, IndicatorLook::Yellow, When(InFlags1(Flags1::Lock))},
    {Ind::Minus, "iMinus", "--", 184, 56, 17, IndicatorLook::Panel,
     When(InToneFlags(ToneFlags::Minus))},
    {Ind::Plus, "iPlus", "+", 200, 56, 17, IndicatorLook::Panel,
     When(InToneFlags(ToneFlags::Plus))},
    {Ind::Tone, "iTone", "TONE", 216, 56, 33, IndicatorLook::Yellow,
     When(InToneFlags(ToneFlags::Minus | ToneFlags::Plus))},
    {Ind::Scan, "iScan", "SCAN", 256, 56, 33, IndicatorLook::Panel, When(InFlags2(Flags2::Scan))},
    {Ind::Clar, "iClar", "CLAR", 296, 56, 33, IndicatorLook::Yellow, kNeverByBlock},
};

constexpr bool IndicatorTableInOrder() {
  if (std::size(kIndicators) != std::size_t(kIndicatorCount)) return false;
  for (int i = 0; i < kIndicatorCount; ++i)
    if (kIndicators[i].id != i) return false;
  return true;
}
static_assert(IndicatorTableInOrder(), "the indicator table is indexed by Ind::Indicator");

// ---- Frequencies and band presets ----

// A frequency in units of 10 Hz as SetFrequency's bytes 1..4 in line order: eight decimal
// digits packed two to a byte (higher digit in the high nibble), least significant pair
// first. Digits above the eighth are dropped.
using FrequencyBcd = std::array<std::uint8_t, 4>;
constexpr FrequencyBcd PackFrequencyBcd(quint32 units10Hz) {
  FrequencyBcd bytes{};
  for (std::uint8_t& b : bytes) {
    const quint32 pair = units10Hz % 100;
    b = std::uint8_t(((pair / 10) << 4) | (pair % 10));
    units10Hz /= 100;
  }
  return bytes;
}

// What a band button tunes to. Frequencies in units of 10 Hz, so 1'840'00 reads 1 840.00 kHz.
struct BandPreset {
  int metres;
  quint32 frequency;
  CatMode mode;
};
inline constexpr BandPreset kBandPresets[] = {
    {160, 1'840'00, CatMode::Lsb},  {80, 3'600'00, CatMode::Lsb},   {40, 7'040'00, CatMode::Lsb},
    {30, 10'100'00, CatMode::Cw},   {20, 14'100'00, CatMode::Usb},  {17, 18'110'00, CatMode::Usb},
    {15, 21'150'00, CatMode::Usb},  {12, 24'930'00, CatMode::Usb},  {10, 28'200'00, CatMode::Usb},
};
inline constexpr int kBandCount = int(std::size(kBandPresets));

// ---- Commands ----

// One command to send: the kind and the four value arguments of SendCatCommand.
struct CatCommand {
  CatCommandKind kind;
  std::uint8_t first = 0, second = 0, third = 0, fourth = 0;
  friend bool operator==(const CatCommand&, const CatCommand&) = default;
};

// SetFrequency takes the packed pairs most significant first: first = byte 4 ... fourth = byte 1.
constexpr CatCommand SetFrequencyCommand(quint32 units10Hz) {
  const FrequencyBcd b = PackFrequencyBcd(units10Hz);
  return {CatCommandKind::SetFrequency, b[3], b[2], b[1], b[0]};
}

constexpr CatCommand ModeCommand(CatMode mode) {
  return {CatCommandKind::Mode, std::uint8_t(mode)};
}

// Sends each command in turn; the results are not used, as with every front-panel send.
template <typename Commands>
void SendCatCommands(const Commands& commands) {
  for (const CatCommand& c : commands) SendCatCommand(c.kind, c.first, c.second, c.third, c.fourth);
}
