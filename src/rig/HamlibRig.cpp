#include "rig/HamlibRig.h"

#include <QMetaObject>
#include <QThread>

#include <hamlib/rig.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <utility>

namespace {

// Hamlib writes its own diagnostics to the standard error stream unless told not to;
// MARLOX_HAMLIB_DEBUG=1 lets them through, for finding out why a radio does not answer.
void QuietHamlib() {
  static std::once_flag once;
  std::call_once(once, [] {
    rig_set_debug(qEnvironmentVariableIsSet("MARLOX_HAMLIB_DEBUG") ? RIG_DEBUG_TRACE
                                                                   : RIG_DEBUG_NONE);
    rig_load_all_backends();
  });
}

// kRigModes holds Hamlib's mode bits as numbers, so that the table needs no Hamlib header;
// they must be the ones this Hamlib defines.
constexpr bool HamlibBitsAgree() {
  constexpr std::pair<RigMode, rmode_t> kCheck[] = {
      {RigMode::Lsb, RIG_MODE_LSB},         {RigMode::Usb, RIG_MODE_USB},
      {RigMode::Cw, RIG_MODE_CW},           {RigMode::Am, RIG_MODE_AM},
      {RigMode::Fm, RIG_MODE_FM},           {RigMode::CwR, RIG_MODE_CWR},
      {RigMode::CwN, RIG_MODE_CWN},         {RigMode::Rtty, RIG_MODE_RTTY},
      {RigMode::RttyR, RIG_MODE_RTTYR},     {RigMode::PktUsb, RIG_MODE_PKTUSB},
      {RigMode::PktLsb, RIG_MODE_PKTLSB},   {RigMode::PktFm, RIG_MODE_PKTFM},
      {RigMode::PktFmN, RIG_MODE_PKTFMN},   {RigMode::PktAm, RIG_MODE_PKTAM},
      {RigMode::AmS, RIG_MODE_AMS},         {RigMode::Sam, RIG_MODE_SAM},
      {RigMode::Sal, RIG_MODE_SAL},         {RigMode::Sah, RIG_MODE_SAH},
      {RigMode::AmN, RIG_MODE_AMN},         {RigMode::EcssUsb, RIG_MODE_ECSSUSB},
      {RigMode::EcssLsb, RIG_MODE_ECSSLSB}, {RigMode::Dsb, RIG_MODE_DSB},
      {RigMode::Wfm, RIG_MODE_WFM},         {RigMode::FmN, RIG_MODE_FMN},
      {RigMode::Fax, RIG_MODE_FAX},         {RigMode::Psk, RIG_MODE_PSK},
      {RigMode::PskR, RIG_MODE_PSKR},       {RigMode::DStar, RIG_MODE_DSTAR},
      {RigMode::C4fm, RIG_MODE_C4FM},       {RigMode::P25, RIG_MODE_P25},
      {RigMode::Dpmr, RIG_MODE_DPMR},       {RigMode::NxdnVn, RIG_MODE_NXDNVN},
      {RigMode::NxdnN, RIG_MODE_NXDN_N},    {RigMode::Dcr, RIG_MODE_DCR},
      {RigMode::Dd, RIG_MODE_DD},           {RigMode::IsbUsb, RIG_MODE_ISBUSB},
      {RigMode::IsbLsb, RIG_MODE_ISBLSB},   {RigMode::Spectrum, RIG_MODE_SPEC},
      {RigMode::Iq, RIG_MODE_IQ},
  };
  if (std::size(kCheck) + 1 != std::size_t(kRigModeCount)) return false;
  for (const auto& [mode, bit] : kCheck)
    if (RigModeInfo(mode).hamlib != bit) return false;
  return true;
}
static_assert(HamlibBitsAgree(), "every row of kRigModes carries Hamlib's own bit");

RigMode ModeOf(rmode_t mode) { return RigModeOfHamlib(mode); }
rmode_t HamlibMode(RigMode mode) { return rmode_t(RigModeInfo(mode).hamlib); }

// Hamlib's S-meter reading (dB relative to S9; S0 is -54, S9+60 is +60) on the bar's scale,
// where 200 is a full bar.
int MeterFromStrength(int dbOverS9) {
  return std::clamp((dbOverS9 + 54) * 200 / 114, 0, 255);
}

QString ModelName(const rig_caps* caps) {
  return QString::fromLatin1(caps->mfg_name) + u' ' + QString::fromLatin1(caps->model_name);
}

int CollectModel(const rig_caps* caps, rig_ptr_t data) {
  auto* out = static_cast<std::vector<HamlibModel>*>(data);
  out->push_back({int(caps->rig_model), QString::fromLatin1(caps->mfg_name),
                  QString::fromLatin1(caps->model_name)});
  return 1;  // go on
}

// A poll answers only if the radio gives its frequency; this many failed polls in a row
// close the link, and the next poll opens it again.
constexpr int kFailuresBeforeReopen = 2;

}  // namespace

