/*
 * Draws a value as a proportional bar; the setters schedule a repaint only on change.
 */
#include "rig/SMeterBar.h"

#include <QPainter>

SMeterBar::SMeterBar(QWidget* parent) : QWidget(parent) {
  // Qt skips erasing the background, so paintEvent must fill every pixel.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void SMeterBar::setValue(int value) {
  if (value == m_value) return;
  m_value = value;
  update();
}

void SMeterBar::setBarColor(const QColor& color) {
  if (color == m_color) return;
  m_color = color;
  update();
}

void SMeterBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  const int v = qBound(0, m_value, kMaximum);
  // Multiply before dividing: value 50 on 300 pixels gives 75.
  const int w = width() * v / kMaximum;
  if (w > 0) p.fillRect(QRect(0, 0, w, height()), m_color);
}
