#pragma once
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

class LargeBuffer;
#include "rig/RigState.h"
#include "qso/Qso.h"

#include <atomic>
#include <optional>
#include <functional>
#include <memory>
#include <thread>

#include "store/WorkedSummary.h"

class JournalModel;
class QsoStore;
class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QEventLoop;
class QLineEdit;
class QSocketNotifier;
class QLabel;
class QModelIndex;
class QPainter;
class QProgressBar;
class QStyleOptionViewItem;
class QTableView;
class TfrmEditRecord;

// The main window's controls the logbook works with.
struct LogbookControls {
  QTableView* ListRecord = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QLabel* countPanel = nullptr;  // status panel 1
  // The six edit and delete commands that follow the selected row.
  QList<QAction*> recordActions;
  QList<QAbstractButton*> recordButtons;
  // The add commands, and the search command, which wait for the journal while it loads.
  QList<QAction*> addActions;
  QList<QAbstractButton*> addButtons;
  // The search line above the grid, its panel and its two choices.
  QWidget* searchPanel = nullptr;
  QLineEdit* searchLine = nullptr;
  QCheckBox* searchWide = nullptr;  // name, QTH and note too
  QComboBox* searchQsl = nullptr;   // all, confirmed, not confirmed
};

// What the logbook asks of the rest of the window.
struct LogbookServices {
  // The radio at this moment: its exact frequency (0 while CAT control is off or the radio
  // is not answering) and its ADIF mode (empty when it shows none). A new QSO takes it as
  // the editor opens.
  RigReader radio;
  // A yes/no question with default No; returns the modal result (6 Yes, 7 No, 2 close box).
  std::function<int(const QString&)> ask;
  // A problem that ends nothing (the companion store could not follow a change).
  std::function<void(const QString&)> report;
};

// The logbook in the main window: loading the journal into the grid, the grid's colours and
// enabled commands, the record count, and adding, editing and deleting records. The main window
// owns it and binds its controls to these handlers.
class Logbook : public QObject {
  Q_OBJECT
 public:
  Logbook(const LogbookControls& controls, LogbookServices services, QObject* parent = nullptr);
  ~Logbook() override;

  QsoStore* store() const { return m_store; }
  JournalModel* model() const { return m_model; }
  TfrmEditRecord* editor() const { return m_editor; }

  // The start timer's load (or creation) of the journal. False when the program has stopped or
  // the window was closed during the load. The grid holds the journal when it returns; the
  // file's pages may still be coming in from the system's cache (loaded() tells when done).
  bool LoadJournal();
  // Whether the load has finished, pages and all.
  bool loaded() const { return m_loaded; }
  // An operation that reads or replaces the whole journal is under way (ADIF export and import):
  // QSOs from other programs wait for its end (idle()).
  bool busy() const { return m_busy > 0; }
  struct BusyScope {
    explicit BusyScope(Logbook* l) : logbook(l) { ++l->m_busy; }
    ~BusyScope() {
      if (--logbook->m_busy == 0) emit logbook->idle();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    Logbook* logbook;
  };
  // A QSO that another program logged (WSJT-X, JTDX): stored as the add command stores one and
  // shown in the grid at once. The new record's index, or -1 with `problem` saying why nothing
  // was stored.
  qint64 addQso(const Qso& qso, QString* problem = nullptr);
  // The window was closed during the load: the load ends without showing the journal.
  void cancelLoad();
  // Tests: read the file into memory instead of mapping it, as on a system that cannot map.
  static void SetMappingAllowed(bool allowed);

  // The search line: shows it and puts the cursor in it; filters by what it holds; hides it and
  // shows every QSO again.
  void mnuSearchClick();
  void ApplySearch();
  void CloseSearch();

  void ListRecordClick();
  void ListRecordDrawCell(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const;
  void ShowRecordCount();
  void mnuAddRecordClick();
  // The callsign the next new QSO's editor starts with (a spot chosen in the cluster window);
  // used once.
  void setNextCall(const QString& call) { m_nextCall = call; }

  // ---- Countries and worked-before ----
  // The country list: null until read at start (after the journal), empty when it could not be.
  const std::shared_ptr<const CountryTable>& countries() const;
  // The worked-before index over every record; null while it is built (on a worker, after the
  // journal has loaded) and before.
  const WorkedIndex* worked() const;
  // Waits for a build in progress and takes its index (tests, and every change of the records).
  void finishIndexing();
  // What the record editor shows for the callsign and frequency being typed; `exclude` is the
  // record edited (-1 for a new one).
  WorkedSummary workedSummary(const QString& call, const QString& frequency) const;

 signals:
  // The load has finished (the pages are in, or the read has ended).
  void journalLoaded();
  // The last BusyScope has ended.
  void idle();
  // The country list was read (or not: `error` says why, once) and the index built.
  void countriesLoaded(const QString& error, const QString& version);
  // The index has been built, or has followed an add, edit or delete.
  void workedChanged();

 public:
  void mnuEditRecordClick();
  void mnuDelRecordClick();

 private:
  // Drops the search filter (and its QSL choice) so that a new QSO shows; whether one was on.
  bool clearFilterForNewQso();
  qint64 selectedRow() const;
  qint64 selectedRecord() const;
  void selectEmptyLastRow();
  void selectRecordOrEmptyRow(qint64 record);
  // The grid shows what the store now holds.
  void installRecords();
  bool readOnWorker();
  void startWarmUp();
  void stopWarmUp();
  // The warm-up's thread ended, before the records it reads go.
  void joinWarmUp();
  // After an import or a reload: the grid shows the new journal as after a load
  // (journalLoaded follows).
  void followImport();
  void setLoading(bool loading);
  void watchForCutFile();
  bool eventFilter(QObject* watched, QEvent* e) override;

  LogbookControls m_c;
  LogbookServices m_services;
  QsoStore* m_store = nullptr;
  int m_busy = 0;
  JournalModel* m_model = nullptr;
  TfrmEditRecord* m_editor = nullptr;
  bool m_loaded = false;
  // Brings a mapped journal's pages in while the window goes on.
  std::thread m_warmUp;
  std::atomic<bool> m_stopWarmUp{false};
  QSocketNotifier* m_cutWatch = nullptr;
  QEventLoop* m_loadLoop = nullptr;  // while the journal is read
  qint64 m_editing = -1;  // the record in the editor; -1 for a new one
  RigReading m_radioAtOpen;  // the radio as the editor opened for a new QSO
  QDateTime m_openedAt;        // the clock then (UTC)
  QString m_nextCall;        // the call the next new QSO starts with
  QString m_ownLocator;                // the station's square, read as the editor opens
  QObject* m_gridViewport = nullptr;
  int m_wheel = 0;
  int m_countPanelWidth = -1;  // as the window made it  // wheel turn not yet a whole notch
};

// "QSO - 1 234" with the locale's thousands separator; "QSO - " for none. With a filter on,
// both figures: "QSO - 12 из 1 234".
QString RecordCountText(qint64 count);
QString RecordCountText(qint64 shown, qint64 total);

// A colour number of the settings: 00BBGGRR, or FF000000 + n for the system colour n.
QColor ColorFromSetting(qint32 number);
