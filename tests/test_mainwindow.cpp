/*
 * Drives the real main window and its companion forms through Qt Test and compares texts, sizes,
 * states and exit behaviour with exact expected values. Most tests build a TfrmMain on the stack
 * inside a TempAppDir and find its children by object name; others go through CreateForms, use the
 * global form pointers and finish with DestroyForms. A modal dialog blocks its caller, so the
 * answer is queued before the call that opens the dialog. The clock override, the exit hook and
 * MainSettings live outside any one test, so their order of setting and resetting matters.
 */
#include "platform/AppDir.h"
#include "platform/Fatal.h"
#include "app/Forms.h"
#include "ui/HintTracker.h"
#include "app/StatusTexts.h"
#include "app/TfrmAbout.h"
#include "app/TfrmFonetic.h"
#include "app/TfrmOptions.h"
#include "app/TfrmMain.h"
#include "ui/Messages.h"
#include "rig/CatControl.h"
#include "rig/ft840/CommCAT.h"
#include "fixtures/PanelView.h"
#include "fixtures/ExitWatch.h"
#include "fixtures/ModalHelper.h"
#include "fixtures/TempAppDir.h"
#include "fixtures/SimRadio.h"
#include "platform/Clock.h"
#include "platform/Settings.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

}  // namespace

// Qt Test finds these slots through the meta-object and runs them in the order declared here. A
// slot whose name ends in _data is not a test of its own: it fills the table for the slot without
// that ending, which then runs once per row. For example, resizeRules runs four times, for widths
// 1200, 829, 720 and 500.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void createsFoldersInCurrentDirectory();
  void folderFailureShowsPathAndEnds();
  void folderFailureEndsTheProcessWithZero();
  void windowAndMenus_data();
  void windowAndMenus();
  void menuOrder();
  void regionsAndPlaces();
  void startTimerStartsClockAndReadsSettings();
  void clockTexts_data();
  void clockTexts();
  void resizeRules_data();
  void resizeRules();
  void hintTable_data();
  void hintTable();
  void pointerHintsFollowTheMouse();
  void disabledMenuItemsShowTheirHint();
  void closeAskedAndNoKeepsWindow();
  void fatalStopShowsStepAndEnds();
  void closeAndFatalStopSwitchCatOffFirst();
  void formsCreatedOnceAndFoneticShownOnce();
  void foneticIsAToolWindowOfTheMainWindow();
  void aboutBoxTextsAndLinkUnderline();
  void dialogsCentredByTheirFrame();
};

// Constructing the window is enough to make both folders; it is neither shown nor given an event
// loop. AppDir is compared with the current directory while the folders are looked for under
// dir.path(), so the two paths must name the same place.
void MainWindowTest::createsFoldersInCurrentDirectory() {
  TempAppDir dir;
  TfrmMain w;
  QVERIFY(w.created());
  QCOMPARE(AppDir, QDir::currentPath());
  QVERIFY(QDir(dir.path() + "/Data").exists());
  QVERIFY(QDir(dir.path() + "/BakUp").exists());
}

// Blocks one folder per pass and so also fixes the order of creation. With Data blocked nothing is
// made; with BakUp blocked Data already exists and stays, which shows that Data comes first and
// that a later failure does not remove it.
void MainWindowTest::folderFailureShowsPathAndEnds() {
  struct Case {
    const char* blocker;
    const char* folder;
  };
  for (const Case c : {Case{"Data", "/Data"}, Case{"BakUp", "/BakUp"}}) {
    TempAppDir dir;
    // A plain file where the folder should be: creating the folder fails, even for root.
    QFile f(dir.path() + "/" + c.blocker);
    // Opening for writing is what creates the file, though nothing is written to it.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // The program ends as the message is answered: no window of it is showing by then.
    ExitWatch exit;
    QStringList showingAtExit;
    // The hook notes the call in exit itself and lists the visible top-level windows at that very
    // moment. A check made after CreateForms has returned could not tell whether a window was
    // still showing when the exit was asked for.
    SetExitHook([&](int code) {
      ++exit.calls;
      exit.code = code;
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible()) showingAtExit << top->objectName();
    });
    ModalSeen seen;
    // Queued before CreateForms, because the message box holds up that call until it is answered.
    RecordAndPressInNextModal(&seen, "OK");
    // Runs on an early return too, since a failed QVERIFY leaves the function. Declared after dir,
    // exit and seen, it runs before they are destroyed, so the forms go while the temporary folder
    // and the variables used by the hook still exist.
    const auto destroy = qScopeGuard([] { DestroyForms(); });
    QVERIFY(!CreateForms());
    QVERIFY(seen.seen);
    QCOMPARE(seen.title, QString("Marlox FT-840"));
    QCOMPARE(seen.text, u"Не могу создать папку "_s + dir.path() + c.folder +
                            u"\nПриложение будет закрыто."_s);
    QCOMPARE(exit.calls, 1);
    QCOMPARE(exit.code, 0);
    QCOMPARE(showingAtExit, QStringList());
    // Nothing after the failing folder was made.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             c.blocker == QByteArray("Data") ? QStringList() : QStringList{"Data"});
  }
}

