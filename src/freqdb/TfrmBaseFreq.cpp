/*
 * Runs the dialog that browses, adds and deletes stored radio frequencies by category and tunes
 * the radio to one of them. File work goes through the FreqFile functions and decisions through
 * the FreqWindowRules and FreqTuning functions, so the methods here mainly carry texts between
 * those and the widgets. Showing the window runs btnClearClick(), which reloads the categories,
 * takes the radio's state and lists the first category. The category list, the category box and
 * the grid may differ for a while; m_listed and m_listedRow remember which category the grid was
 * filled for.
 */
#include "freqdb/TfrmBaseFreq.h"

#include "rig/ft840/CatProtocol.h"
#include "freqdb/FreqFile.h"
#include "freqdb/FreqTuning.h"
#include "freqdb/FreqWindowRules.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/FileFailure.h"
#include "ui/Messages.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {


QPushButton* MakeButton(QWidget* parent, const char* name, int left, int top, int width,
                        const QString& caption, const char* icon) {
  auto* b = Make<QPushButton>(parent, name, left, top, width, 25);
  b->setText(caption);
  b->setIcon(QIcon(QLatin1String(icon)));
  b->setAutoDefault(false);  // Enter in a field presses nothing
  return b;
}

// True when the freq.dat operation failed; the caller then returns at once and leaves its
// remaining steps undone.
bool Stopped(FreqFailure code) { return StopOnFailure(code, &FreqFailureText); }

// The order must match kItemModes and ModeIndicatorsShown, which are indexed alike. The texts are
// also what a record stores as its mode, so they must stay the ones ModeFromText() recognises, or
// stored records would tune without a mode.
const char* const kModeItems[] = {"LSB", "USB", "CW", "AM", "FM"};
// The modes of the items of Op2, in order.
constexpr RigMode kItemModes[] = {RigMode::Lsb, RigMode::Usb, RigMode::Cw, RigMode::Am,
                                  RigMode::Fm};

}  // namespace

