/*
 * Runs the question dialog modally and returns the answer as a plain number. TimedMsgDlg fills in
 * a TTimedMsgForm before exec(), because the form lays itself out from those fields as it opens,
 * then copies the seconds left back to the caller. MulDiv and ComputeMsgLayoutSizes do the
 * arithmetic for the form's spacing.
 */
#include "app/TimedMsgBox.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <cstdint>
#include <limits>

#include "platform/AppDir.h"
#include "app/TimedMsgForm.h"

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const std::int64_t product = std::int64_t(number) * numerator;
  const bool negative = (product < 0) != (denominator < 0);
  const std::uint64_t p = product < 0 ? std::uint64_t(-product) : std::uint64_t(product);
  const std::uint64_t d =
      denominator < 0 ? std::uint64_t(-std::int64_t(denominator)) : std::uint64_t(denominator);
  // Adding half the divisor to the magnitude rounds halves away from zero: -7 * 1 / 2 gives p = 7,
  // d = 2, q = 4, so -4.
  const std::uint64_t q = (p + d / 2) / d;
  if (q > std::uint64_t(std::numeric_limits<int>::max())) return -1;
  return negative ? -int(q) : int(q);
}

MsgLayoutSizes ComputeMsgLayoutSizes(int AvgCharWidth, int CharHeight) {
  // Characters 6 wide and 13 high give MarginX 12, MinButtonWidth 75 and ButtonHeight 26.
  MsgLayoutSizes s;
  s.MarginX = MulDiv(8, AvgCharWidth, 4);
  s.MarginY = MulDiv(8, CharHeight, 8);
  s.SpacingX = MulDiv(10, AvgCharWidth, 4);
  s.SpacingY = MulDiv(10, CharHeight, 8);
  s.MinButtonWidth = MulDiv(50, AvgCharWidth, 4);
  s.ButtonHeight = MulDiv(16, CharHeight, 8);
  s.ButtonGap = MulDiv(4, AvgCharWidth, 4);
  return s;
}

int TimedMsgDlg(const QString& Msg, const QString& Caption, quint8 DlgType, quint16 Buttons,
                quint8 DefaultButton, qint32& Countdown, qint32 HelpCtx) {
  // QPointer turns null when the form is destroyed, so a form that dies inside exec() can be
  // detected.
  QPointer<TTimedMsgForm> form = new TTimedMsgForm(QApplication::activeWindow());
  form->lMessage->setText(Msg);
  form->setWindowTitle(Caption);
  form->DlgType = DlgType;
  form->Buttons = Buttons;
  form->DefaultButton = DefaultButton;
  form->Countdown = Countdown;
  form->HelpCtx = HelpCtx;
  form->HelpFile = QString::fromLatin1(kHelpFile);
  const int result = form->exec();
  // The owner window may have taken the dialog with it while it was open.
  if (!form) return mrCancel;
  Countdown = form->Countdown;
  delete form;
  return result;
}

bool AskYesNo(const QString& Msg) {
  qint32 countdown = 0;
  return TimedMsgDlg(Msg, QString(), mtConfirmation, ButtonSet({mbYes, mbNo}), mbNo, countdown,
                     0) != mrNo;
}
