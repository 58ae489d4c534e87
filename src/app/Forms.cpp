#include "app/Forms.h"

#include "app/TfrmAbout.h"
#include "app/TfrmFonetic.h"
#include "app/TfrmMain.h"
#include "app/TfrmOptions.h"
#include "wsjtx/WsjtxControl.h"
#include "app/TimedMsgBox.h"
#include "rig/CatControl.h"
#include "freqdb/TfrmBaseFreq.h"
#include "logbook/Logbook.h"

#include <QTableView>
#include <QTimer>

TfrmMain* frmMain = nullptr;
TfrmEditRecord* frmEditRecord = nullptr;
TfrmOptions* frmOptions = nullptr;
TfrmAbout* frmAbout = nullptr;
TfrmBaseFreq* frmBaseFreq = nullptr;
TfrmFonetic* frmFonetic = nullptr;

bool CreateForms() {
  frmMain = new TfrmMain;
  if (!frmMain->created()) return false;
  // The record editor comes with the main window's logbook.
  frmEditRecord = frmMain->logbook()->editor();
  frmOptions = new TfrmOptions(frmMain);
  QObject::connect(frmOptions, &TfrmOptions::settingsSaved, frmMain,
                   [] { frmMain->listRecord()->viewport()->update(); });
  QObject::connect(frmOptions, &TfrmOptions::settingsSaved, frmMain->wsjtx(), &WsjtxControl::applySettings);
  frmAbout = new TfrmAbout(frmMain);
  frmAbout->setCountryListVersion(frmMain->countryListVersion());
  // Creating the frequency database window checks its file and may ask to create it. The
  // main window's start timer waits meanwhile, so that the journal's question never comes on
  // top of this one.
  auto* startTimer = frmMain->findChild<QTimer*>(QStringLiteral("Timer"));
  const bool holdStart = startTimer && startTimer->isActive();
  if (holdStart) startTimer->stop();
  BaseFreqServices freqServices;
  freqServices.ask = [](const QString& msg) {
    qint32 countdown = 0;
    return TimedMsgDlg(msg, QString(), mtConfirmation, ButtonSet({mbYes, mbNo}), mbNo,
                       countdown, 0);
  };
  CatControl* cat = frmMain->cat();
  freqServices.rig = [cat] { return cat->rigState(); };
  freqServices.tune = [cat](const RigRequest& r) { cat->request(r); };
  frmBaseFreq = new TfrmBaseFreq(frmMain, std::move(freqServices));
  if (!frmBaseFreq->created()) return false;  // the program has stopped
  if (holdStart) startTimer->start();
  frmFonetic = new TfrmFonetic(frmMain);
  return true;
}

void DestroyForms() {
  delete frmMain;  // owns the other windows
  frmMain = nullptr;
  frmEditRecord = nullptr;
  frmOptions = nullptr;
  frmAbout = nullptr;
  frmBaseFreq = nullptr;
  frmFonetic = nullptr;
}
