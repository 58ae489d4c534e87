/*
 * Builds the program's main window and ties the journal, transceiver, oscilloscope, backup, ADIF,
 * QSL, Club Log, WSJT-X and cluster parts to its controls. The constructor runs FormCreate, which
 * checks the folders, builds the regions, and then creates the parts that receive pointers to
 * those regions. The first tick of Timer loads the settings and the journal and starts the clock.
 * After that, menu, toolbar and grid signals reach short slots that hand the work to the part
 * concerned, while Logbook and ClublogControl send their texts back through ShowHint. closeEvent
 * asks for confirmation and then runs the shutdown steps in a fixed order.
 */
#include "app/TfrmMain.h"

#include "app/ClusterControl.h"

#include "platform/AppDir.h"
#include "platform/Fatal.h"
#include "exchange/AdifDialogs.h"
#include "exchange/QslDialogs.h"
#include "services/clublog/ClublogControl.h"
#include "app/AudioScope.h"
#include "app/Forms.h"
#include "ui/HintTracker.h"
#include "ui/Messages.h"
#include "ui/Resources.h"
#include "platform/Settings.h"
#include "app/StatusTexts.h"
#include "app/TfrmAbout.h"
#include "app/TfrmFonetic.h"
#include "app/TfrmOptions.h"
#include "wsjtx/WsjtxControl.h"
#include "app/TimedMsgBox.h"
#include "backup/BackupControl.h"
#include "rig/CatControl.h"
#include "freqdb/TfrmBaseFreq.h"
#include "logbook/JournalGrid.h"
#include "logbook/JournalStops.h"
#include "logbook/Logbook.h"
#include "logbook/TfrmStatistics.h"
#include "platform/Clock.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QSlider>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
  EnsureResources();
  setObjectName("frmMain");
  setWindowTitle(tr("Marlox [Аппаратный журнал, CAT управление YAESU FT-840] v.1.0 beta"));
  setWindowIcon(QIcon(":/images/marlox.svg"));
  setGeometry(194, 111, 829, 632);
  // m_created stays false while FormCreate runs, so a resize arriving during the build does not
  // reach controls that are still null.
  m_created = FormCreate();
}

TfrmMain::~TfrmMain() {
  // FormDestroy: the audio capture ends before any of the window goes.
  if (m_scope) m_scope->StopAudioCapture();
  // The installed handler captures this and tests m_cat, which is not reset to null when the
  // window goes. It has to be replaced here, before the base destructor deletes the child objects,
  // or a later fatal stop would call into a destroyed window.
  InstallFatalStopHandler({});  // no CAT control to switch off any more
}

// The order is binding. Menus and toolbar come before the transceiver panel, which passes
// mnuOptions and btnOptions to CatControl; the grid, search panel and status bar come before
// buildLogbook, which hands them to Logbook. The region builders also append to the column layout,
// so their call order is the order from top to bottom.
bool TfrmMain::FormCreate() {
  // The working directory is taken once at start, before the two folders are checked.
  AppDir = QDir::currentPath();

  m_hints = new HintTracker(this);
  connect(m_hints, &HintTracker::hintChanged, this, &TfrmMain::ShowHint);

  // If Data fails, BakUp is not tried. The early return leaves the regions and parts null, which
  // is why callers check created() before using them.
  if (!MakeFolder("/Data") || !MakeFolder("/BakUp")) return false;

  auto* central = new QWidget(this);
  central->setObjectName("ClientArea");
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  setCentralWidget(central);

  buildMenus();
  buildToolbar(central);
  buildTransceiverPanel(central);
  buildProgressStrip(central);
  buildSearchPanel(central);
  buildGrid(central);
  buildStatusBar();
  buildTimers();
  buildLogbook();

  m_cat->hideDisplay();
  // A fatal stop can come at any time after this, so the handler looks up m_cat when it runs and
  // clicks only if CAT is on at that moment.
  InstallFatalStopHandler([this]() {
    if (m_cat && m_cat->isCatOn()) m_cat->btnCATClick();
  });

  // Oscill is declared as a plain QWidget, but buildTransceiverPanel creates it as a ScopeView;
  // the static_cast relies on that and must change together with it.
  m_scope = new AudioScope(static_cast<ScopeView*>(Oscill), HOscill, this);
  m_scope->StartAudioCapture();
  // Started last: the tick is delivered by the event loop, so the journal loads after the
  // constructor has returned and not inside it.
  Timer->start();
  return true;
}

