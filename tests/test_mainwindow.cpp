#include "platform/AppDir.h"
#include "platform/Fatal.h"
#include "app/Forms.h"
#include "ui/HintTracker.h"
#include "app/StatusTexts.h"
#include "app/TfrmAbout.h"
#include "app/TfrmFonetic.h"
#include "app/TfrmMain.h"
#include "ui/Messages.h"
#include "cat/CatControl.h"
#include "cat/CommCAT.h"
#include "fixtures/ModalHelper.h"
#include "fixtures/TempAppDir.h"
#include "fixtures/SimRadio.h"
#include "platform/Clock.h"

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
#include <QtTest>

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }

struct ExitWatch {
  int calls = 0;
  int code = -1;
  ExitWatch() {
    SetExitHook([this](int c) {
      ++calls;
      code = c;
    });
  }
  ~ExitWatch() { SetExitHook(nullptr); }
};
}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void createsFoldersInCurrentDirectory();
  void folderFailureShowsPathAndEnds();
  void windowAndMenus_data();
  void windowAndMenus();
  void startTimerStartsClockAndReadsSettings();
  void clockTexts_data();
  void clockTexts();
  void resizeRules_data();
  void resizeRules();
  void hintTable_data();
  void hintTable();
  void pointerHintsFollowTheMouse();
  void closeAskedAndNoKeepsWindow();
  void fatalStopShowsStepAndEnds();
  void closeAndFatalStopSwitchCatOffFirst();
  void formsCreatedOnceAndFoneticShownOnce();
  void aboutBoxTextsAndLinkUnderline();
};

void MainWindowTest::createsFoldersInCurrentDirectory() {
  TempAppDir dir;
  TfrmMain w;
  QVERIFY(w.created());
  QCOMPARE(AppDir, QDir::currentPath());
  QVERIFY(QDir(dir.path() + "/Data").exists());
  QVERIFY(QDir(dir.path() + "/BakUp").exists());
}

void MainWindowTest::folderFailureShowsPathAndEnds() {
  struct Case {
    const char* blocker;
    const char* folder;
  };
  for (const Case c : {Case{"Data", "/Data"}, Case{"BakUp", "/BakUp"}}) {
    TempAppDir dir;
    // A plain file where the folder should be: creating the folder fails, even for root.
    QFile f(dir.path() + "/" + c.blocker);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    ExitWatch exit;
    ModalSeen seen;
    RecordAndPressInNextModal(&seen, "OK");
    TfrmMain w;
    QVERIFY(!w.created());
    QVERIFY(seen.seen);
    QCOMPARE(seen.title, QString("Marlox FT-840"));
    QCOMPARE(seen.text, U("Не могу создать папку ") + dir.path() + c.folder +
                            U("\nПриложение будет закрыто."));
    QCOMPARE(exit.calls, 1);
    QVERIFY(!w.isVisible());
  }
}

void MainWindowTest::windowAndMenus_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("shortcut");
  QTest::addColumn<QString>("hint");
  QTest::addColumn<bool>("enabled");
  QTest::newRow("add") << "mnuAddRecord" << U("Добавить") << "Ctrl+N"
                       << U("Добавляет новую запись в журнал") << true;
  QTest::newRow("edit") << "mnuEditRecord" << U("Редактировать") << "Ctrl+E"
                        << U("Редактирует текущую запись в журнале") << false;
  QTest::newRow("del") << "mnuDelRecord" << U("Удалить") << "Ctrl+D"
                       << U("Удаляет текущую запись из журнала") << false;
  QTest::newRow("basefreq") << "mnuBaseFreq" << U("База частот") << "Ctrl+B"
                            << U("База данных частот") << true;
  QTest::newRow("fonetic") << "mnuFonetic" << U("Фонетический алфавит") << "Ctrl+A" << QString()
                           << true;
  QTest::newRow("options") << "mnuOptions" << U("Настройка") << "Ctrl+O"
                           << U("Настройка приложения") << true;
  QTest::newRow("exit") << "mnuExit" << U("Выход") << "Ctrl+Q"
                        << U("Завершение работы с приложением") << true;
  QTest::newRow("puAdd") << "mnuPuAdd" << U("Добавить") << QString() << QString() << true;
  QTest::newRow("puEdit") << "mnuPuEdit" << U("Редактировать") << QString() << QString() << false;
  QTest::newRow("puDel") << "mnuPuDel" << U("Удалить") << QString() << QString() << false;
}

