/*
 * Shows a message box that can answer itself after a countdown. The constructor makes the fixed
 * parts (icon, text, clock button, timer); the caller then fills in the public fields, and the
 * first setVisible(true) runs FormShow, which measures the text, fixes the window size and creates
 * the push buttons. While the window is open, TimerTimer lowers Countdown, rewrites the default
 * button's caption and at zero closes with that button's result. Buttons, DefaultButton and the
 * kButtons table share one numbering: a bit's position is its row index.
 */
#include "app/TimedMsgForm.h"
#include "ui/Resources.h"

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <bit>

#include "platform/AppDir.h"
#include "ui/Dialogs.h"
#include "ui/HelpWindow.h"
#include "ui/HintTracker.h"

using namespace Qt::StringLiterals;


namespace {

struct ButtonKind {
  const char* name;
  const char* caption;  // translated at use
  const char* glyph;
  int result;
};

constexpr int kButtonKinds = 11;

// Rows are found by index, so their order must stay in step with the mb constants and the bits of
// Buttons. Moving a row would give a button another kind's caption and result. FormShow also
// places the buttons from left to right in this order.
const ButtonKind kButtons[kButtonKinds] = {
    {"Yes", QT_TRANSLATE_NOOP("TTimedMsgForm", "&Да"), "ok", mrYes},
    {"No", QT_TRANSLATE_NOOP("TTimedMsgForm", "&Нет"), "no", mrNo},
    {"OK", QT_TRANSLATE_NOOP("TTimedMsgForm", "ОК"), "ok", mrOk},
    {"Cancel", QT_TRANSLATE_NOOP("TTimedMsgForm", "Отмена"), "cancel", mrCancel},
    {"Abort", QT_TRANSLATE_NOOP("TTimedMsgForm", "&Прервать"), "abort", mrAbort},
    {"Retry", QT_TRANSLATE_NOOP("TTimedMsgForm", "Пов&тор"), "retry", mrRetry},
    {"Ignore", QT_TRANSLATE_NOOP("TTimedMsgForm", "Пр&опустить"), "ignore", mrIgnore},
    {"All", QT_TRANSLATE_NOOP("TTimedMsgForm", "&Все"), "yestoall", mrAll},
    {"NoToAll", QT_TRANSLATE_NOOP("TTimedMsgForm", "Нет для все&х"), "notoall", mrNoToAll},
    {"YesToAll", QT_TRANSLATE_NOOP("TTimedMsgForm", "Да д&ля всех"), "yestoall", mrYesToAll},
    {"Help", QT_TRANSLATE_NOOP("TTimedMsgForm", "&Справка"), "help", mrNone},
};

constexpr const char* kHintRunning = QT_TRANSLATE_NOOP("TTimedMsgForm", "Приостановить отсчет");
constexpr const char* kHintPaused = QT_TRANSLATE_NOOP("TTimedMsgForm", "Продолжить отсчет");

constexpr int kIconSize = 32;
constexpr int kTimerButtonSize = 32;

QString CountdownSuffix(qint32 n) { return QStringLiteral(" (%1)").arg(n); }

QIcon TypeIcon(int dlgType, const QStyle* style) {
  switch (dlgType) {
    case mtWarning: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case mtError: return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case mtInformation: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case mtConfirmation: return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    default: return QApplication::windowIcon();
  }
}

}  // namespace

int TTimedMsgForm::TickIntervalMs = 1000;

// The table holds only marked source texts, so the translation happens here at each call. The
// index is not checked: callers pass a loop index below kButtonKinds, or DefaultButton once
// FormShow has corrected it.
QString TTimedMsgForm::ButtonCaption(int button) {
  return tr(kButtons[button].caption);
}
QString TTimedMsgForm::ButtonName(int button) { return QString::fromLatin1(kButtons[button].name); }
int TTimedMsgForm::ButtonResult(int button) { return kButtons[button].result; }

QString TTimedMsgForm::TypeTitle(int dlgType) {
  switch (dlgType) {
    case mtWarning: return tr("Предупреждение");
    case mtError: return tr("Ошибка");
    case mtInformation: return tr("Сообщение");
    case mtConfirmation: return tr("Подтверждение");
    default: return QString::fromLatin1(kAppTitle);
  }
}

