#pragma once
#include "cat/CommCAT.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>

class QAbstractButton;
class QAction;
class QFrame;
class QLabel;
class QTimer;
class QToolButton;
class QWidget;
class SMeterBar;

// The transceiver panel: CAT switching and polling, the front-panel display fed by the
// radio's status blocks, and the buttons that act on the radio. The main window owns it;
// its widgets live in the panel it is given and its timers are children of `timerOwner`.
class CatControl : public QObject {
  Q_OBJECT
 public:
  CatControl(QWidget* trxPanel, QObject* timerOwner, QObject* parent = nullptr);
  ~CatControl() override;

  // The two options entries that are disabled while CAT control is on.
  void setOptionsEntries(QAction* mnuOptions, QAbstractButton* btnOptions);

  // The CAT state, as the caption of btnCAT tells it ("CAT off" means CAT control is on).
  bool isCatOn() const;

  // The CAT button's handler; other parts call it to switch CAT control off.
  void btnCATClick();

  // Hides the 24 indicators and iFreq and sets the S-meter to 0 (window creation).
  void hideDisplay();

  // The frequency text while iFreq is shown; empty otherwise.
  QString shownFreqText() const;

  // Display and polling.
  void ShowStatusBlock(const StatusBlock& block);
  void SentStatusCommand();
  void TimerSentTimer();
  void WaitTimerTimer();
  void TimerBayTimer();

  // Front-panel buttons.
  void btnSSBClick();
  void btnCWClick();
  void btnAMClick();
  void btnFMClick();
  void btnDOWNClick();
  void btnUPClick();
  void btnLockClick();
  void btnMOXClick();
  void btnABClick();
  void btnA_BClick();
  void btnSPLITClick();
  void btnFreqDownClick();
  void btnFreqUpClick();
  void btnFreqDownMouseDown();
  void btnFreqDownMouseUp();
  void btnFreqUpMouseDown();
  void btnFreqUpMouseUp();
  void btn160Click();
  void btn80Click();
  void btn40Click();
  void btn30Click();
  void btn20Click();
  void btn17Click();
  void btn15Click();
  void btn12Click();
  void btn10Click();

  static constexpr int kFrontPanelCount = 22;

 signals:
  // A status block has just been put on the display.
  void statusShown();

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void buildPanel(QWidget* trxPanel);
  void buildDisplay(QWidget* trxPanel);
  QTimer* makeTimer(QObject* owner, const char* name, int interval, void (CatControl::*handler)());
  void switchOn(int pacing);
  void switchOff();
  void setFrontPanelEnabled(bool enabled);
  void setOptionsEnabled(bool enabled);
  void hideIndicators();
  bool indicatorShown(int indicator) const;
  void sendBand(int index);

  QString m_catPortName;  // read at every press, kept for the messages
  QToolButton* btnCAT = nullptr;
  std::array<QToolButton*, kFrontPanelCount> m_frontPanel{};
  QToolButton* btnFreqDown = nullptr;
  QToolButton* btnFreqUp = nullptr;
  QLabel* LabelBand = nullptr;
  QFrame* Display = nullptr;
  std::array<QLabel*, 24> m_indicators{};
  QLabel* iFreq = nullptr;
  SMeterBar* SMetr = nullptr;
  QTimer* WaitTimer = nullptr;
  QTimer* TimerSent = nullptr;
  QTimer* TimerBay = nullptr;
  QTimer* TimerFreqDown = nullptr;
  QTimer* TimerFreqUp = nullptr;
  QPointer<QAction> m_mnuOptions;
  QPointer<QAbstractButton> m_btnOptions;
};
