#pragma once
#include <QObject>
#include <QPointer>

#include "cluster/TfrmCluster.h"

class CatControl;
class Logbook;
class QWidget;


// The cluster window's ties to the rest of the program: it tunes through CAT control, hands the
// chosen call to the logbook's next QSO, marks spots from the store's worked-before index and
// follows it. The window is made when first opened, or at start when [CLUSTER] AutoConnect=1.
class ClusterControl : public QObject {
  Q_OBJECT
 public:
  ClusterControl(QWidget* owner, Logbook* logbook, CatControl* cat, QObject* parent = nullptr);

  // "Сервис" -> "DX-кластер" (Ctrl+K): shows the window and brings it up.
  void mnuClusterClick();
  // At start: connects when the settings ask for it.
  void startIfAutoConnect();
  // Null until made.
  TfrmCluster* window() const { return m_window; }

 private:
  TfrmCluster* ensureWindow();

  QWidget* m_owner;
  Logbook* m_logbook;
  CatControl* m_cat;
  QPointer<TfrmCluster> m_window;
};
