#pragma once
#include "rig/RigMode.h"
#include "rig/ft840/CatProtocol.h"

#include <QString>
#include <QtGlobal>
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>

// What the program knows of the radio, whichever radio it is: a plain value that the rig
// keeps and every reader (the display, the buttons, the editor, the frequency database) asks
// for. Nothing here talks to a radio.

// Bit i set: indicator i (Ind::Indicator) is lit on the display.
using ShownIndicators = std::bitset<kIndicatorCount>;

// The link to the radio. Off: CAT control is off. Waiting: switched on, no answer yet.
// On: the radio answers. Silent: it answered once, then missed several polls in a row.
enum class RigLink : std::uint8_t { Off, Waiting, On, Silent };

enum class RigVfo : std::uint8_t { None, A, B, Mem };

enum class RigPtt : std::uint8_t { Unknown, Receive, Transmit };

struct RigState {
  RigLink link = RigLink::Off;
  qint64 frequencyHz = 0;  // what the radio shows and listens on
  // While split is on, the frequency it transmits on, where the radio says it; 0 otherwise.
  qint64 txHz = 0;
  RigMode mode = RigMode::None;
  RigVfo vfo = RigVfo::None;
  bool split = false;
  bool lock = false;
  RigPtt ptt = RigPtt::Unknown;
  // The S-meter on the bar's scale (0 to 255, 200 is a full bar); none when the radio
  // reports no reading.
  std::optional<int> meter;
  // The indicators the display lights. The FT-840 fills all it has; another radio lights
  // those it can report (mode, TX or BUSY, VFO, SPLIT, LOCK) and leaves the rest dark.
  ShownIndicators lit;

  // The frequency and mode are the radio's now, not a memory of an earlier answer.
  bool isCurrent() const { return link == RigLink::On; }
  // How a QSO made now is logged: ADIF MODE and SUBMODE of the mode (kRigModes).
  AdifModeName adifMode() const { return AdifModeOf(mode); }
};

// The radio at one moment, as a QSO or an entry of the frequency database takes it: a plain
// value to keep. Not valid while CAT control is off, waits for its first answer or the radio
// is silent; then the rest is empty.
struct RigReading {
  bool valid = false;
  qint64 hz = 0;  // the frequency the radio shows and receives on
  RigMode mode = RigMode::None;
  QString adifMode;     // "SSB", "CW", "PKT", ...; empty for a mode no QSO is made in
  QString adifSubmode;  // "USB", "LSB", "PSK31", ...; mostly empty
  bool split = false;
  qint64 txHz = 0;  // while split, the transmit frequency where the radio says it; else 0
  friend bool operator==(const RigReading&, const RigReading&) = default;
};
// The reading of a state: valid when the state is current.
RigReading ReadingOf(const RigState& state);
// How another part of the program asks for the radio at the moment it needs it.
using RigReader = std::function<RigReading()>;

// ---- The front-panel buttons ----

// The 22 front-panel controls, in the order they are enabled at switch-on.
enum class PanelButton : int {
  Ssb, Cw, Am, Fm, Down, Up, Lock, Mox, AB, A_B, Split, FreqDown, FreqUp,
  Band160, Band80, Band40, Band30, Band20, Band17, Band15, Band12, Band10,
};
inline constexpr int kPanelButtonCount = 22;
using PanelButtons = std::bitset<kPanelButtonCount>;

// The band buttons follow the order of kBandPresets.
constexpr int BandIndex(PanelButton b) { return int(b) - int(PanelButton::Band160); }
static_assert(BandIndex(PanelButton::Band10) + 1 == kBandCount &&
              int(PanelButton::Band10) + 1 == kPanelButtonCount);

// What a rig can carry out, as the buttons that stay enabled while CAT control is on.
struct RigCaps {
  PanelButtons buttons;
  static RigCaps All() {
    RigCaps c;
    c.buttons.set();
    return c;
  }
};

// ---- Requests ----

// One thing asked of the radio. Every rig carries out the same requests in its own way.
struct RigRequest {
  enum Kind : std::uint8_t {
    SetMode,    // mode
    BandStep,   // up; bigStep: 1 MHz instead of 100 kHz
    DialStep,   // up: one step of the tuning dial
    Ptt,        // on: transmit
    SelectVfo,  // vfo (A or B)
    CopyVfo,    // A=B
    Split,      // on
    Lock,       // on
    Tune,       // hz, then mode when there is one
  };
  Kind kind = SetMode;
  bool on = false;
  bool up = false;
  bool bigStep = false;
  RigVfo vfo = RigVfo::None;
  qint64 hz = 0;  // the frequency the radio shows and receives on
  std::optional<RigMode> mode;

  static RigRequest Plain(Kind k) { RigRequest r; r.kind = k; return r; }
  static RigRequest Mode(RigMode m) { RigRequest r; r.kind = SetMode; r.mode = m; return r; }
  static RigRequest Switch(Kind k, bool on) { RigRequest r; r.kind = k; r.on = on; return r; }
  static RigRequest Step(Kind k, bool up, bool big = false) {
    RigRequest r; r.kind = k; r.up = up; r.bigStep = big; return r;
  }
  static RigRequest Vfo(RigVfo v) { RigRequest r; r.kind = SelectVfo; r.vfo = v; return r; }
  static RigRequest TuneTo(qint64 hz, std::optional<RigMode> m) {
    RigRequest r; r.kind = Tune; r.hz = hz; r.mode = m; return r;
  }
  friend bool operator==(const RigRequest&, const RigRequest&) = default;
};

// The DOWN/UP step that moves by 1 MHz; every other text moves by 100 kHz.
inline const QString kStepOneMHz = QStringLiteral("1 MHz");

// What a press of a front-panel button asks, from the radio's state at that moment and the
// DOWN/UP step. The switching buttons keep no state of their own: they ask for the opposite
// of what the state says (SSB swaps the sidebands and gives LSB from any other mode; MOX
// transmits only while the radio is known to receive; A/B selects B only from A).
RigRequest PanelRequest(PanelButton button, const RigState& state, const QString& downUpStep);

// ---- Indicators ----

// The typed state the display's indicators stand for: the mode whose label is lit, TX or
// BUSY, VFO-A, VFO-B or MEM, SPLIT and LOCK.
void ReadIndicators(const ShownIndicators& lit, RigState* state);

// The indicators a radio without the FT-840's own display lights for its typed state: the
// mode, TX or BUSY when PTT is known, VFO-A or VFO-B, SPLIT and LOCK.
ShownIndicators IndicatorsFor(const RigState& state, bool reportsPtt, bool reportsVfo,
                              bool reportsSplit, bool reportsLock);

// The display text of a frequency in Hz (FrequencyDisplayText: 10 Hz resolution, any band).
QString FrequencyText(qint64 hz);
