/*
 * Turns front-panel presses into radio requests and converts between typed radio state and display
 * indicators. The functions keep no state of their own: results come from the arguments and
 * constant tables, so a caller must pass the state as it is at that moment. ReadIndicators derives
 * the typed fields from lit indicators, and IndicatorsFor goes the other way for radios that
 * report typed values.
 */
#include "rig/RigState.h"

#include "qso/FrequencyText.h"

RigRequest PanelRequest(PanelButton button, const RigState& s, const QString& downUpStep) {
  using R = RigRequest;
  const bool big = downUpStep == kStepOneMHz;
  switch (button) {
    case PanelButton::Ssb: return R::Mode(s.mode == RigMode::Lsb ? RigMode::Usb : RigMode::Lsb);
    case PanelButton::Cw: return R::Mode(RigMode::Cw);
    case PanelButton::Am: return R::Mode(RigMode::Am);
    case PanelButton::Fm: return R::Mode(RigMode::Fm);
    case PanelButton::Down: return R::Step(R::BandStep, false, big);
    case PanelButton::Up: return R::Step(R::BandStep, true, big);
    case PanelButton::Lock: return R::Switch(R::Lock, !s.lock);
    // Before the first answer the radio is not known to receive: MOX asks for receive.
    case PanelButton::Mox: return R::Switch(R::Ptt, s.ptt == RigPtt::Receive);
    // VFO-B from VFO-A; VFO-A from VFO-B, from memory and when nothing is known.
    case PanelButton::AB: return R::Vfo(s.vfo == RigVfo::A ? RigVfo::B : RigVfo::A);
    case PanelButton::A_B: return R::Plain(R::CopyVfo);
    case PanelButton::Split: return R::Switch(R::Split, !s.split);
    case PanelButton::FreqDown: return R::Step(R::DialStep, false);
    case PanelButton::FreqUp: return R::Step(R::DialStep, true);
    default: break;
  }
  // Only band buttons may get here: a new button placed before Band160 without its own case would
  // give a negative index. Presets count in 10 Hz units, so 1400000 becomes 14000000 Hz.
  const BandPreset& p = kBandPresets[BandIndex(button)];
  return R::TuneTo(qint64(p.frequency) * 10, RigModeOf(p.mode));
}

void ReadIndicators(const ShownIndicators& lit, RigState* s) {
  s->lit = lit;
  s->mode = RigMode::None;
  // There is no early exit, so with several mode labels lit the last row wins: LSB and USB
  // together read as USB.
  for (const RigModeRow& m : kRigModes)
    if (m.indicator && lit[*m.indicator]) s->mode = m.mode;
  s->ptt = lit[Ind::Tx] ? RigPtt::Transmit : lit[Ind::Rx] ? RigPtt::Receive : RigPtt::Unknown;
  s->vfo = lit[Ind::VfoA] ? RigVfo::A
           : lit[Ind::VfoB] ? RigVfo::B
           : lit[Ind::Mem]  ? RigVfo::Mem
                            : RigVfo::None;
  s->split = lit[Ind::Split];
  s->lock = lit[Ind::Lock];
}

ShownIndicators IndicatorsFor(const RigState& s, bool reportsPtt, bool reportsVfo,
                              bool reportsSplit, bool reportsLock) {
  ShownIndicators lit;
  if (const auto ind = ModeIndicator(s.mode)) lit.set(*ind);
  if (reportsPtt && s.ptt != RigPtt::Unknown) lit.set(s.ptt == RigPtt::Transmit ? Ind::Tx : Ind::Rx);
  if (reportsVfo && s.vfo == RigVfo::A) lit.set(Ind::VfoA);
  if (reportsVfo && s.vfo == RigVfo::B) lit.set(Ind::VfoB);
  if (reportsVfo && s.vfo == RigVfo::Mem) lit.set(Ind::Mem);
  if (reportsSplit && s.split) lit.set(Ind::Split);
  if (reportsLock && s.lock) lit.set(Ind::Lock);
  return lit;
}

// A negative value would wrap to a huge number in the unsigned cast, so it is shown as 0.
QString FrequencyText(qint64 hz) { return FrequencyDisplayText(quint64(std::max<qint64>(hz, 0))); }

RigReading ReadingOf(const RigState& s) {
  if (!s.isCurrent()) return {};
  const AdifModeName adif = s.adifMode();
  // The values are positional and must follow RigReading's field order.
  return {true, s.frequencyHz, s.mode,
          QString::fromLatin1(adif.mode.data(), qsizetype(adif.mode.size())),
          QString::fromLatin1(adif.submode.data(), qsizetype(adif.submode.size())),
          s.split, s.split ? s.txHz : 0};
}
