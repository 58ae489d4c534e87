#include "cluster/SpotBook.h"

#include <algorithm>

const SpotRow* SpotBook::row(qint64 serial) const {
  const qint64 first = firstSerial();
  if (serial < first || serial >= m_nextSerial) return nullptr;
  // Serials are consecutive: a row's place is its distance from the first one.
  return &m_rows[size_t(serial - first)];
}

SpotBook::Added SpotBook::add(Spot spot, qint64 atMs, SpotMark mark) {
  if (const auto it = m_latestOfCall.constFind(spot.call); it != m_latestOfCall.cend()) {
    const qint64 serial = it.value();
    SpotRow& r = m_rows[size_t(serial - firstSerial())];
    if (FoldsInto(r.spot.call, r.spot.hz, r.lastMs, spot, atMs)) {
      const bool known = std::find(r.spotters.begin(), r.spotters.end(), spot.spotter) !=
                         r.spotters.end();
      if (!known) {
        ++r.spotterCount;
        if (int(r.spotters.size()) < kMaxSpottersKept) r.spotters.push_back(spot.spotter);
      }
      r.lastMs = qMax(r.lastMs, atMs);
      r.spot = std::move(spot);
      r.mark = mark;
      return {serial, true};
    }
  }
  if (int(m_rows.size()) >= m_capacity) {
    const SpotRow& old = m_rows.front();
    if (const auto it = m_latestOfCall.find(old.spot.call);
        it != m_latestOfCall.end() && it.value() == old.serial)
      m_latestOfCall.erase(it);
    m_rows.pop_front();
  }
  SpotRow r;
  r.serial = m_nextSerial++;
  r.firstMs = r.lastMs = atMs;
  r.spotters.push_back(spot.spotter);
  r.mark = mark;
  r.spot = std::move(spot);
  m_latestOfCall.insert(r.spot.call, r.serial);
  m_rows.push_back(std::move(r));
  return {m_rows.back().serial, false};
}

bool SpotBook::remark(const std::function<SpotMark(Spot&)>& mark) {
  bool changed = false;
  for (SpotRow& r : m_rows) {
    const SpotMark m = mark(r.spot);
    changed |= m != r.mark;
    r.mark = m;
  }
  return changed;
}

void SpotBook::clear() {
  m_rows.clear();
  m_latestOfCall.clear();
}