std::vector<HamlibModel> HamlibModels() {
  QuietHamlib();
  std::vector<HamlibModel> models;
  rig_list_foreach(CollectModel, &models);
  std::sort(models.begin(), models.end(), [](const HamlibModel& a, const HamlibModel& b) {
    const int maker = QString::compare(a.maker, b.maker, Qt::CaseInsensitive);
    if (maker != 0) return maker < 0;
    const int name = QString::compare(a.name, b.name, Qt::CaseInsensitive);
    return name != 0 ? name < 0 : a.model < b.model;
  });
  return models;
}

// ---- The session: one RIG handle on a thread of its own ----

class HamlibSession : public QObject {
 public:
  HamlibSession(HamlibRig* owner, int id, int model, const CatSettings& settings)
      : m_owner(owner), m_id(id), m_model(model), m_settings(settings) {}
  ~HamlibSession() override { release(); }

  std::atomic<bool> pollQueued{false};
  std::atomic<bool> ending{false};

  void start() {
    if (!openRig()) {
      report([id = m_id](HamlibRig* r) { r->sessionOpenFailed(id); });
      return;
    }
    report([id = m_id, caps = capsNow()](HamlibRig* r) { r->sessionOpened(id, caps); });
    readState();
  }

  void poll() {
    pollQueued = false;
    if (ending) return;
    if (!m_open && !reopen()) return;
    readState();
  }

  void carryOut(const RigRequest& request) {
    if (ending || !m_open) return;
    apply(request);
    readState();  // the display follows at once, not at the next poll
  }

  void finish() {
    ending = true;
    release();
    QThread::currentThread()->quit();
  }

 private:
  template <typename F>
  void report(F f) {
    HamlibRig* owner = m_owner;
    QMetaObject::invokeMethod(owner, [owner, f] { f(owner); }, Qt::QueuedConnection);
  }

  bool openRig() {
    m_rig = rig_init(rig_model_t(m_model));
    if (!m_rig) return false;
    // A radio without a port (the dummy) would take a path for a network address.
    const QByteArray path = m_settings.port.toLocal8Bit();
    if (m_rig->caps->port_type != RIG_PORT_NONE)
      rig_set_conf(m_rig, rig_token_lookup(m_rig, "rig_pathname"), path.constData());
    if (m_settings.baud > 0)
      rig_set_conf(m_rig, rig_token_lookup(m_rig, "serial_speed"),
                   QByteArray::number(m_settings.baud).constData());
    m_open = rig_open(m_rig) == RIG_OK;
    // Every poll asks the radio itself: a remembered answer would hide a radio gone silent.
    if (m_open) rig_set_cache_timeout_ms(m_rig, HAMLIB_CACHE_ALL, 0);
    return m_open;
  }

  bool reopen() {
    m_open = rig_open(m_rig) == RIG_OK;
    if (m_open) rig_set_cache_timeout_ms(m_rig, HAMLIB_CACHE_ALL, 0);
    return m_open;
  }

