#pragma once
#include "rig/RigState.h"
#include "wsjtx/WsjtxListener.h"

#include <QObject>
#include <deque>

class Logbook;
class QLabel;
class QStatusBar;

// WSJT-X and JTDX in the main window: the listener as options.ini says, their QSOs into the
// journal (held while the journal loads or an export or import reads it), a status-bar panel
// that names the program each QSO came from, and the latest status for the record editor.
class WsjtxControl : public QObject {
  Q_OBJECT
 public:
  WsjtxControl(Logbook* logbook, QStatusBar* statusBar, QObject* parent = nullptr);

  // Listens (or stops) as options.ini says now; a fault shows in the panel.
  void applySettings();
  WsjtxListener* listener() const { return m_listener; }
  QLabel* panel() const { return m_panel; }
  // For a new record while the radio gives no frequency: the dial frequency and mode of a
  // program still sending; `radio` as it is when none is.
  RigReading readingForRecord(const RigReading& radio) const;
  // What the panel says of a stored QSO, and of one that could not be.
  static QString StoredText(const WsjtxContact& c);
  static QString FailedText(const WsjtxContact& c, const QString& problem);

 signals:
  void stored(const WsjtxContact& contact, qint64 record);

 private:
  void take(const WsjtxContact& c);
  void flush();
  void scheduleFlush();
  bool canStore() const;
  static constexpr qint64 kSliceMs = 10;  // storing per turn of the event loop, at most about
  bool m_flushQueued = false;
  void show(const QString& text);

  Logbook* m_logbook;
  QLabel* m_panel;
  WsjtxListener* m_listener;
  WsjtxListener::LogFunction m_store;
  std::deque<WsjtxContact> m_waiting;
};