TfrmBaseFreq::TfrmBaseFreq(QWidget* mainWindow, BaseFreqServices services)
    : QDialog(mainWindow), m_main(mainWindow), m_services(std::move(services)) {
  setObjectName(QStringLiteral("frmBaseFreq"));
  setWindowTitle(tr("База частот"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint |
                 Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(DialogFont());
  KeepCentred(this);
  setFixedSize(689, 392);
  // The order matters: the menus connect to the list and the grid, and FormCreate() sizes the
  // grid's columns. A constructor cannot return a failure, so the result of the start-up check is
  // kept in m_created.
  buildControls();
  buildMenus();
  m_created = FormCreate();
}

void TfrmBaseFreq::buildControls() {
  Panel1 = Make<QFrame>(this, "Panel1", 8, 8, 673, 345);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);

  GroupBox1 = Make<QGroupBox>(Panel1, "GroupBox1", 8, 8, 169, 265);
  GroupBox1->setTitle(tr(" Категория "));
  FreqCategory = Make<QListWidget>(GroupBox1, "FreqCategory", 8, 16, 153, 241);
  // btnClearClick() starts from the entries already in the list, so this one is what remains when
  // there is no freq.cat.
  FreqCategory->addItem(kNoCategory);
  FreqCategory->setContextMenuPolicy(Qt::CustomContextMenu);

  GroupBox2 = Make<QGroupBox>(Panel1, "GroupBox2", 184, 8, 481, 265);
  GroupBox2->setTitle(tr(" Список "));
  ListFreq = Make<QTableWidget>(GroupBox2, "ListFreq", 8, 16, 465, 241);
  ListFreq->setColumnCount(3);
  // The grid keeps one blank row after its records, so an empty list has one row, not none.
  // addGridRow() relies on it.
  ListFreq->setRowCount(1);
  ListFreq->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListFreq->setSelectionMode(QAbstractItemView::SingleSelection);
  ListFreq->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListFreq->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ListFreq->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  ListFreq->setShowGrid(true);
  ListFreq->setWordWrap(false);
  ListFreq->verticalHeader()->hide();
  ListFreq->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  ListFreq->verticalHeader()->setDefaultSectionSize(16);
  ListFreq->horizontalHeader()->setFixedHeight(18);
  ListFreq->horizontalHeader()->setHighlightSections(false);
  ListFreq->horizontalHeader()->setSectionsClickable(false);
  ListFreq->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  ListFreq->setContextMenuPolicy(Qt::CustomContextMenu);

  Label4 = MakeLabel(Panel1, "Label4", 16, 283, tr("Частота:"));
  Op0 = Make<QComboBox>(Panel1, "Op0", 72, 280, 121, 21);
  Op0->setEditable(false);
  Label1 = MakeLabel(Panel1, "Label1", 200, 283, tr("Частота:"));
  Op1 = Make<QLineEdit>(Panel1, "Op1", 256, 280, 89, 21);
  Op1->setReadOnly(true);
  // Nine characters is the capacity of the record's frequency field, so what is shown here is what
  // gets stored. The 255 of Op3 matches the description field in the same way.
  Op1->setMaxLength(9);
  Op1->setStyleSheet(QStringLiteral("QLineEdit#Op1 { background: palette(button); }"));
  Label2 = MakeLabel(Panel1, "Label2", 352, 283, tr("Мода:"));
  Op2 = Make<QComboBox>(Panel1, "Op2", 392, 280, 73, 21);
  Op2->setEditable(false);
  for (const char* m : kModeItems) Op2->addItem(QLatin1String(m));
  // No mode is preselected: until the radio or the operator gives one, AddAllowed() has no mode to
  // accept.
  Op2->setCurrentIndex(-1);
  Label3 = MakeLabel(Panel1, "Label3", 16, 315, tr("Описание:"));
  Op3 = Make<QLineEdit>(Panel1, "Op3", 72, 312, 393, 21);
  FitAfterLabel(Label3, Op3);
  Op3->setMaxLength(255);
  btnAdd = MakeButton(Panel1, "btnAdd", 472, 312, 89, tr("До&бавить"), ":/images/add.svg");
  btnClear = MakeButton(Panel1, "btnClear", 568, 312, 89, tr("&Очистить"), ":/glyphs/retry.svg");
  btnHelp = MakeButton(this, "btnHelp", 8, 360, 91, tr("&Справка"), ":/glyphs/help.svg");
  btnCancel = MakeButton(this, "btnCancel", 592, 360, 89, tr("&Закрыть"), ":/images/close.svg");

  setTabOrder(FreqCategory, ListFreq);
  setTabOrder(ListFreq, Op0);
  setTabOrder(Op0, Op2);
  setTabOrder(Op2, Op3);
  setTabOrder(Op3, btnAdd);
  setTabOrder(btnAdd, btnClear);
  setTabOrder(btnClear, Op1);
  setTabOrder(Op1, btnHelp);
  setTabOrder(btnHelp, btnCancel);

  // A right click opens the menu without moving either selection.
  FreqCategory->viewport()->installEventFilter(this);
  ListFreq->viewport()->installEventFilter(this);

  // FreqCategoryClick() uses mnuDelCategory, which buildMenus() creates later, so nothing may
  // change the current row between this connection and that call.
  connect(FreqCategory, &QListWidget::currentRowChanged, this, [this] { FreqCategoryClick(); });
  // A click on the entry the box has already selected still lists it.
  connect(FreqCategory, &QListWidget::itemClicked, this, [this] {
    if (FreqCategory->currentRow() != m_listedRow) FreqCategoryClick();
  });
  // QComboBox::activated comes only from the user's choice, not from setCurrentIndex() or
  // addItems(). Code can therefore refill the box without running this, but has to call
  // Op1Change() itself.
  connect(Op0, &QComboBox::activated, this, [this] {
    Op0Click();
    Op1Change();
  });
  connect(Op2, &QComboBox::activated, this, [this] {
    // From here showRigState() leaves the mode box alone, until btnClearClick() resets the flag.
    m_modeChosen = true;
    Op1Change();
  });
  connect(Op3, &QLineEdit::textChanged, this, &TfrmBaseFreq::Op1Change);
  connect(ListFreq, &QTableWidget::currentCellChanged, this, [this] { ListFreqClick(); });
  connect(btnAdd, &QPushButton::clicked, this, &TfrmBaseFreq::btnAddClick);
  connect(btnClear, &QPushButton::clicked, this, &TfrmBaseFreq::btnClearClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmBaseFreq::buildMenus() {
  auto makeAction = [this](QMenu* menu, const char* name, const QString& caption,
                           void (TfrmBaseFreq::*handler)()) {
    auto* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    connect(a, &QAction::triggered, this, handler);
    return a;
  };
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  mnuAddCategory = makeAction(PopupMenu1, "mnuAddCategory", tr("&Добавить"),
                              &TfrmBaseFreq::mnuAddCategoryClick);
  PopupMenu1->addSeparator();
  mnuDelCategory = makeAction(PopupMenu1, "mnuDelCategory", tr("&Удалить"),
                              &TfrmBaseFreq::mnuDelCategoryClick);

  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
  mnuSetFreq = makeAction(PopupMenu2, "mnuSetFreq", tr("&Установить как текущую частоту"),
                          &TfrmBaseFreq::mnuSetFreqClick);
  PopupMenu2->addSeparator();
  mnuDelFreqFromList = makeAction(PopupMenu2, "mnuDelFreqFromList", tr("&Удалить из списка"),
                                  &TfrmBaseFreq::mnuDelFreqFromListClick);

  // For a scroll area the requested position is in viewport coordinates, so the viewport does the
  // mapping; mapping from the widget itself would shift the menu by the frame.
  connect(FreqCategory, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    PopupMenu1->popup(FreqCategory->viewport()->mapToGlobal(p));
  });
  connect(ListFreq, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    PopupMenu2->popup(ListFreq->viewport()->mapToGlobal(p));
  });
}

// Sets up the grid's columns and then checks freq.dat; false when that check failed.
bool TfrmBaseFreq::FormCreate() {
  // 55 and 40 pixels, widened as far as this font needs to show a whole frequency and mode;
  // the description takes the rest of the grid's client width less 88 pixels as before.
  const QFontMetrics fm(ListFreq->font());
  const int freqWidth = qMax(55, fm.horizontalAdvance(QStringLiteral("88 888.88")) + 8);
  const int modeWidth = qMax(40, fm.horizontalAdvance(QStringLiteral("LSB")) + 8);
  ListFreq->setColumnWidth(0, freqWidth);
  ListFreq->setColumnWidth(1, modeWidth);
  // The grid's client width: inside its frame, less the vertical scroll bar.
  const int client = ListFreq->width() - 2 * ListFreq->frameWidth() -
                     ListFreq->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // What the first two columns gain over 55 and 40 is taken from the description, so the total
  // width does not depend on the font. With a frequency column of 63 and a mode column of 40, the
  // description gets client - 96.
  ListFreq->setColumnWidth(2, client - 88 - (freqWidth - 55) - (modeWidth - 40));
  ListFreq->setHorizontalHeaderLabels({tr("Частота"), tr("Мода"), tr("Описание")});
  const FreqFailure rc = CheckFreqFile([this] {
    // Every answer but 7 counts as agreement here, while the delete question goes through
    // DeleteConfirmed(), which accepts only 6.
    return m_services.ask(tr("Файл базы частот не найден, создать новый?")) != 7;
  });
  return !Stopped(rc);
}

void TfrmBaseFreq::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Spontaneous show events come from the window system, for instance when a minimised window is
  // restored. Resetting then would wipe a description being typed.
  if (e->spontaneous()) return;
  btnClearClick();
}