TTimedMsgForm::TTimedMsgForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  EnsureResources();
  setObjectName(QStringLiteral("TimedMsgForm"));
  setFont(DialogFont());
  KeepCentred(this);

  iIcon = new QLabel(this);
  iIcon->setObjectName(QStringLiteral("iIcon"));
  iIcon->setFixedSize(kIconSize, kIconSize);

  lMessage = new QLabel(this);
  lMessage->setObjectName(QStringLiteral("lMessage"));
  // Plain text keeps markup characters in a message literal, and matches FormShow, which measures
  // the text as plain text.
  lMessage->setTextFormat(Qt::PlainText);
  lMessage->setWordWrap(true);
  lMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lMessage->setMargin(0);
  lMessage->setIndent(0);

  bTimer = new QToolButton(this);
  bTimer->setObjectName(QStringLiteral("bTimer"));
  bTimer->setAutoRaise(true);
  bTimer->setCheckable(true);
  // Checked means the countdown is running; bTimerClick reads this state to choose between start
  // and stop.
  bTimer->setChecked(true);
  // Without a focus policy, pausing the countdown with the mouse leaves the keyboard focus on the
  // answer button.
  bTimer->setFocusPolicy(Qt::NoFocus);
  bTimer->setIcon(QIcon(QStringLiteral(":/glyphs/clock.svg")));
  bTimer->setIconSize(QSize(26, 26));
  bTimer->setToolTip(tr(kHintRunning));
  HintTracker::SetHint(bTimer, tr(kHintRunning));
  bTimer->setGeometry(0, 0, kTimerButtonSize, kTimerButtonSize);
  // Connected to clicked rather than toggled, so the setChecked(false) in TimerTimer does not call
  // bTimerClick.
  connect(bTimer, &QToolButton::clicked, this, [this] { bTimerClick(); });

  Timer = new QTimer(this);
  Timer->setObjectName(QStringLiteral("Timer"));
  Timer->setInterval(TickIntervalMs);
  connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
}

void TTimedMsgForm::setVisible(bool visible) {
  // The layout depends on what the caller filled in, so it runs as the window opens.
  if (visible && !m_laidOut) {
    // FormShow creates push buttons, so a second run on a window shown again would lay another set
    // over the first. Fields changed after the first showing are therefore not laid out again.
    m_laidOut = true;
    FormShow();
  }
  QDialog::setVisible(visible);
}

