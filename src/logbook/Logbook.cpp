#include "logbook/Logbook.h"

#include "logbook/JournalStops.h"

#include "dxcc/CountryFile.h"
#include "dxcc/Locator.h"
#include "store/WorkedIndex.h"
#include "store/JournalFile.h"
#include "store/QsoConvert.h"
#include "store/QsoStore.h"
#include "logbook/JournalModel.h"
#include "store/JournalSearch.h"
#include "logbook/EditorCallbook.h"
#include "logbook/TfrmEditRecord.h"
#include "platform/Clock.h"
#include "platform/CountText.h"
#include "platform/Settings.h"
#include "ui/CutText.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <new>

using namespace Qt::StringLiterals;

namespace {

// Draws each cell as the grid would, then hands the colours to ListRecordDrawCell; a cell cut
// to "…" shows its whole text as a tooltip.
class ListRecordDelegate : public CutTextDelegate {
 public:
  ListRecordDelegate(const Logbook* owner, QObject* parent)
      : CutTextDelegate(parent), m_owner(owner) {}
  void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    m_owner->ListRecordDrawCell(p, o, i);
  }
  void paintAsGrid(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const {
    QStyledItemDelegate::paint(p, o, i);
  }

 private:
  const Logbook* m_owner;
};

QString Grouped(qint64 n) { return CountText(n); }

}  // namespace

QString RecordCountText(qint64 count) {
  if (count == 0) return QStringLiteral("QSO - ");
  return QStringLiteral("QSO - ") + Grouped(count);
}

QString RecordCountText(qint64 shown, qint64 total) {
  return Logbook::tr("QSO - %1 из %2").arg(Grouped(shown), Grouped(total));
}

QColor ColorFromSetting(qint32 number) {
  const quint32 n = quint32(number);
  if ((n >> 24) != 0xFF)
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
  const QPalette pal = QApplication::palette();
  switch (n & 0xFFFFFF) {
    case 1: case 4: return pal.color(QPalette::Window);
    case 2: case 13: return pal.color(QPalette::Highlight);
    case 5: return pal.color(QPalette::Base);
    case 6: case 21: return pal.color(QPalette::Shadow);
    case 7: return pal.color(QPalette::WindowText);
    case 9: case 14: return pal.color(QPalette::HighlightedText);
    case 0: case 10: case 11: case 15: return pal.color(QPalette::Button);
    case 3: case 12: return pal.color(QPalette::Mid);
    case 16: return pal.color(QPalette::Dark);
    case 17: case 19: return pal.color(QPalette::Disabled, QPalette::Text);  // grey text
    case 18: return pal.color(QPalette::ButtonText);
    case 20: return pal.color(QPalette::Light);
    case 22: return pal.color(QPalette::Midlight);
    case 23: return pal.color(QPalette::ToolTipText);
    case 24: return pal.color(QPalette::ToolTipBase);
    case 26: return pal.color(QPalette::Link);
    default: return pal.color(QPalette::Text);  // 8, window text
  }
}

Logbook::Logbook(const LogbookControls& controls, LogbookServices services, QObject* parent)
    : QObject(parent), m_c(controls), m_services(std::move(services)) {
  m_store = new QsoStore(this);
  // Confirmations and uploads mark QSOs on the files: the window's store follows them.
  m_store->followRouteMarks();
  m_model = new JournalModel(m_store, this);
  m_c.ListRecord->setModel(m_model);
  m_c.ListRecord->setItemDelegate(new ListRecordDelegate(this, m_c.ListRecord));
  // The commands follow the selected row however it changes: mouse, keyboard or program.
  connect(m_c.ListRecord->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &Logbook::ListRecordClick);
  m_editor = new TfrmEditRecord(m_c.ListRecord->window());
  if (m_c.searchLine) {
    connect(m_c.searchLine, &QLineEdit::textChanged, this, &Logbook::ApplySearch);
    m_c.searchLine->installEventFilter(this);
  }
  if (m_c.searchWide) connect(m_c.searchWide, &QCheckBox::toggled, this, &Logbook::ApplySearch);
  if (m_c.searchQsl)
    connect(m_c.searchQsl, &QComboBox::currentIndexChanged, this, &Logbook::ApplySearch);
  m_c.ListRecord->installEventFilter(this);
  m_gridViewport = m_c.ListRecord->viewport();
  m_gridViewport->installEventFilter(this);
  m_editor->setInfoSource([this](const QString& call, const QString& frequency) {
    return workedSummary(call, frequency);
  });
  // The journal is the first callbook: the latest QSO with the same base call, from the index.
  m_editor->callbook()->setJournalSource(JournalAnswerSource(*m_store, m_editing));
  connect(m_editor->callbook(), &EditorCallbook::problem, this, [this](const QString& line) {
    if (m_services.report) m_services.report(line);
  });
  connect(this, &Logbook::journalLoaded, m_store, &QsoStore::startIndexing);
  connect(m_store, &QsoStore::countriesLoaded, this, [this](const QString& error, const QString& version) {
    m_model->setCountries(m_store->countries());
    emit countriesLoaded(error, version);
  });
  connect(m_store, &QsoStore::workedChanged, this, [this] {
    if (m_editor->isVisible()) m_editor->refreshInfo();
    emit workedChanged();
  });
  // An import replaces every record: the warm-up of the old ones ends first; the grid follows.
  connect(m_store, &QsoStore::aboutToReset, this, &Logbook::joinWarmUp);
  connect(m_store, &QsoStore::imported, this, &Logbook::followImport);
  connect(m_store, &QsoStore::reloaded, this, &Logbook::followImport);
  connect(m_store, &QsoStore::companionProblem, this, [this](const QString& problem) {
    if (m_services.report) m_services.report(problem);
  });
}

