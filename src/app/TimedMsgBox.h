#pragma once
#include <QString>
#include <QtGlobal>
#include <initializer_list>

// Dialog types.
enum : quint8 { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };
// Button numbers; a set of buttons holds bit n for button n.
enum : quint8 {
  mbYes = 0, mbNo = 1, mbOK = 2, mbCancel = 3, mbAbort = 4, mbRetry = 5, mbIgnore = 6,
  mbAll = 7, mbNoToAll = 8, mbYesToAll = 9, mbHelp = 10
};
constexpr quint16 ButtonSet(std::initializer_list<int> buttons) {
  quint16 s = 0;
  for (int b : buttons) s |= quint16(1u << b);
  return s;
}
// Modal results.
enum : int {
  mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
  mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10
};

// The program's question dialog. Shows `Msg` with the icon of `DlgType` and the buttons of
// `Buttons`, optionally counting `Countdown` seconds down to `DefaultButton`; returns the modal
// result of the answer. `Countdown` comes back with the seconds that were left.
int TimedMsgDlg(const QString& Msg, const QString& Caption, quint8 DlgType, quint16 Buttons,
                quint8 DefaultButton, qint32& Countdown, qint32 HelpCtx);

// The yes/no question every part of the program asks: confirmation type, Yes and No,
// default No, no countdown. True unless the answer is No.
bool AskYesNo(const QString& Msg);

// Windows-style MulDiv: number * numerator / denominator in 64 bits, rounded to the nearest
// integer (halves away from zero); -1 when the denominator is 0 or the result does not fit.
int MulDiv(int number, int numerator, int denominator);

// The dialog's spacing, derived from the average character width and the character height
// of its font (dialog units turned into pixels).
struct MsgLayoutSizes {
  int MarginX = 0;
  int MarginY = 0;
  int SpacingX = 0;
  int SpacingY = 0;
  int MinButtonWidth = 0;
  int ButtonHeight = 0;
  int ButtonGap = 0;
};
MsgLayoutSizes ComputeMsgLayoutSizes(int AvgCharWidth, int CharHeight);