// Returns true if the folder exists or was made. The existence test comes first because mkdir
// fails on a folder that is already there. mkdir makes one level only, so the parent must exist.
// On failure, if control comes back from EndProgram, the false travels through FormCreate into
// m_created.
bool TfrmMain::MakeFolder(const QString& tail) {
  const QString path = AppPath(tail);
  if (QDir(path).exists() || QDir().mkdir(path)) return true;
  ShowMessageBox(nullptr, QMessageBox::NoIcon, QString::fromLatin1(kAppTitle),
                 tr("Не могу создать папку %1\nПриложение будет закрыто.")
                     .arg(QDir::toNativeSeparators(path)),
                 QMessageBox::Ok, "FolderFailureBox");
  // Starting without a data folder would lose every record written later. Like every other
  // stop of the program, this one ends with code 0.
  EndProgram(0);
  return false;
}

// Creates the actions and puts them in the menus; the order of the addAction calls is the order on
// screen. Actions whose target part is made later, in buildLogbook, are created by hand here and
// either connected there or given a lambda that looks the part up when clicked.
void TfrmMain::buildMenus() {
  // Makes one action and connects it to a slot of this window. The owner decides its lifetime: the
  // popup entries belong to the popup menu, the others to the window. An empty key or hint leaves
  // that property unset.
  auto makeAction = [this](QObject* owner, const char* name, const QString& caption,
                           const QKeySequence& key, const QString& hint, bool enabled,
                           void (TfrmMain::*handler)()) {
    auto* a = new QAction(caption, owner);
    a->setObjectName(name);
    if (!key.isEmpty()) a->setShortcut(key);
    if (!hint.isEmpty()) a->setStatusTip(hint);
    a->setEnabled(enabled);
    connect(a, &QAction::triggered, this, handler);
    return a;
  };

  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu");

  mnuOperation = bar->addMenu(tr("Журнал"));
  mnuOperation->setObjectName("mnuOperation");
  mnuOperation->menuAction()->setObjectName("mnuOperationAction");
  mnuOperation->menuAction()->setStatusTip(tr("Меню операций работы с журналом учета QSO"));
  mnuAddRecord = makeAction(this, "mnuAddRecord", tr("Добавить"), QKeySequence("Ctrl+N"),
                            tr("Добавляет новую запись в журнал"), true, &TfrmMain::mnuAddRecordClick);
  // Editing and deleting start disabled, as no record is current before the journal is loaded;
  // buildLogbook hands both to Logbook among the recordActions.
  mnuEditRecord = makeAction(this, "mnuEditRecord", tr("Редактировать"), QKeySequence("Ctrl+E"),
                             tr("Редактирует текущую запись в журнале"), false,
                             &TfrmMain::mnuEditRecordClick);
  mnuDelRecord = makeAction(this, "mnuDelRecord", tr("Удалить"), QKeySequence("Ctrl+D"),
                            tr("Удаляет текущую запись из журнала"), false, &TfrmMain::mnuDelRecordClick);
  mnuSearch = makeAction(this, "mnuSearch", tr("Поиск..."), QKeySequence("Ctrl+F"),
                         tr("Ищет QSO в журнале по позывному, имени, QTH, примечанию"), true,
                         &TfrmMain::mnuSearchClick);
  mnuOperation->addActions({mnuAddRecord, mnuEditRecord, mnuDelRecord});
  mnuOperation->addSeparator()->setObjectName("N1");
  mnuOperation->addAction(mnuSearch);
  mnuStatistics = makeAction(this, "mnuStatistics", tr("Статистика"), {},
                             tr("QSO по годам и диапазонам, страны DXCC"), true,
                             &TfrmMain::mnuStatisticsClick);
  mnuOperation->addAction(mnuStatistics);
  mnuExportAdif = makeAction(this, "mnuExportAdif", tr("Экспорт ADIF..."), {},
                             tr("Записывает журнал в файл ADIF (ADI или ADX)"), true,
                             &TfrmMain::mnuExportAdifClick);
  mnuImportAdif = makeAction(this, "mnuImportAdif", tr("Импорт ADIF..."), {},
                             tr("Добавляет в журнал QSO из файла ADIF (ADI или ADX)"), true,
                             &TfrmMain::mnuImportAdifClick);
  mnuOperation->addSeparator()->setObjectName("N3");
  mnuOperation->addActions({mnuExportAdif, mnuImportAdif});
  mnuApplyQsl = makeAction(this, "mnuApplyQsl", tr("Применить подтверждения QSL..."), {},
                           tr("Отмечает QSO, подтверждённые в отчёте LoTW или во входящих eQSL"), true,
                           &TfrmMain::mnuApplyQslClick);
  mnuDownloadLotw = makeAction(this, "mnuDownloadLotw", tr("Загрузить подтверждения LoTW..."), {},
                               tr("Загружает из LoTW подтверждения, полученные после прошлой загрузки, и отмечает QSO"),
                               true, &TfrmMain::mnuDownloadLotwClick);
  mnuDownloadEqsl = makeAction(this, "mnuDownloadEqsl", tr("Загрузить подтверждения eQSL..."), {},
                               tr("Загружает входящие eQSL после прошлой загрузки и отмечает QSO"), true,
                               &TfrmMain::mnuDownloadEqslClick);
  mnuUploadLotw = makeAction(this, "mnuUploadLotw", tr("Передать QSO в LoTW..."), {},
                             tr("Передаёт в LoTW через TQSL QSO, ещё не отправленные или изменённые после отправки"), true,
                             &TfrmMain::mnuUploadLotwClick);
  mnuUploadEqsl = makeAction(this, "mnuUploadEqsl", tr("Передать QSO в eQSL..."), {},
                             tr("Передаёт в eQSL QSO, ещё не отправленные или изменённые после отправки"), true,
                             &TfrmMain::mnuUploadEqslClick);
  mnuOperation->addActions({mnuApplyQsl, mnuDownloadLotw, mnuDownloadEqsl, mnuUploadLotw, mnuUploadEqsl});
  // Not made through makeAction because its slot belongs to BackupControl, which does not exist
  // yet; buildLogbook connects it, and mnuBackup likewise.
  mnuRestore = new QAction(tr("Восстановить из копии..."), this);
  mnuRestore->setObjectName("mnuRestore");
  mnuRestore->setStatusTip(tr("Заменяет журнал и базу частот резервной копией"));
  // The name of this separator is used again: buildLogbook finds it by "NRestore" to place the
  // Club Log items, so renaming it here alone would break that lookup.
  mnuOperation->addSeparator()->setObjectName("NRestore");
  mnuOperation->addAction(mnuRestore);

  mnuService = bar->addMenu(tr("Сервис"));
  mnuService->setObjectName("mnuService");
  mnuService->menuAction()->setObjectName("mnuServiceAction");
  mnuService->menuAction()->setStatusTip(tr("Меню сервисных операций"));
  mnuBaseFreq = makeAction(this, "mnuBaseFreq", tr("База частот"), QKeySequence("Ctrl+B"),
                           tr("База данных частот"), true, &TfrmMain::mnuBaseFreqClick);
  mnuFonetic = makeAction(this, "mnuFonetic", tr("Фонетический алфавит"), QKeySequence("Ctrl+A"),
                          QString(), true, &TfrmMain::mnuFoneticClick);
  mnuService->addAction(mnuBaseFreq);
  mnuService->addSeparator()->setObjectName("N2");
  mnuService->addAction(mnuFonetic);
  mnuCluster = new QAction(tr("DX-кластер"), this);
  mnuCluster->setObjectName("mnuCluster");
  mnuCluster->setShortcut(QKeySequence("Ctrl+K"));
  mnuCluster->setStatusTip(tr("Споты DX-кластера: что ещё нужно журналу"));
  // m_cluster is still null at this point. The lambda captures this and reads the member at the
  // click, by which time buildLogbook has set it.
  connect(mnuCluster, &QAction::triggered, this, [this] { m_cluster->mnuClusterClick(); });
  mnuService->addAction(mnuCluster);
  mnuBackup = new QAction(tr("Резервная копия"), this);
  mnuBackup->setObjectName("mnuBackup");
  mnuBackup->setStatusTip(tr("Сохраняет копию журнала и базы частот в папке BakUp"));
  mnuService->addSeparator()->setObjectName("NBackup");
  mnuService->addAction(mnuBackup);

  // Two top-level items that act on their own, without a submenu.
  mnuOptions = makeAction(this, "mnuOptions", tr("Настройка"), QKeySequence("Ctrl+O"),
                          tr("Настройка приложения"), true, &TfrmMain::mnuOptionsClick);
  mnuExit = makeAction(this, "mnuExit", tr("Выход"), QKeySequence("Ctrl+Q"),
                       tr("Завершение работы с приложением"), true, &TfrmMain::mnuExitClick);
  bar->addAction(mnuOptions);
  bar->addAction(mnuExit);

  ListRecordPopupMenu = new QMenu(this);
  ListRecordPopupMenu->setObjectName("ListRecordPopupMenu");
  // The popup entries are separate actions that share the slots of the main menu. They carry no
  // keys, since Qt treats one shortcut on two active actions as ambiguous and triggers neither.
  mnuPuAdd = makeAction(ListRecordPopupMenu, "mnuPuAdd", tr("Добавить"), {}, QString(), true,
                        &TfrmMain::mnuAddRecordClick);
  mnuPuEdit = makeAction(ListRecordPopupMenu, "mnuPuEdit", tr("Редактировать"), {}, QString(), false,
                         &TfrmMain::mnuEditRecordClick);
  mnuPuDel = makeAction(ListRecordPopupMenu, "mnuPuDel", tr("Удалить"), {}, QString(), false,
                        &TfrmMain::mnuDelRecordClick);
  ListRecordPopupMenu->addActions({mnuPuAdd, mnuPuEdit, mnuPuDel});
}

