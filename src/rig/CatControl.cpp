/*
 * Runs CAT control from the main window: the CAT button opens or closes the rig, a timer polls it,
 * and its signals update the panel. Switching on starts a deadline that the rig's first answer
 * cancels; if it expires, CAT control goes off with an error message. Later silence only changes
 * the display. Front-panel clicks and auto-repeat ticks take one path to the rig as requests.
 * Signals and events can still arrive after switch-off, so the handlers check that CAT control is
 * on before acting.
 */
#include "rig/CatControl.h"

#include "platform/Fatal.h"
#include "platform/Settings.h"
#include "rig/CatSettings.h"
#include "rig/SMeterBar.h"
#include "rig/ft840/StatusDecode.h"
#include "rig/Ft840Rig.h"
#include "rig/RigFactory.h"
#include "ui/Messages.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

const QString kCaptionOn = u"CAT on"_s;    // CAT control is off
const QString kCaptionOff = u"CAT off"_s;  // CAT control is on

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
  ShowMessageBox(parent, icon, title, text, QMessageBox::Ok, "CatMessageBox");
}

}  // namespace

CatControl::CatControl(QWidget* trxPanel, QObject* timerOwner, QObject* parent)
    : QObject(parent), m_panel(trxPanel), btnCAT(m_panel.catButton()) {
  connect(btnCAT, &QToolButton::clicked, this, &CatControl::btnCATClick);
  for (int i = 0; i < kPanelButtonCount; ++i) {
    const auto id = PanelButton(i);
    connect(m_panel.button(id), &QToolButton::clicked, this, [this, id] { frontPanelClick(id); });
  }
  m_panel.button(PanelButton::FreqDown)->installEventFilter(this);
  m_panel.button(PanelButton::FreqUp)->installEventFilter(this);

  WaitTimer = makeTimer(timerOwner, "WaitTimer", 2000);
  TimerSent = makeTimer(timerOwner, "TimerSent", 250);
  TimerBay = makeTimer(timerOwner, "TimerBay", 2000);
  TimerFreqDown = makeTimer(timerOwner, "TimerFreqDown", 200);
  TimerFreqUp = makeTimer(timerOwner, "TimerFreqUp", 200);
  OpenTimer = makeTimer(timerOwner, "OpenTimer", 10000);
  connect(WaitTimer, &QTimer::timeout, this, &CatControl::WaitTimerTimer);
  connect(OpenTimer, &QTimer::timeout, this, &CatControl::WaitTimerTimer);
  connect(TimerSent, &QTimer::timeout, this, &CatControl::TimerSentTimer);
  connect(TimerBay, &QTimer::timeout, this, &CatControl::TimerBayTimer);
  // The auto-repeat ticks are clicks of their buttons.
  connect(TimerFreqDown, &QTimer::timeout, this,
          [this] { frontPanelClick(PanelButton::FreqDown); });
  connect(TimerFreqUp, &QTimer::timeout, this, [this] { frontPanelClick(PanelButton::FreqUp); });

  // Model 0 is only a starting choice: it gives m_rig an object from the outset, since the methods
  // below use it without a null check. switchOn picks the rig the settings ask for.
  useRigFor(0);
  hideDisplay();
  SetCatReceiver(this);
}

CatControl::~CatControl() {
  // Unregistered first, so that this object is no longer the receiver while the rig is being shut
  // down.
  SetCatReceiver(nullptr);
  // Normally the window switches CAT control off before it goes; never leave a reader or a
  // rig's thread running behind a receiver that no longer exists.
  if (m_rig->state().link != RigLink::Off) m_rig->close();
  m_rig.reset();
  if (CatPortIsOpen()) CloseCatPort();
}

// Makes a timer that is configured but not started. It repeats until stopped, which polling and
// auto-repeat rely on; handlers meant to run once therefore stop their timer themselves. The timer
// belongs to `owner`, not to this object.
QTimer* CatControl::makeTimer(QObject* owner, const char* name, int interval) {
  auto* t = new QTimer(owner);
  t->setObjectName(QLatin1String(name));
  t->setInterval(interval);
  return t;
}

