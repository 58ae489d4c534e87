#pragma once

class TfrmMain;
class TfrmEditRecord;
class TfrmOptions;
class TfrmAbout;
class TfrmBaseFreq;
class TfrmFonetic;

// The program's windows, created once at start in this order and kept until exit.
extern TfrmMain* frmMain;
extern TfrmEditRecord* frmEditRecord;
extern TfrmOptions* frmOptions;
extern TfrmAbout* frmAbout;
extern TfrmBaseFreq* frmBaseFreq;
extern TfrmFonetic* frmFonetic;

// Creates the windows in their fixed order (the main window first). Returns false when the main
// window could not start (its folders could not be made): the program then ends.
bool CreateForms();
void DestroyForms();
