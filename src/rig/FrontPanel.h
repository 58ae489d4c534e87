#pragma once
#include "rig/RigState.h"

#include <QFont>
#include <QString>
#include <array>

class QFrame;
class QLabel;
class QToolButton;
class QWidget;
class SMeterBar;

// The widgets of the transceiver panel that belong to the radio: the CAT button, the 22
// front-panel controls with the BAND label and the two separator lines, and the black
// display with its 24 indicators, the frequency label and the S-meter. They are built as
// children of the transceiver panel it is given, at their fixed places; none of them takes
// keyboard focus, so no key can reach a control that talks to the radio.
//
// The panel draws the radio's state it is given (a view of RigState) and reports what it
// shows; the switching and polling are CatControl's.
class FrontPanel {
 public:
  explicit FrontPanel(QWidget* trxPanel);

  QToolButton* catButton() const { return btnCAT; }
  QToolButton* button(PanelButton b) const { return m_buttons[int(b)]; }
  QLabel* freqLabel() const { return iFreq; }

  // The 22 controls, all together; or those of `enabled` on and the others off.
  void setControlsEnabled(bool enabled);
  void setControlsEnabled(const PanelButtons& enabled);

  // Puts the radio's state on the display: S-meter (empty without a reading), the lit
  // indicators, the mode's name where it has no indicator of its own (PKTUSB, RTTY, CW-R)
  // and the frequency text, in full colour.
  void showState(const RigState& state);

  // The radio has stopped answering: "Нет связи" over the last frequency, which is greyed,
  // an empty S-meter and no indicator or mode lit, as nothing of the last answer is known to
  // hold. Undone by the next showState(), a message or blankFreq().
  void showNoLink();

  // Hides the 24 indicators and the mode's name.
  void hideIndicators();
  void setMeter(int value);

  // "Wait..." and "Off...": a readable face of the frequency's size and colour. The label's
  // visibility is the caller's.
  void setFreqMessage(const QString& text);
  // Empties the frequency label and hides it.
  void blankFreq();

 private:
  void buildControls(QWidget* trxPanel);
  void buildDisplay(QWidget* trxPanel);
  void setFreqText(const QString& text, bool digits);
  void setFreqGreyed(bool greyed);

  QToolButton* btnCAT = nullptr;
  std::array<QToolButton*, kPanelButtonCount> m_buttons{};
  QFrame* Display = nullptr;
  std::array<QLabel*, kIndicatorCount> m_indicators{};
  QLabel* iModeName = nullptr;  // a mode without an indicator of its own, in the mode row
  QLabel* iFreq = nullptr;
  QWidget* iNoLink = nullptr;  // "Нет связи", over iFreq
  SMeterBar* SMetr = nullptr;
  QFont m_digitsFace;   // the frequency, seven-segment
  QFont m_messageFace;  // "Wait...", "Off..."
  bool m_showingDigits = true;
  bool m_greyed = false;
};