void CatControl::useRigFor(int rigModel) {
  // The present rig is kept when both models are built in, even if their numbers differ, or when
  // the model is unchanged. Any other switch needs a new rig, whose signals must be connected
  // again.
  if (m_rig && IsBuiltInModel(rigModel) == IsBuiltInModel(m_rigModel) &&
      (IsBuiltInModel(rigModel) || rigModel == m_rigModel))
    return;
  m_rig = MakeRig(rigModel);
  m_rigModel = rigModel;
  connect(m_rig.get(), &Rig::answered, this, &CatControl::rigAnswered);
  connect(m_rig.get(), &Rig::fellSilent, this, &CatControl::rigFellSilent);
  connect(m_rig.get(), &Rig::opened, this, &CatControl::rigOpened);
  connect(m_rig.get(), &Rig::openFailed, this, &CatControl::rigOpenFailed);
  connect(m_rig.get(), &Rig::capsChanged, this, [this] {
    if (isCatOn()) m_panel.setControlsEnabled(m_rig->caps().buttons);
  });
}

void CatControl::setOptionsEntries(QAction* mnuOptions, QAbstractButton* btnOptions) {
  m_mnuOptions = mnuOptions;
  m_btnOptions = btnOptions;
}

RigReading CatControl::reading() const {
  return m_catOn ? ReadingOf(m_rig->state()) : RigReading{};
}

void CatControl::hideDisplay() {
  m_panel.hideIndicators();
  m_panel.freqLabel()->hide();
  m_panel.setMeter(0);
}

QString CatControl::frequencyForRecord() const {
  const RigState& s = m_rig->state();
  return isCatOn() && s.isCurrent() ? FrequencyText(s.frequencyHz) : QString();
}

void CatControl::request(const RigRequest& request) {
  if (isCatOn()) m_rig->request(request);
}

void CatControl::setOptionsEnabled(bool enabled) {
  if (m_mnuOptions) m_mnuOptions->setEnabled(enabled);
  if (m_btnOptions) m_btnOptions->setEnabled(enabled);
}

// ---- CAT switching and polling ----

void CatControl::btnCATClick() {
  // Read afresh on each click, so the port and model chosen last apply at the next switch-on.
  const CatSettings settings = ReadCatSettings();
  m_catPortName = settings.port;
  if (m_catPortName.isEmpty()) {
    ShowBox(btnCAT->window(), QMessageBox::Warning, tr("Внимание"),
            tr("Не выбран СОМ порт для САТ!"));
    return;
  }
  if (isCatOn())
    switchOff();
  else
    switchOn(settings);
}

void CatControl::switchOn(const CatSettings& settings) {
  useRigFor(settings.rigModel);
  if (!m_rig->open(settings)) {
    showOpenFailure();
    return;
  }
  // Set only once open() has succeeded; after a failure the button, the options and the display
  // stay as they were.
  m_catOn = true;
  btnCAT->setText(kCaptionOff);
  // A switch-off less than two seconds ago left this timer running, and its tick would blank the
  // "Wait..." set next.
  TimerBay->stop();
  m_panel.setFreqMessage(u"Wait..."_s);
  m_panel.freqLabel()->show();
  setOptionsEnabled(false);
  // A rig that finishes opening later gets 10 seconds for it, and rigOpened then starts the
  // 2-second wait for an answer. Other rigs start that wait at once.
  if (m_rig->opensLater()) {
    OpenTimer->start();
    TimerSent->start();
  } else {
    SentStatusCommand();
  }
  m_panel.setControlsEnabled(m_rig->caps().buttons);
}

void CatControl::showOpenFailure() {
  ShowBox(btnCAT->window(), QMessageBox::Critical, tr("Внимание"),
          tr("Не могу открыть порт %1").arg(m_catPortName));
}

// Returns false when the port would not close; m_catOn then stays true, which is how
// WaitTimerTimer recognises the failure. The timers are stopped in either case.
bool CatControl::switchOff() {
  TimerSent->stop();
  WaitTimer->stop();
  OpenTimer->stop();
  // A held "<" or ">" gets no release once its button is disabled.
  TimerFreqDown->stop();
  TimerFreqUp->stop();
  if (!m_rig->close()) {
    ShowBox(btnCAT->window(), QMessageBox::Critical, tr("Внимание"),
            tr("Не могу закрыть порт %1\nПриложение будет закрыто.").arg(m_catPortName));
    EndProgram(0);
    return false;
  }
  m_catOn = false;
  btnCAT->setText(kCaptionOn);
  m_panel.setMeter(0);
  setOptionsEnabled(true);
  m_panel.hideIndicators();
  m_panel.setFreqMessage(u"Off..."_s);
  // "Off..." stays for two seconds, then TimerBayTimer blanks it.
  TimerBay->start();
  m_panel.setControlsEnabled(false);
  return true;
}

// Sends nothing itself: the first poll follows 250 ms later, and the answer is due within 2
// seconds of this call. Polls do not extend that deadline.
void CatControl::SentStatusCommand() {
  WaitTimer->start();
  TimerSent->start();
}

void CatControl::TimerSentTimer() { m_rig->poll(); }

