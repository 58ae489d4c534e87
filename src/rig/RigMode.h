#pragma once
#include "rig/ft840/CatProtocol.h"

#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

// The radio's operating modes, whichever radio reports them, and what each means for the
// display, for the logbook (its ADIF MODE and SUBMODE) and for the radios themselves.

// Every mode Hamlib knows, and None for a radio in no known mode. The first six are the
// front panel's own; the order is that of kRigModes.
enum class RigMode : std::uint8_t {
  None, Lsb, Usb, Cw, Am, Fm,
  CwR, CwN, Rtty, RttyR,
  PktUsb, PktLsb, PktFm, PktFmN, PktAm,
  AmS, Sam, Sal, Sah, AmN, EcssUsb, EcssLsb, Dsb,
  Wfm, FmN,
  Fax, Psk, PskR,
  DStar, C4fm, P25, Dpmr, NxdnVn, NxdnN, Dcr, Dd,
  IsbUsb, IsbLsb, Spectrum, Iq,
};

// One mode.
//  hamlib: its bit in Hamlib's rmode_t (RIG_MODE_...); 0 for None.
//  label:  what the display shows for it where it has no indicator of its own.
//  indicator: the display's mode label for it (the FT-840's five), or none.
//  ft840:  the FT-840's number for it, for the five modes that radio has.
//  adifMode, adifSubmode: how a QSO in this mode is logged; an empty MODE for a setting in
//          which no QSO is made (a spectrum or I/Q output).
//
// The ADIF names follow the ADIF 3.1 mode list, so that every QSO lands in the mode group
// LoTW matches on (CW, PHONE, DATA):
//  - SSB with SUBMODE USB or LSB for the sidebands (ISB too), CW for CW, CW-R and CW-N, RTTY
//    for RTTY and RTTY-R, AM for every AM variant (synchronous, narrow, ECSS) and DSB, FM for
//    FM, FM-N and WFM, PSK with SUBMODE PSK31 for a radio's built-in PSK.
//  - The packet/data settings (PKTUSB, PKTLSB, PKTFM, PKTFM-N, PKTAM) and the D-STAR data
//    mode (DD) are logged as PKT: the radio says only that a sound-card or data program runs,
//    not which (FT8, PSK31, Olivia ...). PKT is an ADIF mode and in LoTW's DATA group, so the
//    QSO still matches the other station's FT8 or PSK31; a program that knows the exact mode
//    (a digital-mode program's own log) sets it instead.
//  - The digital voice modes are DIGITALVOICE, with SUBMODE DSTAR or C4FM where ADIF names
//    one (P25, dPMR, NXDN and DCR have no submode of their own).
struct RigModeRow {
  RigMode mode;
  std::uint64_t hamlib;
  const char* label;
  std::optional<Ind::Indicator> indicator;
  std::optional<CatMode> ft840;
  const char* adifMode;
  const char* adifSubmode;
};

// A mode the front panel has: its own indicator and the FT-840's number.
constexpr RigModeRow LitMode(RigMode m, int bit, const char* label, Ind::Indicator ind,
                             CatMode cat, const char* adif, const char* sub) {
  return {m, std::uint64_t(1) << bit, label, ind, cat, adif, sub};
}
// Any other mode: shown as its label.
constexpr RigModeRow NamedMode(RigMode m, int bit, const char* label, const char* adif,
                               const char* sub) {
  return {m, std::uint64_t(1) << bit, label, std::nullopt, std::nullopt, adif, sub};
}

