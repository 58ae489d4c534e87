#pragma once
#include <QWidget>

// The phonetic alphabet window: a small tool window that stays on top of the program's windows.
class TfrmFonetic : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmFonetic(QWidget* parent = nullptr);
};