// The same start as a separate process, the way a user meets it: the message, then the
// process ends with code 0 before any window has worked.
void MainWindowTest::folderFailureEndsTheProcessWithZero() {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // env is a copy, so the variable reaches the child process and leaves the environment of this
  // one unchanged.
  env.insert("SCOPECYCLE_BLOCK", "Data");
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(SCOPECYCLE_PATH), {});
  // Also false when the program could not be started, so a wrong path fails here and not at the
  // exit code. The limit is 30 seconds, which keeps a child that hangs on its message from hanging
  // the test run.
  QVERIFY(p.waitForFinished(30000));
  // Checked before the code, because an exit code means something only after a normal exit.
  QCOMPARE(p.exitStatus(), QProcess::NormalExit);
  QCOMPARE(p.exitCode(), 0);
  // The text running= in the child's output is taken as the sign that the main window got to work.
  QVERIFY2(!p.readAllStandardOutput().contains("running="), "the main window ran");
}

// One row per action: object name, caption, shortcut, hint and whether it is enabled. The rows
// describe a window over an empty journal, so the edit and delete actions are expected disabled,
// in the main menu and in the popup menu alike. The popup actions repeat the captions of the main
// menu but must have neither shortcut nor hint.
void MainWindowTest::windowAndMenus_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("shortcut");
  QTest::addColumn<QString>("hint");
  QTest::addColumn<bool>("enabled");
  QTest::newRow("journal menu") << "mnuOperationAction" << u"Журнал"_s << QString()
                                << u"Меню операций работы с журналом учета QSO"_s << true;
  QTest::newRow("service menu") << "mnuServiceAction" << u"Сервис"_s << QString()
                                << u"Меню сервисных операций"_s << true;
  QTest::newRow("add") << "mnuAddRecord" << u"Добавить"_s << "Ctrl+N"
                       << u"Добавляет новую запись в журнал"_s << true;
  QTest::newRow("edit") << "mnuEditRecord" << u"Редактировать"_s << "Ctrl+E"
                        << u"Редактирует текущую запись в журнале"_s << false;
  QTest::newRow("del") << "mnuDelRecord" << u"Удалить"_s << "Ctrl+D"
                       << u"Удаляет текущую запись из журнала"_s << false;
  QTest::newRow("search") << "mnuSearch" << u"Поиск..."_s << "Ctrl+F"
                          << u"Ищет QSO в журнале по позывному, имени, QTH, примечанию"_s << true;
  QTest::newRow("basefreq") << "mnuBaseFreq" << u"База частот"_s << "Ctrl+B"
                            << u"База данных частот"_s << true;
  QTest::newRow("fonetic") << "mnuFonetic" << u"Фонетический алфавит"_s << "Ctrl+A" << QString()
                           << true;
  QTest::newRow("options") << "mnuOptions" << u"Настройка"_s << "Ctrl+O"
                           << u"Настройка приложения"_s << true;
  QTest::newRow("exit") << "mnuExit" << u"Выход"_s << "Ctrl+Q"
                        << u"Завершение работы с приложением"_s << true;
  QTest::newRow("puAdd") << "mnuPuAdd" << u"Добавить"_s << QString() << QString() << true;
  QTest::newRow("puEdit") << "mnuPuEdit" << u"Редактировать"_s << QString() << QString() << false;
  QTest::newRow("puDel") << "mnuPuDel" << u"Удалить"_s << QString() << QString() << false;
}

// Builds a fresh window per row and never shows it or runs an event loop, so the values compared
// are those the constructor leaves, before any timer can fire.
void MainWindowTest::windowAndMenus() {
  QFETCH(QString, name);
  QFETCH(QString, caption);
  QFETCH(QString, shortcut);
  QFETCH(QString, hint);
  QFETCH(bool, enabled);
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  TfrmMain w;
  QCOMPARE(w.windowTitle(), u"Marlox [Аппаратный журнал, CAT управление YAESU FT-840] v.1.0 beta"_s);
  // The search goes through the whole object tree, so an action may belong to any object below the
  // window. Renaming the object breaks the lookup even if the caption stays.
  auto* a = w.findChild<QAction*>(name);
  QVERIFY(a);
  QCOMPARE(a->text(), caption);
  QCOMPARE(a->shortcut().toString(), shortcut);
  QCOMPARE(a->statusTip(), hint);
  QCOMPARE(a->isEnabled(), enabled);
}

