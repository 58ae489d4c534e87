#pragma once
#include "cluster/ClusterClient.h"
#include "cluster/SpotBook.h"
#include "rig/RigState.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>

class CountryTable;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTimer;
class SpotModel;

// What the spot window needs from the rest of the program.
struct ClusterServices {
  std::function<void(const RigRequest&)> tune;        // asks the radio (through CAT control)
  std::function<void(const QString& call)> putCall;   // into the next QSO's editor
};

// "Сервис" -> "DX-кластер": the spots of the node, newest on top, marked from the log; the
// filters; the node's other lines and a command line. Enter or a double click on a spot tunes
// the radio to it and puts its call into the next QSO.
class TfrmCluster : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmCluster(ClusterServices services, QWidget* parent = nullptr);
  ~TfrmCluster() override;

  // The country list, and how the log stands for a country and band (empty while the log is
  // not read); a new lookup marks every spot again.
  void setCountries(std::shared_ptr<const CountryTable> countries);
  void setStanding(StandingLookup standing);
  // The log changed: every spot is marked again.
  void remark();

  // Connects to the node of [CLUSTER] in options.ini (the login: the one set, else the
  // station's own call); says in the status line what is missing.
  void connectToNode();
  void disconnectFromNode();

  ClusterClient* client() const { return m_client; }
  const SpotBook& book() const { return m_book; }
  SpotModel* model() const { return m_model; }
  // The grid follows the book at once (the window does it on a short timer).
  void refreshNow();

  // Handlers.
  void btnConnectClick();
  void edtCommandReturn();
  void filterChange();
  void tuneToRow(int row);

  // Lines from the node, as the client hands them on.
  void takeLines(const QList<QByteArray>& lines);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void buildControls();
  void showState();
  SpotMark markOf(const Spot& spot) const;

  ClusterServices m_services;
  ClusterClient* m_client = nullptr;
  SpotBook m_book;
  SpotModel* m_model = nullptr;
  std::shared_ptr<const CountryTable> m_countries;
  StandingLookup m_standing;
  // Since the grid's last step: rows a repeat moved up, and where each went.
  std::vector<qint64> m_replaced;
  QHash<qint64, qint64> m_movedTo;
  bool m_remarked = false;
  QTimer* m_refresh = nullptr;
  QString m_lastProblem;

  QLabel* lblState = nullptr;
  QPushButton* btnConnect = nullptr;
  QLineEdit* edtPassword = nullptr;
  QComboBox* cmbBand = nullptr;
  QComboBox* cmbMode = nullptr;
  QComboBox* cmbContinent = nullptr;
  QCheckBox* chkNeeded = nullptr;
  QTableView* gridSpots = nullptr;
  QPlainTextEdit* memoNode = nullptr;
  QLineEdit* edtCommand = nullptr;
};
