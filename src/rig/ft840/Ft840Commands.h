#pragma once
#include "rig/ft840/CatProtocol.h"
#include "rig/RigState.h"

#include <vector>

// What a request puts on the FT-840's line, and so what a press of a front-panel button
// sends on the built-in link: a plain function of the request.

// The blocks a request sends, in order: one, or two for tuning (frequency, then mode when
// the request names one the radio knows).
std::vector<CatCommand> Ft840Commands(const RigRequest& request);
