#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QWidget;

// The application's current hint: the hint of the control under the mouse pointer (or of its
// nearest enclosing control in the same window that has one), or of the highlighted menu
// item, or of the disabled menu item under the pointer. Widgets carry their
// hint in the dynamic property "hint"; menu items in their status tip. Emits hintChanged
// whenever the current hint changes.
class HintTracker : public QObject {
  Q_OBJECT
 public:
  explicit HintTracker(QObject* parent = nullptr);
  QString currentHint() const { return m_hint; }

  // The hint that applies to `w`: its own or its nearest ancestor's within its own window;
  // empty if none.
  static QString HintOf(const QWidget* w);
  static void SetHint(QWidget* w, const QString& hint);

  // Re-reads the hint of whatever is under the pointer now.
  void refreshFromPointer();

 signals:
  void hintChanged(const QString& hint);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setHint(const QString& hint);
  QString m_hint;
};