  // The radio has just answered one call. A slow radio (one byte every 50 ms on the
  // FT-840's line) takes longer than a poll interval for all the calls of a poll; it is
  // not silent while it answers them.
  void heard() {
    report([id = m_id](HamlibRig* r) { r->sessionHeard(id); });
  }

  void release() {
    if (!m_rig) return;
    if (m_open) rig_close(m_rig);
    rig_cleanup(m_rig);
    m_rig = nullptr;
    m_open = false;
  }

  // What the radio can carry out, and which of its readings the poll asks for.
  RigCaps capsNow() {
    const rig_caps* c = m_rig->caps;
    rmode_t modes = RIG_MODE_NONE;
    for (const freq_range_t& r : m_rig->state.rx_range_list) {
      if (RIG_IS_FRNG_END(r)) break;
      modes |= r.modes;
    }
    modes |= m_rig->state.mode_list;
    // PTT through the radio's own commands can be read back; a PTT line (DTR, RTS, ...) can
    // only be set; a radio without either has no PTT here.
    const ptt_type_t ptt = m_rig->state.pttport.type.ptt;
    const bool pttByCommand = ptt == RIG_PTT_RIG || ptt == RIG_PTT_RIG_MICDATA;
    m_readsPtt = pttByCommand && c->get_ptt != nullptr;
    const bool setsPtt = pttByCommand ? c->set_ptt != nullptr : ptt != RIG_PTT_NONE;
    m_readsMeter = rig_has_get_level(m_rig, RIG_LEVEL_STRENGTH) != 0;
    m_readsSplit = c->get_split_vfo != nullptr;

    const bool setMode = c->set_mode != nullptr;
    const bool tunes = c->set_freq != nullptr;
    const bool steps = tunes && c->get_freq != nullptr;
    RigCaps caps;
    auto allow = [&caps](PanelButton b, bool can) { caps.buttons[int(b)] = can; };
    allow(PanelButton::Ssb, setMode && (modes & (RIG_MODE_LSB | RIG_MODE_USB)));
    allow(PanelButton::Cw, setMode && (modes & RIG_MODE_CW));
    allow(PanelButton::Am, setMode && (modes & RIG_MODE_AM));
    allow(PanelButton::Fm, setMode && (modes & RIG_MODE_FM));
    for (PanelButton b : {PanelButton::Down, PanelButton::Up, PanelButton::FreqDown,
                          PanelButton::FreqUp})
      allow(b, steps);
    allow(PanelButton::Lock, rig_has_set_func(m_rig, RIG_FUNC_LOCK) != 0);
    allow(PanelButton::Mox, setsPtt);
    allow(PanelButton::AB, c->set_vfo != nullptr);
    allow(PanelButton::A_B, rig_has_vfo_op(m_rig, RIG_OP_CPY) != 0);
    allow(PanelButton::Split, c->set_split_vfo != nullptr);
    for (int i = int(PanelButton::Band160); i < kPanelButtonCount; ++i) caps.buttons[i] = tunes;
    return caps;
  }