Logbook::~Logbook() {
  // The window's widgets may be gone already: only the threads are ended, and an index that
  // finishes now tells no one (its watchers are being destroyed).
  m_store->disconnect(this);
  blockSignals(true);
  m_store->finishIndexing();
  if (!m_warmUp.joinable()) return;
  m_stopWarmUp = true;
  m_warmUp.join();
}

void Logbook::SetMappingAllowed(bool allowed) { QsoStore::SetMappingAllowed(allowed); }

const std::shared_ptr<const CountryTable>& Logbook::countries() const { return m_store->countries(); }
const WorkedIndex* Logbook::worked() const { return m_store->worked(); }
void Logbook::finishIndexing() { m_store->finishIndexing(); }

// ---- Countries and worked-before ----

WorkedSummary Logbook::workedSummary(const QString& call, const QString& frequency) const {
  if (call.trimmed().isEmpty()) return {};
  const WorkedIndex* worked = m_store->worked();
  if (!worked) {
    // The index is still being built: where the station is, when the list is read already.
    WorkedSummary s;
    if (const auto& countries = m_store->countries())
      s.country = CountryLine(countries->describe(call), m_ownLocator);
    return s;
  }
  const WorkedInfo info = worked->query(call, frequency, m_editing);
  return SummarizeWorked(info, m_store->recordBytes(), m_ownLocator);
}

// ---- The grid ----

qint64 Logbook::selectedRow() const {
  const QModelIndex cur = m_c.ListRecord->currentIndex();
  return cur.isValid() ? cur.row() : -1;
}

qint64 Logbook::selectedRecord() const { return m_model->recordAt(selectedRow()); }

void Logbook::selectEmptyLastRow() {
  const QModelIndex last = m_model->index(m_model->rowCount() - 1, 0);
  m_c.ListRecord->setCurrentIndex(last);
  m_c.ListRecord->scrollTo(last);
}

void Logbook::selectRecordOrEmptyRow(qint64 record) {
  const qint64 row = m_model->rowOf(record);
  if (row < 0) return selectEmptyLastRow();
  const QModelIndex at = m_model->index(int(row), 0);
  m_c.ListRecord->setCurrentIndex(at);
  m_c.ListRecord->scrollTo(at, QAbstractItemView::PositionAtCenter);
}

void Logbook::ListRecordClick() {
  // A row holds a record exactly when its date is filled.
  const bool onRecord = !m_model->recordText(selectedRecord(), colDate).isEmpty();
  for (QAction* a : m_c.recordActions) a->setEnabled(onRecord);
  for (QAbstractButton* b : m_c.recordButtons) b->setEnabled(onRecord);
}

void Logbook::ListRecordDrawCell(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  auto* grid = static_cast<const ListRecordDelegate*>(m_c.ListRecord->itemDelegate());
  const QString qsl = m_model->recordText(m_model->recordAt(index.row()), colQsl);
  QStyleOptionViewItem o = option;
  // The row's text takes its QSL colour, also in the selected row; the background stays.
  if (qsl == kNoQsl || qsl == kYesQsl) {
    const QColor c = ColorFromSetting(qsl == kNoQsl ? MainSettings.NoQSLColor
                                                    : MainSettings.YesQSLColor);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      o.palette.setColor(g, QPalette::Text, c);
      o.palette.setColor(g, QPalette::HighlightedText, c);
    }
  }
  grid->paintAsGrid(painter, o, index);
}