// Creates the working parts in order of dependency. Logbook comes first because the backup and
// Club Log parts take its store and the others take the Logbook itself. Links between parts are
// lambdas that read the members when called, so a part may refer to one created further down.
void TfrmMain::buildLogbook() {
  LogbookControls c;
  c.ListRecord = ListRecord;
  c.ProgressBar = ProgressBar;
  c.countPanel = m_panels[1];
  // Two groups are handed over: recordActions and recordButtons need a current record and start
  // disabled, while addActions and addButtons start enabled.
  c.recordActions = {mnuEditRecord, mnuDelRecord, mnuPuEdit, mnuPuDel};
  c.recordButtons = {btnEditRecord, btnDelRecord};
  c.addActions = {mnuAddRecord, mnuPuAdd, mnuSearch, mnuExportAdif, mnuImportAdif, mnuApplyQsl, mnuDownloadLotw, mnuDownloadEqsl, mnuUploadLotw, mnuUploadEqsl, mnuRestore};
  c.addButtons = {btnAddRecord};
  c.searchPanel = SearchPanel;
  c.searchLine = edtSearch;
  c.searchWide = chkSearchWide;
  c.searchQsl = cmbSearchQsl;
  LogbookServices s;
  // Without a radio link, WSJT-X or JTDX (while it still sends) tells the frequency and mode.
  s.radio = [this] {
    const RigReading r = m_cat->reading();
    // The radio's reading wins when it is valid and above zero: valid with hz 14074000 is returned
    // unchanged, while valid with hz 0 goes to WSJT-X. The test of m_wsjtx covers the time before
    // it is created below; the radio's reading is then returned as it is.
    return (!r.valid || r.hz <= 0) && m_wsjtx ? m_wsjtx->readingForRecord(r) : r;
  };
  s.ask = [](const QString& msg) {
    qint32 countdown = 0;
    return TimedMsgDlg(msg, QString(), mtConfirmation, ButtonSet({mbYes, mbNo}), mbNo, countdown,
                       0);
  };
  s.report = [this](const QString& text) { ShowHint(text); };
  m_logbook = new Logbook(c, std::move(s), this);
  // Only the order on screen changes; the model's column numbers stay. moveSection takes visual
  // positions, so the second call counts from the order the first one left.
  ListRecord->horizontalHeader()->moveSection(kCountryColumn, kCountryShownAt);
  ListRecord->horizontalHeader()->moveSection(kQslRoutesColumn, kQslRoutesShownAt);
  // A country list that could not be read is said once; the window goes on without countries.
  connect(m_logbook, &Logbook::countriesLoaded, this, [this](const QString& error, const QString& version) {
    if (!error.isEmpty()) m_panels[0]->setText(error);
    // Kept in the window as well, because frmAbout may not exist when the signal comes;
    // countryListVersion() still gives the date afterwards.
    m_countryListVersion = version;
    if (frmAbout) frmAbout->setCountryListVersion(version);
  });
  m_adif = new AdifDialogs(this, m_logbook, this);
  m_backup = new BackupControl(this, m_logbook->store(), [](JournalFailure rc) { return Stopped(rc); }, this);
  connect(mnuBackup, &QAction::triggered, m_backup, &BackupControl::mnuBackupClick);
  connect(mnuRestore, &QAction::triggered, m_backup, &BackupControl::mnuRestoreClick);
  // The backup's result is passed back to the importer. The same function guards the QSL and Club
  // Log changes below.
  m_adif->setBeforeImport([this] { return m_backup->BackupBeforeChange(); });
  m_qsl = new QslDialogs(this, m_logbook, this);
  m_qsl->setBeforeChange([this] { return m_backup->BackupBeforeChange(); });
  // An ADIF file that holds confirmations is passed on by path to the QSL part, which is created
  // just above.
  m_adif->setApplyConfirmations([this](const QString& path) { m_qsl->applyFile(path); });
  // Club Log marks its QSOs while it holds the journal, as the QSL commands do.
  m_clublog = new ClublogControl(this, m_logbook->store(), [lb = m_logbook]() -> std::shared_ptr<void> {
    return lb->busy() ? nullptr : std::make_shared<Logbook::BusyScope>(lb);
  }, this);
  m_clublog->setBeforeChange([this] { return m_backup->BackupBeforeChange(); });
  m_clublog->setAsk([](const QString& msg) {
    qint32 countdown = 0;
    // Only Yes counts as consent; every other result of the box becomes false.
    return TimedMsgDlg(msg, QString(), mtConfirmation, ButtonSet({mbYes, mbNo}), mbNo, countdown, 0) == mrYes;
  });
  m_clublog->addMenuItems(mnuOperation, mnuOperation->findChild<QAction*>("NRestore"));
  connect(m_clublog, &ClublogControl::report, this, &TfrmMain::ShowHint);
  // Club Log starts on the signal that the journal is loaded, not when it is created here.
  connect(m_logbook, &Logbook::journalLoaded, m_clublog, &ClublogControl::start);
  m_wsjtx = new WsjtxControl(m_logbook, StatusBar, this);
  m_wsjtx->applySettings();
  m_cluster = new ClusterControl(this, m_logbook, m_cat, this);
}

