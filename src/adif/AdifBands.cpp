/*
 * Looks up bands in kAdifBands, by binary search on the ordered, disjoint ranges for a frequency
 * and by a linear scan for a name.
 */
#include "adif/AdifBands.h"

#include <QByteArrayView>
#include <QString>
#include <algorithm>

int AdifBandForHz(quint64 hz) {
  const auto it = std::upper_bound(kAdifBands.begin(), kAdifBands.end(), hz,
                                   [](quint64 f, const AdifBand& b) { return f < b.lowHz; });
  if (it == kAdifBands.begin()) return -1;
  const AdifBand& b = *(it - 1);
  // The candidate is the last band starting at or below hz: 14'400'000 picks 20m but lies above
  // its top edge, giving -1.
  return hz <= b.highHz ? int(it - 1 - kAdifBands.begin()) : -1;
}

int AdifBandByName(QByteArrayView name) {
  for (size_t i = 0; i < kAdifBands.size(); ++i)
    if (name.compare(QByteArrayView(kAdifBands[i].name), Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

int AdifBandByName(QStringView name) {
  for (size_t i = 0; i < kAdifBands.size(); ++i)
    if (name.compare(QLatin1StringView(kAdifBands[i].name), Qt::CaseInsensitive) == 0)
      return int(i);
  return -1;
}
