#pragma once
#include "rig/ft840/CatProtocol.h"
#include "rig/RigState.h"

#include <QString>
#include <vector>

// What a request puts on the FT-840's line, and so what a press of a front-panel button
// sends on the built-in link: plain functions of the request, or of the button, the
// indicators the display shows at that moment and the DOWN/UP step.

// The blocks a request sends, in order: one, or two for tuning (frequency, then mode when
// the request names one the radio knows).
std::vector<CatCommand> Ft840Commands(const RigRequest& request);

// The blocks a press sends: the request the button makes of the state the indicators stand
// for, in the FT-840's blocks.
std::vector<CatCommand> FrontPanelPress(PanelButton button, const ShownIndicators& shown,
                                        const QString& downUpStep);
