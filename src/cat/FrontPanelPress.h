#pragma once
#include "cat/CatProtocol.h"

#include <QString>
#include <bitset>
#include <vector>

// What a press of a front-panel button sends: a plain function of the button, the
// indicators the display shows at that moment and the DOWN/UP step. The switching buttons
// keep no state of their own; they send the opposite of what the display shows.

// The 22 front-panel controls, in the order they are enabled at switch-on.
enum class PanelButton : int {
  Ssb, Cw, Am, Fm, Down, Up, Lock, Mox, AB, A_B, Split, FreqDown, FreqUp,
  Band160, Band80, Band40, Band30, Band20, Band17, Band15, Band12, Band10,
};
inline constexpr int kPanelButtonCount = 22;

// The band buttons follow the order of kBandPresets.
constexpr int BandIndex(PanelButton b) { return int(b) - int(PanelButton::Band160); }
static_assert(BandIndex(PanelButton::Band10) + 1 == kBandCount &&
              int(PanelButton::Band10) + 1 == kPanelButtonCount);

// Bit i set: indicator i (Ind::Indicator) is shown.
using ShownIndicators = std::bitset<kIndicatorCount>;

// The DOWN/UP step that moves by 1 MHz; every other text moves by 100 kHz.
inline const QString kStepOneMHz = QStringLiteral("1 MHz");

// The blocks a press sends, in order: one, or two for a band button (frequency, then mode).
std::vector<CatCommand> FrontPanelPress(PanelButton button, const ShownIndicators& shown,
                                        const QString& downUpStep);
