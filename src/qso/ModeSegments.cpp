/*
 * Looks up a frequency's use in the sorted segment table; the voice sideband follows from fixed
 * limits.
 */
#include "qso/ModeSegments.h"

#include <algorithm>

namespace {
const ModeSegment* SegmentOfHz(quint64 hz) {
  const auto it = std::upper_bound(kModeSegments.begin(), kModeSegments.end(), hz,
                                   [](quint64 f, const ModeSegment& s) { return f < s.lowHz; });
  if (it == kModeSegments.begin()) return nullptr;
  const ModeSegment& s = *(it - 1);
  // 7,060,000 lies past the segment ending at 7,050,000, so the result is null, which
  // SegmentUseOfHz reads as Phone.
  return hz <= s.highHz ? &s : nullptr;
}
}  // namespace

SegmentUse SegmentUseOfHz(quint64 hz) {
  const ModeSegment* s = SegmentOfHz(hz);
  return s ? s->group : SegmentUse::Phone;
}

bool UpperSideband(quint64 hz) {
  return hz >= 10'000'000 || (hz >= 5'060'000 && hz <= 5'450'000);
}