void Logbook::ShowRecordCount() {
  const QString text = m_model->filtered()
                           ? RecordCountText(m_model->shownCount(), m_model->recordCount())
                           : RecordCountText(m_model->recordCount());
  m_c.countPanel->setText(text);
  // The panel keeps its width unless both figures of a filter need more.
  if (m_countPanelWidth < 0) m_countPanelWidth = m_c.countPanel->maximumWidth();
  const int needed = m_c.countPanel->fontMetrics().horizontalAdvance(text) + 12;
  m_c.countPanel->setFixedWidth(m_model->filtered() ? qMax(m_countPanelWidth, needed)
                                                    : m_countPanelWidth);
}

// ---- Searching ----

void Logbook::mnuSearchClick() {
  if (!m_c.searchPanel) return;
  m_c.searchPanel->show();
  m_c.searchLine->setFocus(Qt::ShortcutFocusReason);
  m_c.searchLine->selectAll();
}

void Logbook::ApplySearch() {
  JournalQuery q;
  q.text = m_c.searchLine->text();
  q.wide = m_c.searchWide && m_c.searchWide->isChecked();
  q.qsl = m_c.searchQsl ? QslFilter(qBound(0, m_c.searchQsl->currentIndex(), 2)) : QslFilter::All;
  const qint64 keep = selectedRecord();
  if (!q.active()) {
    m_model->clearFilter();
    selectRecordOrEmptyRow(keep);
  } else {
    m_model->setFilter(SearchJournal(m_model->recordBytes(), m_model->recordCount(), q,
                                     m_model->typedTexts(), m_model->callColumn()));
    // The QSO selected before stays selected when it matches; else the newest match.
    if (m_model->rowOf(keep) >= 0) selectRecordOrEmptyRow(keep);
    else if (m_model->shownCount() > 0) selectRecordOrEmptyRow(m_model->recordAt(m_model->shownCount() - 1));
    else selectEmptyLastRow();
  }
  ShowRecordCount();
  ListRecordClick();
}

void Logbook::CloseSearch() {
  if (!m_c.searchPanel) return;
  const bool hadFocus = m_c.searchPanel->isAncestorOf(QApplication::focusWidget());
  {
    const QSignalBlocker block(m_c.searchLine);
    m_c.searchLine->clear();
  }
  ApplySearch();
  m_c.searchPanel->hide();
  if (hadFocus || m_c.ListRecord->isVisible()) m_c.ListRecord->setFocus();
}

bool Logbook::eventFilter(QObject* watched, QEvent* e) {
  // Only the watched object is compared before the event is known to be one of ours: the
  // grid's parts may be half gone while the window is destroyed.
  if (watched == m_gridViewport) {
    // A right click leaves the selection alone: the popup acts on the row selected before.
    if ((e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton)
      return true;  // the context menu event follows on its own
    // The wheel moves the selected row, one row a notch, and the commands follow it.
    if (e->type() == QEvent::Wheel) {
      m_wheel += static_cast<QWheelEvent*>(e)->angleDelta().y();
      const int notches = m_wheel / QWheelEvent::DefaultDeltasPerStep;
      m_wheel -= notches * QWheelEvent::DefaultDeltasPerStep;
      if (notches != 0) {
        const int last = m_model->rowCount() - 1;
        const QModelIndex cur = m_c.ListRecord->currentIndex();
        const int row = qBound(0, (cur.isValid() ? cur.row() : last) - notches, last);
        const QModelIndex to = m_model->index(row, cur.isValid() ? cur.column() : 0);
        m_c.ListRecord->setCurrentIndex(to);
        m_c.ListRecord->scrollTo(to);
      }
      return true;
    }
  }
  // The record commands' shortcuts work from the search line as from the grid: the line edit
  // would take some of them for itself (Ctrl+E is end-of-line in the X11 key scheme).
  if (watched == m_c.searchLine && e->type() == QEvent::ShortcutOverride) {
    const QKeySequence keys(static_cast<QKeyEvent*>(e)->keyCombination());
    for (const QList<QAction*>* list : {&m_c.recordActions, &m_c.addActions})
      for (const QAction* a : *list)
        if (!a->shortcut().isEmpty() && a->shortcut() == keys) {
          e->ignore();  // not the line edit's: the shortcut runs
          return true;
        }
  }
  // From the search line the arrows and page keys move the grid's selection, and Enter goes
  // to the grid.
  if (watched == m_c.searchLine && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
        key == Qt::Key_PageDown) {
      QApplication::sendEvent(m_c.ListRecord, e);
      return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      m_c.ListRecord->setFocus(Qt::OtherFocusReason);
      return true;
    }
  }
  if ((watched == m_c.searchLine || watched == m_c.ListRecord) && e->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape && m_c.searchPanel &&
      m_c.searchPanel->isVisible()) {
    CloseSearch();
    return true;
  }
  return QObject::eventFilter(watched, e);
}

