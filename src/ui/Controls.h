#pragma once
// Controls placed by hand at the pixel positions of a window's design, named for the code and
// the tests that find them.
#include <QLabel>
#include <QString>
#include <QWidget>

template <class T>
T* Make(QWidget* parent, const char* name, int left, int top, int width = -1, int height = -1) {
  T* w = new T(parent);
  w->setObjectName(QLatin1String(name));
  w->move(left, top);
  if (width >= 0) w->resize(width, height);
  return w;
}

inline QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top,
                         const QString& text) {
  QLabel* l = Make<QLabel>(parent, name, left, top);
  l->setText(text);
  l->adjustSize();
  return l;
}
