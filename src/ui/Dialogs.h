#pragma once
#include <QFont>

class QWidget;

// The face of every dialog: the desktop's sans font at 8 points, condensed where the
// condensed face exists, so labels at fixed places stay clear of the inputs beside them.
QFont DialogFont();

// Centres `w` by its outer frame on the available area (the screen less panels) of its screen;
// a window larger than the area starts at its top left.
void CentreOnScreen(QWidget* w);

// Centres `dialog` at every showing, and again whenever its frame changes size while it is
// shown: the window manager puts the frame around a window only after the first showing, so
// a centring done then would be off by half the title bar.
void KeepCentred(QWidget* dialog);
