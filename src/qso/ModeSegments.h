#pragma once
#include <QtGlobal>
#include <array>

// What each part of a band is used for, beside the band plan: the CW and the data segments of
// the HF and 6 m bands (IARU Region 1, with the sound-card modes' usual dial frequencies as data
// windows); the rest of every band is phone. Voice is sent on the lower sideband below 10 MHz
// and the upper one above, except on 60 m, where the channels are upper sideband everywhere.

enum class SegmentUse : quint8 { Cw, Data, Phone };
inline constexpr int kSegmentUses = 3;

struct ModeSegment {
  quint64 lowHz;   // both edges belong to the segment
  quint64 highHz;
  SegmentUse group;
};

inline constexpr std::array<ModeSegment, 42> kModeSegments = {{
    {135'700, 137'800, SegmentUse::Cw},
    {472'000, 479'000, SegmentUse::Cw},
    {1'800'000, 1'838'000, SegmentUse::Cw},
    {1'838'001, 1'843'000, SegmentUse::Data},
    {3'500'000, 3'569'999, SegmentUse::Cw},
    {3'570'000, 3'600'000, SegmentUse::Data},
    {5'351'500, 5'354'000, SegmentUse::Cw},
    {5'354'001, 5'366'000, SegmentUse::Phone},  // 60 m channels: upper sideband, see UpperSideband
    {7'000'000, 7'039'999, SegmentUse::Cw},
    {7'040'000, 7'050'000, SegmentUse::Data},
    {7'070'000, 7'080'000, SegmentUse::Data},   // FT8 at 7.074
    {10'100'000, 10'130'000, SegmentUse::Cw},
    {10'130'001, 10'150'000, SegmentUse::Data},
    {14'000'000, 14'069'999, SegmentUse::Cw},
    {14'070'000, 14'099'999, SegmentUse::Data},
    {14'100'000, 14'101'000, SegmentUse::Cw},   // beacons
    {18'068'000, 18'094'999, SegmentUse::Cw},
    {18'095'000, 18'109'999, SegmentUse::Data},
    {18'110'000, 18'111'000, SegmentUse::Cw},   // beacons
    {21'000'000, 21'069'999, SegmentUse::Cw},
    {21'070'000, 21'119'999, SegmentUse::Data},
    {21'120'000, 21'149'999, SegmentUse::Cw},
    {21'150'000, 21'151'000, SegmentUse::Cw},   // beacons
    {24'890'000, 24'914'999, SegmentUse::Cw},
    {24'915'000, 24'929'999, SegmentUse::Data},
    {24'930'000, 24'931'000, SegmentUse::Cw},   // beacons
    {28'000'000, 28'069'999, SegmentUse::Cw},
    {28'070'000, 28'189'999, SegmentUse::Data},
    {28'190'000, 28'299'999, SegmentUse::Cw},   // beacons and CW
    {50'000'000, 50'099'999, SegmentUse::Cw},
    {50'300'000, 50'330'000, SegmentUse::Data}, // FT8 at 50.313, FT4 at 50.318
    {50'400'000, 50'500'000, SegmentUse::Cw},   // beacons
    {70'000'000, 70'099'999, SegmentUse::Cw},
    {70'150'000, 70'160'000, SegmentUse::Data},
    {144'000'000, 144'149'999, SegmentUse::Cw},
    {144'170'000, 144'180'000, SegmentUse::Data},  // FT8 at 144.174
    {144'400'000, 144'490'000, SegmentUse::Cw},    // beacons
    {432'000'000, 432'099'999, SegmentUse::Cw},
    {432'170'000, 432'180'000, SegmentUse::Data},
    {1'296'000'000, 1'296'149'999, SegmentUse::Cw},
    {10'368'000'000, 10'368'099'999, SegmentUse::Cw},
    {24'048'000'000, 24'048'099'999, SegmentUse::Cw},
}};

constexpr bool ModeSegmentsAreOrdered() {
  for (size_t i = 0; i < kModeSegments.size(); ++i) {
    if (kModeSegments[i].lowHz > kModeSegments[i].highHz) return false;
    if (i > 0 && kModeSegments[i - 1].highHz >= kModeSegments[i].lowHz) return false;
  }
  return true;
}
static_assert(ModeSegmentsAreOrdered(), "segments must be disjoint and listed from the lowest up");

// The use of the segment holding `hz`; Phone outside every listed segment.
SegmentUse SegmentUseOfHz(quint64 hz);

// Voice at `hz` is on the upper sideband (10 MHz and above, and the 60 m channels).
bool UpperSideband(quint64 hz);