// Compares whole lists of object names, so an added, removed or moved item fails here until the
// list is changed with it. Separators take part under their own names; an action without a name
// would show up as an empty string.
void MainWindowTest::menuOrder() {
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  TfrmMain w;
  auto names = [](const QList<QAction*>& actions) {
    QStringList out;
    for (QAction* a : actions) out << a->objectName();
    return out;
  };
  // The parentheses around the braced list keep the macro from taking its commas as separators
  // between arguments.
  QCOMPARE(names(w.menuBar()->actions()),
           (QStringList{"mnuOperationAction", "mnuServiceAction", "mnuOptions", "mnuExit"}));
  QCOMPARE(names(w.findChild<QMenu*>("mnuOperation")->actions()),
           (QStringList{"mnuAddRecord", "mnuEditRecord", "mnuDelRecord", "N1", "mnuSearch",
                        "mnuStatistics", "N3", "mnuExportAdif", "mnuImportAdif", "mnuApplyQsl", "mnuDownloadLotw", "mnuDownloadEqsl", "mnuUploadLotw", "mnuUploadEqsl", "mnuUploadClublog", "mnuClublogSettings", "NRestore",
                        "mnuRestore"}));
  QCOMPARE(names(w.findChild<QMenu*>("mnuService")->actions()),
           (QStringList{"mnuBaseFreq", "N2", "mnuFonetic", "mnuCluster", "NBackup", "mnuBackup"}));
  QCOMPARE(w.findChild<QAction*>("mnuCluster")->text(), u"DX-кластер"_s);
  QCOMPARE(w.findChild<QAction*>("mnuCluster")->shortcut(), QKeySequence("Ctrl+K"));
  QCOMPARE(w.findChild<QAction*>("mnuRestore")->text(), u"Восстановить из копии..."_s);
  QCOMPARE(w.findChild<QAction*>("mnuBackup")->text(), u"Резервная копия"_s);
  QVERIFY(w.findChild<QAction*>("N2")->isSeparator());
  QCOMPARE(names(w.findChild<QMenu*>("ListRecordPopupMenu")->actions()),
           (QStringList{"mnuPuAdd", "mnuPuEdit", "mnuPuDel"}));
}

// The window's regions from top to bottom, and the places on the toolbar. A height of 0 is
// the grid, which takes what the others leave; the menu bar's height is the style's.
void MainWindowTest::regionsAndPlaces() {
  const QStringList order{"MainMenu",       "SpeedToolPanel", "TRXControlPanel",
                          "StatusBarPanel", "ListRecord",     "StatusBar"};
  // Matched to order by index, so the two lists must change together. The fixed heights add up to
  // 41 + 104 + 16 + 19 = 180; the rest of the window is shared by the menu bar and the grid.
  const QList<int> heights{0, 41, 104, 16, 0, 19};
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  TfrmMain w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  // Applies the layout rules to the size the window has now, before anything is measured.
  w.FormResize();
  // Stacked without gaps, each across the whole window.
  int top = 0;
  for (int i = 0; i < order.size(); ++i) {
    auto* r = w.findChild<QWidget*>(order[i]);
    QVERIFY2(r, qPrintable(order[i]));
    // Converted to window coordinates, because a region's own geometry is relative to its parent,
    // which need not be the window.
    const QRect g(r->mapTo(&w, QPoint(0, 0)), r->size());
    QVERIFY2(g.top() == top, qPrintable(order[i] + QString(" at %1, expected %2").arg(g.top()).arg(top)));
    QVERIFY2(g.left() == 0 && g.width() == w.width(), qPrintable(order[i]));
    if (heights[i] > 0) QVERIFY2(g.height() == heights[i], qPrintable(order[i] + QString(" %1 high").arg(g.height())));
    // QRect::bottom() is the last row inside the rectangle, hence the 1: a region at 0 with height
    // 41 has bottom 40, and the next one must start at 41.
    top = g.bottom() + 1;
  }
  QCOMPARE(top, w.height());  // the status bar ends the window

  struct Place {
    const char* name;
    QRect rect;
  };
  // The about button keeps to the right edge, the other places are fixed from the left. In a
  // window 829 wide it starts at 799 and, being 23 wide, leaves 7 pixels free beside it.
  const int W = w.width();
  const Place places[] = {
      {"btnAddRecord", {8, 8, 23, 22}},   {"btnEditRecord", {32, 8, 23, 22}},
      {"btnDelRecord", {56, 8, 23, 22}},  {"Bevel1", {88, 6, 9, 25}},
      {"btnBaseFreq", {96, 8, 23, 22}},   {"Bevel3", {128, 6, 9, 25}},
      {"btnOptions", {136, 8, 23, 22}},   {"Bevel5", {168, 6, 9, 25}},
      {"btnExit", {176, 8, 23, 22}},      {"Bevel6", {208, 6, 9, 25}},
      {"btnAbout", {W - 30, 8, 23, 22}},
  };
  auto* toolbar = w.findChild<QWidget*>("SpeedToolPanel");
  for (const Place& p : places) {
    auto* c = w.findChild<QWidget*>(p.name);
    // geometry() is relative to the parent, so the rectangles are places on the toolbar only if
    // the toolbar is the direct parent.
    QVERIFY2(c && c->parentWidget() == toolbar, p.name);
    QVERIFY2(c->geometry() == p.rect, p.name);
  }
}