JournalModel* TfrmMain::journal() const { return m_logbook->model(); }

// The second half of the start, run once from Timer: sizes, settings, journal, current record,
// cluster, clock. Each step after LoadJournal is skipped if the load returns false.
void TfrmMain::TimerTimer() {
  FormResize();
  // Timer repeats every 100 ms, so it is stopped before the load; otherwise events processed
  // during a long load could enter this slot again.
  Timer->stop();
  LoadMainSettings();
  if (!m_logbook->LoadJournal()) return;  // the program has stopped
  ListRecordClick();
  ListRecord->setFocus();
  m_cluster->startIfAutoConnect();
  // The clock's panels are filled at once: a record added in the first second gets a date.
  TimerTimeDateTimer();
  TimerTimeDate->start();
}

void TfrmMain::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  if (m_created) FormResize();
}

// Places what the layouts do not manage: the About button, the column widths, the comment panel
// and the oscilloscope box. At a width of 829 the button goes to x = 799.
void TfrmMain::FormResize() {
  const int W = width();
  btnAbout->move(W - 30, btnAbout->y());

  QHeaderView* h = ListRecord->horizontalHeader();
  // resizeSection takes the logical column, so the columns moved in buildLogbook still get their
  // own widths. Columns marked GridDefault keep the header's default size.
  for (int c = 0; c < kGridColumnCount; ++c)
    if (kGridColumns[size_t(c)].width != ColumnWidth::GridDefault)
      h->resizeSection(c, GridColumnWidth(kGridColumns[size_t(c)], W));

  // The three fixed panels take 100 + 120 + 100 = 320, so at a width of 829 the comment panel may
  // grow to 509. In a narrower window than 320 the limit stops at 0.
  const int others = m_panels[1]->width() + m_panels[2]->width() + m_panels[3]->width();
  m_panels[0]->setMaximumWidth(std::max(0, W - others));

  // The box starts at x = 696. At a width of 829 it becomes 129 wide and ends at 825, 4 short of
  // the edge; at 700 or less it shrinks to 0.
  Display2->resize(std::max(0, W - 700), Display2->height());
}