void TTimedMsgForm::FormShow() {
  // The range test comes before the shift because DefaultButton is a quint8 set by the caller: a
  // value such as 40 would shift a 32-bit number too far, which is undefined.
  auto inSet = [this](int b) { return b >= 0 && b < kButtonKinds && (Buttons & (1u << b)); };

  // Bits past the last kind mean nothing; a set without any kind gets OK alone.
  Buttons &= quint16((1u << kButtonKinds) - 1);
  if (Buttons == 0) Buttons = ButtonSet({mbOK});

  const bool timed = Countdown > 0;
  bTimer->setVisible(timed);

  const QFontMetrics fm(font());
  const QSize letters = fm.size(Qt::TextSingleLine,
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // The sample has 52 letters, so this is their mean width, rounded down: 370 pixels give 7.
  AvgCharWidth = letters.width() / 52;
  CharHeight = letters.height();
  Sizes = ComputeMsgLayoutSizes(AvgCharWidth, CharHeight);

  QScreen* scr = screen();
  if (!scr) scr = QGuiApplication::primaryScreen();
  const QRect sg = scr ? scr->geometry() : QRect(0, 0, 1024, 768);

  int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs;
  if (isRightToLeft()) flags |= Qt::TextForceRightToLeft;
  // The text wraps at half the screen width, 960 pixels on a screen 1920 wide. The rectangle
  // starts with height 0 because only the width limits the text; the result tells how much room it
  // really takes.
  const QRect msgRect = fm.boundingRect(QRect(0, 0, sg.width() / 2, 0), flags, lMessage->text());
  MsgWidth = msgRect.x() + msgRect.width();
  MsgHeight = msgRect.y() + msgRect.height();

  iIcon->setPixmap(TypeIcon(DlgType, style()).pixmap(kIconSize, kIconSize));
  IconTextWidth = MsgWidth + Sizes.SpacingX + kIconSize;
  IconTextHeight = std::max(MsgHeight, kIconSize);
  iIcon->setGeometry(Sizes.MarginX, Sizes.MarginY, kIconSize, kIconSize);

  if (windowTitle().isEmpty()) setWindowTitle(TypeTitle(DlgType));

  lMessage->setGeometry(Sizes.MarginX + kIconSize + Sizes.SpacingX, Sizes.MarginY, MsgWidth,
                        MsgHeight);

  // A default outside the set is replaced by OK, Yes or Retry, in that order, and otherwise by the
  // lowest kind present: Buttons 0x50 has bits 4 and 6, so row 4 is taken. The set is not empty
  // here, so a bit is always found. The choice is stored in the field because TimerTimer uses it
  // later.
  if (!inSet(DefaultButton)) {
    if (inSet(mbOK)) DefaultButton = mbOK;
    else if (inSet(mbYes)) DefaultButton = mbYes;
    else if (inSet(mbRetry)) DefaultButton = mbRetry;
    else DefaultButton = quint8(std::countr_zero(unsigned(Buttons)));
  }
  // Escape presses this button. A set without Cancel, No and OK leaves CancelBtn null.
  int cancelButton = -1;
  if (inSet(mbCancel)) cancelButton = mbCancel;
  else if (inSet(mbNo)) cancelButton = mbNo;
  else if (inSet(mbOK)) cancelButton = mbOK;

  QString captions[kButtonKinds];
  int widths[kButtonKinds] = {};
  int count = 0;
  ButtonsWidth = 0;
  for (int b = 0; b < kButtonKinds; ++b) {
    if (!inSet(b)) continue;
    captions[b] = ButtonCaption(b);
    // The suffix is measured at its starting value, when it is longest: " (10)" later becomes "
    // (9)", so the width chosen here still fits on later ticks.
    if (timed && b == DefaultButton) captions[b] += CountdownSuffix(Countdown);
    QString shown = captions[b];
    // The ampersand only marks the shortcut letter and is not drawn, so it must not count towards
    // the width.
    shown.remove(QLatin1Char('&'));
    widths[b] = std::max(fm.horizontalAdvance(shown) + 32, Sizes.MinButtonWidth);
    ButtonsWidth += widths[b];
    ++count;
  }
  ButtonsWidth += Sizes.ButtonGap * (count - 1);

  // The wider of the text row and the button row decides. With IconTextWidth 242, ButtonsWidth 180
  // and MarginX 10 this gives 262; a countdown with SpacingX 10 adds 42 for the clock button,
  // making 304. The button row is centred in that full width and starts at (304 - 180) / 2 = 62.
  int clientWidth = std::max(IconTextWidth, ButtonsWidth) + 2 * Sizes.MarginX;
  if (timed) clientWidth += Sizes.SpacingX + kTimerButtonSize;
  const int clientHeight = IconTextHeight + Sizes.ButtonHeight + Sizes.SpacingY + 2 * Sizes.MarginY;
  setFixedSize(clientWidth, clientHeight);

  bTimer->setGeometry(clientWidth - Sizes.MarginX - kTimerButtonSize, Sizes.MarginY,
                      kTimerButtonSize, kTimerButtonSize);

  int left = (clientWidth - ButtonsWidth) / 2;
  const int top = IconTextHeight + Sizes.MarginY + Sizes.SpacingY;
  for (int b = 0; b < kButtonKinds; ++b) {
    if (!inSet(b)) continue;
    // The buttons are created before QDialog::setVisible runs, so they appear together with the
    // window and need no show() of their own.
    auto* btn = new QPushButton(captions[b], this);
    btn->setObjectName(ButtonName(b));
    btn->setIcon(QIcon(QStringLiteral(":/glyphs/%1.svg").arg(QLatin1String(kButtons[b].glyph))));
    btn->setProperty("modalResult", kButtons[b].result);
    btn->setGeometry(left, top, widths[b], Sizes.ButtonHeight);
    left += widths[b] + Sizes.ButtonGap;
    if (b == DefaultButton) {
      btn->setDefault(true);
      DefaultBtn = btn;
    }
    if (b == cancelButton) CancelBtn = btn;
    // Help opens the help window and leaves the question unanswered; the other kinds close the
    // dialog with their result.
    if (b == mbHelp) {
      connect(btn, &QPushButton::clicked, this, [this] { bHelpClick(); });
    } else {
      const int result = kButtons[b].result;
      connect(btn, &QPushButton::clicked, this, [this, result] { done(result); });
    }
  }

  if (timed) Timer->start();
  else Timer->stop();

  if (DefaultBtn && DefaultBtn->isEnabled() && DefaultBtn->focusPolicy() != Qt::NoFocus)
    DefaultBtn->setFocus();
}

// Counts down first and tests afterwards, so a Countdown of 3 shows 2, 1 and 0 and closes on the
// third tick, three intervals after the start.
void TTimedMsgForm::TimerTimer() {
  --Countdown;
  if (DefaultBtn) DefaultBtn->setText(ButtonCaption(DefaultButton) + CountdownSuffix(Countdown));
  if (Countdown <= 0) {
    bTimer->setChecked(false);
    Timer->stop();
    // A default without a result (Help) leaves the window open.
    const int result = ButtonResult(DefaultButton);
    if (result != mrNone) done(result);
    else setResult(mrNone);
  }
}

// The button has already flipped when clicked arrives, so isChecked() gives the new state.
// Countdown keeps its value during a pause, but Timer starts again with a full interval: the part
// of a second that had passed is not counted.
void TTimedMsgForm::bTimerClick() {
  const bool running = bTimer->isChecked();
  if (running) Timer->start();
  else Timer->stop();
  const QString hint = tr(running ? kHintRunning : kHintPaused);
  bTimer->setToolTip(hint);
  HintTracker::SetHint(bTimer, hint);
}

void TTimedMsgForm::bHelpClick() { ShowHelp(HelpFile, HelpCtx); }

// The result is mrCancel even when the set has no Cancel button, so callers must expect it. The
// default implementation would finish with QDialog::Rejected instead.
void TTimedMsgForm::reject() { done(mrCancel); }

void TTimedMsgForm::keyPressEvent(QKeyEvent* e) {
  // Escape answers with the cancel button only; without one it does nothing.
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    // Clicking the button gives its own result: with Yes and No, Escape answers mrNo while the
    // close box answers mrCancel. The event is accepted either way, because QDialog's handler
    // would turn Escape into reject().
    if (CancelBtn) CancelBtn->click();
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}