void MainWindowTest::windowAndMenus() {
  QFETCH(QString, name);
  QFETCH(QString, caption);
  QFETCH(QString, shortcut);
  QFETCH(QString, hint);
  QFETCH(bool, enabled);
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  TfrmMain w;
  QCOMPARE(w.windowTitle(), U("Marlox [Аппаратный журнал, CAT управление YAESU FT-840] v.1.0 beta"));
  auto* a = w.findChild<QAction*>(name);
  QVERIFY(a);
  QCOMPARE(a->text(), caption);
  QCOMPARE(a->shortcut().toString(), shortcut);
  QCOMPARE(a->statusTip(), hint);
  QCOMPARE(a->isEnabled(), enabled);
}

void MainWindowTest::startTimerStartsClockAndReadsSettings() {
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  SetUtcNowOverride([] { return QDateTime(QDate(2008, 3, 5), QTime(9, 5, 3), Qt::UTC); });
  TfrmMain w;
  w.show();
  auto* start = w.findChild<QTimer*>("Timer");
  auto* clock = w.findChild<QTimer*>("TimerTimeDate");
  QVERIFY(start && clock);
  QCOMPARE(start->interval(), 100);
  QCOMPARE(clock->interval(), 1000);
  QVERIFY(start->isActive());
  QVERIFY(!clock->isActive());
  QCOMPARE(w.statusPanel(1)->text(), QString("QSO - 0"));
  QCOMPARE(w.statusPanel(2)->text(), QString("Wait..."));
  QTRY_VERIFY_WITH_TIMEOUT(clock->isActive(), 5000);
  QVERIFY(!start->isActive());
  // Filled as the clock starts, not at its first tick a second later.
  QCOMPARE(w.statusPanel(2)->text(), QString("GMT - 9:5:3"));
  QCOMPARE(w.statusPanel(3)->text(), QString("5.3.2008"));
  SetUtcNowOverride(nullptr);
}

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

void MainWindowTest::clockTexts() {
  QFETCH(QDateTime, utc);
  QFETCH(QString, time);
  QFETCH(QString, date);
  QCOMPARE(GmtTimeText(utc), time);
  QCOMPARE(GmtDateText(utc), date);
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  SetUtcNowOverride([utc] { return utc; });
  TfrmMain w;
  w.TimerTimeDateTimer();
  QCOMPARE(w.statusPanel(2)->text(), time);
  QCOMPARE(w.statusPanel(3)->text(), date);
  SetUtcNowOverride(nullptr);
}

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
  w.setMinimumSize(0, 0);
  w.resize(width, 600);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  w.FormResize();
  const int W = w.width();
  QHeaderView* h = w.listRecord()->horizontalHeader();
  QCOMPARE(h->sectionSize(4), 150);
  QCOMPARE(h->sectionSize(5), 40);
  QCOMPARE(h->sectionSize(6), 40);
  QCOMPARE(h->sectionSize(7), 150);
  QCOMPARE(h->sectionSize(9), std::max(0, W - 730));
  QCOMPARE(h->sectionSize(0), 64);
  QCOMPARE(w.findChild<QToolButton*>("btnAbout")->x(), W - 30);
  QCOMPARE(w.findChild<QFrame*>("Display2")->width(), std::max(0, W - 700));
  QCOMPARE(w.statusPanel(0)->maximumWidth(), std::max(0, W - 320));
}