// Follows the two stages of the start: showing the window leaves the 100 ms start timer running,
// and when that fires the settings are read, the clock timer takes over and the start timer stops.
// The state is checked on both sides of that moment.
void MainWindowTest::startTimerStartsClockAndReadsSettings() {
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  QFile ini(dir.path() + "/options.ini");
  QVERIFY(ini.open(QIODevice::WriteOnly));
  // Gives the two colours in different notations, decimal 255 and hexadecimal with a dollar sign,
  // so that the reading of both is tested: $FF00 must come out as 0xFF00.
  ini.write("[CAT]\r\nDOWN/UPStep=1 MHz\r\n[INTERFACE]\r\nNoQSLColor=255\r\nYesQSLColor=$FF00\r\n");
  ini.close();
  // Values that differ from those in the file, so that the checks below can tell whether the file
  // has been read yet.
  MainSettings.DownUpStep = "sentinel";
  MainSettings.NoQSLColor = 1;
  MainSettings.YesQSLColor = 2;
  // A fixed moment makes the clock texts predictable. It has to be set before the start timer
  // fires, as the panels are filled at that point.
  SetUtcNowOverride([] { return QDateTime(QDate(2008, 3, 5), QTime(9, 5, 3), Qt::UTC); });
  TfrmMain w;
  w.show();
  auto* start = w.findChild<QTimer*>("Timer");
  auto* clock = w.findChild<QTimer*>("TimerTimeDate");
  QVERIFY(start && clock);
  QCOMPARE(start->interval(), 100);
  QCOMPARE(clock->interval(), 1000);
  // These checks stand before the first wait, since the wait is what lets the start timer fire.
  QVERIFY(start->isActive());
  QVERIFY(!clock->isActive());
  QCOMPARE(MainSettings.DownUpStep, QString("sentinel"));  // read by the start timer, not before
  QCOMPARE(w.statusPanel(1)->text(), QString("QSO - 0"));
  QCOMPARE(w.statusPanel(2)->text(), QString("Wait..."));
  // Runs the event loop until the start timer has done its work, for at most 5 seconds.
  QTRY_VERIFY_WITH_TIMEOUT(clock->isActive(), 5000);
  QVERIFY(!start->isActive());
  QCOMPARE(MainSettings.DownUpStep, QString("1 MHz"));
  QCOMPARE(MainSettings.NoQSLColor, 255);
  QCOMPARE(MainSettings.YesQSLColor, 0xFF00);
  // Filled as the clock starts, not at its first tick a second later.
  QCOMPARE(w.statusPanel(2)->text(), QString("GMT - 9:5:3"));
  QCOMPARE(w.statusPanel(3)->text(), QString("5.3.2008"));
  // Both the clock override and the settings are shared by the tests that run later in this
  // process.
  SetUtcNowOverride(nullptr);
  MainSettings = TMainSettings();
}

// Hours, minutes, seconds, day and month are expected without leading zeros, as in 9:5:3 and
// 5.3.2008. The last row is 3:00 at an offset of 3 * 3600 seconds east, which is 0:00 in UTC, so
// it must give the same texts as the midnight row.
void MainWindowTest::clockTexts_data() {
  QTest::addColumn<QDateTime>("utc");
  QTest::addColumn<QString>("time");
  QTest::addColumn<QString>("date");
  QTest::newRow("morning") << QDateTime(QDate(2008, 3, 5), QTime(9, 5, 3), Qt::UTC)
                           << "GMT - 9:5:3" << "5.3.2008";
  QTest::newRow("year end") << QDateTime(QDate(2008, 12, 31), QTime(23, 59, 59), Qt::UTC)
                            << "GMT - 23:59:59" << "31.12.2008";
  QTest::newRow("midnight") << QDateTime(QDate(2009, 1, 1), QTime(0, 0, 0), Qt::UTC)
                            << "GMT - 0:0:0" << "1.1.2009";
  // A local-time moment is shown in UTC: the zone of the computer plays no part.
  QTest::newRow("offset") << QDateTime(QDate(2009, 1, 1), QTime(3, 0, 0), QTimeZone(3 * 3600))
                          << "GMT - 0:0:0" << "1.1.2009";
}