// Swallows the right button's press and double click before the views see them. The menu commands
// therefore act on the current selection, not on the entry under the pointer.
bool TfrmBaseFreq::eventFilter(QObject* watched, QEvent* e) {
  if ((watched == FreqCategory->viewport() || watched == ListFreq->viewport()) &&
      (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) &&
      static_cast<QMouseEvent*>(e)->button() == Qt::RightButton)
    return true;  // the context menu event follows on its own
  return QDialog::eventFilter(watched, e);
}

// True also while the link is up but the radio has not answered yet. Without a rig service CAT
// counts as off.
bool TfrmBaseFreq::catOn() const {
  return m_services.rig && m_services.rig().link != RigLink::Off;
}

// QTableWidget leaves its header out of rowCount(); with the blank row counted, an empty list
// gives 2.
int TfrmBaseFreq::gridRowCount() const { return ListFreq->rowCount() + 1; }

// The result has three texts in every case, so callers may index 0 to 2 unchecked. With no current
// row, or on the blank last row, which has no items, all three are empty.
QStringList TfrmBaseFreq::selectedRow() const {
  const int r = ListFreq->currentRow();
  QStringList texts;
  for (int c = 0; c < 3; ++c) {
    const QTableWidgetItem* item = r >= 0 ? ListFreq->item(r, c) : nullptr;
    texts << (item ? item->text() : QString());
  }
  return texts;
}

