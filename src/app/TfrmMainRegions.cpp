// The regions of the main window as the spine lays them out: the toolbar, the transceiver
// panel, the progress strip, the search panel, the grid, the status bar and the timers.
#include "app/TfrmMain.h"
#include "app/AudioScope.h"
#include "ui/HintTracker.h"
#include "ui/UniformTableView.h"
#include "rig/CatControl.h"
#include "logbook/JournalGrid.h"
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

namespace {

// Fixes only the height; the width comes from the column layout the panel is added to.
QFrame* LoweredPanel(QWidget* parent, const char* name, int height) {
  auto* f = new QFrame(parent);
  f->setObjectName(name);
  f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  f->setFixedHeight(height);
  return f;
}

}  // namespace

// Buttons sit at fixed positions, not in a layout: each is 23 wide, so neighbours at 8, 32 and 56
// leave a gap of one pixel.
QToolButton* TfrmMain::addSpeedButton(const char* name, int left, const QString& icon,
                                      const QString& hint) {
  auto* b = new QToolButton(SpeedToolPanel);
  b->setObjectName(name);
  b->setAutoRaise(true);
  b->setIcon(QIcon(icon));
  b->setIconSize(QSize(16, 16));
  b->setGeometry(left, 8, 23, 22);
  b->setToolTip(hint);
  // Speed buttons never take the focus: the keys go to the grid and the menu shortcuts.
  b->setFocusPolicy(Qt::NoFocus);
  // The same text goes to the tooltip and to the hint tracker, whose hintChanged signal FormCreate
  // connects to the comment panel.
  HintTracker::SetHint(b, hint);
  return b;
}

QFrame* TfrmMain::addBevel(const char* name, int left) {
  auto* f = new QFrame(SpeedToolPanel);
  f->setObjectName(name);
  f->setFrameStyle(QFrame::VLine | QFrame::Sunken);
  f->setGeometry(left, 6, 9, 25);
  return f;
}

// Builds the button row. It needs the layout that FormCreate has already put on central.
void TfrmMain::buildToolbar(QWidget* central) {
  SpeedToolPanel = LoweredPanel(central, "SpeedToolPanel", 41);
  HintTracker::SetHint(SpeedToolPanel, tr("Панель быстрого доступа к функциям меню"));
  central->layout()->addWidget(SpeedToolPanel);

  btnAddRecord = addSpeedButton("btnAddRecord", 8, ":/images/add.svg",
                                tr("Добавляет новую запись в журнал"));
  btnEditRecord = addSpeedButton("btnEditRecord", 32, ":/images/edit.svg",
                                 tr("Редактирует текущую запись в журнале"));
  btnDelRecord = addSpeedButton("btnDelRecord", 56, ":/images/delete.svg",
                                tr("Удаляет текущую запись из журнала"));
  addBevel("Bevel1", 88);
  btnBaseFreq = addSpeedButton("btnBaseFreq", 96, ":/images/basefreq.svg", tr("База данных частот"));
  addBevel("Bevel3", 128);
  btnOptions = addSpeedButton("btnOptions", 136, ":/images/options.svg", tr("Настройка приложения"));
  addBevel("Bevel5", 168);
  btnExit = addSpeedButton("btnExit", 176, ":/images/exit.svg",
                           tr("Завершение работы с приложением"));
  addBevel("Bevel6", 208);
  // 216 is only the starting place; FormResize moves this button to the right edge, keeping its
  // height.
  btnAbout = addSpeedButton("btnAbout", 216, ":/images/about.svg", tr("О программе..."));

  // Matches the disabled menu entries for editing and deleting; buildLogbook hands these buttons
  // to Logbook together with them.
  btnEditRecord->setEnabled(false);
  btnDelRecord->setEnabled(false);

  // The buttons use the same slots as the menu entries, so a change to a command reaches both.
  connect(btnAddRecord, &QToolButton::clicked, this, &TfrmMain::mnuAddRecordClick);
  connect(btnEditRecord, &QToolButton::clicked, this, &TfrmMain::mnuEditRecordClick);
  connect(btnDelRecord, &QToolButton::clicked, this, &TfrmMain::mnuDelRecordClick);
  connect(btnBaseFreq, &QToolButton::clicked, this, &TfrmMain::mnuBaseFreqClick);
  connect(btnOptions, &QToolButton::clicked, this, &TfrmMain::mnuOptionsClick);
  connect(btnExit, &QToolButton::clicked, this, &TfrmMain::mnuExitClick);
  connect(btnAbout, &QToolButton::clicked, this, &TfrmMain::btnAboutClick);
}

