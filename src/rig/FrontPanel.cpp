/*
 * Builds the radio's part of the transceiver panel at fixed pixel places and repaints its display
 * from a RigState. The constructor creates every widget once as a child of the panel it is given,
 * or of Display, and the other methods only change those widgets. All texts in the frequency's
 * place go through setFreqText(), which also takes away the sign and the grey that showNoLink()
 * put there. m_showingDigits and m_greyed remember how iFreq looks now, so that repeated status
 * blocks cost little.
 */
#include "rig/FrontPanel.h"

#include "rig/SMeterBar.h"
#include "rig/ft840/StatusDecode.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

// The front-panel buttons, indexed by PanelButton (the order they are enabled in).
struct ButtonPlace {
  PanelButton id;
  const char* name;
  const char* caption;
  int left, top, width;
  bool bold;
};
constexpr int kButtonHeight = 17;
constexpr ButtonPlace kButtons[] = {
    {PanelButton::Ssb, "btnSSB", "SSB", 8, 32, 49, false},
    {PanelButton::Cw, "btnCW", "CW", 8, 56, 49, false},
    {PanelButton::Am, "btnAM", "AM", 64, 32, 49, false},
    {PanelButton::Fm, "btnFM", "FM", 64, 56, 49, false},
    {PanelButton::Down, "btnDOWN", "DOWN", 8, 80, 49, false},
    {PanelButton::Up, "btnUP", "UP", 64, 80, 49, false},
    {PanelButton::Lock, "btnLock", "LOCK", 464, 56, 49, false},
    {PanelButton::Mox, "btnMOX", "MOX", 464, 8, 105, true},
    {PanelButton::AB, "btnAB", "A/B", 464, 32, 49, false},
    {PanelButton::A_B, "btnA_B", "A=B", 520, 32, 49, false},
    {PanelButton::Split, "btnSPLIT", "SPLIT", 520, 56, 49, false},
    {PanelButton::FreqDown, "btnFreqDown", "<", 464, 80, 49, false},
    {PanelButton::FreqUp, "btnFreqUp", ">", 520, 80, 49, false},
    {PanelButton::Band160, "btn160", "160", 584, 16, 65, false},
    {PanelButton::Band80, "btn80", "80", 584, 32, 33, false},
    {PanelButton::Band40, "btn40", "40", 584, 48, 33, false},
    {PanelButton::Band30, "btn30", "30", 584, 64, 33, false},
    {PanelButton::Band20, "btn20", "20", 584, 80, 33, false},
    {PanelButton::Band17, "btn17", "17", 616, 32, 33, false},
    {PanelButton::Band15, "btn15", "15", 616, 48, 33, false},
    {PanelButton::Band12, "btn12", "12", 616, 64, 33, false},
    {PanelButton::Band10, "btn10", "10", 616, 80, 33, false},
};
// The size is compared first, so the loop cannot read past the end of the table. Swapping the
// first two rows would put Cw, whose value is 1, at index 0 and stop the build.
constexpr bool ButtonTableInOrder() {
  if (std::size(kButtons) != std::size_t(kPanelButtonCount)) return false;
  for (int i = 0; i < kPanelButtonCount; ++i)
    if (int(kButtons[i].id) != i) return false;
  return true;
}
static_assert(ButtonTableInOrder(), "the button table is indexed by PanelButton");

constexpr int kFreqPixelSize = 27;  // 20 points
const QColor kFreqColour(0, 255, 255);
// The last frequency while the radio is silent: a dim trace of the digits, with the words
// "Нет связи" over it in the frequency's colour.
const QColor kStaleFreqColour(70, 70, 70);

// The frequency: seven-segment, bold italic.
QFont DigitsFace() {
  QFont f;
  const QString seg = u"DSEG7 Classic"_s;
  // The family is looked up first because Qt would quietly substitute another font for a missing
  // one. The constructor keeps the result, so the font has to be registered before the panel is
  // built.
  if (QFontDatabase::families().contains(seg)) {
    f.setFamily(seg);
  } else {
    f.setFamily(u"Monospace"_s);
    f.setStyleHint(QFont::Monospace);
  }
  f.setPixelSize(kFreqPixelSize);
  f.setBold(true);
  f.setItalic(true);
  return f;
}

// Words in the frequency's place: seven segments cannot draw "W" or "i".
QFont MessageFace() {
  QFont f(u"DejaVu Sans"_s);
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(kFreqPixelSize);
  f.setBold(true);
  f.setItalic(true);
  return f;
}

// Words drawn over the display, letting what lies below show through. Not a label: the
// display's labels are its indicators and the frequency.
class Sign : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  // Only the text is painted, with no background, so the greyed digits stay visible behind it. The
  // words are translated at every paint, under the context "FrontPanel".
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), Qt::AlignCenter, QCoreApplication::translate("FrontPanel", "Нет связи"));
  }
};