// `tableRow` counts from 0 without the header. The grid's signals are blocked, so ListFreqClick()
// does not run by itself and the menu commands stay as they were until the caller refreshes them.
void TfrmBaseFreq::selectGridRow(int tableRow) {
  const QSignalBlocker block(ListFreq);
  ListFreq->setCurrentCell(tableRow, 0);
  // The selected row is in view, the empty last one of a long list too.
  if (QTableWidgetItem* item = ListFreq->item(tableRow, 0)) ListFreq->scrollToItem(item);
  else ListFreq->scrollTo(ListFreq->model()->index(tableRow, 0));
}

// Needs at least one row in the grid. From a single blank row, r is 0: the texts go to row 0 and
// the row count becomes 2. The table takes ownership of the items.
void TfrmBaseFreq::addGridRow(const QString& frequency, const QString& mode,
                              const QString& description) {
  // The texts go into the empty last row, and a new empty row follows.
  const int r = ListFreq->rowCount() - 1;
  ListFreq->setItem(r, 0, new QTableWidgetItem(frequency));
  ListFreq->setItem(r, 1, new QTableWidgetItem(mode));
  ListFreq->setItem(r, 2, new QTableWidgetItem(description));
  ListFreq->setRowCount(r + 2);
}

// Turns a freq.cat result into "stop here" and reports the error. `error` is a reference, so
// callers can pass the load or save call and its error text in one expression: the text is read
// only after that call has filled it.
bool TfrmBaseFreq::CategoryFileFailed(bool ok, const QString& error) {
  if (ok) return false;
  ShowErrorReport(error, this);
  return true;
}

void TfrmBaseFreq::btnClearClick() {
  QStringList list;
  // LoadFreqCategories() leaves the list untouched when there is no freq.cat, so it is filled
  // beforehand with the entries on show; otherwise they would vanish. A failed load returns before
  // any widget has changed.
  for (int i = 0; i < FreqCategory->count(); ++i) list << FreqCategory->item(i)->text();
  QString error;
  if (CategoryFileFailed(LoadFreqCategories(&list, &error), error)) return;
  {
    // Unblocked, clearing and reselecting would run FreqCategoryClick(), and with it a read of
    // freq.dat, on half-filled lists. It is called once below instead, when both lists agree.
    const QSignalBlocker blockList(FreqCategory);
    FreqCategory->clear();
    FreqCategory->addItems(list);
    Op0->clear();
    Op0->addItems(list);
    FreqCategory->setCurrentRow(list.isEmpty() ? -1 : 0);
    Op0->setCurrentIndex(list.isEmpty() ? -1 : 0);
  }

  // The radio's frequency and mode while it answers; otherwise the fields keep theirs.
  m_modeChosen = false;
  const RigState rig = m_services.rig ? m_services.rig() : RigState{};
  if (rig.isCurrent()) {
    showRigState(rig);
  } else if (rig.link != RigLink::Off) {
    // CAT on but no answer yet ("Wait..." on the display): no frequency to offer.
    Op1->clear();
  }
  Op3->clear();

  // Setting Op0, Op1 and Op2 from code reaches no connected slot, and clearing an already empty
  // Op3 emits nothing, so the Add button is updated by hand.
  Op1Change();
  FreqCategoryClick();
  ListFreqClick();
  Op3->setFocus();
}

void TfrmBaseFreq::Op1Change() {
  btnAdd->setEnabled(
      AddAllowed(Op1->text(), Op2->currentIndex(), Op3->text(), Op0->currentIndex()));
}

