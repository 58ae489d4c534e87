/*
 * Finds the amateur band of a frequency given as a number or as typed text. Text becomes bytes,
 * bytes become a number, and the number is looked up as kHz and then, if small enough, as MHz.
 */
#include "dxcc/Band.h"

#include <QByteArray>

QString BandName(Band band) {
  if (band == Band::OutOfBand) return QStringLiteral("вне диапазонов");
  // OutOfBand equals kHamBands, so it must be handled before this test.
  if (int(band) >= kHamBands) return QStringLiteral("без частоты");
  return QString::fromLatin1(kBandEdges[size_t(band)].name);
}

Band BandOfKHz(double kHz) {
  for (std::size_t i = 0; i < kBandEdges.size(); ++i)
    if (kHz >= kBandEdges[i].lowKHz && kHz <= kBandEdges[i].highKHz) return Band(i);
  return Band::OutOfBand;
}

namespace {

// Digits with at most one point (or comma); blanks anywhere are skipped. False for anything
// else, for a text without a digit and for more than 12 digits.
bool ReadNumber(const char* text, int length, double* value) {
  double whole = 0, fraction = 0, scale = 1;
  bool point = false;
  int digits = 0;
  for (int i = 0; i < length; ++i) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == char(0xA0)) continue;
    if (c == '.' || c == ',') {
      if (point) return false;
      point = true;
    } else if (c >= '0' && c <= '9') {
      // Leading zeros count towards the 12 as well.
      if (++digits > 12) return false;
      if (point) {
        scale /= 10;
        fraction += (c - '0') * scale;
      } else {
        whole = whole * 10 + (c - '0');
      }
    } else {
      return false;
    }
  }
  *value = whole + fraction;
  return digits > 0;
}

}  // namespace

Band BandFromFrequencyBytes(const char* text, int length) {
  double value = 0;
  if (!ReadNumber(text, length, &value) || value <= 0) return Band::NoFrequency;
  const Band asKHz = BandOfKHz(value);
  // kHz wins: "137" is 2200m. "14.195" fits no band as kHz and is retried as 14195, which is 20m;
  // from 1000 up there is no retry.
  if (asKHz != Band::OutOfBand || value >= 1000) return asKHz;
  return BandOfKHz(value * 1000);
}

Band BandFromFrequencyText(QStringView text) {
  // Characters outside Latin-1 become '?', which ReadNumber() rejects; a no-break space becomes
  // 0xA0 and is skipped.
  const QByteArray bytes = text.toLatin1();
  return BandFromFrequencyBytes(bytes.constData(), int(bytes.size()));
}