  // Frequency, mode, PTT, split (with the transmit frequency while it is on) and the S-meter
  // where the radio has them. VFO and lock are not read back (that would double the poll):
  // they are as last set from here, for the switching buttons, and their indicators stay
  // dark. Split as last set stands in only where the radio cannot say it; its indicator
  // then stays dark too.
  void readState() {
    freq_t freq = 0;
    if (rig_get_freq(m_rig, RIG_VFO_CURR, &freq) != RIG_OK) {
      if (++m_failures >= kFailuresBeforeReopen) {
        rig_close(m_rig);
        m_open = false;
        m_failures = 0;
      }
      return;
    }
    m_failures = 0;
    heard();
    RigState s;
    s.frequencyHz = std::llround(freq);
    rmode_t mode = RIG_MODE_NONE;
    pbwidth_t width = 0;
    if (rig_get_mode(m_rig, RIG_VFO_CURR, &mode, &width) == RIG_OK) {
      s.mode = ModeOf(mode);
      heard();
    }
    if (m_readsPtt) {
      ptt_t ptt = RIG_PTT_OFF;
      if (rig_get_ptt(m_rig, RIG_VFO_CURR, &ptt) == RIG_OK) {
        s.ptt = ptt == RIG_PTT_OFF ? RigPtt::Receive : RigPtt::Transmit;
        heard();
      }
    }
    if (m_readsMeter) {
      value_t v{};
      if (rig_get_level(m_rig, RIG_VFO_CURR, RIG_LEVEL_STRENGTH, &v) == RIG_OK)
        s.meter = MeterFromStrength(v.i);
    }
    bool splitRead = false;
    if (m_readsSplit) {
      split_t split = RIG_SPLIT_OFF;
      vfo_t txVfo = RIG_VFO_NONE;
      if (rig_get_split_vfo(m_rig, RIG_VFO_CURR, &split, &txVfo) == RIG_OK) {
        m_split = split != RIG_SPLIT_OFF;
        splitRead = true;
        heard();
      }
      freq_t tx = 0;
      if (splitRead && m_split && rig_get_split_freq(m_rig, RIG_VFO_CURR, &tx) == RIG_OK) {
        s.txHz = std::llround(tx);
        heard();
      }
    }
    s.vfo = m_vfo;
    s.split = m_split;
    s.lock = m_lock;
    s.lit = IndicatorsFor(s, m_readsPtt, false, splitRead, false);
    report([id = m_id, s](HamlibRig* r) { r->sessionAnswered(id, s); });
  }

  void stepFrequency(double by) {
    freq_t freq = 0;
    if (rig_get_freq(m_rig, RIG_VFO_CURR, &freq) == RIG_OK)
      rig_set_freq(m_rig, RIG_VFO_CURR, std::max(0.0, freq + by));
  }

  // One step of the tuning dial: the radio's finest step in its mode, at least the 10 Hz the
  // display resolves.
  double dialStep() {
    rmode_t mode = RIG_MODE_NONE;
    pbwidth_t width = 0;
    rig_get_mode(m_rig, RIG_VFO_CURR, &mode, &width);
    const shortfreq_t ts = mode != RIG_MODE_NONE ? rig_get_resolution(m_rig, mode) : 0;
    return double(std::max<shortfreq_t>(ts, 10));
  }

  void apply(const RigRequest& r) {
    switch (r.kind) {
      case RigRequest::SetMode:
        if (r.mode && *r.mode != RigMode::None)
          rig_set_mode(m_rig, RIG_VFO_CURR, HamlibMode(*r.mode), RIG_PASSBAND_NOCHANGE);
        break;
      case RigRequest::BandStep:
        stepFrequency((r.bigStep ? 1e6 : 1e5) * (r.up ? 1 : -1));
        break;
      case RigRequest::DialStep: stepFrequency(dialStep() * (r.up ? 1 : -1)); break;
      case RigRequest::Ptt: rig_set_ptt(m_rig, RIG_VFO_CURR, r.on ? RIG_PTT_ON : RIG_PTT_OFF); break;
      case RigRequest::SelectVfo: {
        const RigVfo vfo = r.vfo == RigVfo::B ? RigVfo::B : RigVfo::A;
        if (rig_set_vfo(m_rig, vfo == RigVfo::B ? RIG_VFO_B : RIG_VFO_A) == RIG_OK) m_vfo = vfo;
        break;
      }
      case RigRequest::CopyVfo: rig_vfo_op(m_rig, RIG_VFO_CURR, RIG_OP_CPY); break;
      case RigRequest::Split:
        if (rig_set_split_vfo(m_rig, RIG_VFO_CURR, r.on ? RIG_SPLIT_ON : RIG_SPLIT_OFF,
                              r.on ? RIG_VFO_B : RIG_VFO_CURR) == RIG_OK)
          m_split = r.on;
        break;
      case RigRequest::Lock:
        if (rig_set_func(m_rig, RIG_VFO_CURR, RIG_FUNC_LOCK, r.on ? 1 : 0) == RIG_OK) m_lock = r.on;
        break;
      case RigRequest::Tune:
        rig_set_freq(m_rig, RIG_VFO_CURR, freq_t(r.hz));
        if (r.mode && *r.mode != RigMode::None)
          rig_set_mode(m_rig, RIG_VFO_CURR, HamlibMode(*r.mode), RIG_PASSBAND_NOCHANGE);
        break;
    }
  }

