#pragma once
#include <QDialog>
#include <QString>

#include "app/TimedMsgBox.h"

class QKeyEvent;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

// The window behind TimedMsgDlg. The caller fills in the fields, then shows it modally;
// the layout and the buttons are made as the window opens (FormShow).
class TTimedMsgForm : public QDialog {
  Q_OBJECT

 public:
  explicit TTimedMsgForm(QWidget* parent = nullptr);

  QLabel* iIcon;
  QLabel* lMessage;
  QToolButton* bTimer;
  QTimer* Timer;

  quint8 DlgType = mtWarning;
  quint16 Buttons = 0;
  qint32 Countdown = 0;
  quint8 DefaultButton = mbOK;
  qint32 HelpCtx = 0;
  QString HelpFile;

  // Set while showing.
  QPushButton* DefaultBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

  // What the layout measured and derived; the tick and tests read them.
  int AvgCharWidth = 0;
  int CharHeight = 0;
  MsgLayoutSizes Sizes;
  int MsgWidth = 0;
  int MsgHeight = 0;
  int IconTextWidth = 0;
  int IconTextHeight = 0;
  int ButtonsWidth = 0;

  void FormShow();
  void TimerTimer();
  void bTimerClick();
  void bHelpClick();

  void setVisible(bool visible) override;

  // Interval of Timer for forms created from now on; 1000 ms, tests shorten it.
  static int TickIntervalMs;

  // Caption, objectName and modal result of button kind `button` (0..10).
  static QString ButtonCaption(int button);
  static QString ButtonName(int button);
  static int ButtonResult(int button);
  // Title used when the caller gives no caption.
  static QString TypeTitle(int dlgType);

 public slots:
  // Every way of dismissing the window without a button (close box) answers Cancel.
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  bool m_laidOut = false;
};
