/*
 * Turns frequency text or bytes into a band slot and slots into names; both readers share one
 * helper that keeps "not a frequency" apart from "in no band".
 */
#include "dxcc/Band.h"

#include "qso/FrequencyText.h"

#include <QCoreApplication>

namespace {

Band SlotOf(std::optional<quint64> hz) {
  if (!hz) return kNoFrequency;
  const int band = BandOfHz(*hz);
  return band < 0 ? kOutOfBand : Band(band);
}

}  // namespace

QString BandName(Band band) {
  if (band == kOutOfBand) return QCoreApplication::translate("Band", "вне диапазонов");
  // Must follow the test above: kOutOfBand equals kHamBands and would pass this one too.
  if (int(band) >= kHamBands) return QCoreApplication::translate("Band", "без частоты");
  return QString::fromLatin1(kBandPlan[size_t(band)].name);
}

Band BandFromFrequencyBytes(const char* text, int length) {
  return SlotOf(HzFromFrequencyText(QByteArrayView(text, length)));
}

Band BandFromFrequencyText(QStringView text) { return SlotOf(HzFromFrequencyText(text)); }
