/*
 * Runs the transceiver panel: it switches the serial link on and off, polls the radio and turns
 * button presses into CAT commands. While CAT is on, TimerSent asks for the status four times a
 * second; the answers come back as events, which ShowStatusBlock() decodes and puts on the
 * display. The switching buttons keep no state and choose their value from the indicators shown at
 * that moment, so the display doubles as the model of the radio. Whether CAT is on is likewise
 * held only in the caption of btnCAT. WaitTimer switches CAT off when no first answer comes, and
 * TimerBay clears the farewell text.
 */
#include "cat/CatControl.h"

#include "platform/Fatal.h"
#include "platform/Settings.h"
#include "cat/CatSettings.h"
#include "cat/SMeterBar.h"
#include "cat/StatusDecode.h"
#include "ui/Messages.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>

namespace {

const QString kCaptionOn = QStringLiteral("CAT on");    // CAT control is off
const QString kCaptionOff = QStringLiteral("CAT off");  // CAT control is on

// The front-panel buttons, in the order they are enabled at switch-on.
struct ButtonPlace {
  // Becomes the Qt object name; buildPanel() finds the "<" and ">" buttons again by it.
  const char* name;
  const char* caption;
  int left, top, width;
  bool bold;
  void (CatControl::*click)();
};
constexpr int kButtonHeight = 17;
// Positions are relative to the transceiver panel. The strings "btnFreqDown" and "btnFreqUp" must
// stay as they are, because buildPanel() looks them up and uses the result without a null check.
const ButtonPlace kFrontPanel[CatControl::kFrontPanelCount] = {
    {"btnSSB", "SSB", 8, 32, 49, false, &CatControl::btnSSBClick},
    {"btnCW", "CW", 8, 56, 49, false, &CatControl::btnCWClick},
    {"btnAM", "AM", 64, 32, 49, false, &CatControl::btnAMClick},
    {"btnFM", "FM", 64, 56, 49, false, &CatControl::btnFMClick},
    {"btnDOWN", "DOWN", 8, 80, 49, false, &CatControl::btnDOWNClick},
    {"btnUP", "UP", 64, 80, 49, false, &CatControl::btnUPClick},
    {"btnLock", "LOCK", 464, 56, 49, false, &CatControl::btnLockClick},
    {"btnMOX", "MOX", 464, 8, 105, true, &CatControl::btnMOXClick},
    {"btnAB", "A/B", 464, 32, 49, false, &CatControl::btnABClick},
    {"btnA_B", "A=B", 520, 32, 49, false, &CatControl::btnA_BClick},
    {"btnSPLIT", "SPLIT", 520, 56, 49, false, &CatControl::btnSPLITClick},
    {"btnFreqDown", "<", 464, 80, 49, false, &CatControl::btnFreqDownClick},
    {"btnFreqUp", ">", 520, 80, 49, false, &CatControl::btnFreqUpClick},
    {"btn160", "160", 584, 16, 65, false, &CatControl::btn160Click},
    {"btn80", "80", 584, 32, 33, false, &CatControl::btn80Click},
    {"btn40", "40", 584, 48, 33, false, &CatControl::btn40Click},
    {"btn30", "30", 584, 64, 33, false, &CatControl::btn30Click},
    {"btn20", "20", 584, 80, 33, false, &CatControl::btn20Click},
    {"btn17", "17", 616, 32, 33, false, &CatControl::btn17Click},
    {"btn15", "15", 616, 48, 33, false, &CatControl::btn15Click},
    {"btn12", "12", 616, 64, 33, false, &CatControl::btn12Click},
    {"btn10", "10", 616, 80, 33, false, &CatControl::btn10Click},
};

// What each band button sends: the frequency block (bytes 1 to 4 as they go on the line,
// packed BCD, lowest pair first), then the mode.
struct BandPreset {
  std::uint8_t bytes[4];
  std::uint8_t mode;
};
constexpr BandPreset BandPresets[9] = {
    {{0x00, 0x40, 0x18, 0x00}, 0},  // 160 m, 1 840.00 kHz LSB
    {{0x00, 0x00, 0x36, 0x00}, 0},  // 80 m, 3 600.00 kHz LSB
    {{0x00, 0x40, 0x70, 0x00}, 0},  // 40 m, 7 040.00 kHz LSB
    {{0x00, 0x00, 0x01, 0x01}, 3},  // 30 m, 10 100.00 kHz CW
    {{0x00, 0x00, 0x41, 0x01}, 1},  // 20 m, 14 100.00 kHz USB
    {{0x00, 0x10, 0x81, 0x01}, 1},  // 17 m, 18 110.00 kHz USB
    {{0x00, 0x50, 0x11, 0x02}, 1},  // 15 m, 21 150.00 kHz USB
    {{0x00, 0x30, 0x49, 0x02}, 1},  // 12 m, 24 930.00 kHz USB
    {{0x00, 0x00, 0x82, 0x02}, 1},  // 10 m, 28 200.00 kHz USB
};

// The indicator labels of the display, indexed like Ind::Indicator.
enum class Look { Panel, PanelLeft, Yellow, Red };
// Coordinates are relative to the Display frame, not to the whole panel.
struct IndicatorPlace {
  const char* caption;
  int left, top, width;
  Look look;
};
// Row order carries meaning: buildDisplay() pairs row i with kIndicatorNames[i], and
// ShowStatusBlock() drives it from d.indicators[i]. A row moved here alone would light the wrong
// caption.
const IndicatorPlace kIndicatorPlaces[kIndicatorCount] = {
    {"TX", 3, 8, 32, Look::Red},          {"BUSY", 3, 24, 32, Look::Yellow},
    {"SPLIT", 3, 40, 32, Look::Yellow},   {"GEN", 3, 56, 32, Look::Yellow},
    {"VFO-A", 48, 8, 32, Look::PanelLeft}, {"VFO-B", 48, 24, 32, Look::PanelLeft},
    {"MEM", 48, 40, 32, Look::PanelLeft},  {"M-TUNE", 48, 56, 41, Look::PanelLeft},
    {"LSB", 96, 8, 33, Look::Panel},      {"USB", 128, 8, 33, Look::Panel},
    {"CW", 160, 8, 33, Look::Panel},      {"AM", 192, 8, 33, Look::Panel},
    {"FM", 216, 8, 33, Look::Panel},      {"NAR", 248, 8, 33, Look::Yellow},
    {"HI SWR", 288, 8, 41, Look::Red},    {"TUNER", 288, 24, 41, Look::Yellow},
    {"WAIT", 296, 40, 33, Look::Panel},   {"FAST", 104, 56, 33, Look::Yellow},
    {"LOCK", 144, 56, 33, Look::Yellow},  {"--", 184, 56, 17, Look::Panel},
    {"+", 200, 56, 17, Look::Panel},      {"TONE", 216, 56, 33, Look::Yellow},
    {"SCAN", 256, 56, 33, Look::Panel},   {"CLAR", 296, 56, 33, Look::Yellow},
};
constexpr int kIndicatorHeight = 13;

QFont FrequencyFont() {
  QFont f;
  const QString seg = QStringLiteral("DSEG7 Classic");
  // Qt silently substitutes another face for a family that is not installed, so the segment font
  // is looked up first and a fixed-pitch one is chosen explicitly if it is absent.
  if (QFontDatabase::families().contains(seg)) {
    f.setFamily(seg);
  } else {
    f.setFamily(QStringLiteral("Monospace"));
    f.setStyleHint(QFont::Monospace);
  }
  f.setPixelSize(27);
  f.setBold(true);
  f.setItalic(true);
  return f;
}

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
  ShowMessageBox(parent, icon, title, text, QMessageBox::Ok, "CatMessageBox");
}

}  // namespace

