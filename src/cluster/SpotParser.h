#pragma once
#include "cluster/Spot.h"

#include <QByteArrayView>
#include <optional>

// Reading the lines of a DX cluster node (DXSpider, CC Cluster, AR-Cluster). Pure functions:
// bytes in, a value or a reasoned refusal out; nothing here trusts a length or a field.
//
// The two forms of a spot:
//   "DX de SP5XYZ:     14074.0  DL1ABC       FT8 -12dB                      1234Z JO62"
//   "  14074.0  DL1ABC       2-Jan-2027 1234Z  FT8 -12dB                    <SP5XYZ>"   (SH/DX)
// Every other line with text is a notice: "To ALL de ...", "WWV de ...", prompts, answers.

// kHz with or without up to three decimals ("14074", "14074.0", "1840.25", "10368100.5"; a
// comma reads as the point) as Hz; none for anything else, zero, or above 9,999,999,999 kHz.
std::optional<quint64> HzFromKhzText(QByteArrayView text);

// A callsign as spots carry it: 3 to 20 letters, digits and strokes with at least one letter and
// one digit, in any case.
bool LooksLikeCall(QByteArrayView text);

// One line without its line end (a trailing CR or LF is ignored).
SpotLine ParseSpotLine(QByteArrayView line);

// The band (band plan), the country and the continent (country table) of a parsed spot.
void LocateSpot(Spot& spot, const CountryTable& countries);