// Checks a row twice: first through the functions that make the texts, then through the panels of
// a window, so a failure shows whether the text or its display is wrong.
void MainWindowTest::clockTexts() {
  QFETCH(QDateTime, utc);
  QFETCH(QString, time);
  QFETCH(QString, date);
  QCOMPARE(GmtTimeText(utc), time);
  QCOMPARE(GmtDateText(utc), date);
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  // utc is captured by value, so the override holds its own copy of the moment.
  SetUtcNowOverride([utc] { return utc; });
  TfrmMain w;
  // Calls the timer's handler directly, which spares the wait for a tick and needs no shown
  // window.
  w.TimerTimeDateTimer();
  QCOMPARE(w.statusPanel(2)->text(), time);
  QCOMPARE(w.statusPanel(3)->text(), date);
  SetUtcNowOverride(nullptr);
}

// At 1200 the comment column gets 1200 - 730 = 470 and the oscilloscope 1200 - 700 = 500; at 829
// they get 99 and 129. At 720 the column would be -10 and becomes 0 while the oscilloscope keeps
// 20. At 500 both are 0, and the first status panel still has 500 - 320 = 180.
void MainWindowTest::resizeRules_data() {
  QTest::addColumn<int>("width");
  QTest::addRow("wide") << 1200;
  QTest::addRow("design") << 829;
  QTest::addRow("narrow") << 720;  // no room for the comment column
  QTest::addRow("tiny") << 500;    // nor for the oscilloscope
}

void MainWindowTest::resizeRules() {
  QFETCH(int, width);
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  TfrmMain w;
  // Without this the window's own minimum size could stop it from becoming as narrow as the small
  // rows ask.
  w.setMinimumSize(0, 0);
  w.resize(width, 600);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  w.FormResize();
  // Read back instead of using the row's value, since the window system may grant another width
  // than the one requested.
  const int W = w.width();
  QHeaderView* h = w.listRecord()->horizontalHeader();
  QCOMPARE(h->sectionSize(4), 150);
  QCOMPARE(h->sectionSize(5), 40);
  QCOMPARE(h->sectionSize(6), 40);
  QCOMPARE(h->sectionSize(7), 150);
  // This column takes what is left of the width and stops at 0, as a negative width makes no sense
  // for a section. The columns checked above it keep their sizes at any width.
  QCOMPARE(h->sectionSize(9), std::max(0, W - 730));
  QCOMPARE(h->sectionSize(0), 64);
  QCOMPARE(w.findChild<QToolButton*>("btnAbout")->x(), W - 30);
  QCOMPARE(w.findChild<QFrame*>("Display2")->width(), std::max(0, W - 700));
  QCOMPARE(w.statusPanel(0)->maximumWidth(), std::max(0, W - 320));
}

// Pairs an object name with the hint it must give. An empty string means that no hint is expected,
// as for the frame around the progress bar, although the bar inside it has one.
void MainWindowTest::hintTable_data() {
  QTest::addColumn<QString>("widget");
  QTest::addColumn<QString>("hint");
  QTest::newRow("add button") << "btnAddRecord" << u"Добавляет новую запись в журнал"_s;
  QTest::newRow("options button") << "btnOptions" << u"Настройка приложения"_s;
  QTest::newRow("about button") << "btnAbout" << u"О программе..."_s;
  QTest::newRow("toolbar bevel") << "Bevel3" << u"Панель быстрого доступа к функциям меню"_s;
  QTest::newRow("CAT button") << "btnCAT" << u"Панель управления трансивером"_s;
  QTest::newRow("oscilloscope") << "Oscill" << u"Панель управления трансивером"_s;
  QTest::newRow("grid") << "ListRecord" << u"Marlox [Аппаратный журнал YAESU FT-840] v.1.0 beta"_s;
  QTest::newRow("progress bar") << "ProgressBar"
                                << u"Прогресс бар - отображает состояние выполнение операций"_s;
  QTest::newRow("progress frame") << "StatusBarPanel" << QString();
  QTest::newRow("status panel") << "StatusPanel2"
                                << u"Статусная строка - отображает комментарий, количество "
                                   u"записей в журнале, время GMT, дату GMT"_s;
  QTest::newRow("background") << "ClientArea" << QString();
}

// Asks HintTracker for the hint directly, without moving the mouse; the way from pointer to status
// panel is tested in pointerHintsFollowTheMouse.
void MainWindowTest::hintTable() {
  QFETCH(QString, widget);
  QFETCH(QString, hint);
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  TfrmMain w;
  auto* target = w.findChild<QWidget*>(widget);
  QVERIFY2(target, qPrintable(widget));
  QCOMPARE(HintTracker::HintOf(target), hint);
  // The pointer over the cells of a table is over its viewport, a separate child widget, so that
  // has to give the same hint as the table. For other widgets the cast is null and this step is
  // skipped.
  if (auto* grid = qobject_cast<QTableView*>(target)) {
    QCOMPARE(HintTracker::HintOf(grid->viewport()), hint);
  }
}

