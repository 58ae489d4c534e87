/*
 * Turns one raw status block into what the display shows: meter, frequency, mode code and a
 * Visibility for each indicator. DecodeStatusBlock walks the kIndicators table and lets
 * DecideIndicator judge each rule against the same block. Nothing is kept between calls.
 */
#include "rig/ft840/StatusDecode.h"

#include "qso/FrequencyText.h"

namespace {

constexpr Visibility vis(bool shown) { return shown ? Visibility::Shown : Visibility::Hidden; }

// A zero mask passes whatever the byte holds, so a rule can leave a test unused.
bool Passes(const FlagTest& t, const StatusBlock& b) {
  return t.mask == 0 || (b[t.offset] & t.mask);
}

}  // namespace

Visibility DecideIndicator(const IndicatorRule& rule, const StatusBlock& b) {
  const std::optional<CatMode> mode = ReportedMode(b[StatusOffset::ModeCode]);
  switch (rule.kind) {
    case IndicatorRule::Flags:
      return vis(Passes(rule.all[0], b) && Passes(rule.all[1], b) &&
                 !(b[rule.none.offset] & rule.none.mask));
    case IndicatorRule::Mode:
      return mode ? vis(*mode == rule.mode) : Visibility::Unchanged;
    case IndicatorRule::HiddenByFm:
      // An empty mode compares unequal to Fm, so an unreported mode code changes nothing here
      // either.
      return mode == CatMode::Fm ? Visibility::Hidden : Visibility::Unchanged;
    case IndicatorRule::Never:
      break;
  }
  return Visibility::Unchanged;
}

DecodedStatus DecodeStatusBlock(const StatusBlock& b) {
  DecodedStatus d;
  d.meter = b[StatusOffset::Meter];
  const int f = StatusOffset::Frequency;
  // Highest byte first: 15 83 D0 (hex) gives 1410000, that is 14.1 MHz.
  d.frequency = (quint32(b[f]) << 16) | (quint32(b[f + 1]) << 8) | quint32(b[f + 2]);
  d.modeCode = b[StatusOffset::ModeCode];
  for (const IndicatorRow& row : kIndicators) d.indicators[row.id] = DecideIndicator(row.rule, b);
  return d;
}

QColor ColorFromNumber(quint32 number) {
  return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

QString FormatFreqText(quint64 units10Hz) { return FrequencyDisplayText(units10Hz * 10); }