// The widgets must exist before hideDisplay() touches them, and the object registers as receiver
// last, when it is ready to handle a status block. No timer runs yet; switchOn() and the mouse
// handlers start them.
CatControl::CatControl(QWidget* trxPanel, QObject* timerOwner, QObject* parent) : QObject(parent) {
  buildPanel(trxPanel);
  buildDisplay(trxPanel);
  WaitTimer = makeTimer(timerOwner, "WaitTimer", 2000, &CatControl::WaitTimerTimer);
  TimerSent = makeTimer(timerOwner, "TimerSent", 250, &CatControl::TimerSentTimer);
  TimerBay = makeTimer(timerOwner, "TimerBay", 2000, &CatControl::TimerBayTimer);
  // The repeat timers call the same handlers as a click, so holding a button sends the same step
  // every 200 ms.
  TimerFreqDown = makeTimer(timerOwner, "TimerFreqDown", 200, &CatControl::btnFreqDownClick);
  TimerFreqUp = makeTimer(timerOwner, "TimerFreqUp", 200, &CatControl::btnFreqUpClick);
  hideDisplay();
  SetCatReceiver(this);
}

// Asks the port itself instead of isCatOn(), and touches no widget: btnCAT belongs to the panel,
// which may already have been destroyed. The receiver is cleared first so that nothing more is
// addressed to this object while it goes away.
CatControl::~CatControl() {
  SetCatReceiver(nullptr);
  // Normally the window switches CAT control off before it goes; never leave the reader
  // running behind a receiver that no longer exists.
  if (CatPortIsOpen()) CloseCatPort();
}