// A widget of the panel that never takes keyboard focus.
template <typename W>
W* Make(QWidget* parent, const char* name, const QRect& place) {
  // The parent owns the widget, and `place` is relative to that parent: the indicators and iFreq
  // count from the corner of Display, not of the panel.
  auto* w = new W(parent);
  w->setObjectName(QLatin1String(name));
  w->setGeometry(place);
  w->setFocusPolicy(Qt::NoFocus);
  return w;
}

}  // namespace

FrontPanel::FrontPanel(QWidget* trxPanel)
    : m_digitsFace(DigitsFace()), m_messageFace(MessageFace()) {
  buildControls(trxPanel);
  buildDisplay(trxPanel);
}

void FrontPanel::buildControls(QWidget* trxPanel) {
  btnCAT = Make<QToolButton>(trxPanel, "btnCAT", QRect(8, 8, 105, kButtonHeight));
  btnCAT->setText(u"CAT on"_s);
  QFont bold = btnCAT->font();
  bold.setBold(true);
  btnCAT->setFont(bold);

  for (const ButtonPlace& p : kButtons) {
    auto* b = Make<QToolButton>(trxPanel, p.name, QRect(p.left, p.top, p.width, kButtonHeight));
    b->setText(QLatin1String(p.caption));
    if (p.bold) b->setFont(bold);
    // These stay off until setControlsEnabled() is called; btnCAT is not in m_buttons and so stays
    // usable for switching on.
    b->setEnabled(false);
    m_buttons[int(p.id)] = b;
  }

  auto* band = Make<QLabel>(trxPanel, "LabelBand", QRect(584, 2, 65, 17));
  band->setText(u"BAND"_s);
  band->setAlignment(Qt::AlignCenter);
  band->setFont(bold);
  // The label is not in m_buttons either, so it keeps its disabled look when the controls are
  // switched on.
  band->setEnabled(false);

  for (const auto& [name, left] : {std::pair{"LineBandLeft", 576}, {"LineBandRight", 656}}) {
    auto* line = Make<QFrame>(trxPanel, name, QRect(left, 8, 2, 89));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
  }
}

void FrontPanel::buildDisplay(QWidget* trxPanel) {
  Display = Make<QFrame>(trxPanel, "Display", QRect(120, 8, 337, 89));
  Display->setFrameShape(QFrame::Panel);
  Display->setFrameShadow(QFrame::Sunken);
  Display->setLineWidth(1);
  // Without this a plain child widget does not fill itself with its Window colour, and the black
  // set below would not be relied on to appear.
  Display->setAutoFillBackground(true);
  QPalette dp = Display->palette();
  dp.setColor(QPalette::Window, Qt::black);
  dp.setColor(QPalette::WindowText, Qt::yellow);
  Display->setPalette(dp);
  // The indicators have fixed widths sized for a narrow face; the condensed one fits "VFO-A".
  QFont small(u"DejaVu Sans Condensed"_s);
  small.setPixelSize(10);
  Display->setFont(small);

  for (const IndicatorRow& row : kIndicators) {
    auto* l = Make<QLabel>(Display, row.name,
                           QRect(row.left, row.top, row.width, kIndicatorHeight));
    l->setText(QLatin1String(row.caption));
    QPalette lp = l->palette();
    const bool filled = row.look == IndicatorLook::Yellow || row.look == IndicatorLook::Red;
    // Filled indicators carry black text on their own yellow or red; the others have no background
    // of their own and show yellow text on the display's black.
    if (filled) {
      l->setAutoFillBackground(true);
      lp.setColor(QPalette::Window, row.look == IndicatorLook::Red ? Qt::red : Qt::yellow);
      lp.setColor(QPalette::WindowText, Qt::black);
    } else {
      lp.setColor(QPalette::WindowText, Qt::yellow);
    }
    l->setPalette(lp);
    l->setAlignment(row.look == IndicatorLook::PanelLeft ? (Qt::AlignLeft | Qt::AlignVCenter)
                                                         : Qt::AlignCenter);
    // showState() and hideIndicators() use every slot without a null check, so kIndicators must
    // supply each id below kIndicatorCount.
    m_indicators[row.id] = l;
  }

  // Over the row of the five mode labels, which are all dark while it shows.
  iModeName = Make<QLabel>(Display, "iModeName", QRect(96, 8, 153, kIndicatorHeight));
  QPalette mp = iModeName->palette();
  mp.setColor(QPalette::WindowText, Qt::yellow);
  iModeName->setPalette(mp);
  iModeName->setAlignment(Qt::AlignCenter);
  iModeName->hide();

  iFreq = Make<QLabel>(Display, "iFreq", QRect(80, 26, 201, 33));
  iFreq->setText(u"7 000.00"_s);
  iFreq->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  iFreq->setFont(m_digitsFace);
  QPalette fp = iFreq->palette();
  fp.setColor(QPalette::WindowText, kFreqColour);
  iFreq->setPalette(fp);

  // In the message face, at the frequency's place and size; the greyed digits show through.
  iNoLink = Make<Sign>(Display, "iNoLink", iFreq->geometry());
  iNoLink->setFont(m_messageFace);
  // The sign gets its own copy of the full-colour palette, so greying iFreq later leaves the words
  // bright.
  iNoLink->setPalette(fp);
  iNoLink->setAttribute(Qt::WA_TransparentForMouseEvents);
  iNoLink->hide();

  SMetr = Make<SMeterBar>(Display, "SMetr", QRect(8, 74, 316, 6));
}

