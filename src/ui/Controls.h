#pragma once
// Controls placed by hand at the pixel positions of a window's design, named for the code and
// the tests that find them.
#include <QLabel>
#include <algorithm>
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

// A field placed just after its label at the design's position moves right when the label's
// text (a translation) is wider than the design allowed, keeping its right edge; at the
// design's text nothing moves.
inline void FitAfterLabel(const QLabel* label, QWidget* field, int gap = 6) {
  const int left = label->geometry().right() + 1 + gap;
  if (field->x() >= left) return;
  const QRect r = field->geometry();
  field->setGeometry(left, r.y(), std::max(r.right() + 1 - left, 8), r.height());
}
