#include "app/TfrmFonetic.h"

using namespace Qt::StringLiterals;

// A tool window owned by the main window: the window manager keeps it above its owner, while a
// modal dialog of the program, shown later, comes above it ("Да" of a question stays visible).
TfrmFonetic::TfrmFonetic(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("frmFonetic");
  setWindowTitle(tr("Фонетический алфавит"));
  setFixedSize(205, 446);
  move(437, 173);
}
