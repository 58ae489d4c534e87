// Placeholder until the dialog lands: answers every question with No.
#include "app/TimedMsgBox.h"
int TimedMsgDlg(const QString&, const QString&, quint8, quint16, quint8, qint32&, qint32) { return mrNo; }
bool AskYesNo(const QString& Msg) {
  qint32 countdown = 0;
  return TimedMsgDlg(Msg, QString(), mtConfirmation, ButtonSet({mbYes, mbNo}), mbNo, countdown, 0) != mrNo;
}
