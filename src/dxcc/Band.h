#pragma once
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <array>

// The amateur bands a QSO's frequency text falls in, for worked-before and the statistics.
// The journal keeps the frequency as text ("14 195.00" kHz, cut to "14 195.0" in the file, or
// whatever the operator typed), so the band is read from that text.
// (One band table for the whole program is due once the ADIF band table lands; this one is
// the seam to replace.)

enum class Band : quint8 {
  B2200m, B630m, B160m, B80m, B60m, B40m, B30m, B20m, B17m, B15m, B12m, B10m, B6m, B4m, B2m,
  B70cm, B23cm,
  OutOfBand,    // a frequency that lies in no band above
  NoFrequency,  // an empty text or one that is not a number
  Count
};
inline constexpr int kBandSlots = int(Band::Count);
inline constexpr int kHamBands = int(Band::OutOfBand);

struct BandEdges {
  const char* name;  // as ADIF writes it
  double lowKHz;
  double highKHz;
};
// Edges wide enough for every ITU region's allocation.
inline constexpr std::array<BandEdges, kHamBands> kBandEdges = {{
    {"2200m", 135.7, 137.8},
    {"630m", 472, 479},
    {"160m", 1800, 2000},
    {"80m", 3500, 4000},
    {"60m", 5060, 5450},
    {"40m", 7000, 7300},
    {"30m", 10100, 10150},
    {"20m", 14000, 14350},
    {"17m", 18068, 18168},
    {"15m", 21000, 21450},
    {"12m", 24890, 24990},
    {"10m", 28000, 29700},
    {"6m", 50000, 54000},
    {"4m", 70000, 71000},
    {"2m", 144000, 148000},
    {"70cm", 420000, 450000},
    {"23cm", 1240000, 1300000},
}};

constexpr bool BandEdgesAscend() {
  for (std::size_t i = 0; i < kBandEdges.size(); ++i) {
    if (kBandEdges[i].lowKHz >= kBandEdges[i].highKHz) return false;
    if (i > 0 && kBandEdges[i - 1].highKHz >= kBandEdges[i].lowKHz) return false;
  }
  return true;
}
static_assert(BandEdgesAscend(), "bands must ascend and must not overlap");

// "20m", ...; "вне диапазонов" and "без частоты" for the two other slots.
QString BandName(Band band);

Band BandOfKHz(double kHz);

// The band of a frequency text: blanks and a thousands blank are skipped, a comma reads as a
// point. The text is read as kHz ("14 195.00", "7040"); a number that lies in no band as kHz
// but does as MHz is taken as MHz ("14.195", "144.3").
Band BandFromFrequencyText(QStringView text);
// The same for the stored Windows-1251 bytes of a record's field.
Band BandFromFrequencyBytes(const char* text, int length);
