/*
 * Compares, marks, filters and paces spots from its arguments alone, keeping no state. MarkSpot's
 * result is what PassesFilter later takes, so a spot is marked before it is filtered.
 */
#include "cluster/SpotRules.h"

bool FoldsInto(const QByteArray& rowCall, quint64 rowHz, qint64 lastMs, const Spot& spot,
               qint64 atMs) {
  if (rowCall != spot.call) return false;
  // The larger value comes first: the frequencies are unsigned, and a negative difference would
  // wrap to a huge one.
  const quint64 dHz = rowHz > spot.hz ? rowHz - spot.hz : spot.hz - rowHz;
  const qint64 dMs = lastMs > atMs ? lastMs - atMs : atMs - lastMs;
  return dHz <= kCollapseHz && dMs <= kCollapseMs;
}

SpotMark MarkSpot(int country, int band, const StandingLookup& lookup) {
  if (country < 0 || !lookup) return SpotMark::Unknown;
  const std::optional<CountryStanding> known = lookup(country, band);
  if (!known) return SpotMark::Unknown;
  const CountryStanding& s = *known;
  if (s.worked == 0) return SpotMark::NewCountry;
  // Outside every band the per-band counts say nothing, so a worked country is simply Worked.
  if (band < 0) return SpotMark::Worked;
  if (s.workedOnBand == 0) return SpotMark::NewBand;
  return s.confirmedOnBand > 0 ? SpotMark::Confirmed : SpotMark::Worked;
}

RigMode TuningMode(quint64 hz) {
  switch (SegmentUseOfHz(hz)) {
    case SegmentUse::Cw: return RigMode::Cw;
    case SegmentUse::Data: return RigMode::Usb;
    case SegmentUse::Phone: break;
  }
  return UpperSideband(hz) ? RigMode::Usb : RigMode::Lsb;
}

int ReconnectPause(int attempt, int firstMs, int maxMs) {
  qint64 pause = qMax(1, firstMs);
  // Stops at the limit, so a high attempt cannot overflow: 5000 and 60000 give 5000, 10000, 20000,
  // 40000, then 80000 cut to 60000.
  for (int i = 1; i < attempt && pause < maxMs; ++i) pause *= 2;
  return int(qMin<qint64>(pause, maxMs));
}

bool PassesFilter(const SpotFilter& f, const Spot& spot, SpotMark mark) {
  if (f.band >= 0 && spot.band != f.band) return false;
  if (f.group >= 0 && int(SegmentUseOfHz(spot.hz)) != f.group) return false;
  if (f.continent != Continent::None && spot.continent != f.continent) return false;
  return !f.onlyNeeded || Needed(mark);
}
