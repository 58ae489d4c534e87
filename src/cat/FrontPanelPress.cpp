#include "cat/FrontPanelPress.h"

namespace {

constexpr int kMetresInButtonOrder[] = {160, 80, 40, 30, 20, 17, 15, 12, 10};
constexpr bool PresetsInButtonOrder() {
  for (int i = 0; i < kBandCount; ++i)
    if (kBandPresets[i].metres != kMetresInButtonOrder[i]) return false;
  return true;
}
static_assert(PresetsInButtonOrder(), "kBandPresets follows the band buttons");

// The value a switching button sends: `ifShown` when the indicator is shown, else `ifHidden`.
CatCommand Toggle(CatCommandKind kind, bool shown, std::uint8_t ifShown, std::uint8_t ifHidden) {
  return {kind, shown ? ifShown : ifHidden};
}

}  // namespace

std::vector<CatCommand> FrontPanelPress(PanelButton button, const ShownIndicators& shown,
                                        const QString& downUpStep) {
  using K = CatCommandKind;
  const std::uint8_t step = downUpStep == kStepOneMHz ? 1 : 0;
  switch (button) {
    // SSB swaps the sidebands; from CW, AM or FM it always selects LSB.
    case PanelButton::Ssb:
      return {ModeCommand(shown[Ind::Lsb] ? CatMode::Usb : CatMode::Lsb)};
    case PanelButton::Cw: return {ModeCommand(CatMode::Cw)};
    case PanelButton::Am: return {ModeCommand(CatMode::Am)};
    case PanelButton::Fm: return {ModeCommand(CatMode::Fm)};
    case PanelButton::Down: return {{K::Down, 0, step}};
    case PanelButton::Up: return {{K::Up, 0, step}};
    case PanelButton::Lock: return {Toggle(K::Lock, shown[Ind::Lock], 0, 1)};
    // Transmit while BUSY (receiving) is shown, receive otherwise: before the first status
    // block nothing is shown, so MOX asks for receive.
    case PanelButton::Mox: return {Toggle(K::Mox, shown[Ind::Rx], 1, 0)};
    // VFO-B when VFO-A is shown; VFO-A from VFO-B and from memory.
    case PanelButton::AB: return {Toggle(K::VfoSelect, shown[Ind::VfoA], 1, 0)};
    case PanelButton::A_B: return {{K::VfoCopy, 0}};
    case PanelButton::Split: return {Toggle(K::Split, shown[Ind::Split], 0, 1)};
    case PanelButton::FreqDown: return {{K::FreqStep, 1}};
    case PanelButton::FreqUp: return {{K::FreqStep, 0}};
    default: break;
  }
  const int band = BandIndex(button);
  if (band < 0 || band >= kBandCount) return {};
  const BandPreset& p = kBandPresets[band];
  return {SetFrequencyCommand(p.frequency), ModeCommand(p.mode)};
}
