/*
 * Declares the main window, which creates the program's working parts, lends them its controls and
 * gives other code access to them through plain getters. The slots are public, so they can be
 * called directly as well as through signals. The pointers start as null and are filled by
 * FormCreate and the build methods it calls, so created() should be checked before the getters are
 * relied on.
 */
#pragma once
#include <QMainWindow>
#include <QPointer>

// Forward declarations suffice because the class holds only pointers to these types; a source file
// that uses one includes its header itself.
class AdifDialogs;
class AudioScope;
class BackupControl;
class CatControl;
class ClusterControl;
class HintTracker;
class JournalModel;
class Logbook;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QLabel;
class QMenu;
class QProgressBar;
class QSlider;
class QStatusBar;
class QTableView;
class QTimer;
class QToolButton;
class TfrmStatistics;
class WsjtxControl;

// The main window: menus, toolbar, the transceiver panel, the journal grid and the status bar.
// It owns the handlers of the other parts and binds its controls to them.
class TfrmMain : public QMainWindow {
  Q_OBJECT
 public:
  // Does the whole build but does not load the journal; that follows from the first Timer tick.
  explicit TfrmMain(QWidget* parent = nullptr);
  ~TfrmMain() override;

  // False when creation stopped early because Data or BakUp could not be made.
  bool created() const { return m_created; }

  // The getters lend pointers: the window keeps ownership, and callers must not delete them.
  CatControl* cat() const { return m_cat; }
  AudioScope* scope() const { return m_scope; }
  QTableView* listRecord() const { return ListRecord; }
  // Asks Logbook for its model, so it may be called only once buildLogbook has run.
  JournalModel* journal() const;
  Logbook* logbook() const { return m_logbook; }
  WsjtxControl* wsjtx() const { return m_wsjtx; }
  AdifDialogs* adif() const { return m_adif; }
  // The word class in the return type also declares the type, which has no forward declaration
  // above.
  class QslDialogs* qsl() const { return m_qsl; }
  class ClublogControl* clublog() const { return m_clublog; }
  BackupControl* backup() const { return m_backup; }
  ClusterControl* cluster() const { return m_cluster; }
  // i must be 0 to 3: comment, number of QSOs, time, date.
  QLabel* statusPanel(int i) const { return m_panels[i]; }
  // The date of the country list read at start; empty before and when it has none.
  QString countryListVersion() const { return m_countryListVersion; }

  // Handlers.
  void TimerTimer();
  void FormResize();
  void TimerTimeDateTimer();
  void ShowHint(const QString& hint);
  void mnuAddRecordClick();
  void mnuEditRecordClick();
  void mnuDelRecordClick();
  void mnuSearchClick();
  void mnuStatisticsClick();
  // The statistics window; null until first opened.
  TfrmStatistics* statistics() const { return m_statistics; }
  void mnuExportAdifClick();
  void mnuImportAdifClick();
  void mnuApplyQslClick();
  void mnuDownloadLotwClick();
  void mnuDownloadEqslClick();
  void mnuUploadLotwClick();
  void mnuUploadEqslClick();
  void mnuBaseFreqClick();
  void mnuFoneticClick();
  void mnuOptionsClick();
  void mnuExitClick();
  void btnAboutClick();
  // Also called by TimerTimer after the load, so that the first record is handled as if it had
  // been clicked.
  void ListRecordClick();

 signals:
  // The close was confirmed: the program ends.
  void closed();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  bool FormCreate();
  bool MakeFolder(const QString& tail);
  void buildMenus();
  void buildToolbar(QWidget* central);
  void buildTransceiverPanel(QWidget* central);
  void buildProgressStrip(QWidget* central);
  void buildSearchPanel(QWidget* central);
  void buildGrid(QWidget* central);
  void buildStatusBar();
  void buildTimers();
  void buildLogbook();
  // Both helpers place their widget on SpeedToolPanel, which must exist first; left is in pixels
  // from its edge.
  QToolButton* addSpeedButton(const char* name, int left, const QString& icon, const QString& hint);
  QFrame* addBevel(const char* name, int left);

  // Becomes true only when FormCreate has finished; until then resizeEvent leaves the layout
  // alone.
  bool m_created = false;
  HintTracker* m_hints = nullptr;
  CatControl* m_cat = nullptr;
  AudioScope* m_scope = nullptr;
  Logbook* m_logbook = nullptr;
  WsjtxControl* m_wsjtx = nullptr;
  QString m_countryListVersion;
  TfrmStatistics* m_statistics = nullptr;
  AdifDialogs* m_adif = nullptr;
  class QslDialogs* m_qsl = nullptr;
  class ClublogControl* m_clublog = nullptr;
  BackupControl* m_backup = nullptr;
  ClusterControl* m_cluster = nullptr;

  // Menus.
  QMenu* mnuOperation = nullptr;
  QMenu* mnuService = nullptr;
  QMenu* ListRecordPopupMenu = nullptr;
  QAction* mnuAddRecord = nullptr;
  QAction* mnuEditRecord = nullptr;
  QAction* mnuDelRecord = nullptr;
  QAction* mnuSearch = nullptr;
  QAction* mnuStatistics = nullptr;
  QAction* mnuExportAdif = nullptr;
  QAction* mnuImportAdif = nullptr;
  QAction* mnuApplyQsl = nullptr;
  QAction* mnuDownloadLotw = nullptr;
  QAction* mnuDownloadEqsl = nullptr;
  QAction* mnuUploadLotw = nullptr;
  QAction* mnuUploadEqsl = nullptr;
  QAction* mnuBaseFreq = nullptr;
  QAction* mnuFonetic = nullptr;
  QAction* mnuOptions = nullptr;
  QAction* mnuExit = nullptr;
  QAction* mnuBackup = nullptr;
  QAction* mnuCluster = nullptr;
  QAction* mnuRestore = nullptr;
  // Twins of the add, edit and delete actions for the grid's popup menu. Their enabled state is
  // separate, so a change to one set has to be made to the other too.
  QAction* mnuPuAdd = nullptr;
  QAction* mnuPuEdit = nullptr;
  QAction* mnuPuDel = nullptr;

  // Regions.
  QFrame* SpeedToolPanel = nullptr;
  QFrame* TRXControlPanel = nullptr;
  QFrame* StatusBarPanel = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QTableView* ListRecord = nullptr;
  QWidget* SearchPanel = nullptr;
  QLineEdit* edtSearch = nullptr;
  QCheckBox* chkSearchWide = nullptr;
  QComboBox* cmbSearchQsl = nullptr;
  QStatusBar* StatusBar = nullptr;
  // The labels made by buildStatusBar, in order from left to right; their texts are set by index.
  QLabel* m_panels[4] = {};
  QFrame* Display2 = nullptr;
  // Really a ScopeView; FormCreate casts it back for AudioScope.
  QWidget* Oscill = nullptr;
  QSlider* HOscill = nullptr;

  // Toolbar.
  QToolButton* btnAddRecord = nullptr;
  QToolButton* btnEditRecord = nullptr;
  QToolButton* btnDelRecord = nullptr;
  QToolButton* btnBaseFreq = nullptr;
  QToolButton* btnOptions = nullptr;
  QToolButton* btnExit = nullptr;
  QToolButton* btnAbout = nullptr;

  // Timers of the window itself; the transceiver panel adds its own.
  QTimer* Timer = nullptr;
  QTimer* TimerTimeDate = nullptr;
};
