/*
 * Follows the pointer through the whole application and announces the hint of whatever lies under
 * it. The filter on qApp sees the events of all objects in the main thread: pointer events lead to
 * a lookup of the widget under the pointer, status tips from menus to the active action. Both ways
 * end in setHint. Widget hints live in a dynamic property, action hints in the status tip.
 */
#include "app/HintTracker.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWidget>

namespace {
const char* const kHintProperty = "hint";

QString ActionHint(QAction* a) {
  if (!a || a->isSeparator()) return QString();
  return a->statusTip();
}
}  // namespace

HintTracker::HintTracker(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

// Climbs from the widget to its ancestors, so a button without a hint shows that of its panel. An
// empty hint counts as none and does not stop the climb.
QString HintTracker::HintOf(const QWidget* w) {
  for (; w; w = w->parentWidget()) {
    const QVariant v = w->property(kHintProperty);
    if (v.isValid() && !v.toString().isEmpty()) return v.toString();
  }
  return QString();
}

void HintTracker::SetHint(QWidget* w, const QString& hint) {
  w->setProperty(kHintProperty, hint);
}

void HintTracker::setHint(const QString& hint) {
  // Mouse moves come in quick succession; listeners hear only of a changed text.
  if (hint == m_hint) return;
  m_hint = hint;
  emit hintChanged(m_hint);
}

void HintTracker::refreshFromPointer() {
  // Null when the pointer is over no widget of the program; HintOf then gives an empty text, which
  // clears the hint.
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
      if (qobject_cast<QMenu*>(watched) || qobject_cast<QMenuBar*>(watched)) {
        if (auto* w = qobject_cast<QWidget*>(watched)) {
          QAction* a = nullptr;
          if (auto* menu = qobject_cast<QMenu*>(w)) a = menu->activeAction();
          if (auto* bar = qobject_cast<QMenuBar*>(w)) a = bar->activeAction();
          setHint(ActionHint(a));
        }
      }
      // Swallows status tips from every sender, not only from menus.
      return true;
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::MouseMove:
      // The pointer's position is looked up afresh rather than taken from `watched`, so that a
      // Leave event yields the hint of the widget now under the pointer.
      if (watched->isWidgetType()) refreshFromPointer();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}
