#include "app/TfrmFonetic.h"

TfrmFonetic::TfrmFonetic(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("frmFonetic");
  setWindowTitle(QString::fromUtf8("Фонетический алфавит"));
  setFixedSize(205, 446);
  move(437, 173);
}