// Fills the grid from freq.dat for the list's current entry and brings the category box and the
// delete command into line with it.
void TfrmBaseFreq::FreqCategoryClick() {
  const int index = FreqCategory->currentRow();
  {
    const QSignalBlocker block(Op0);
    // An entry added by mnuAddCategoryClick() is not in the box until btnClearClick() refills it.
    // With three entries in the list and two in the box, index 2 becomes -1, leaving the box
    // without a category.
    Op0->setCurrentIndex(index < Op0->count() ? index : -1);
  }
  Op1Change();  // the category box may have lost its selection
  const QString name = index >= 0 ? FreqCategory->item(index)->text() : QString();
  mnuDelCategory->setEnabled(index >= 0 && CategoryDeletable(name));

  {
    const QSignalBlocker block(ListFreq);
    // Row 0 survives setRowCount(1), so its items have to be cleared separately or an old record
    // would stay in the blank row.
    ListFreq->clearContents();
    ListFreq->setRowCount(1);
  }
  // Recorded before the file is read, so that both describe the grid even if reading fails and it
  // stays empty. Deleting a record uses m_listed, not the list's current entry.
  m_listed = name;
  m_listedRow = index;
  std::vector<FreqRow> rows;
  // With no entry selected no category is listed.
  if (index >= 0 && Stopped(ListFreqRecords(name, &rows))) return;
  {
    const QSignalBlocker block(ListFreq);
    for (const FreqRow& r : rows) addGridRow(r.frequency, r.mode, r.description);
  }
  // The blank last row is selected, so no record is chosen until the user picks one.
  selectGridRow(ListFreq->rowCount() - 1);
  ListFreqClick();
}

// Moves the list's selection without relisting the grid. If row 0 is listed and the box chooses 2,
// the grid still shows row 0's records and m_listedRow stays 0; a later click on entry 2 changes
// no current row, but the itemClicked handler sees 2 against 0 and lists it.
void TfrmBaseFreq::Op0Click() {
  const QSignalBlocker block(FreqCategory);
  FreqCategory->setCurrentRow(Op0->currentIndex());
}

// The link state is sampled on each call, so the commands follow a change of the radio's link only
// when this runs again.
void TfrmBaseFreq::ListFreqClick() {
  const RecordCommands c = RecordCommandsFor(selectedRow().value(0), catOn());
  mnuSetFreq->setEnabled(c.setFrequency);
  mnuDelFreqFromList->setEnabled(c.remove);
}

void TfrmBaseFreq::showRigState(const RigState& rig) {
  Op1->setText(FrequencyText(rig.frequencyHz));  // cut to the field's nine characters
  if (m_modeChosen) return;
  ModeIndicatorsShown shown{};
  // At most one indicator is set, since the items' modes are distinct. A radio mode outside the
  // five sets none, and the box keeps its item.
  for (size_t i = 0; i < shown.size(); ++i) shown[i] = rig.mode == kItemModes[i];
  Op2->setCurrentIndex(ModeIndexFromDisplay(shown, Op2->currentIndex()));
}

void TfrmBaseFreq::btnAddClick() {
  // A disabled button emits no clicked signal; this holds the same rule for a call that comes
  // another way.
  if (!btnAdd->isEnabled()) return;
  // The radio may have moved since the fields were filled: the record is what it is on now
  // (the mode as the operator chose it, where they did).
  const RigState rig = m_services.rig ? m_services.rig() : RigState{};
  if (rig.isCurrent()) {
    showRigState(rig);
    // showRigState() changes the fields without triggering this check, and the new values may no
    // longer allow an Add.
    Op1Change();
    if (!btnAdd->isEnabled()) return;
  }
  {
    const QSignalBlocker block(ListFreq);
    // This row is provisional. Once the record is written, btnClearClick() lists the first
    // category afresh from the file.
    addGridRow(Op1->text(), Op2->currentText(), Op3->text());
  }
  selectGridRow(ListFreq->rowCount() - 1);
  if (Stopped(AppendFreqRecord(Op0->currentText(),
                               {Op1->text(), Op2->currentText(), Op3->text()})))
    return;
  btnClearClick();
}

