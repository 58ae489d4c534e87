/*
 * Keeps spots in a deque ordered by serial, with a hash from each call to its newest row. add
 * either folds a spot into that row, which is taken out and appended again under a new serial, or
 * appends a new row. Each change to the deque must keep the hash in step and the serials
 * ascending, since lookups are binary searches.
 */
#include "cluster/SpotBook.h"

#include <algorithm>

namespace {
template <class Rows>
auto FindSerial(Rows& rows, qint64 serial) {
  const auto it = std::lower_bound(rows.begin(), rows.end(), serial,
                                   [](const SpotRow& r, qint64 s) { return r.serial < s; });
  return (it != rows.end() && it->serial == serial) ? it : rows.end();
}
}  // namespace

const SpotRow* SpotBook::row(qint64 serial) const {
  const auto it = FindSerial(m_rows, serial);
  return it == m_rows.end() ? nullptr : &*it;
}

SpotBook::Added SpotBook::add(Spot spot, qint64 atMs, SpotMark mark) {
  SpotRow r;
  Added added;
  if (const auto found = m_latestOfCall.constFind(spot.call); found != m_latestOfCall.cend()) {
    const auto it = FindSerial(m_rows, found.value());
    if (it != m_rows.end() && FoldsInto(it->spot.call, it->spot.hz, it->lastMs, spot, atMs)) {
      // The row moves up with its spotters.
      r.firstMs = it->firstMs;
      r.lastMs = qMax(it->lastMs, atMs);
      r.spotters = std::move(it->spotters);
      r.spotterCount = it->spotterCount;
      if (std::find(r.spotters.begin(), r.spotters.end(), spot.spotter) == r.spotters.end()) {
        ++r.spotterCount;
        if (int(r.spotters.size()) < kMaxSpottersKept) r.spotters.push_back(spot.spotter);
      }
      // The old serial is handed back so that a view can remove that row.
      added = {0, true, it->serial};
      m_rows.erase(it);
    }
  }
  if (!added.collapsed) {
    r.firstMs = r.lastMs = atMs;
    r.spotters.push_back(spot.spotter);
  }
  // A fold has just freed a place, so it pushes no other row out.
  if (int(m_rows.size()) >= m_capacity) {
    const SpotRow& old = m_rows.front();
    // The call may have a newer row: if row 5 is dropped while the hash says 9, the entry must
    // stay.
    if (const auto it = m_latestOfCall.find(old.spot.call);
        it != m_latestOfCall.end() && it.value() == old.serial)
      m_latestOfCall.erase(it);
    m_rows.pop_front();
  }
  r.serial = added.serial = m_nextSerial++;
  r.mark = mark;
  r.spot = std::move(spot);
  m_latestOfCall.insert(r.spot.call, r.serial);
  m_rows.push_back(std::move(r));
  return added;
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

// m_nextSerial is kept, so serials a view still holds cannot match later rows.
void SpotBook::clear() {
  m_rows.clear();
  m_latestOfCall.clear();
}