// Goes the whole way from mouse or menu highlight to the first status panel. The comparisons
// retry, because the events behind a hint are delivered by the event loop.
void MainWindowTest::pointerHintsFollowTheMouse() {
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  TfrmMain w;
  w.resize(900, 600);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  auto* add = w.findChild<QToolButton*>("btnAddRecord");
  auto* bevel = w.findChild<QFrame*>("Bevel1");
  QTest::mouseMove(add, add->rect().center());
  QTRY_COMPARE(w.statusPanel(0)->text(), u"Добавляет новую запись в журнал"_s);
  QTest::mouseMove(bevel, bevel->rect().center());
  QTRY_COMPARE(w.statusPanel(0)->text(), u"Панель быстрого доступа к функциям меню"_s);
  // A menu item announces its hint when highlighted.
  w.menuBar()->setActiveAction(w.findChild<QAction*>("mnuOptions"));
  QTRY_COMPARE(w.statusPanel(0)->text(), u"Настройка приложения"_s);
  auto* service = w.findChild<QMenu*>("mnuService");
  w.menuBar()->setActiveAction(service->menuAction());
  QTRY_COMPARE(w.statusPanel(0)->text(), u"Меню сервисных операций"_s);
  // The menu has to be open before one of its items is highlighted below.
  QTRY_VERIFY(service->isVisible());
  service->setActiveAction(w.findChild<QAction*>("mnuBaseFreq"));
  QTRY_COMPARE(w.statusPanel(0)->text(), u"База данных частот"_s);
  // The panel still shows the hint of the item before, so an empty text here proves that it was
  // cleared and not left as it was.
  service->setActiveAction(w.findChild<QAction*>("mnuFonetic"));  // an item without a hint
  QTRY_COMPARE(w.statusPanel(0)->text(), QString());
  // An open popup menu grabs the mouse and keyboard, so it is closed before the window goes.
  service->close();
}

// Uses real mouse moves over an open menu, with an empty journal so that edit and delete are
// disabled. Neighbouring rows have different hints, and the first differs from that of the menu
// title, so no row can pass on text left from the one before. The edit item is visited twice,
// coming from the title and from another disabled item.
void MainWindowTest::disabledMenuItemsShowTheirHint() {
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  TfrmMain w;
  w.resize(900, 600);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  auto* journal = w.findChild<QMenu*>("mnuOperation");
  w.menuBar()->setActiveAction(journal->menuAction());
  QTRY_VERIFY(journal->isVisible());
  QTRY_COMPARE(w.statusPanel(0)->text(), u"Меню операций работы с журналом учета QSO"_s);
  const struct {
    const char* item;
    QString hint;
  } rows[] = {
      {"mnuEditRecord", u"Редактирует текущую запись в журнале"_s},
      {"mnuAddRecord", u"Добавляет новую запись в журнал"_s},
      {"mnuDelRecord", u"Удаляет текущую запись из журнала"_s},
      {"mnuEditRecord", u"Редактирует текущую запись в журнале"_s},
  };
  for (const auto& row : rows) {
    QAction* a = w.findChild<QAction*>(row.item);
    // actionGeometry is in the menu's own coordinates, which is what mouseMove expects for that
    // widget.
    QTest::mouseMove(journal, journal->actionGeometry(a).center());
    QTRY_COMPARE(w.statusPanel(0)->text(), row.hint);
  }
  // Without this the rows would prove nothing about disabled items if the edit item happened to be
  // enabled.
  QVERIFY(!w.findChild<QAction*>("mnuEditRecord")->isEnabled());
  journal->close();
}

// Tries both ways out, the window's close() and the exit item of the menu; both must ask first.
// The answer No leaves the window visible and sends no closed signal.
void MainWindowTest::closeAskedAndNoKeepsWindow() {
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  TfrmMain w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  // Attached before the first attempt, so a signal sent in spite of No would be counted.
  QSignalSpy closed(&w, &TfrmMain::closed);

  ModalSeen seen;
  RecordAndPressInNextModal(&seen, "No");
  w.close();
  QVERIFY(seen.seen);
  QCOMPARE(seen.title, u"Подтверждение"_s);
  QCOMPARE(seen.text, u"Завершить работу?"_s);
  QVERIFY(w.isVisible());
  QCOMPARE(closed.count(), 0);

  PressInNextModal("Yes");
  w.findChild<QAction*>("mnuExit")->trigger();
  QVERIFY(!w.isVisible());
  // One signal over both attempts: none for No, one for Yes.
  QCOMPARE(closed.count(), 1);
}

// FatalStop comes back to the test here, because the exit is caught by ExitWatch instead of ending
// the process; that is what lets the checks after it run. LastFatalMessage keeps the bare step,
// while the dialog adds a second line saying that the program will close.
void MainWindowTest::fatalStopShowsStepAndEnds() {
  InstallFatalStopHandler({});  // as the program does before it creates its windows
  ExitWatch exit;
  ModalSeen seen;
  RecordAndPressInNextModal(&seen, "OK");
  FatalStop(u"Не могу открыть файл журнала"_s);
  QVERIFY(seen.seen);
  QCOMPARE(seen.title, u"Внимание"_s);
  QCOMPARE(seen.icon, int(QMessageBox::Critical));
  QCOMPARE(seen.text, u"Не могу открыть файл журнала\nПриложение будет закрыто."_s);
  QCOMPARE(LastFatalMessage(), u"Не могу открыть файл журнала"_s);
  QCOMPARE(exit.calls, 1);
  QCOMPARE(exit.code, 0);
}

