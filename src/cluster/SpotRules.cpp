#include "cluster/SpotRules.h"

bool FoldsInto(const QByteArray& rowCall, quint64 rowHz, qint64 lastMs, const Spot& spot,
               qint64 atMs) {
  if (rowCall != spot.call) return false;
  const quint64 dHz = rowHz > spot.hz ? rowHz - spot.hz : spot.hz - rowHz;
  const qint64 dMs = lastMs > atMs ? lastMs - atMs : atMs - lastMs;
  return dHz <= kCollapseHz && dMs <= kCollapseMs;
}

SpotMark MarkSpot(int country, int band, const StandingLookup& lookup) {
  if (country < 0 || !lookup) return SpotMark::Unknown;
  const CountryStanding s = lookup(country, band);
  if (s.worked == 0) return SpotMark::NewCountry;
  if (band < 0) return SpotMark::Worked;
  if (s.workedOnBand == 0) return SpotMark::NewBand;
  return s.confirmedOnBand > 0 ? SpotMark::Confirmed : SpotMark::Worked;
}

RigMode TuningMode(quint64 hz) {
  switch (ModeGroupOfHz(hz)) {
    case ModeGroup::Cw: return RigMode::Cw;
    case ModeGroup::Data: return RigMode::Usb;
    case ModeGroup::Phone: break;
  }
  return UpperSideband(hz) ? RigMode::Usb : RigMode::Lsb;
}

int ReconnectPause(int attempt, int firstMs, int maxMs) {
  qint64 pause = qMax(1, firstMs);
  for (int i = 1; i < attempt && pause < maxMs; ++i) pause *= 2;
  return int(qMin<qint64>(pause, maxMs));
}