void MainWindowTest::hintTable_data() {
  QTest::addColumn<QString>("widget");
  QTest::addColumn<QString>("hint");
  QTest::newRow("add button") << "btnAddRecord" << U("Добавляет новую запись в журнал");
  QTest::newRow("options button") << "btnOptions" << U("Настройка приложения");
  QTest::newRow("about button") << "btnAbout" << U("О программе...");
  QTest::newRow("toolbar bevel") << "Bevel3" << U("Панель быстрого доступа к функциям меню");
  QTest::newRow("CAT button") << "btnCAT" << U("Панель управления трансивером");
  QTest::newRow("oscilloscope") << "Oscill" << U("Панель управления трансивером");
  QTest::newRow("grid") << "ListRecord" << U("Marlox [Аппаратный журнал YAESU FT-840] v.1.0 beta");
  QTest::newRow("progress bar") << "ProgressBar"
                                << U("Прогресс бар - отображает состояние выполнение операций");
  QTest::newRow("progress frame") << "StatusBarPanel" << QString();
  QTest::newRow("status panel") << "StatusPanel2"
                                << U("Статусная строка - отображает комментарий, количество "
                                     "записей в журнале, время GMT, дату GMT");
  QTest::newRow("background") << "ClientArea" << QString();
}

void MainWindowTest::hintTable() {
  QFETCH(QString, widget);
  QFETCH(QString, hint);
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  TfrmMain w;
  auto* target = w.findChild<QWidget*>(widget);
  QVERIFY2(target, qPrintable(widget));
  QCOMPARE(HintTracker::HintOf(target), hint);
  if (auto* grid = qobject_cast<QTableView*>(target)) {
    QCOMPARE(HintTracker::HintOf(grid->viewport()), hint);
  }
}

void MainWindowTest::pointerHintsFollowTheMouse() {
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  TfrmMain w;
  w.resize(900, 600);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  auto* add = w.findChild<QToolButton*>("btnAddRecord");
  auto* bevel = w.findChild<QFrame*>("Bevel1");
  QTest::mouseMove(add, add->rect().center());
  QTRY_COMPARE(w.statusPanel(0)->text(), U("Добавляет новую запись в журнал"));
  QTest::mouseMove(bevel, bevel->rect().center());
  QTRY_COMPARE(w.statusPanel(0)->text(), U("Панель быстрого доступа к функциям меню"));
  // A menu item announces its hint when highlighted.
  w.menuBar()->setActiveAction(w.findChild<QAction*>("mnuOptions"));
  QTRY_COMPARE(w.statusPanel(0)->text(), U("Настройка приложения"));
  auto* service = w.findChild<QMenu*>("mnuService");
  w.menuBar()->setActiveAction(service->menuAction());
  QTRY_COMPARE(w.statusPanel(0)->text(), U("Меню сервисных операций"));
  QTRY_VERIFY(service->isVisible());
  service->setActiveAction(w.findChild<QAction*>("mnuBaseFreq"));
  QTRY_COMPARE(w.statusPanel(0)->text(), U("База данных частот"));
  service->setActiveAction(w.findChild<QAction*>("mnuFonetic"));  // an item without a hint
  QTRY_COMPARE(w.statusPanel(0)->text(), QString());
  service->close();
}

void MainWindowTest::closeAskedAndNoKeepsWindow() {
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  TfrmMain w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QSignalSpy closed(&w, &TfrmMain::closed);

  ModalSeen seen;
  RecordAndPressInNextModal(&seen, "No");
  w.close();
  QVERIFY(seen.seen);
  QCOMPARE(seen.title, U("Подтверждение"));
  QVERIFY(w.isVisible());
  QCOMPARE(closed.count(), 0);

  PressInNextModal("Yes");
  w.findChild<QAction*>("mnuExit")->trigger();
  QVERIFY(!w.isVisible());
  QCOMPARE(closed.count(), 1);
}

void MainWindowTest::fatalStopShowsStepAndEnds() {
  InstallFatalStopHandler({});  // as the program does before it creates its windows
  ExitWatch exit;
  ModalSeen seen;
  RecordAndPressInNextModal(&seen, "OK");
  FatalStop(U("Не могу открыть файл журнала"));
  QVERIFY(seen.seen);
  QCOMPARE(seen.title, U("Внимание"));
  QCOMPARE(seen.icon, int(QMessageBox::Critical));
  QCOMPARE(seen.text, U("Не могу открыть файл журнала\nПриложение будет закрыто."));
  QCOMPARE(LastFatalMessage(), U("Не могу открыть файл журнала"));
  QCOMPARE(exit.calls, 1);
  QCOMPARE(exit.code, 0);
}

