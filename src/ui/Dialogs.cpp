#include "ui/Dialogs.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

class Centring : public QObject {
 public:
  explicit Centring(QWidget* dialog) : QObject(dialog), m_dialog(dialog) {
    dialog->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != m_dialog) return false;
    switch (event->type()) {
      case QEvent::Show:
        // A spontaneous show is the window manager restoring the window: no new showing.
        if (!event->spontaneous()) centre();
        break;
      case QEvent::Move:
      case QEvent::Resize:
        if (m_dialog->isVisible() && m_dialog->frameGeometry().size() != m_frame) centre();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void centre() {
    CentreOnScreen(m_dialog);
    m_frame = m_dialog->frameGeometry().size();
  }

  QWidget* m_dialog;
  QSize m_frame;
};

}  // namespace

QFont DialogFont() {
  QFont f;
  f.setFamilies({QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
  f.setStyleHint(QFont::SansSerif);
  f.setPointSize(8);
  return f;
}

void CentreOnScreen(QWidget* w) {
  const QScreen* s = w->screen();
  if (!s) s = QGuiApplication::primaryScreen();
  if (!s) return;
  QRect r = w->frameGeometry();
  r.moveCenter(s->availableGeometry().center());
  w->move(r.topLeft());
}

void KeepCentred(QWidget* dialog) { new Centring(dialog); }