// ---- Adding, editing, deleting ----

void Logbook::mnuAddRecordClick() {
  TfrmEditRecord* ed = m_editor;
  ed->setWindowTitle(tr("Добавление новой записи в журнал"));
  // The QSO is the radio's and the clock's at this moment: retuning while the rest is typed
  // changes neither.
  m_openedAt = UtcNow().toUTC();
  m_radioAtOpen = m_services.radio ? m_services.radio() : RigReading{};
  const quint64 hz = m_radioAtOpen.valid ? quint64(qMax<qint64>(0, m_radioAtOpen.hz)) : 0;
  const AdifMode mode{m_radioAtOpen.adifMode.toLatin1(), m_radioAtOpen.adifSubmode.toLatin1()};
  JournalTexts t = NewQsoTexts(m_openedAt, hz);
  t[colCallsign] = std::exchange(m_nextCall, QString());
  m_editing = -1;
  m_ownLocator = ReadStationLocator();
  ed->startNew(t);
  ed->btnOk->setText(tr("Добавить"));
  ed->btnOk->setEnabled(false);
  ed->Data3->setFocus();
  if (ed->showModal() == 2) return;

  const JournalTexts shown = ed->texts();
  Qso qso = QsoOfNewRecord(shown, ed->confirmed(), t, m_openedAt, hz, mode);
  // The callbook's locator for the call in the field goes to the companion with the QSO.
  if (const QString grid = CanonicalLocator(ed->callbook()->entry().grid); qso.dxGrid.isEmpty() && !grid.isEmpty())
    qso.dxGrid = grid;
  // A new QSO shows among all the others.
  const bool wasFiltered = clearFilterForNewQso();
  if (Stopped(m_store->add(qso, shown, ed->confirmed()))) return;
  ShowRecordCount();
  if (wasFiltered)
    selectRecordOrEmptyRow(m_model->recordCount() - 1);
  else
    selectEmptyLastRow();
  ListRecordClick();
}

void Logbook::mnuEditRecordClick() {
  const qint64 row = selectedRow();
  const qint64 record = m_model->recordAt(row);
  if (m_model->recordText(record, colDate).isEmpty()) return;
  TfrmEditRecord* ed = m_editor;
  ed->setWindowTitle(tr("Редактирование записи"));
  m_editing = record;
  m_ownLocator = ReadStationLocator();
  ed->startEdit(m_model->texts(row));
  // What the online routes say of it, from the store's QSO (its companion row).
  ed->setServiceStates(m_store->storedQso(record));
  ed->btnOk->setText(tr("Сохранить"));
  ed->btnOk->setEnabled(false);
  ed->btnCancel->setFocus();
  if (ed->showModal() == 2) return;
  if (m_services.ask(tr("Сохранить изменения?")) == 7) return;
  Stopped(m_store->edit(record, ed->texts(), ed->confirmed()));
}

void Logbook::mnuDelRecordClick() {
  const qint64 record = selectedRecord();
  if (record < 0) return;
  // Only Yes deletes: the close box of this question keeps the record.
  if (m_services.ask(tr("Удалить запись из журнала?")) != 6) return;

  stopWarmUp();  // the bytes move under it
  // A range of 0..0 would turn the bar into a busy indicator.
  m_c.ProgressBar->setMaximum(int(qBound<qint64>(1, m_store->count() - 1, qint64(INT_MAX))));
  const StoreFailure rc = m_store->remove(record, [this](qint64 n) { m_c.ProgressBar->setValue(int(n)); });
  if (Stopped(rc)) return;
  watchForCutFile();
  m_c.ProgressBar->setValue(0);
  ShowRecordCount();
  selectEmptyLastRow();
  ListRecordClick();
}
