#include "app/ScopeTrace.h"

#include <cmath>

namespace {
// The default rounding mode rounds halves to the even neighbour.
int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

ScopeScale ComputeScopeScale(int width, int height, int position) {
  // The quotients are worked out in full precision and only then stored as floats.
  const double stepX = double(width) / kScopeSamples;
  const double scaleY = double(height) / 65536.0 / double(position) * 2.0;
  return {static_cast<float>(stepX), static_cast<float>(scaleY)};
}

void ComputeScopePoints(const std::int16_t* samples, int width, int height, int position,
                        QPoint* points) {
  const ScopeScale s = ComputeScopeScale(width, height, position);
  const double stepX = s.stepX;
  const double scaleY = s.scaleY;
  const double centre = double(height) / 2.0;
  for (int i = 0; i < kScopeSamples; ++i) {
    points[i].setX(RoundHalfEven(i * stepX));
    points[i].setY(RoundHalfEven(centre - samples[i] * scaleY));
  }
}