void FrontPanel::setControlsEnabled(bool enabled) {
  for (QToolButton* b : m_buttons) b->setEnabled(enabled);
}

void FrontPanel::setControlsEnabled(const PanelButtons& enabled) {
  for (int i = 0; i < kPanelButtonCount; ++i) m_buttons[i]->setEnabled(enabled[i]);
}

void FrontPanel::showState(const RigState& state) {
  const int meter = state.meter.value_or(0);
  SMetr->setValue(meter);
  // The cast to a byte relies on a meter value of 0 to 255, the range to which HamlibRig clamps
  // its readings.
  SMetr->setBarColor(ColorFromNumber(SMeterColorNumber(std::uint8_t(meter))));
  for (int i = 0; i < kIndicatorCount; ++i)
    if (m_indicators[i]->isHidden() == state.lit[i]) m_indicators[i]->setVisible(state.lit[i]);
  const RigModeRow& mode = RigModeInfo(state.mode);
  // RigMode::None has no indicator either, but it means that no mode is known, so it must not
  // count as a named mode.
  const bool named = !mode.indicator && state.mode != RigMode::None;
  if (named && iModeName->text() != QLatin1String(mode.label))
    iModeName->setText(QLatin1String(mode.label));
  // isHidden() tells the label's own setting even while a parent window is not on screen, where
  // isVisible() would be false. Equal values mean that the label is in the wrong state: hidden but
  // wanted, or shown but not wanted.
  if (iModeName->isHidden() == named) iModeName->setVisible(named);
  // This fills the label but does not show it: after blankFreq() the caller has to make iFreq
  // visible again.
  setFreqText(FrequencyText(state.frequencyHz), true);
}

void FrontPanel::showNoLink() {
  SMetr->setValue(0);
  hideIndicators();
  // The frequency text itself is left alone, so the last known value remains readable under the
  // sign.
  setFreqGreyed(true);
  iNoLink->show();
}

void FrontPanel::setFreqGreyed(bool greyed) {
  // The flag must match the palette of iFreq, so the colour is changed nowhere else once the
  // display is built.
  if (m_greyed == greyed) return;
  m_greyed = greyed;
  QPalette fp = iFreq->palette();
  fp.setColor(QPalette::WindowText, greyed ? kStaleFreqColour : kFreqColour);
  iFreq->setPalette(fp);
}

void FrontPanel::hideIndicators() {
  for (QLabel* l : m_indicators) l->hide();
  iModeName->hide();
}

// The bar keeps the colour that the last showState() gave it.
void FrontPanel::setMeter(int value) { SMetr->setValue(value); }

void FrontPanel::setFreqMessage(const QString& text) { setFreqText(text, false); }

void FrontPanel::setFreqText(const QString& text, bool digits) {
  // The sign and the grey go before the early return below: a radio that comes back on the same
  // frequency brings the same text, and would otherwise stay marked as silent.
  iNoLink->hide();
  setFreqGreyed(false);
  // Four blocks a second mostly repeat the text: change only what differs.
  if (m_showingDigits == digits && iFreq->text() == text) return;
  // Starting from the full-size face each time lets the digits grow back when the text gets
  // shorter again.
  QFont face = digits ? m_digitsFace : m_messageFace;
  if (digits) {
    // Above 1 GHz the text is longer than the display was drawn for: smaller digits rather
    // than a cut-off ten-thousands digit.
    const int room = iFreq->width() - 2;
    const int wide = QFontMetrics(face).horizontalAdvance(text);
    // Multiplying before dividing keeps the integer result exact enough: with 199 pixels of room
    // and a text 250 wide, 27 * 199 / 250 gives 21 pixels. The size never goes below 8.
    if (wide > room) face.setPixelSize(std::max(8, kFreqPixelSize * room / wide));
  }
  if (iFreq->font() != face) iFreq->setFont(face);
  m_showingDigits = digits;
  if (iFreq->text() != text) iFreq->setText(text);
}

void FrontPanel::blankFreq() {
  iNoLink->hide();
  setFreqGreyed(false);
  // m_showingDigits may stay as it is, since any text that is not empty differs from this one and
  // gets past the early return in setFreqText().
  iFreq->setText(QString());
  iFreq->hide();
}
