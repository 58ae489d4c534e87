#include "app/Forms.h"

#include "app/TfrmAbout.h"
#include "app/TfrmFonetic.h"
#include "app/TfrmMain.h"
#include "app/TfrmOptions.h"
#include "logbook/Logbook.h"

#include <QTableView>

TfrmMain* frmMain = nullptr;
TfrmEditRecord* frmEditRecord = nullptr;
TfrmOptions* frmOptions = nullptr;
TfrmAbout* frmAbout = nullptr;
TfrmFonetic* frmFonetic = nullptr;

bool CreateForms() {
  frmMain = new TfrmMain;
  if (!frmMain->created()) return false;
  // The record editor comes with the main window's logbook.
  frmEditRecord = frmMain->logbook()->editor();
  frmOptions = new TfrmOptions(frmMain);
  QObject::connect(frmOptions, &TfrmOptions::settingsSaved, frmMain,
                   [] { frmMain->listRecord()->viewport()->update(); });
  frmAbout = new TfrmAbout(frmMain);
  // The frequency database window is created here; its creation checks its data file.
  frmFonetic = new TfrmFonetic(frmMain);
  return true;
}

void DestroyForms() {
  delete frmMain;  // owns the other windows
  frmMain = nullptr;
  frmEditRecord = nullptr;
  frmOptions = nullptr;
  frmAbout = nullptr;
  frmFonetic = nullptr;
}
