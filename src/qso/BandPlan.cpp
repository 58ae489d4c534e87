/*
 * Finds a band's index in the sorted band table, by binary search for a frequency and by linear
 * scan for a name.
 */
#include "qso/BandPlan.h"

#include <QLatin1StringView>
#include <algorithm>

int BandOfHz(quint64 hz) {
  // Points one past the last band starting at or below `hz`: 14,100,000 gives 17m, so 20m, index
  // 8, is checked.
  const auto it = std::upper_bound(kBandPlan.begin(), kBandPlan.end(), hz,
                                   [](quint64 f, const BandRange& b) { return f < b.lowHz; });
  if (it == kBandPlan.begin()) return -1;
  const BandRange& b = *(it - 1);
  return hz <= b.highHz ? int(it - 1 - kBandPlan.begin()) : -1;
}

int BandByName(QByteArrayView name) {
  for (size_t i = 0; i < kBandPlan.size(); ++i)
    if (name.compare(QByteArrayView(kBandPlan[i].name), Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

int BandByName(QStringView name) {
  for (size_t i = 0; i < kBandPlan.size(); ++i)
    if (name.compare(QLatin1StringView(kBandPlan[i].name), Qt::CaseInsensitive) == 0)
      return int(i);
  return -1;
}
