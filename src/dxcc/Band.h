#pragma once
#include "qso/BandPlan.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <string_view>

// The band slot of a QSO for worked-before and the statistics: a band of the band plan (its
// index in kBandPlan), then two slots for a frequency in no band and for none at all. The
// journal keeps the frequency as text, so the slot is read from that text by the program's one
// frequency rule (HzFromFrequencyText).

enum class Band : quint8 {};
inline constexpr int kHamBands = kBandCountInPlan;
inline constexpr Band kOutOfBand = Band(kHamBands);       // a frequency in no band of the plan
inline constexpr Band kNoFrequency = Band(kHamBands + 1);  // an empty text or not a frequency
inline constexpr int kBandSlots = kHamBands + 2;

// The slot of a band of the plan by its ADIF name ("40m"); kNoFrequency for another name.
constexpr Band BandNamed(std::string_view name) {
  for (int i = 0; i < kHamBands; ++i)
    if (name == kBandPlan[size_t(i)].name) return Band(i);
  return kNoFrequency;
}

// "20m", ...; "вне диапазонов" and "без частоты" for the two other slots.
QString BandName(Band band);

// The slot of a frequency text ("14 195.00", "14 195.0", "7.050", "144 300.").
Band BandFromFrequencyText(QStringView text);
// The same for the stored Windows-1251 bytes of a record's field.
Band BandFromFrequencyBytes(const char* text, int length);