// btnCAT is kept out of m_frontPanel, so it stays usable while the other buttons are disabled.
void CatControl::buildPanel(QWidget* trxPanel) {
  btnCAT = new QToolButton(trxPanel);
  btnCAT->setObjectName(QStringLiteral("btnCAT"));
  btnCAT->setText(kCaptionOn);
  btnCAT->setGeometry(8, 8, 105, kButtonHeight);
  QFont bold = btnCAT->font();
  bold.setBold(true);
  btnCAT->setFont(bold);
  connect(btnCAT, &QToolButton::clicked, this, &CatControl::btnCATClick);

  for (int i = 0; i < kFrontPanelCount; ++i) {
    const ButtonPlace& p = kFrontPanel[i];
    auto* b = new QToolButton(trxPanel);
    b->setObjectName(QLatin1String(p.name));
    b->setText(QLatin1String(p.caption));
    b->setGeometry(p.left, p.top, p.width, kButtonHeight);
    if (p.bold) b->setFont(bold);
    // Disabled until switchOn(), since a press has nowhere to go without an open port.
    b->setEnabled(false);
    connect(b, &QToolButton::clicked, this, p.click);
    m_frontPanel[i] = b;
  }
  btnFreqDown = trxPanel->findChild<QToolButton*>(QStringLiteral("btnFreqDown"));
  btnFreqUp = trxPanel->findChild<QToolButton*>(QStringLiteral("btnFreqUp"));
  // The filter sees press and release separately, which the auto-repeat of these two buttons
  // needs.
  btnFreqDown->installEventFilter(this);
  btnFreqUp->installEventFilter(this);

  LabelBand = new QLabel(QStringLiteral("BAND"), trxPanel);
  LabelBand->setObjectName(QStringLiteral("LabelBand"));
  LabelBand->setGeometry(584, 2, 65, 17);
  LabelBand->setAlignment(Qt::AlignCenter);
  LabelBand->setFont(bold);
  LabelBand->setEnabled(false);

  // The separators stand 8 pixels left of the band buttons, which start at 584, and 7 pixels right
  // of their edge at 649.
  for (int left : {576, 656}) {
    auto* line = new QFrame(trxPanel);
    line->setObjectName(left == 576 ? QStringLiteral("LineBandLeft")
                                    : QStringLiteral("LineBandRight"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(left, 8, 2, 89);
  }
}

void CatControl::buildDisplay(QWidget* trxPanel) {
  Display = new QFrame(trxPanel);
  Display->setObjectName(QStringLiteral("Display"));
  Display->setGeometry(120, 8, 337, 89);
  Display->setFrameShape(QFrame::Panel);
  Display->setFrameShadow(QFrame::Sunken);
  Display->setLineWidth(1);
  // The black of the palette's Window role is painted only with this switched on.
  Display->setAutoFillBackground(true);
  QPalette dp = Display->palette();
  dp.setColor(QPalette::Window, Qt::black);
  dp.setColor(QPalette::WindowText, Qt::yellow);
  Display->setPalette(dp);
  // The indicators have fixed widths sized for a narrow face; the condensed one fits "VFO-A".
  QFont small(QStringLiteral("DejaVu Sans Condensed"));
  small.setPixelSize(10);
  Display->setFont(small);

  for (int i = 0; i < kIndicatorCount; ++i) {
    const IndicatorPlace& p = kIndicatorPlaces[i];
    auto* l = new QLabel(QLatin1String(p.caption), Display);
    l->setObjectName(QLatin1String(kIndicatorNames[i]));
    l->setGeometry(p.left, p.top, p.width, kIndicatorHeight);
    QPalette lp = l->palette();
    // Yellow and red indicators are filled blocks with black text; the others are plain yellow
    // text on the black display.
    if (p.look == Look::Yellow || p.look == Look::Red) {
      l->setAutoFillBackground(true);
      lp.setColor(QPalette::Window, p.look == Look::Red ? Qt::red : Qt::yellow);
      lp.setColor(QPalette::WindowText, Qt::black);
    } else {
      lp.setColor(QPalette::WindowText, Qt::yellow);
    }
    l->setPalette(lp);
    l->setAlignment(p.look == Look::PanelLeft ? (Qt::AlignLeft | Qt::AlignVCenter)
                                              : Qt::AlignCenter);
    m_indicators[i] = l;
  }

  iFreq = new QLabel(QStringLiteral("7 000.00"), Display);
  iFreq->setObjectName(QStringLiteral("iFreq"));
  iFreq->setGeometry(80, 26, 201, 33);
  iFreq->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  iFreq->setFont(FrequencyFont());
  QPalette fp = iFreq->palette();
  fp.setColor(QPalette::WindowText, QColor(0, 255, 255));
  iFreq->setPalette(fp);

  SMetr = new SMeterBar(Display);
  SMetr->setObjectName(QStringLiteral("SMetr"));
  SMetr->setGeometry(8, 74, 316, 6);
}

// The timer belongs to `owner`, but the connection has this object as its receiver, so Qt drops it
// if CatControl is destroyed before the timer. The timer is returned stopped and repeats once
// started, so a handler meant to run once has to stop it.
QTimer* CatControl::makeTimer(QObject* owner, const char* name, int interval,
                              void (CatControl::*handler)()) {
  auto* t = new QTimer(owner);
  t->setObjectName(QLatin1String(name));
  t->setInterval(interval);
  connect(t, &QTimer::timeout, this, handler);
  return t;
}

void CatControl::setOptionsEntries(QAction* mnuOptions, QAbstractButton* btnOptions) {
  m_mnuOptions = mnuOptions;
  m_btnOptions = btnOptions;
}

// The caption is the only record of the state. Translating or changing the text of btnCAT
// elsewhere would break every check made through here.
bool CatControl::isCatOn() const { return btnCAT->text() == kCaptionOff; }

void CatControl::hideIndicators() {
  for (QLabel* l : m_indicators) l->hide();
}

void CatControl::hideDisplay() {
  hideIndicators();
  iFreq->hide();
  SMetr->setValue(0);
}

// isHidden() tells whether the label itself was hidden; isVisible() would also be false whenever
// the window around it is not showing. The result can be "Wait..." or "Off..." as well as a
// frequency.
QString CatControl::shownFreqText() const { return iFreq->isHidden() ? QString() : iFreq->text(); }

bool CatControl::indicatorShown(int indicator) const { return !m_indicators[indicator]->isHidden(); }

void CatControl::setFrontPanelEnabled(bool enabled) {
  for (QToolButton* b : m_frontPanel) b->setEnabled(enabled);
}

// Both pointers are null before setOptionsEntries() and become null again when the widget or
// action is destroyed.
void CatControl::setOptionsEnabled(bool enabled) {
  if (m_mnuOptions) m_mnuOptions->setEnabled(enabled);
  if (m_btnOptions) m_btnOptions->setEnabled(enabled);
}

// ---- CAT switching and polling ----

void CatControl::btnCATClick() {
  // The settings are read again at each press, so a port chosen in the options takes effect
  // without a restart. The name is kept in the member because the later messages quote it.
  int pacing = 0;
  ReadCatSettings(m_catPortName, pacing);
  if (m_catPortName.isEmpty()) {
    ShowBox(btnCAT->window(), QMessageBox::Warning, QString::fromUtf8("Внимание"),
            QString::fromUtf8("Не выбран СОМ порт для САТ!"));
    return;
  }
  if (isCatOn())
    switchOff();
  else
    switchOn(pacing);
}

// If the port does not open, nothing has been changed yet and CAT simply stays off.
void CatControl::switchOn(int pacing) {
  if (!OpenCatPort(m_catPortName)) {
    ShowBox(btnCAT->window(), QMessageBox::Critical, QString::fromUtf8("Внимание"),
            QString::fromUtf8("Не могу открыть порт ") + m_catPortName);
    return;
  }
  // Goes out before the first poll. Only the low byte of the setting is sent: 300 would become 44.
  SendCatCommand(CatCommandKind::Pacing, std::uint8_t(pacing & 0xFF));
  // From here on isCatOn() is true, which ShowStatusBlock() requires before it accepts a block.
  btnCAT->setText(kCaptionOff);
  // After a quick off and on, the timer of the previous switch-off could still be running and
  // would hide the "Wait..." text and the frequency after it.
  TimerBay->stop();
  iFreq->setText(QStringLiteral("Wait..."));
  iFreq->show();
  // The options stay locked while the port they configure is in use; switchOff() releases them.
  setOptionsEnabled(false);
  SentStatusCommand();
  setFrontPanelEnabled(true);
}

// The timers are stopped first so that no poll or repeated step is sent to a closed port. The
// caption changes only after the port has closed, so a caller can tell a failed close by isCatOn()
// still being true.
void CatControl::switchOff() {
  TimerSent->stop();
  WaitTimer->stop();
  // A held "<" or ">" gets no release once its button is disabled.
  TimerFreqDown->stop();
  TimerFreqUp->stop();
  if (!CloseCatPort()) {
    ShowBox(btnCAT->window(), QMessageBox::Critical, QString::fromUtf8("Внимание"),
            QString::fromUtf8("Не могу закрыть порт ") + m_catPortName +
                QString::fromUtf8("\nПриложение будет закрыто."));
    EndProgram(0);
    return;
  }
  btnCAT->setText(kCaptionOn);
  SMetr->setValue(0);
  setOptionsEnabled(true);
  hideIndicators();
  iFreq->setText(QStringLiteral("Off..."));
  // "Off..." stays for two seconds, until TimerBayTimer() hides it.
  TimerBay->start();
  setFrontPanelEnabled(false);
}

// The first poll goes out 250 ms from now, and about seven fit into the 2 seconds that WaitTimer
// allows for the first answer.
void CatControl::SentStatusCommand() {
  WaitTimer->start();
  TimerSent->start();
}

void CatControl::TimerSentTimer() {
  // Every poll starts in step: nothing left over from earlier may begin its answer. A block
  // the line does not take ends the poll, so a stopped line holds the window only once.
  DiscardCatInput();
  if (!SendCatCommand(CatCommandKind::ReadMeter)) return;
  if (!SendCatCommand(CatCommandKind::ReadFlags)) return;
  SendCatCommand(CatCommandKind::StatusUpdate);
}

void CatControl::WaitTimerTimer() {
  // The timer repeats by default, so it has to be stopped for the message to appear once.
  WaitTimer->stop();
  TimerSent->stop();
  // CAT may have been switched off in the meantime, and then a missing answer is no error.
  if (!isCatOn()) return;
  // The switch-off of the CAT button, settings read included; but with no answer the
  // port is closed even when the port name has been emptied meanwhile.
  QString name;
  int pacing = 0;
  ReadCatSettings(name, pacing);
  // Read into a local first, so an emptied setting does not wipe the name that the message below
  // quotes.
  if (!name.isEmpty()) m_catPortName = name;
  switchOff();
  if (isCatOn()) return;  // the port did not close
  ShowBox(btnCAT->window(), QMessageBox::Critical, QString::fromUtf8("Ошибка"),
          QString::fromUtf8("Нет ответа от TRX Yaesu FT-840, (CAT на - ") + m_catPortName +
              QString::fromUtf8(").\nУбедитесь, что TRX подключен, проверьте номер СОМ порта и"
                                "\nповторите операцию."));
}

void CatControl::TimerBayTimer() {
  TimerBay->stop();
  iFreq->setText(QString());
  iFreq->hide();
}

// Blocks and reader failures arrive as Qt events instead of direct calls, and the widgets are
// updated from here. The type check is what makes the static_cast valid; other events go on to
// QObject.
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
  // An answer has come, so the watch for a silent radio ends; SentStatusCommand() is what starts
  // it again.
  WaitTimer->stop();
  const DecodedStatus d = DecodeStatusBlock(block);
  SMetr->setValue(d.meter);
  SMetr->setBarColor(ColorFromNumber(SMeterColorNumber(d.meter)));
  for (int i = 0; i < kIndicatorCount; ++i) {
    const Visibility v = d.indicators[i];
    // The decoder leaves an indicator Unchanged when the block says nothing definite about it, and
    // it then keeps its previous look.
    if (v == Visibility::Unchanged) continue;
    const bool shown = v == Visibility::Shown;
    // isHidden() == shown means the label is in the wrong state. Only then is it touched, which
    // avoids needless repainting at several blocks a second.
    if (m_indicators[i]->isHidden() == shown) m_indicators[i]->setVisible(shown);
  }
  const QString text = FormatFreqText(d.frequency);
  // Replaces "Wait..." with the first block. The label is not shown here; switchOn() has already
  // done that.
  if (iFreq->text() != text) iFreq->setText(text);
  // Emitted last, so a slot reading shownFreqText() gets the new frequency.
  emit statusShown();
}

// ---- Front-panel buttons ----

void CatControl::btnSSBClick() {
  // Asks for USB (1) when LSB is shown. From any other mode, or before the first block, it asks
  // for LSB (0).
  SendCatCommand(CatCommandKind::Mode, indicatorShown(Ind::Lsb) ? 1 : 0);
}
// The mode codes sent differ from those in a status block: CW is sent as 3, AM as 5 and FM as 6,
// but they are reported as 2, 3 and 4.
void CatControl::btnCWClick() { SendCatCommand(CatCommandKind::Mode, 3); }
void CatControl::btnAMClick() { SendCatCommand(CatCommandKind::Mode, 5); }
void CatControl::btnFMClick() { SendCatCommand(CatCommandKind::Mode, 6); }

// Sends the opposite of what is shown. The display changes only with the next status block, so a
// second press before that repeats the same value instead of undoing it.
void CatControl::btnSPLITClick() {
  SendCatCommand(CatCommandKind::Split, indicatorShown(Ind::Split) ? 0 : 1);
}
void CatControl::btnLockClick() {
  SendCatCommand(CatCommandKind::Lock, indicatorShown(Ind::Lock) ? 0 : 1);
}
void CatControl::btnABClick() {
  // 1 selects VFO-B. With VFO-A not shown, which includes memory operation, the value is 0 and
  // selects VFO-A.
  SendCatCommand(CatCommandKind::VfoSelect, indicatorShown(Ind::VfoA) ? 1 : 0);
}
void CatControl::btnMOXClick() {
  // iRx, captioned BUSY, is shown while receiving, so 1 means transmit. Before the first status
  // block nothing is shown and the button asks for receive, which keeps an unknown state from
  // keying the transmitter.
  SendCatCommand(CatCommandKind::Mox, indicatorShown(Ind::Rx) ? 1 : 0);
}
void CatControl::btnA_BClick() { SendCatCommand(CatCommandKind::VfoCopy, 0); }

void CatControl::btnUPClick() {
  // The third argument is the step: 1 for 1 MHz, 0 for any other setting text.
  SendCatCommand(CatCommandKind::Up, 0, MainSettings.DownUpStep == QLatin1String("1 MHz") ? 1 : 0);
}
void CatControl::btnDOWNClick() {
  SendCatCommand(CatCommandKind::Down, 0,
                 MainSettings.DownUpStep == QLatin1String("1 MHz") ? 1 : 0);
}

// The value is the direction, 1 for down and 0 for up. Both the click and the repeat timer end up
// here.
void CatControl::btnFreqDownClick() { SendCatCommand(CatCommandKind::FreqStep, 1); }
void CatControl::btnFreqUpClick() { SendCatCommand(CatCommandKind::FreqStep, 0); }
// Pressing only starts the timer; the first repeat comes after 200 ms. With the left button held
// for 900 ms, the timer sends four steps and the click on release a fifth.
void CatControl::btnFreqDownMouseDown() { TimerFreqDown->start(); }
void CatControl::btnFreqDownMouseUp() { TimerFreqDown->stop(); }
void CatControl::btnFreqUpMouseDown() { TimerFreqUp->start(); }
void CatControl::btnFreqUpMouseUp() { TimerFreqUp->stop(); }

bool CatControl::eventFilter(QObject* watched, QEvent* e) {
  // Press and release of any mouse button; the button's own signals know only the left one.
  const bool down = e->type() == QEvent::MouseButtonPress ||
                    e->type() == QEvent::MouseButtonDblClick;
  const bool up = e->type() == QEvent::MouseButtonRelease;
  if ((down || up) && static_cast<QWidget*>(watched)->isEnabled()) {
    if (watched == btnFreqDown) down ? btnFreqDownMouseDown() : btnFreqDownMouseUp();
    if (watched == btnFreqUp) down ? btnFreqUpMouseDown() : btnFreqUpMouseUp();
  }
  // The base class returns false, so the button still gets the event and emits its own click.
  return QObject::eventFilter(watched, e);
}

// The frequency is sent before the mode. `index` must be 0 to 8, as it is not checked. For 15 m
// (index 6) the call passes 02, 11, 50, 00, that is 21 150.00 kHz.
void CatControl::sendBand(int index) {
  const BandPreset& p = BandPresets[index];
  // Arguments go most significant pair first: first = byte 4 ... fourth = byte 1.
  SendCatCommand(CatCommandKind::SetFrequency, p.bytes[3], p.bytes[2], p.bytes[1], p.bytes[0]);
  SendCatCommand(CatCommandKind::Mode, p.mode);
}
void CatControl::btn160Click() { sendBand(0); }
void CatControl::btn80Click() { sendBand(1); }
void CatControl::btn40Click() { sendBand(2); }
void CatControl::btn30Click() { sendBand(3); }
void CatControl::btn20Click() { sendBand(4); }
void CatControl::btn17Click() { sendBand(5); }
void CatControl::btn15Click() { sendBand(6); }
void CatControl::btn12Click() { sendBand(7); }
void CatControl::btn10Click() { sendBand(8); }