void MainWindowTest::closeAndFatalStopSwitchCatOffFirst() {
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  SimRadio radio;
  QVERIFY(radio.isOk());
  QFile ini(dir.path() + "/options.ini");
  QVERIFY(ini.open(QIODevice::WriteOnly));
  ini.write("[CAT]\r\nComPort=" + radio.portName().toUtf8() + "\r\n");
  ini.close();

  TfrmMain w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  auto* cat = w.findChild<QToolButton*>("btnCAT");
  auto* options = w.findChild<QAction*>("mnuOptions");
  auto switchOn = [&] {
    cat->click();
    QVERIFY(w.cat()->isCatOn());
    QVERIFY(CatPortIsOpen());
    QVERIFY(!options->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(w.cat()->shownFreqText(), QString("7 040.00"), 5000);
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
  QVERIFY(!w.cat()->isCatOn());
  QVERIFY(!CatPortIsOpen());

  // A fatal stop closes the port too, before the program ends.
  w.show();
  switchOn();
  ExitWatch exit;
  bool portClosedBeforeExit = false;
  SetExitHook([&](int) { portClosedBeforeExit = !CatPortIsOpen(); });
  PressInNextModal("OK");
  FatalStop(U("Не могу записать в файл журнала"));
  QVERIFY(portClosedBeforeExit);
  QVERIFY(!w.cat()->isCatOn());
}

void MainWindowTest::formsCreatedOnceAndFoneticShownOnce() {
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  PressInNextModal("Yes");  // a new, empty frequency database
  QVERIFY(CreateForms());
  QVERIFY(frmMain && frmOptions && frmAbout && frmBaseFreq && frmFonetic);
  frmMain->show();
  frmMain->findChild<QAction*>("mnuFonetic")->trigger();
  frmMain->findChild<QAction*>("mnuFonetic")->trigger();
  int shown = 0;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (qobject_cast<TfrmFonetic*>(top) && top->isVisible()) ++shown;
  QCOMPARE(shown, 1);
  QCOMPARE(frmFonetic->windowTitle(), U("Фонетический алфавит"));
  QVERIFY(frmFonetic->windowFlags() & Qt::WindowStaysOnTopHint);
  QCOMPARE(frmFonetic->size(), QSize(205, 446));
  frmFonetic->close();
  QVERIFY(!frmFonetic->isVisible());
  frmMain->findChild<QAction*>("mnuFonetic")->trigger();
  QVERIFY(frmFonetic->isVisible());
  frmFonetic->hide();
  frmMain->hide();
  DestroyForms();
}

void MainWindowTest::aboutBoxTextsAndLinkUnderline() {
  TfrmAbout about;
  QCOMPARE(about.windowTitle(), U("О программе..."));
  QCOMPARE(about.findChild<QLabel*>("StaticText1")->text(),
           U("Marlox Аппаратный журнал, CAT управление Yaesu FT-840"));
  QCOMPARE(about.findChild<QLabel*>("StaticText2")->text(), U("Версия - 1.0 beta. Сборка - 588"));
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
  QTest::qWait(50);
  QVERIFY(about.linkUnderlined());
  QWidget elsewhere;
  elsewhere.setGeometry(about.geometry().translated(about.width() + 50, 0));
  elsewhere.show();
  QVERIFY(QTest::qWaitForWindowExposed(&elsewhere));
  QTest::mouseMove(&elsewhere, elsewhere.rect().center());
  QTRY_VERIFY(!about.linkUnderlined());
  auto* close = about.findChild<QPushButton*>("BitBtn1");
  close->click();
  QCOMPARE(about.result(), int(QDialog::Rejected));
}

QTEST_MAIN(MainWindowTest)
#include "test_mainwindow.moc"
