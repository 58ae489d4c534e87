#include "ui/Dialogs.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

// The frame as the window system knows it now; the widget's own copy of it is updated only
// when the window moves.
QMargins FrameMargins(const QWidget* w) {
  const QWindow* h = w->windowHandle();
  return h ? h->frameMargins() : QMargins();
}

QSize OuterSize(const QWidget* w) { return w->size().grownBy(FrameMargins(w)); }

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
      case QEvent::Paint:  // the first paint comes after the frame has been put around it
        if (m_dialog->isVisible() && OuterSize(m_dialog) != m_frame) centre();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void centre() {
    CentreOnScreen(m_dialog);
    m_frame = OuterSize(m_dialog);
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
  const QMargins m = FrameMargins(w);
  const QRect area = s->availableGeometry();
  QRect outer(QPoint(), w->size().grownBy(m));
  outer.moveCenter(area.center());
  // A window larger than the area keeps its title bar on the screen.
  outer.moveTopLeft(QPoint(std::max(outer.left(), area.left()), std::max(outer.top(), area.top())));
  // The widget's own copy of the frame lags behind the window system's until the window
  // moves; while it does, place the client area itself.
  const QRect cached = w->frameGeometry();
  const QRect inside = w->geometry();
  const QMargins known(inside.left() - cached.left(), inside.top() - cached.top(),
                       cached.right() - inside.right(), cached.bottom() - inside.bottom());
  QWindow* h = w->windowHandle();
  if (h && known != m)
    h->setPosition(outer.topLeft() + QPoint(m.left(), m.top()));
  else
    w->move(outer.topLeft());
}

void KeepCentred(QWidget* dialog) { new Centring(dialog); }