inline constexpr RigModeRow kRigModes[] = {
    // mode, Hamlib bit, label, indicator, FT-840, ADIF MODE, SUBMODE
    {RigMode::None, 0, "", std::nullopt, std::nullopt, "", ""},
    LitMode(RigMode::Lsb, 3, "LSB", Ind::Lsb, CatMode::Lsb, "SSB", "LSB"),
    LitMode(RigMode::Usb, 2, "USB", Ind::Usb, CatMode::Usb, "SSB", "USB"),
    LitMode(RigMode::Cw, 1, "CW", Ind::Cw, CatMode::Cw, "CW", ""),
    LitMode(RigMode::Am, 0, "AM", Ind::Am, CatMode::Am, "AM", ""),
    LitMode(RigMode::Fm, 5, "FM", Ind::Fm, CatMode::Fm, "FM", ""),
    NamedMode(RigMode::CwR, 7, "CW-R", "CW", ""),
    NamedMode(RigMode::CwN, 36, "CW-N", "CW", ""),
    NamedMode(RigMode::Rtty, 4, "RTTY", "RTTY", ""),
    NamedMode(RigMode::RttyR, 8, "RTTY-R", "RTTY", ""),
    NamedMode(RigMode::PktUsb, 11, "PKTUSB", "PKT", ""),
    NamedMode(RigMode::PktLsb, 10, "PKTLSB", "PKT", ""),
    NamedMode(RigMode::PktFm, 12, "PKTFM", "PKT", ""),
    NamedMode(RigMode::PktFmN, 34, "PKTFM-N", "PKT", ""),
    NamedMode(RigMode::PktAm, 22, "PKTAM", "PKT", ""),
    NamedMode(RigMode::AmS, 9, "AM-S", "AM", ""),
    NamedMode(RigMode::Sam, 16, "SAM", "AM", ""),
    NamedMode(RigMode::Sal, 17, "SAL", "AM", ""),
    NamedMode(RigMode::Sah, 18, "SAH", "AM", ""),
    NamedMode(RigMode::AmN, 29, "AM-N", "AM", ""),
    NamedMode(RigMode::EcssUsb, 13, "ECSS-U", "AM", ""),
    NamedMode(RigMode::EcssLsb, 14, "ECSS-L", "AM", ""),
    NamedMode(RigMode::Dsb, 19, "DSB", "AM", ""),
    NamedMode(RigMode::Wfm, 6, "WFM", "FM", ""),
    NamedMode(RigMode::FmN, 21, "FM-N", "FM", ""),
    NamedMode(RigMode::Fax, 15, "FAX", "FAX", ""),
    NamedMode(RigMode::Psk, 30, "PSK", "PSK", "PSK31"),
    NamedMode(RigMode::PskR, 31, "PSK-R", "PSK", "PSK31"),
    NamedMode(RigMode::DStar, 24, "D-STAR", "DIGITALVOICE", "DSTAR"),
    NamedMode(RigMode::C4fm, 33, "C4FM", "DIGITALVOICE", "C4FM"),
    NamedMode(RigMode::P25, 23, "P25", "DIGITALVOICE", ""),
    NamedMode(RigMode::Dpmr, 25, "DPMR", "DIGITALVOICE", ""),
    NamedMode(RigMode::NxdnVn, 26, "NXDN-VN", "DIGITALVOICE", ""),
    NamedMode(RigMode::NxdnN, 27, "NXDN-N", "DIGITALVOICE", ""),
    NamedMode(RigMode::Dcr, 28, "DCR", "DIGITALVOICE", ""),
    NamedMode(RigMode::Dd, 32, "DD", "PKT", ""),
    NamedMode(RigMode::IsbUsb, 38, "ISB-U", "SSB", "USB"),
    NamedMode(RigMode::IsbLsb, 39, "ISB-L", "SSB", "LSB"),
    NamedMode(RigMode::Spectrum, 35, "SPEC", "", ""),
    NamedMode(RigMode::Iq, 37, "IQ", "", ""),
};
inline constexpr int kRigModeCount = int(std::size(kRigModes));

constexpr bool RigModeTableInOrder() {
  if (kRigModeCount != int(RigMode::Iq) + 1) return false;
  for (int i = 0; i < kRigModeCount; ++i) {
    if (int(kRigModes[i].mode) != i) return false;
    // Hamlib's bits are one per mode; no two rows share one.
    for (int j = 0; j < i; ++j)
      if (kRigModes[i].hamlib == kRigModes[j].hamlib) return false;
    // A mode is lit on its own indicator exactly when the FT-840 has it.
    if (kRigModes[i].indicator.has_value() != kRigModes[i].ft840.has_value()) return false;
    // A submode never stands without its mode.
    if (kRigModes[i].adifMode[0] == '\0' && kRigModes[i].adifSubmode[0] != '\0') return false;
  }
  return true;
}
static_assert(RigModeTableInOrder(), "kRigModes is indexed by RigMode, one Hamlib bit a row");

constexpr const RigModeRow& RigModeInfo(RigMode m) { return kRigModes[int(m)]; }

// The ADIF MODE and SUBMODE of a QSO made in `m`; both empty for None.
struct AdifModeName {
  std::string_view mode;
  std::string_view submode;
  friend bool operator==(const AdifModeName&, const AdifModeName&) = default;
};
constexpr AdifModeName AdifModeOf(RigMode m) {
  return {RigModeInfo(m).adifMode, RigModeInfo(m).adifSubmode};
}

// The mode of a Hamlib rmode_t bit; None for a value no row has.
constexpr RigMode RigModeOfHamlib(std::uint64_t hamlibMode) {
  if (hamlibMode == 0) return RigMode::None;
  for (const RigModeRow& r : kRigModes)
    if (r.hamlib == hamlibMode) return r.mode;
  return RigMode::None;
}

// The FT-840's numbers for the modes it has, and back.
constexpr std::optional<CatMode> CatModeOf(RigMode m) { return RigModeInfo(m).ft840; }
constexpr RigMode RigModeOf(CatMode m) {
  for (const RigModeRow& r : kRigModes)
    if (r.ft840 == m) return r.mode;
  return RigMode::None;
}
static_assert(RigModeOf(CatMode::Fm) == RigMode::Fm && CatModeOf(RigMode::CwR) == std::nullopt);

// The mode indicator of a mode; none for None and for the modes shown as text.
constexpr std::optional<Ind::Indicator> ModeIndicator(RigMode m) {
  return RigModeInfo(m).indicator;
}