void TfrmMain::buildTransceiverPanel(QWidget* central) {
  TRXControlPanel = LoweredPanel(central, "TRXControlPanel", 104);
  HintTracker::SetHint(TRXControlPanel, tr("Панель управления трансивером"));
  central->layout()->addWidget(TRXControlPanel);

  m_cat = new CatControl(TRXControlPanel, this, this);
  // mnuOptions and btnOptions have to exist by now, which is why the menus and the toolbar are
  // built before this panel.
  m_cat->setOptionsEntries(mnuOptions, btnOptions);

  // The oscilloscope: its scale slider and the black box it draws in.
  HOscill = new QSlider(Qt::Vertical, TRXControlPanel);
  HOscill->setObjectName("HOscill");
  // The slider covers x = 664 to 696, and the black box begins right after it at 696.
  HOscill->setGeometry(664, 0, 33, 105);
  HOscill->setRange(1, 10);
  HOscill->setValue(5);
  HOscill->setInvertedAppearance(true);  // minimum at the top: moving up enlarges the trace
  HOscill->setTickPosition(QSlider::TicksRight);

  Display2 = new QFrame(TRXControlPanel);
  Display2->setObjectName("Display2");
  Display2->setFrameStyle(QFrame::Box | QFrame::Plain);
  // The width is provisional: FormResize replaces 121 with the window's width less 700.
  Display2->setGeometry(696, 8, 121, 89);
  // The selector names Display2, so the black background and border apply to this frame and not to
  // the widget inside; it works only while the object name stays the same.
  Display2->setStyleSheet("QFrame#Display2 { background: black; border: 1px solid #808080; }");
  Oscill = new ScopeView(Display2);
  Oscill->setObjectName("Oscill");
  // Because of this layout the drawing area follows each resize of Display2, keeping 2 pixels
  // clear on every side for the border.
  auto* oscLayout = new QHBoxLayout(Display2);
  oscLayout->setContentsMargins(2, 2, 2, 2);
  oscLayout->addWidget(Oscill);
}

// A thin strip for the progress bar, which buildLogbook hands to Logbook. Its range of 0 to 100
// lets values be set as percentages.
void TfrmMain::buildProgressStrip(QWidget* central) {
  StatusBarPanel = LoweredPanel(central, "StatusBarPanel", 16);
  central->layout()->addWidget(StatusBarPanel);
  ProgressBar = new QProgressBar(StatusBarPanel);
  ProgressBar->setObjectName("ProgressBar");
  ProgressBar->setTextVisible(false);
  ProgressBar->setRange(0, 100);
  ProgressBar->setValue(0);
  HintTracker::SetHint(ProgressBar, tr("Прогресс бар - отображает состояние выполнение операций"));
  auto* l = new QHBoxLayout(StatusBarPanel);
  l->setContentsMargins(1, 1, 1, 1);
  l->addWidget(ProgressBar);
}

void TfrmMain::buildSearchPanel(QWidget* central) {
  // Above the grid, shown by the search command; hidden, the window looks as it always has.
  SearchPanel = new QFrame(central);
  SearchPanel->setObjectName("SearchPanel");
  auto* row = new QHBoxLayout(SearchPanel);
  row->setContentsMargins(4, 2, 4, 2);
  row->setSpacing(6);
  auto* label = new QLabel(tr("Поиск:"), SearchPanel);
  label->setObjectName("lblSearch");
  edtSearch = new QLineEdit(SearchPanel);
  edtSearch->setObjectName("edtSearch");
  edtSearch->setClearButtonEnabled(true);
  edtSearch->setPlaceholderText(tr("позывной, * и ? - шаблоны"));
  chkSearchWide = new QCheckBox(tr("Имя, QTH, примечание"), SearchPanel);
  chkSearchWide->setObjectName("chkSearchWide");
  cmbSearchQsl = new QComboBox(SearchPanel);
  cmbSearchQsl->setObjectName("cmbSearchQsl");
  // Logbook receives this box as searchQsl, so the order of the entries matters beyond this
  // window: 0 is all QSOs, 1 confirmed, 2 not confirmed.
  cmbSearchQsl->addItems({tr("Все QSO"), tr("QSO подтверждено"), tr("QSO не подтверждено")});
  label->setBuddy(edtSearch);
  row->addWidget(label);
  // The stretch of 1 gives the search line all the spare width; the other controls keep their
  // natural size.
  row->addWidget(edtSearch, 1);
  row->addWidget(chkSearchWide);
  row->addWidget(cmbSearchQsl);
  HintTracker::SetHint(SearchPanel, tr("Поиск QSO: Esc - показать все записи"));
  // A hidden widget takes no room in the layout, so the grid moves up into its place until the
  // search command shows the panel.
  SearchPanel->hide();
  central->layout()->addWidget(SearchPanel);
}