// Serves both deadlines, the one for opening and the one for the first answer.
void CatControl::WaitTimerTimer() {
  WaitTimer->stop();
  OpenTimer->stop();
  TimerSent->stop();
  if (!isCatOn()) return;
  // The switch-off of the CAT button, settings read included; but with no answer the
  // port is closed even when the port name has been emptied meanwhile.
  const QString name = ReadCatSettings().port;
  if (!name.isEmpty()) m_catPortName = name;
  const QString radio = m_rig->name();
  switchOff();
  if (isCatOn()) return;  // the port did not close
  ShowBox(btnCAT->window(), QMessageBox::Critical, tr("Ошибка"),
          tr("Нет ответа от TRX %1, (CAT на - %2).\nУбедитесь, что TRX подключен, проверьте "
             "номер СОМ порта и\nповторите операцию.")
              .arg(radio, m_catPortName));
}

void CatControl::TimerBayTimer() {
  TimerBay->stop();
  m_panel.blankFreq();
}

// Status blocks and the switch-off request come in as events and are consumed here even when CAT
// control is already off; all others go on to QObject.
bool CatControl::event(QEvent* e) {
  if (e->type() == StatusBlockEvent::eventType()) {
    ShowStatusBlock(static_cast<StatusBlockEvent*>(e)->block);
    return true;
  }
  if (e->type() == CatSwitchOffEvent::eventType()) {
    // The reader failed: switch off as the button does, without any message.
    if (isCatOn()) switchOff();
    return true;
  }
  return QObject::event(e);
}

// ---- Display ----

void CatControl::ShowStatusBlock(const StatusBlock& block) {
  if (!isCatOn()) return;  // arrived after switch-off
  // Only an Ft840Rig takes raw status blocks; with any other rig the block is dropped.
  if (auto* ft840 = qobject_cast<Ft840Rig*>(m_rig.get())) ft840->takeStatusBlock(block);
}

// Any answer ends both deadlines. The panel is updated before statusShown goes out, so its
// listeners find the new state on display.
void CatControl::rigAnswered() {
  if (!isCatOn()) return;
  WaitTimer->stop();
  OpenTimer->stop();
  m_panel.showState(m_rig->state());
  emit statusShown();
}

// CAT control stays on and polling continues, so a rig that answers again is shown again through
// rigAnswered.
void CatControl::rigFellSilent() {
  if (isCatOn()) m_panel.showNoLink();
}

void CatControl::rigOpened() {
  // An inactive OpenTimer means the opening deadline is already settled, for instance by an answer
  // that came first. Starting WaitTimer then could report a missing answer although the rig had
  // replied.
  if (!isCatOn() || !OpenTimer->isActive()) return;
  OpenTimer->stop();
  WaitTimer->start();
}

// A rig whose opening finishes later could not open its port: CAT control goes back off at
// once, without "Off...", and the port message follows.
void CatControl::rigOpenFailed() {
  if (!isCatOn() || !switchOff()) return;
  // Undoes the last steps of switchOff, which has just shown "Off..." and started this timer.
  TimerBay->stop();
  m_panel.blankFreq();
  showOpenFailure();
}

// ---- Front-panel buttons ----

void CatControl::frontPanelClick(PanelButton button) {
  // Built from the rig's state at the moment of the call, so each repeat tick starts from the
  // latest known state rather than from that of the first press.
  m_rig->request(PanelRequest(button, m_rig->state(), MainSettings.DownUpStep));
}

bool CatControl::eventFilter(QObject* watched, QEvent* e) {
  // Press and release of any mouse button start and stop the auto-repeat of "<" and ">";
  // the button's own signals know only the left one.
  const bool down = e->type() == QEvent::MouseButtonPress ||
                    e->type() == QEvent::MouseButtonDblClick;
  const bool up = e->type() == QEvent::MouseButtonRelease;
  // Disabled buttons are ignored, releases included, which is why switchOff stops the repeat
  // timers itself.
  if ((down || up) && static_cast<QWidget*>(watched)->isEnabled()) {
    QTimer* repeat = watched == m_panel.button(PanelButton::FreqDown) ? TimerFreqDown
                     : watched == m_panel.button(PanelButton::FreqUp) ? TimerFreqUp
                                                                      : nullptr;
    // The first tick comes 200 ms after the press. A left button held for 500 ms gives ticks at
    // 200 and 400 ms, and its release over the button adds the normal click as a third request.
    if (repeat && down) repeat->start();
    if (repeat && up) repeat->stop();
  }
  // The event is passed on, so the button still handles the press and emits its own click.
  return QObject::eventFilter(watched, e);
}
