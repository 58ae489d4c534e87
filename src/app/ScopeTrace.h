#pragma once
#include <QPoint>
#include <cstdint>

// The oscilloscope's trace: one block of sound samples turned into points of the box.
// No widgets here; the window draws the points, tests check them directly.

constexpr int kScopeSamples = 2000;  // one block, about 91 ms at 22050 Hz
constexpr int kScopeSampleRate = 22050;

// Horizontal step per sample and vertical pixels per sample unit, for a box of
// `width` x `height` pixels and slider position `position` (1..10). Both are held as 32-bit
// floats, as the trace has always been drawn with them.
struct ScopeScale {
  float stepX;
  float scaleY;
};
ScopeScale ComputeScopeScale(int width, int height, int position);

// Point i of the trace: x = i * stepX, y = height / 2 - sample * scaleY, each rounded to the
// nearest integer with halves to the even one. `points` has room for kScopeSamples.
void ComputeScopePoints(const std::int16_t* samples, int width, int height, int position,
                        QPoint* points);
