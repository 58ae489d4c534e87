#pragma once
#include <QObject>
#include <QString>

class QAbstractButton;
class QAction;
class QWidget;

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
};
