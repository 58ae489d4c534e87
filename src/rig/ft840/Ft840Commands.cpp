/*
 * Translates a rig request into the command blocks that SendCatCommands can put on the line; an
 * empty result means nothing is sent.
 */
#include "rig/ft840/Ft840Commands.h"

namespace {

constexpr int kMetresInButtonOrder[] = {160, 80, 40, 30, 20, 17, 15, 12, 10};
constexpr bool PresetsInButtonOrder() {
  for (int i = 0; i < kBandCount; ++i)
    if (kBandPresets[i].metres != kMetresInButtonOrder[i]) return false;
  return true;
}
static_assert(PresetsInButtonOrder(), "kBandPresets follows the band buttons");

std::uint8_t Flag(bool on) { return on ? 1 : 0; }

}  // namespace

std::vector<CatCommand> Ft840Commands(const RigRequest& r) {
  using K = CatCommandKind;
  // Empty when the request names no mode or CatModeOf finds no match: SetMode then yields no
  // block, Tune only the frequency.
  const std::optional<CatMode> mode = r.mode ? CatModeOf(*r.mode) : std::nullopt;
  switch (r.kind) {
    case RigRequest::SetMode:
      if (!mode) return {};
      return {ModeCommand(*mode)};
    // The step selector goes to byte 3; byte 4 is 0.
    case RigRequest::BandStep: return {{r.up ? K::Up : K::Down, 0, Flag(r.bigStep)}};
    // The flag is inverted: up sends 0, down sends 1.
    case RigRequest::DialStep: return {{K::FreqStep, Flag(!r.up)}};
    case RigRequest::Ptt: return {{K::Mox, Flag(r.on)}};
    case RigRequest::SelectVfo: return {{K::VfoSelect, Flag(r.vfo == RigVfo::B)}};
    case RigRequest::CopyVfo: return {{K::VfoCopy, 0}};
    case RigRequest::Split: return {{K::Split, Flag(r.on)}};
    case RigRequest::Lock: return {{K::Lock, Flag(r.on)}};
    case RigRequest::Tune: {
      // Hz to whole 10 Hz units: 7040005 becomes 704000, the last digit is dropped.
      std::vector<CatCommand> out{SetFrequencyCommand(quint32(r.hz / 10))};
      if (mode) out.push_back(ModeCommand(*mode));
      return out;
    }
  }
  return {};
}