void TfrmMain::TimerTimeDateTimer() {
  // One reading serves both panels, so time and date cannot fall on different sides of midnight.
  const QDateTime now = UtcNow();
  m_panels[2]->setText(GmtTimeText(now));
  m_panels[3]->setText(GmtDateText(now));
}

// The hint tracker, Logbook and Club Log all write to this one panel; the latest text replaces the
// one before.
void TfrmMain::ShowHint(const QString& hint) { m_panels[0]->setText(hint); }

void TfrmMain::ListRecordClick() { m_logbook->ListRecordClick(); }

void TfrmMain::mnuAddRecordClick() { m_logbook->mnuAddRecordClick(); }

void TfrmMain::mnuEditRecordClick() { m_logbook->mnuEditRecordClick(); }

void TfrmMain::mnuDelRecordClick() { m_logbook->mnuDelRecordClick(); }

void TfrmMain::mnuSearchClick() { m_logbook->mnuSearchClick(); }

void TfrmMain::mnuStatisticsClick() {
  // Created at the first opening and reused. refresh() runs at every opening, so QSOs added since
  // the last one are taken in.
  if (!m_statistics) m_statistics = new TfrmStatistics(this, m_logbook->store());
  m_statistics->refresh();
  m_statistics->show();
  m_statistics->raise();
  m_statistics->activateWindow();
}