void TfrmMain::buildGrid(QWidget* central) {
  // A million rows of one height: a view that holds nothing per row.
  ListRecord = new UniformTableView(19, central);
  ListRecord->setObjectName("ListRecord");
  // A click selects one whole record, and cells cannot be edited in place: changes go through the
  // edit command, started by a double click, the menu or the toolbar.
  ListRecord->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListRecord->setSelectionMode(QAbstractItemView::SingleSelection);
  ListRecord->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListRecord->horizontalHeader()->setDefaultSectionSize(kGridDefaultWidth);
  ListRecord->horizontalHeader()->setHighlightSections(false);
  ListRecord->setContextMenuPolicy(Qt::CustomContextMenu);
  HintTracker::SetHint(ListRecord, tr("Marlox [Аппаратный журнал YAESU FT-840] v.1.0 beta"));
  // For a scrolling view the position in this signal is relative to the viewport, not to the whole
  // table with its headers; mapping it through the viewport puts the menu under the pointer.
  connect(ListRecord, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { ListRecordPopupMenu->popup(ListRecord->viewport()->mapToGlobal(p)); });
  connect(ListRecord, &QTableView::clicked, this, &TfrmMain::ListRecordClick);
  // Qt reports the first click of a double click through clicked, so ListRecordClick has already
  // run for the row when editing starts.
  connect(ListRecord, &QTableView::doubleClicked, this, &TfrmMain::mnuEditRecordClick);
  central->layout()->addWidget(ListRecord);
}

// Builds four labels in one strip: comment, number of QSOs, time and date. The last two show a
// waiting text until TimerTimeDateTimer first fills them, after the journal has loaded.
void TfrmMain::buildStatusBar() {
  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName("StatusBar");
  StatusBar->setSizeGripEnabled(false);
  StatusBar->setFixedHeight(19);
  HintTracker::SetHint(StatusBar, tr("Статусная строка - отображает комментарий, количество записей в журнале, время GMT, дату GMT"));
  setStatusBar(StatusBar);

  auto* strip = new QWidget(StatusBar);
  strip->setObjectName("StatusPanels");
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  // For the last three panels these widths are final, and FormResize subtracts them from the
  // window's width.
  const int widths[4] = {50, 100, 120, 100};
  const QString texts[4] = {QString(), QStringLiteral("QSO - 0"), tr("Wait..."), tr("Wait...")};
  for (int i = 0; i < 4; ++i) {
    auto* p = new QLabel(texts[i], strip);
    p->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    p->setAlignment(i == 0 ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
    if (i == 0) {
      // The comment panel takes what the others leave; its text never widens the window.
      p->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      // A limit of 50 holds only until FormResize raises it to the space the other panels leave.
      p->setMaximumWidth(widths[i]);
      row->addWidget(p, 1);
    } else {
      p->setFixedWidth(widths[i]);
      row->addWidget(p);
    }
    m_panels[i] = p;
  }
  // The stretch lets the strip fill the whole status bar, which gives the comment panel its room
  // to grow.
  StatusBar->addWidget(strip, 1);
}

// Creates both timers without starting them. FormCreate starts Timer, and TimerTimer starts
// TimerTimeDate once the journal is loaded, so the clock does not tick during the load.
void TfrmMain::buildTimers() {
  auto make = [this](const char* name, int ms) {
    auto* t = new QTimer(this);
    t->setObjectName(name);
    t->setInterval(ms);
    return t;
  };
  Timer = make("Timer", 100);
  TimerTimeDate = make("TimerTimeDate", 1000);
  connect(Timer, &QTimer::timeout, this, &TfrmMain::TimerTimer);
  connect(TimerTimeDate, &QTimer::timeout, this, &TfrmMain::TimerTimeDateTimer);
}
