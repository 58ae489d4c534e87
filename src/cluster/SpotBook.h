#pragma once
#include "cluster/SpotRules.h"

#include <QByteArray>
#include <QHash>
#include <deque>
#include <functional>
#include <vector>

// The newest spots, one row per station and frequency: a spot of the same call within 3 minutes
// and 1 kHz of its row's last one is counted into that row (FoldsInto), and the row becomes the
// newest (it takes a new serial; the old one is gone). At most `capacity` rows are kept; the
// oldest go first. Rows are numbered by a serial that only grows and are held in its order, so
// a view can follow the book without copying it.

inline constexpr int kMaxSpots = 10000;
inline constexpr int kMaxSpottersKept = 32;

struct SpotRow {
  Spot spot;  // the latest spot counted into the row
  qint64 serial = 0;
  qint64 firstMs = 0, lastMs = 0;
  std::vector<QByteArray> spotters;  // different ones, the first kMaxSpottersKept
  int spotterCount = 1;              // different spotters, also beyond those kept
  SpotMark mark = SpotMark::Unknown;
};

class SpotBook {
 public:
  explicit SpotBook(int capacity = kMaxSpots) : m_capacity(qMax(1, capacity)) {}

  struct Added {
    qint64 serial = 0;
    bool collapsed = false;  // counted into an existing row, which was `replaced`
    qint64 replaced = 0;
  };
  // `spot` heard at `atMs`, marked `mark`.
  Added add(Spot spot, qint64 atMs, SpotMark mark);

  int size() const { return int(m_rows.size()); }
  bool isEmpty() const { return m_rows.empty(); }
  // The oldest row held has this serial; the next new row gets nextSerial(). Serials between
  // them may be missing (rows that moved up).
  qint64 firstSerial() const { return m_rows.empty() ? m_nextSerial : m_rows.front().serial; }
  qint64 nextSerial() const { return m_nextSerial; }
  // Null when the row is no longer (or not yet) held.
  const SpotRow* row(qint64 serial) const;  // a binary search
  // Every row held, oldest first.
  const std::deque<SpotRow>& rows() const { return m_rows; }
  // Marks every row again (the log or the country list changed; `mark` may also locate the
  // spot anew, but not change its call); true when a mark changed.
  bool remark(const std::function<SpotMark(Spot&)>& mark);
  void clear();

 private:
  int m_capacity;
  std::deque<SpotRow> m_rows;
  qint64 m_nextSerial = 1;
  QHash<QByteArray, qint64> m_latestOfCall;  // the newest row of each call held
};
