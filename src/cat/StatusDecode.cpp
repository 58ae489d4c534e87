/*
 * Turns a raw status block from the radio into values ready for display: meter, frequency, mode
 * and the visibility of each indicator. It touches no widgets and keeps no state between blocks;
 * CatControl applies the result.
 */
#include "cat/StatusDecode.h"

// Order must match Ind::Indicator, which indexes this array.
const std::array<const char*, kIndicatorCount> kIndicatorNames = {
    "iTx", "iRx", "iSplit", "iGen", "iVfoA", "iVfoB", "iMem", "iMTune",
    "iLsb", "iUsb", "iCw", "iAm", "iFm", "iNar", "iSwr", "iTuner",
    "iWait", "iFast", "iLock", "iMinus", "iPlus", "iTone", "iScan", "iClar"};

namespace {
constexpr Visibility vis(bool shown) { return shown ? Visibility::Shown : Visibility::Hidden; }
constexpr bool bit(std::uint8_t byte, int n) { return (byte >> n) & 1; }
}  // namespace

DecodedStatus DecodeStatusBlock(const StatusBlock& b) {
  using namespace StatusOffset;
  DecodedStatus d;
  d.meter = b[Meter];
  // Three bytes, highest first, in units of 10 Hz: 15 83 D0 hex is 1410000, or 14 100.00 kHz.
  d.frequency = (quint32(b[Frequency]) << 16) | (quint32(b[Frequency + 1]) << 8) |
                quint32(b[Frequency + 2]);
  d.modeCode = b[ModeCode];

  const std::uint8_t f1 = b[Flags1], f2 = b[Flags2], f3 = b[Flags3];
  const std::uint8_t sf = b[StatusFlags], tf = b[ToneFlags];
  auto& v = d.indicators;
  v.fill(Visibility::Unchanged);

  v[Ind::Lock] = vis(bit(f1, 0));
  v[Ind::Gen] = vis(bit(f1, 1));
  v[Ind::MTune] = vis(bit(f1, 4));
  v[Ind::Mem] = vis(bit(f1, 5));
  // Memory and M-TUNE take precedence over VFO-B.
  v[Ind::VfoB] = vis(bit(f1, 6) && !bit(f1, 5) && !bit(f1, 4));
  v[Ind::VfoA] = vis(bit(f1, 7) && !bit(f1, 6));
  v[Ind::Scan] = vis(bit(f2, 2));
  v[Ind::Wait] = vis(bit(f2, 5));
  v[Ind::Swr] = vis(bit(f2, 6));
  v[Ind::Fast] = vis(bit(f2, 7));
  v[Ind::Tuner] = vis(bit(f3, 5));
  v[Ind::Tx] = vis(bit(f3, 7));
  v[Ind::Rx] = vis(!bit(f3, 7));
  v[Ind::Split] = vis(bit(sf, 6) && (bit(f1, 2) || bit(f1, 5)));

  // A higher code leaves the mode indicators as they were.
  if (d.modeCode <= 4) {
    static constexpr Ind::Indicator modes[] = {Ind::Lsb, Ind::Usb, Ind::Cw, Ind::Am, Ind::Fm};
    for (int i = 0; i < 5; ++i) v[modes[i]] = vis(i == d.modeCode);
    if (d.modeCode == 4) v[Ind::Nar] = Visibility::Hidden;
  }

  v[Ind::Minus] = vis(bit(tf, 3));
  v[Ind::Plus] = vis(bit(tf, 4));
  v[Ind::Tone] = vis(bit(tf, 3) || bit(tf, 4));
  return d;
}

// Red is the lowest byte: 0x0080FF gives red 255, green 128, blue 0.
QColor ColorFromNumber(quint32 number) {
  return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

// Separators are counted from the right: 1410000 becomes "14 100.00", while 50000 is too short for
// the space and becomes "500.00".
QString FormatFreqText(quint32 units10Hz) {
  const QString s = QString::number(units10Hz);
  const qsizetype len = s.size();
  QString out;
  out.reserve(len + 2);
  for (qsizetype i = 1; i <= len; ++i) {
    out += s[i - 1];
    if (i == len - 5) out += QLatin1Char(' ');
    if (i == len - 2) out += QLatin1Char('.');
  }
  return out;
}