void TfrmBaseFreq::mnuAddCategoryClick() {
  QInputDialog dialog(this);
  dialog.setObjectName(QStringLiteral("CategoryNameDialog"));
  dialog.setWindowTitle(tr("Наименование категории"));
  dialog.setLabelText(tr("Добавление категории"));
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setTextValue(QString());
  // A limit above 20 lets a longer name reach CheckNewCategory() and be answered with a message
  // instead of being cut while typed.
  if (auto* edit = dialog.findChild<QLineEdit*>()) edit->setMaxLength(255);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  const QString name = dialog.textValue();
  switch (CheckNewCategory(accepted, name)) {
    case NewCategory::Nothing: break;
    case NewCategory::TooLong:
      ShowMessageBox(this, QMessageBox::Critical, tr("Внимание"),
                     tr("Наименование категории не должно превышать 20 символов."),
                     QMessageBox::Ok, "CategoryNameTooLongBox");
      break;
    case NewCategory::Add: {
      const QSignalBlocker block(FreqCategory);
      // Appended at the end, so existing rows keep their numbers and m_listedRow stays valid.
      FreqCategory->addItem(name);
      break;
    }
  }
  ListFreqClick();
  QStringList list;
  for (int i = 0; i < FreqCategory->count(); ++i) list << FreqCategory->item(i)->text();
  QString error;
  CategoryFileFailed(SaveFreqCategories(list, &error), error);
}

void TfrmBaseFreq::mnuDelCategoryClick() {
  const int index = FreqCategory->currentRow();
  if (index >= 0) {
    // Decided by the chosen entry's records, which the list may not be showing: choosing a
    // category in the box moves the selection without listing it.
    std::vector<FreqRow> rows;
    if (Stopped(ListFreqRecords(FreqCategory->item(index)->text(), &rows))) return;
    if (CategoryDeleteRefused(qint64(rows.size()))) {
      ShowMessageBox(this, QMessageBox::Critical, tr("Внимание"),
                     tr("Нельзя удалить категорию,\r\nесли в ней есть записи."), QMessageBox::Ok,
                     "CategoryNotEmptyBox");
      return;
    }
    // takeItem() hands the item to the caller, hence the delete. Qt would then make a neighbour
    // current; setting -1 prevents that, so a repeated command removes nothing and only writes the
    // list again. The blocked signals keep the grid from being relisted meanwhile.
    const QSignalBlocker block(FreqCategory);
    delete FreqCategory->takeItem(index);
    FreqCategory->setCurrentRow(-1);
  }
  QStringList list;
  for (int i = 0; i < FreqCategory->count(); ++i) list << FreqCategory->item(i)->text();
  QString error;
  const bool failed = CategoryFileFailed(SaveFreqCategories(list, &error), error);
  if (!failed) ListFreqClick();
}

// On the blank row the frequency is empty, its length is none of 6, 8 or 9, and the plan is
// Nothing.
void TfrmBaseFreq::mnuSetFreqClick() {
  const QStringList row = selectedRow();
  const TuningPlan plan = PlanTuning(row[0], row[1]);
  switch (plan.outcome) {
    case TuningPlan::Nothing: break;
    case TuningPlan::BadDigits: ShowErrorReport(plan.error, this); break;
    case TuningPlan::Send:
      if (m_services.tune) m_services.tune(plan.request);
      break;
  }
}

void TfrmBaseFreq::mnuDelFreqFromListClick() {
  if (!DeleteConfirmed(m_services.ask(tr("Удалить запись?")))) return;
  // Read after the question has closed, so it is the row selected at that moment.
  const QStringList row = selectedRow();
  qint64 before = 0;
  bool removed = false;
  // The category is the one the grid was filled for, because choosing in the category box may have
  // moved the list's selection elsewhere.
  if (Stopped(DeleteFreqRecord(m_listed, {row[0], row[1], row[2]}, &before, &removed))) return;
  if (ListAfterDeleteFor(before, removed) == ListAfterDelete::Relist) {
    FreqCategoryClick();
    ListFreqClick();
    return;
  }
  const int r = ListFreq->currentRow();
  {
    const QSignalBlocker block(ListFreq);
    ListFreq->removeRow(r);
  }
  // The following row has moved up into place r. Deleting row 1 of two records and the blank row
  // leaves two rows, and row 1, now the blank one, is selected.
  selectGridRow(qMin(r, ListFreq->rowCount() - 1));
  ListFreqClick();
}