void TfrmMain::mnuExportAdifClick() { m_adif->mnuExportAdifClick(); }

void TfrmMain::mnuImportAdifClick() { m_adif->mnuImportAdifClick(); }
void TfrmMain::mnuApplyQslClick() { m_qsl->mnuApplyQslClick(); }
void TfrmMain::mnuDownloadLotwClick() { m_qsl->mnuDownloadLotwClick(); }
void TfrmMain::mnuDownloadEqslClick() { m_qsl->mnuDownloadEqslClick(); }
void TfrmMain::mnuUploadLotwClick() { m_qsl->mnuUploadLotwClick(); }
void TfrmMain::mnuUploadEqslClick() { m_qsl->mnuUploadEqslClick(); }

// exec() blocks until the dialog closes, unlike the phonetic alphabet window below, which stays
// open beside the main window.
void TfrmMain::mnuBaseFreqClick() { frmBaseFreq->exec(); }

void TfrmMain::mnuFoneticClick() {
  frmFonetic->show();
  frmFonetic->raise();
  frmFonetic->activateWindow();
}

void TfrmMain::mnuOptionsClick() { frmOptions->prepareAndShow(); }

void TfrmMain::mnuExitClick() { close(); }

void TfrmMain::btnAboutClick() { frmAbout->exec(); }

// Both the menu's exit and the window's own close button arrive here. Refusing leaves everything
// running, as no step is taken before the answer. After a yes, CAT is switched off and any load
// cancelled before the backup runs, and closed() is emitted last, when the work is done.
void TfrmMain::closeEvent(QCloseEvent* e) {
  if (!AskYesNo(tr("Завершить работу?"))) {
    e->ignore();
    return;
  }
  if (m_cat->isCatOn()) m_cat->btnCATClick();
  m_logbook->cancelLoad();
  m_backup->BackupAtClose();  // a failure is reported; the close goes on
  e->accept();
  emit closed();
}