  HamlibRig* m_owner;
  const int m_id;
  const int m_model;
  const CatSettings m_settings;
  RIG* m_rig = nullptr;
  bool m_open = false;
  int m_failures = 0;
  bool m_readsPtt = false;
  bool m_readsMeter = false;
  bool m_readsSplit = false;
  RigVfo m_vfo = RigVfo::None;
  bool m_split = false;
  bool m_lock = false;
};

// ---- The rig, on the window's thread ----

HamlibRig::HamlibRig(int model, QObject* parent) : Rig(parent), m_model(model) {
  QuietHamlib();
}

HamlibRig::~HamlibRig() {
  close();
  // A session still holds a pointer to this rig until its thread has ended.
  waitForEndedSessions(-1);
}

QString HamlibRig::name() const {
  const rig_caps* caps = rig_get_caps(rig_model_t(m_model));
  return caps ? ModelName(caps) : QStringLiteral("Hamlib %1").arg(m_model);
}

bool HamlibRig::open(const CatSettings& settings) {
  if (m_session || !rig_get_caps(rig_model_t(m_model))) return false;
  m_thread = new QThread;
  m_thread->setObjectName(QStringLiteral("HamlibRig"));
  m_session = new HamlibSession(this, ++m_sessionId, m_model, settings);
  m_session->moveToThread(m_thread);
  connect(m_thread, &QThread::finished, m_session, &QObject::deleteLater);
  connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
  m_thread->start();
  HamlibSession* s = m_session;
  QMetaObject::invokeMethod(s, [s] { s->start(); }, Qt::QueuedConnection);
  startSession();
  m_caps = RigCaps{};  // nothing until the radio is open
  return true;
}

bool HamlibRig::close() {
  if (m_session) {
    HamlibSession* s = m_session;
    s->ending = true;
    QMetaObject::invokeMethod(s, [s] { s->finish(); }, Qt::QueuedConnection);
    m_ending.removeAll(nullptr);
    m_ending << m_thread;
    m_session = nullptr;
    m_thread = nullptr;
  }
  endSession();
  return true;
}

bool HamlibRig::waitForEndedSessions(int ms) {
  bool all = true;
  for (const QPointer<QThread>& t : std::as_const(m_ending)) {
    if (!t) continue;
    const bool ended = ms < 0 ? t->wait() : t->wait(QDeadlineTimer(ms));
    all = all && ended;
    if (ended) delete t.data();
  }
  m_ending.removeAll(nullptr);
  return all;
}

void HamlibRig::request(const RigRequest& request) {
  if (!m_session) return;
  HamlibSession* s = m_session;
  QMetaObject::invokeMethod(s, [s, request] { s->carryOut(request); }, Qt::QueuedConnection);
}

void HamlibRig::sendPoll() {
  if (!m_session || m_session->pollQueued.exchange(true)) return;
  HamlibSession* s = m_session;
  QMetaObject::invokeMethod(s, [s] { s->poll(); }, Qt::QueuedConnection);
}

void HamlibRig::sessionOpened(int id, const RigCaps& caps) {
  if (id != m_sessionId || !m_session) return;
  setCaps(caps);
  emit opened();
}

void HamlibRig::sessionOpenFailed(int id) {
  if (id == m_sessionId && m_session) emit openFailed();
}

void HamlibRig::sessionAnswered(int id, const RigState& state) {
  if (id == m_sessionId && m_session) takeAnswer(state);
}

void HamlibRig::sessionHeard(int id) {
  if (id == m_sessionId && m_session) noteHeard();
}
