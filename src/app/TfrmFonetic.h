#pragma once
#include <QWidget>

// The phonetic alphabet window: a small tool window above the main window, its owner.
class TfrmFonetic : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmFonetic(QWidget* parent = nullptr);
};
