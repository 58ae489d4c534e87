#pragma once
#include "cluster/Spot.h"
#include "qso/ModeSegments.h"
#include "rig/RigMode.h"

#include <functional>
#include <optional>

// The decisions about spots, as plain functions: which spots are one, what the log still
// needs, which mode a click tunes to, how long to wait before connecting again.

// ---- Collapsing repeated spots ----

inline constexpr qint64 kCollapseMs = 3 * 60 * 1000;
inline constexpr quint64 kCollapseHz = 1000;

// A spot of `call` on `hz` at `atMs` belongs to the row last spotted at `lastMs` on `rowHz` of
// the same call: within 3 minutes and 1 kHz (both limits included), either way in time.
bool FoldsInto(const QByteArray& rowCall, quint64 rowHz, qint64 lastMs, const Spot& spot,
               qint64 atMs);

// ---- What the log still needs ----

// The journal's QSOs with one DXCC country: in all, and on one band.
struct CountryStanding {
  qint64 worked = 0;           // on any band
  qint64 workedOnBand = 0;
  qint64 confirmedOnBand = 0;
};
// Hands the standing of a DXCC country (entity index) on a band (index into kBandPlan, -1 for
// none); none while the log has not been read.
using StandingLookup = std::function<std::optional<CountryStanding>(int country, int band)>;

enum class SpotMark : quint8 {
  Unknown,     // no country (unknown prefix, /MM), or the log is not read yet
  NewCountry,  // no QSO with the country at all
  NewBand,     // the country is worked, not on this band
  Worked,      // worked on this band, not confirmed there (or the spot is in no band)
  Confirmed,   // confirmed on this band
};
inline constexpr int kSpotMarks = 5;

SpotMark MarkSpot(int country, int band, const StandingLookup& lookup);
// New country or new band: what "only needed" keeps.
inline bool Needed(SpotMark m) { return m == SpotMark::NewCountry || m == SpotMark::NewBand; }

// ---- Filters ----

struct SpotFilter {
  int band = -1;                          // index into kBandPlan; -1: every band
  int group = -1;                         // a SegmentUse; -1: every mode
  Continent continent = Continent::None;  // None: every continent
  bool onlyNeeded = false;                // new countries and new bands only
};
bool PassesFilter(const SpotFilter& filter, const Spot& spot, SpotMark mark);

// ---- Tuning ----

// The mode a spot on `hz` is tuned with: CW in a CW segment, the upper sideband in a data
// segment (the sound-card modes run on it, and every radio has it), else the voice sideband.
RigMode TuningMode(quint64 hz);

// ---- Reconnecting ----

// The pause before connection attempt `attempt` (1 for the first after a loss): `firstMs`,
// doubled each time, at most `maxMs`.
int ReconnectPause(int attempt, int firstMs, int maxMs);