void MainWindowTest::closeAndFatalStopSwitchCatOffFirst() {
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  // Declared before the window and therefore destroyed after it, so the simulated radio is still
  // there when the window lets go of its port.
  SimRadio radio;
  QVERIFY(radio.isOk());
  QFile ini(dir.path() + "/options.ini");
  QVERIFY(ini.open(QIODevice::WriteOnly));
  // Names the simulated radio's port in the settings file, which must exist before the window
  // starts and reads it.
  ini.write("[CAT]\r\nComPort=" + radio.portName().toUtf8() + "\r\n");
  ini.close();

  TfrmMain w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  auto* cat = w.findChild<QToolButton*>("btnCAT");
  auto* options = w.findChild<QAction*>("mnuOptions");
  // Switches CAT control on by the button and waits until a frequency appears in the panel. That
  // shows data coming from the radio, so the closing below is tested on a working connection and
  // not just on an open port. The options item must be disabled while control is on.
  auto switchOn = [&] {
    cat->click();
    QVERIFY(w.cat()->isCatOn());
    QVERIFY(CatPortIsOpen());
    QVERIFY(!options->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(ShownFreqText(&w), QString("7 040.00"), 5000);
  };

  // No keeps CAT control on; Yes closes the port before the window goes.
  switchOn();
  PressInNextModal("No");
  w.close();
  QVERIFY(w.isVisible());
  QVERIFY(w.cat()->isCatOn());
  QVERIFY(CatPortIsOpen());
  PressInNextModal("Yes");
  w.close();
  QVERIFY(!w.isVisible());
  // Closing hides the window but does not destroy it, as w is on the stack, so its state can still
  // be read here and the window shown again below.
  QVERIFY(!w.cat()->isCatOn());
  QVERIFY(!CatPortIsOpen());

  // A fatal stop closes the port too, before the program ends.
  w.show();
  switchOn();
  ExitWatch exit;
  bool portClosedBeforeExit = false;
  // Looks at the port at the moment of the exit request. After FatalStop has returned it would be
  // too late to tell whether the port was closed before the exit or after it.
  SetExitHook([&](int) { portClosedBeforeExit = !CatPortIsOpen(); });
  PressInNextModal("OK");
  FatalStop(u"Не могу записать в файл журнала"_s);
  QVERIFY(portClosedBeforeExit);
  QVERIFY(!w.cat()->isCatOn());
}

void MainWindowTest::formsCreatedOnceAndFoneticShownOnce() {
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  PressInNextModal("Yes");  // a new, empty frequency database
  // Set up before CreateForms, so the forms are cleaned up even if creation fails part of the way.
  const auto destroy = qScopeGuard([] { DestroyForms(); });
  QVERIFY(CreateForms());
  QVERIFY(frmMain && frmOptions && frmAbout && frmBaseFreq && frmFonetic);
  frmMain->show();
  // Triggered twice in a row: the second time must reuse the window, so just one visible
  // TfrmFonetic may be found among the top-level widgets.
  frmMain->findChild<QAction*>("mnuFonetic")->trigger();
  frmMain->findChild<QAction*>("mnuFonetic")->trigger();
  int shown = 0;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (qobject_cast<TfrmFonetic*>(top) && top->isVisible()) ++shown;
  QCOMPARE(shown, 1);
  QCOMPARE(frmFonetic->windowTitle(), u"Фонетический алфавит"_s);
  // size() leaves out the window frame, while pos() is the corner of the frame.
  QCOMPARE(frmFonetic->size(), QSize(205, 446));
  QCOMPARE(frmFonetic->pos(), QPoint(437, 173));
  // Closing must only hide the form: the pointer is used right after it, and the next trigger has
  // to show the form again.
  frmFonetic->close();
  QVERIFY(!frmFonetic->isVisible());
  frmMain->findChild<QAction*>("mnuFonetic")->trigger();
  QVERIFY(frmFonetic->isVisible());
}

// Above the main window as its tool window, but not above everything: a modal question of the
// program, shown later, must come above it.
void MainWindowTest::foneticIsAToolWindowOfTheMainWindow() {
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  PressInNextModal("Yes");  // a new, empty frequency database
  const auto destroy = qScopeGuard([] { DestroyForms(); });
  QVERIFY(CreateForms());
  frmMain->show();
  frmMain->findChild<QAction*>("mnuFonetic")->trigger();
  // The native window handles compared below exist once the window has been created on screen,
  // hence the wait.
  QVERIFY(QTest::qWaitForWindowExposed(frmFonetic));
  QCOMPARE(frmFonetic->windowType(), Qt::Tool);
  QVERIFY(!(frmFonetic->windowFlags() & Qt::WindowStaysOnTopHint));
  QCOMPARE(frmFonetic->parentWidget(), static_cast<QWidget*>(frmMain));
  // parentWidget is Qt's own relation; the transient parent is what the window system goes by when
  // it keeps the tool window above the main one. Both must point to the main window.
  QCOMPARE(frmFonetic->windowHandle()->transientParent(), frmMain->windowHandle());
  // The main window stays usable while it is open.
  QVERIFY(!frmFonetic->isModal());
  QVERIFY(frmMain->isEnabled());
}

// Needs neither a journal nor a main window. The link's underline comes on when the pointer
// reaches the picture, stays while it moves to the link and goes off once it leaves for another
// window.
void MainWindowTest::aboutBoxTextsAndLinkUnderline() {
  TfrmAbout about;
  QCOMPARE(about.windowTitle(), u"О программе..."_s);
  QCOMPARE(about.findChild<QLabel*>("StaticText1")->text(),
           u"Marlox Аппаратный журнал, CAT управление Yaesu FT-840"_s);
  QCOMPARE(about.findChild<QLabel*>("StaticText2")->text(), u"Версия - 1.0 beta. Сборка - 588"_s);
  QCOMPARE(about.findChild<QLabel*>("HyperLink")->text(), TfrmAbout::WebAddress());
  QVERIFY(!about.findChild<QLabel*>("Image2")->pixmap().isNull());
  about.show();
  QVERIFY(QTest::qWaitForWindowExposed(&about));
  QVERIFY(!about.linkUnderlined());
  auto* picture = about.findChild<QLabel*>("Image2");
  QTest::mouseMove(picture, picture->rect().center());
  QTRY_VERIFY(about.linkUnderlined());
  auto* link = about.findChild<QLabel*>("HyperLink");
  QTest::mouseMove(link, link->rect().center());
  // The underline is already on, so a retrying check would pass at once on the old state. The
  // short wait lets the events of the move arrive first.
  QTest::qWait(50);
  QVERIFY(about.linkUnderlined());
  // A second top-level window, 50 pixels to the right of the dialog, gives the pointer somewhere
  // to go outside it.
  QWidget elsewhere;
  elsewhere.setGeometry(about.geometry().translated(about.width() + 50, 0));
  elsewhere.show();
  QVERIFY(QTest::qWaitForWindowExposed(&elsewhere));
  QTest::mouseMove(&elsewhere, elsewhere.rect().center());
  QTRY_VERIFY(!about.linkUnderlined());
  auto* close = about.findChild<QPushButton*>("BitBtn1");
  close->click();
  // The dialog was opened with show(), so the button's code is read from result() and not from the
  // return value of exec().
  QCOMPARE(about.result(), 2);
}

// Every dialog is centred by its outer frame on the screen's available area, from the first
// showing on.
void MainWindowTest::dialogsCentredByTheirFrame() {
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  // Queued before CreateForms, which asks the question in a folder that has no frequency database
  // yet.
  PressInNextModal("Yes");  // a new, empty frequency database
  const auto destroy = qScopeGuard([] { DestroyForms(); });
  QVERIFY(CreateForms());
  frmMain->show();
  const QPoint centre = frmMain->screen()->availableGeometry().center();
  auto check = [&](QWidget* d) {
    const QRect frame = d->frameGeometry();
    // If frame and contents coincide, centring by the one cannot be told from centring by the
    // other, so the test demands a window system that draws frames.
    QVERIFY2(frame != d->geometry(), "no frame to centre by");
    // Integer centres can be off by one when sizes are odd or even. The horizontal and vertical
    // differences are added, so (1, 0) passes and (1, 1) does not.
    QVERIFY2((frame.center() - centre).manhattanLength() <= 1,
             qPrintable(d->objectName() + QString(" frame centre %1,%2").arg(frame.center().x())
                            .arg(frame.center().y())));
  };
  for (QDialog* d : {static_cast<QDialog*>(frmAbout), static_cast<QDialog*>(frmOptions)}) {
    // Shows the same object twice, so a dialog that has already been placed and closed once must
    // be centred as well.
    for (int showing = 0; showing < 2; ++showing) {
      // Registered before exec(), which returns only after this callback has closed the dialog.
      WhenModalShows([&](QWidget* w) {
        check(w);
        w->close();
      });
      d->exec();
    }
  }
  WhenModalShows([&](QWidget* w) {  // the question dialog, laid out as it opens
    check(w);
    w->findChild<QPushButton*>("No")->click();
  });
  frmMain->close();
  // The answer No must have reached the question, otherwise the window would be gone.
  QVERIFY(frmMain->isVisible());
}

// Supplies main() with a QApplication, which widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "test_mainwindow.moc"
