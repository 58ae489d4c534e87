#pragma once
#include "rig/CatSettings.h"
#include "rig/ft840/CommCAT.h"
#include "rig/FrontPanel.h"
#include "rig/Rig.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QAbstractButton;
class QAction;
class QTimer;
class QWidget;

// CAT control: switching on and off with the CAT button, the poll and its time-outs, the
// status blocks the reader posts, and the presses of the front-panel buttons. The main
// window owns it; the panel's widgets (FrontPanel) live in the transceiver panel it is
// given, and its timers are children of `timerOwner`.
//
// The radio behind it is a Rig, chosen by the settings at every switch-on: the built-in
// FT-840 link, or a Hamlib radio. The display is a view of the rig's state, and every
// reader of the radio's frequency and mode asks the rig, not the widgets.
class CatControl : public QObject {
  Q_OBJECT
 public:
  CatControl(QWidget* trxPanel, QObject* timerOwner, QObject* parent = nullptr);
  ~CatControl() override;

  // The two options entries that are disabled while CAT control is on.
  void setOptionsEntries(QAction* mnuOptions, QAbstractButton* btnOptions);

  // CAT control is on (btnCAT then reads "CAT off").
  bool isCatOn() const { return m_catOn; }

  // The CAT button's handler; other parts call it to switch CAT control off.
  void btnCATClick();

  // Hides the 24 indicators and iFreq and sets the S-meter to 0 (window creation).
  void hideDisplay();

  // The frequency a new journal record takes: the radio's while it answers; empty while CAT
  // control is off, waits for the first answer or the radio is silent.
  QString frequencyForRecord() const;

  // The radio as CAT control has it now (link Off while CAT control is off).
  const Rig& rig() const { return *m_rig; }
  const RigState& rigState() const { return m_rig->state(); }
  // The radio at this moment: exact Hz, mode, ADIF MODE and SUBMODE; valid while CAT control
  // is on and the radio answers. What a QSO or a frequency-database entry takes, at the
  // moment it is taken.
  RigReading reading() const;
  // Asks the radio to carry out `request` (tuning from the frequency database).
  void request(const RigRequest& request);

  // Display and polling.
  void ShowStatusBlock(const StatusBlock& block);
  void SentStatusCommand();
  void TimerSentTimer();
  void WaitTimerTimer();
  void TimerBayTimer();

  // A front-panel button's click (and a tick of the "<" or ">" auto-repeat): sends what
  // PanelRequest decides from the radio's state as it is now.
  void frontPanelClick(PanelButton button);

 signals:
  // A status block has just been put on the display.
  void statusShown();

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QTimer* makeTimer(QObject* owner, const char* name, int interval);
  void switchOn(const CatSettings& settings);
  bool switchOff();
  void setOptionsEnabled(bool enabled);
  // The rig for the model of the settings: the one in use when it is of that kind already.
  void useRigFor(int rigModel);
  void rigAnswered();
  void rigFellSilent();
  void rigOpened();
  void rigOpenFailed();
  void showOpenFailure();

  FrontPanel m_panel;
  std::unique_ptr<Rig> m_rig;
  int m_rigModel = 0;
  QToolButton* btnCAT = nullptr;
  bool m_catOn = false;
  QString m_catPortName;  // read at every press, kept for the messages
  QTimer* WaitTimer = nullptr;
  // A rig that opens its port on its own thread (Hamlib) has this long to open it; the 2 s
  // of WaitTimer then count from the open port.
  QTimer* OpenTimer = nullptr;
  QTimer* TimerSent = nullptr;
  QTimer* TimerBay = nullptr;
  QTimer* TimerFreqDown = nullptr;
  QTimer* TimerFreqUp = nullptr;
  QPointer<QAction> m_mnuOptions;
  QPointer<QAbstractButton> m_btnOptions;
};
