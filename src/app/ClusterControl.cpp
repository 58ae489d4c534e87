/*
 * Connects the cluster window to the logbook, the CAT control and the QSO store. The window is
 * made on demand by ensureWindow(), which hands it callbacks for actions and lookups; signals of
 * the store then keep it current.
 */
#include "app/ClusterControl.h"

#include "cluster/ClusterSettings.h"
#include "cluster/TfrmCluster.h"
#include "store/WorkedIndex.h"
#include "logbook/Logbook.h"
#include "platform/Settings.h"
#include "rig/CatControl.h"
#include "store/QsoStore.h"

ClusterControl::ClusterControl(QWidget* owner, Logbook* logbook, CatControl* cat, QObject* parent)
    : QObject(parent), m_owner(owner), m_logbook(logbook), m_cat(cat) {
  QsoStore* store = m_logbook->store();
  // Serves a window that exists before the countries arrive; one made later takes them in
  // ensureWindow().
  connect(store, &QsoStore::countriesLoaded, this, [this, store] {
    if (m_window) m_window->setCountries(store->countries());
  });
  // Every change of the log may change a mark.
  connect(store, &QsoStore::workedChanged, this, [this] {
    if (m_window) m_window->remark();
  });
}

TfrmCluster* ClusterControl::ensureWindow() {
  // The pointer turns null when the window is destroyed, so the next call makes a new one.
  if (m_window) return m_window;
  ClusterServices s;
  s.tune = [this](const RigRequest& r) { m_cat->request(r); };
  s.putCall = [this](const QString& call) { m_logbook->setNextCall(call); };
  m_window = new TfrmCluster(std::move(s), m_owner);
  const QsoStore* store = m_logbook->store();
  m_window->setCountries(store->countries());
  // The index is null while the store builds it: the spots are unmarked until then.
  m_window->setStanding([store](int country, int band) -> std::optional<CountryStanding> {
    const WorkedIndex* worked = store->worked();
    if (!worked) return std::nullopt;
    const auto q = worked->countryQsos(country, band >= 0 ? Band(band) : kOutOfBand);
    return CountryStanding{q.all, q.onBand, q.confirmedOnBand};
  });
  return m_window;
}

void ClusterControl::mnuClusterClick() {
  TfrmCluster* w = ensureWindow();
  w->show();
  w->raise();
  w->activateWindow();
}

void ClusterControl::startIfAutoConnect() {
  const ClusterSettings s = ReadClusterSettings(ProfileFile(OptionsIniPath()));
  // Makes the window without showing it here; without a host nothing is made.
  if (s.autoConnect && !s.host.isEmpty()) ensureWindow()->connectToNode();
}
