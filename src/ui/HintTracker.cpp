#include "ui/HintTracker.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusTipEvent>
#include <QTimer>
#include <QWidget>

namespace {
const char* const kHintProperty = "hint";

QString ActionHint(QAction* a) {
  if (!a || a->isSeparator()) return QString();
  return a->statusTip();
}
bool MenuIsOpen() {
  if (QApplication::activePopupWidget()) return true;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (qobject_cast<QMenu*>(top) && top->isVisible()) return true;
    for (QMenuBar* bar : top->findChildren<QMenuBar*>())
      if (bar->activeAction()) return true;
  }
  return false;
}
}  // namespace

HintTracker::HintTracker(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

QString HintTracker::HintOf(const QWidget* w) {
  for (; w; w = w->parentWidget()) {
    const QVariant v = w->property(kHintProperty);
    if (v.isValid() && !v.toString().isEmpty()) return v.toString();
    // A window owned by another (help opened from a dialog) does not take its owner's hint.
    if (w->isWindow()) break;
  }
  return QString();
}

void HintTracker::SetHint(QWidget* w, const QString& hint) {
  w->setProperty(kHintProperty, hint);
}

void HintTracker::setHint(const QString& hint) {
  if (hint == m_hint) return;
  m_hint = hint;
  emit hintChanged(m_hint);
}

void HintTracker::refreshFromPointer() {
  QWidget* w = QApplication::widgetAt(QCursor::pos());
  if (auto* menu = qobject_cast<QMenu*>(w)) {
    setHint(ActionHint(menu->activeAction()));
    return;
  }
  if (auto* bar = qobject_cast<QMenuBar*>(w)) {
    setHint(ActionHint(bar->activeAction()));
    return;
  }
  setHint(HintOf(w));
}

bool HintTracker::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::StatusTip:
      // Menu items announce themselves through status tips; the status bar's panels are ours,
      // so the default "show as temporary message" must not happen.
      if (auto* menu = qobject_cast<QMenu*>(watched)) {
        // A submenu that just opened has nothing highlighted yet: the title's hint stays.
        if (menu->activeAction()) setHint(static_cast<QStatusTipEvent*>(event)->tip());
      } else if (qobject_cast<QMenuBar*>(watched)) {
        setHint(static_cast<QStatusTipEvent*>(event)->tip());
      }
      return true;
    case QEvent::MouseMove:
      // A disabled item is never highlighted, so it announces no status tip of its own;
      // the item under the pointer gives its hint all the same.
      // It is read once the menu has handled the move, which clears the hint of the item
      // left behind.
      if (auto* menu = qobject_cast<QMenu*>(watched)) {
        const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        QTimer::singleShot(0, menu, [this, menu, pos] {
          QAction* a = menu->actionAt(pos);
          if (a && !a->isEnabled()) setHint(ActionHint(a));
        });
      }
      break;
    case QEvent::Enter:
    case QEvent::Leave:
      // While a menu is open, its highlighted item owns the hint.
      if (MenuIsOpen()) break;
      if (event->type() == QEvent::Leave) {
        // Leaving a control for its parent brings no entry into the parent.
        if (auto* w = qobject_cast<QWidget*>(watched)) {
          QWidget* parent = w->isWindow() ? nullptr : w->parentWidget();
          setHint(parent && parent->underMouse() ? HintOf(parent) : QString());
        }
        break;
      }
      // Entries arrive from the outermost widget inwards, so the last one names the control
      // under the pointer.
      if (auto* w = qobject_cast<QWidget*>(watched)) setHint(HintOf(w));
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}
