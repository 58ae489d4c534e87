#pragma once
#include <QColor>
#include <QWidget>

// The S-meter: a borderless horizontal bar on black, range 0..200, without text.
// Values above the range show a full bar.
class SMeterBar : public QWidget {
  Q_OBJECT
 public:
  explicit SMeterBar(QWidget* parent = nullptr);

  int value() const { return m_value; }
  void setValue(int value);
  QColor barColor() const { return m_color; }
  void setBarColor(const QColor& color);

  static constexpr int kMaximum = 200;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int m_value = 0;
  QColor m_color = QColor(0x55, 0x55, 0);
};
