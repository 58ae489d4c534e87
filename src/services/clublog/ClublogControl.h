#pragma once
#include "services/clublog/ClublogQueue.h"
#include "services/clublog/ClublogSender.h"

#include <QObject>
#include <QThreadPool>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QsoStore;
class QWidget;

// A send from the menu of more QSOs than this asks first: Club Log wants whole logs as a file
// upload on its site, and each QSO here is a request of its own.
inline constexpr int kClublogAskAbove = 500;

// Club Log in the main window. With [CLUBLOG] Enabled=1 each QSO the store appends (typed, or
// from WSJT-X) is sent as it is logged, and at start the journal's QSOs not yet sent are
// queued. "Журнал" -> "Передать QSO в Club Log..." sends all of them now, under a progress
// window with Отмена; "Настройки Club Log..." edits the settings and the secrets. Accepted
// QSOs are marked sent in the companion off the window's thread, while the journal is held
// (see `hold`) and the window takes no input. A 403 stops everything and says so.
class ClublogControl : public QObject {
  Q_OBJECT
 public:
  // `hold`: the journal held for a change of its files, or null while something else holds it
  // (an import); the hold ends when the pointer goes. `beforeChange`: a backup before the
  // marks of a send of all.
  ClublogControl(QWidget* window, QsoStore* store, std::function<std::shared_ptr<void>()> hold,
                 QObject* parent = nullptr);
  ~ClublogControl() override;

  // The two menu items, before `before` in `menu`.
  void addMenuItems(QMenu* menu, QAction* before);
  // The journal has loaded: real time starts (and what was left unsent is queued).
  void start();
  void setBeforeChange(std::function<bool()> before) { m_before = std::move(before); }
  // The window's yes/no question (true: yes), for a send of more QSOs than kClublogAskAbove.
  void setAsk(std::function<bool(const QString&)> ask) { m_ask = std::move(ask); }

  void mnuClublogSettingsClick();
  void mnuUploadClublogClick();

  ClublogSender* sender() const { return m_sender; }
  // Tests: the secrets instead of asking; the sender's waits.
  void setCredentialsForRun(const ClublogCredentials& c);

 signals:
  // QSOs were marked sent: what shows the routes' states reads them again.
  void marked(int count);
  // A line for the status bar.
  void report(const QString& text);

 private:
  void applySettings(const ClublogSettings& settings);
  void queuePending();
  void appended(qint64 index);
  void onAccepted(const ClublogItem& item);
  void onRefused(const QString& reason);
  void askCredentials();
  // The accepted QSOs marked, when the journal is free; else later.
  void markAccepted();
  // `work` on the pool, `done` with its result on this thread.
  void offThread(std::function<ClublogPending()> work, std::function<void(const ClublogPending&)> done);

  QWidget* m_window;
  QsoStore* m_store;
  std::function<std::shared_ptr<void>()> m_hold;
  std::function<bool()> m_before;
  std::function<bool(const QString&)> m_ask;
  ClublogSender* m_sender;
  QThreadPool m_pool;
  QTimer m_markLater;
  std::vector<ClublogItem> m_toMark;
  bool m_marking = false;
  bool m_started = false;
  bool m_asking = false;
  bool m_declined = false;  // the secrets were asked for and not given this run
  bool m_sendingAll = false;
  QAction* m_settingsAction = nullptr;
  QAction* m_uploadAction = nullptr;
};
