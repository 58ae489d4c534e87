#include "logbook/Logbook.h"

#include "adif/AdifCompanion.h"
#include "dxcc/CountryFile.h"
#include "dxcc/Locator.h"
#include "dxcc/WorkedIndex.h"
#include "logbook/JournalFile.h"
#include "logbook/JournalModel.h"
#include "logbook/JournalSearch.h"
#include "logbook/TfrmEditRecord.h"
#include "platform/CountText.h"
#include "platform/FileUnit.h"
#include "platform/LargeBuffer.h"
#include "platform/RecordFile.h"
#include "platform/Settings.h"
#include "ui/CutText.h"
#include "ui/FileFailure.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QSocketNotifier>
#include <QStyledItemDelegate>
#include <QTableView>
#include <cstring>
#include <new>

using namespace Qt::StringLiterals;

namespace {

// The code's text, then the file and the system's reason of the step that failed.
QString FailureWithCause(JournalFailure code) {
  QString text = JournalFailureText(code);
  const FileFailure& cause = LastFileFailure();
  if (code != JournalFailure::NoMemory && !cause.path.isEmpty())
    text += u"\n"_s + QDir::toNativeSeparators(cause.path) + u": "_s +
            QString::fromLocal8Bit(std::strerror(cause.err));
  return text;
}

bool Stopped(JournalFailure code) { return StopOnFailure(code, &FailureWithCause); }

// A change of the journal together with the companion's (a FileUnit holding both): made as one,
// or the program stops naming the file and the reason. True when it stopped.
bool StoppedUnit(FileUnit& unit) {
  if (unit.commit()) return false;
  FatalStop(u"Не могу записать данные журнала.\n%1"_s.arg(unit.errorText()));
  return true;
}

// The companion's part of a change could not be prepared for writing: the change is not made.
bool StoppedCompanion(const FileUnit& unit, const QString& problem) {
  if (problem.isEmpty() || !unit.failedStep()) return false;
  FatalStop(u"Не могу записать данные журнала.\n%1"_s.arg(problem));
  return true;
}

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

// The pages of a mapped journal are brought in this many bytes at a time, so that a close
// stops the warm-up at once.
constexpr size_t kWarmUpStep = size_t(8) << 20;

bool g_mappingAllowed = true;

// The journal as the companion store sees it.
JournalView journalView(const JournalModel* model) {
  return {model->recordCount(),
          [model](qint64 i) { return model->recordBytes() + i * kJournalRecordSize; }};
}

QString Grouped(qint64 n) { return CountText(n); }

}  // namespace

QString RecordCountText(qint64 count) {
  if (count == 0) return QStringLiteral("QSO - ");
  return QStringLiteral("QSO - ") + Grouped(count);
}

QString RecordCountText(qint64 shown, qint64 total) {
  return QStringLiteral("QSO - ") + Grouped(shown) + u" из "_s + Grouped(total);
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

// What the indexing worker hands over.
struct Logbook::Indexed {
  std::shared_ptr<const CountryTable> countries;
  QString error;  // the list could not be read: why
  std::unique_ptr<WorkedIndex> index;
  std::unique_ptr<CallColumn> calls;  // the search's callsign column
  bool listRead = false;  // the list was read by this build (the first)
};

Logbook::Logbook(const LogbookControls& controls, LogbookServices services, QObject* parent)
    : QObject(parent), m_c(controls), m_services(std::move(services)) {
  m_model = new JournalModel(this);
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
  connect(this, &Logbook::journalLoaded, this, &Logbook::startIndexing);
}

Logbook::~Logbook() {
  // The window's widgets may be gone already: only the threads are ended.
  if (m_indexer.joinable()) m_indexer.join();
  if (!m_warmUp.joinable()) return;
  m_stopWarmUp = true;
  m_warmUp.join();
}

void Logbook::SetMappingAllowed(bool allowed) { g_mappingAllowed = allowed; }

// ---- Loading ----

bool Logbook::LoadJournal() {
  // A change of the journal and its companion that a crash cut short is finished or undone
  // before anything reads them.
  if (const QString problem = RecoverFileUnit(); !problem.isEmpty()) {
    FatalStop(u"Не могу завершить прерванное изменение журнала:\n%1"_s.arg(problem));
    return false;
  }
  if (!FileExists(JournalFilePath())) {
    if (m_services.ask(u"Файл журнала не найден, создать новый?"_s) == 7) {
      FatalStop(JournalFailureText(JournalFailure::J3));
      return false;
    }
    // The count keeps the text it had at creation.
    if (Stopped(CreateJournal())) return false;
    m_loaded = true;
    emit journalLoaded();
    return true;
  }

  // The file mapped as it stands is the grid's store at once; only a system that cannot map
  // it gets the read into memory.
  LargeBuffer bytes;
  bool mapped = false;
  if (g_mappingAllowed) {
    if (Stopped(MapJournal(&bytes, &mapped))) return false;
  }
  if (!mapped) return readOnWorker();
  installRecords(std::move(bytes));
  startWarmUp();
  return true;
}

void Logbook::reportCompanion(const QString& problem) {
  if (!problem.isEmpty() && m_services.report) m_services.report(problem);
}

bool Logbook::ReloadJournal() {
  stopWarmUp();
  m_loaded = false;
  if (m_c.searchLine) {
    const QSignalBlocker block(m_c.searchLine);
    m_c.searchLine->clear();
  }
  LargeBuffer bytes;
  bool mapped = false;
  if (g_mappingAllowed && Stopped(MapJournal(&bytes, &mapped))) return false;
  if (!mapped) {
    if (!readOnWorker()) return false;
  } else {
    installRecords(std::move(bytes));
    startWarmUp();
  }
  ListRecordClick();
  return true;
}

void Logbook::installRecords(LargeBuffer&& bytes) {
  stopWarmUp();
  // An index of other records is no index of these: the next load's end builds a new one.
  finishIndexing();
  m_worked.reset();
  m_model->setRecords(std::move(bytes));
  watchForCutFile();
  m_c.ProgressBar->setValue(0);
  ShowRecordCount();
  selectEmptyLastRow();
}

void Logbook::watchForCutFile() {
  if (m_cutWatch || !m_model->buffer().mapsFile()) return;
  // Another program that cuts journal.dat short while it is mapped leaves zeros in the grid's
  // store: the program stops before anything acts on them.
  m_cutWatch = new QSocketNotifier(MappedFileCutNotifier(), QSocketNotifier::Read, this);
  connect(m_cutWatch, &QSocketNotifier::activated, this, [this] {
    m_cutWatch->setEnabled(false);
    FatalStop(u"Файл журнала изменён другой программой: он стал короче."_s);
  });
}

bool Logbook::readOnWorker() {
  // The window answers while a worker reads; the journal's commands wait for the grid.
  setLoading(true);
  LargeBuffer bytes;
  JournalFailure rc = JournalFailure::None;
  std::atomic<bool> cancel{false};
  bool done = false;
  QEventLoop loop;
  std::thread worker([&] {
    rc = ReadJournalInto(
        &bytes,
        [this](qint64 read, qint64 count) {
          QMetaObject::invokeMethod(this, [this, read, count] {
            m_c.ProgressBar->setMaximum(int(qMin<qint64>(count, INT_MAX)));
            m_c.ProgressBar->setValue(int(read));
          });
        },
        [&cancel] { return cancel.load(); });
    QMetaObject::invokeMethod(&loop, [&] {
      done = true;
      loop.quit();
    });
  });
  m_loadLoop = &loop;
  loop.exec();  // also ends when the window is closed (cancelLoad) or the program ends
  m_loadLoop = nullptr;
  cancel = true;
  worker.join();
  if (!done) return false;  // the window was closed: nothing more to do
  if (Stopped(rc)) return false;
  installRecords(std::move(bytes));
  setLoading(false);
  m_loaded = true;
  emit journalLoaded();
  return true;
}

void Logbook::cancelLoad() {
  if (m_loadLoop) m_loadLoop->quit();
}

void Logbook::setLoading(bool loading) {
  for (QAction* a : m_c.addActions) a->setEnabled(!loading);
  for (QAbstractButton* b : m_c.addButtons) b->setEnabled(!loading);
  if (loading) {
    for (QAction* a : m_c.recordActions) a->setEnabled(false);
    for (QAbstractButton* b : m_c.recordButtons) b->setEnabled(false);
  }
}

void Logbook::startWarmUp() {
  const char* begin = m_model->recordBytes();
  const size_t bytes = size_t(m_model->recordCount()) * kJournalRecordSize;
  if (bytes == 0) {
    m_loaded = true;
    emit journalLoaded();
    return;
  }
  m_c.ProgressBar->setMaximum(int(qMin<qint64>(m_model->recordCount(), INT_MAX)));
  m_stopWarmUp = false;
  // The thread only asks the system for pages and posts its progress; it ends before this
  // object does (stopWarmUp), and what it posts is dropped once this object is gone.
  m_warmUp = std::thread([this, begin, bytes] {
    for (size_t at = 0; at < bytes && !m_stopWarmUp; at += kWarmUpStep) {
      PrefetchPages(begin + at, qMin(kWarmUpStep, bytes - at));
      const qint64 records = qint64(qMin(at + kWarmUpStep, bytes) / kJournalRecordSize);
      QMetaObject::invokeMethod(this, [this, records] {
        if (!m_loaded) m_c.ProgressBar->setValue(int(records));
      });
    }
    QMetaObject::invokeMethod(this, [this] {
      if (m_loaded) return;
      m_c.ProgressBar->setValue(0);
      m_loaded = true;
      emit journalLoaded();
    });
  });
}

void Logbook::stopWarmUp() {
  if (!m_warmUp.joinable()) return;
  m_stopWarmUp = true;
  m_warmUp.join();
  if (!m_loaded) {
    m_c.ProgressBar->setValue(0);
    m_loaded = true;
    emit journalLoaded();
  }
}

// ---- Countries and worked-before ----

void Logbook::startIndexing() {
  finishIndexing();
  // The worker reads the records in place: nothing changes them until finishIndexing() has
  // joined it (every add, edit, delete and reload calls it first).
  const char* records = m_model->recordBytes();
  const qint64 count = m_model->recordCount();
  std::shared_ptr<const CountryTable> countries = m_countries;
  m_indexer = std::thread([this, records, count, countries] {
    auto done = std::make_unique<Indexed>();
    done->countries = countries;
    if (!done->countries) {
      CountryLoad load = LoadCountryFile();
      done->countries = load.table;
      done->error = load.error;
      done->listRead = true;
    }
    done->index = std::make_unique<WorkedIndex>(done->countries);
    done->index->build(records, count);
    done->calls = std::make_unique<CallColumn>();
    done->calls->build(records, count);
    m_indexed = std::move(done);
    QMetaObject::invokeMethod(this, [this] { finishIndexing(); }, Qt::QueuedConnection);
  });
}

void Logbook::finishIndexing() {
  if (!m_indexer.joinable()) return;
  m_indexer.join();
  std::unique_ptr<Indexed> done = std::move(m_indexed);
  if (!done) return;
  m_worked = std::move(done->index);
  m_model->setCallColumn(std::move(done->calls));
  if (done->listRead) {
    m_countries = done->countries;
    m_model->setCountries(m_countries);
    emit countriesLoaded(done->error, m_countries->version());
  }
  if (m_editor->isVisible()) m_editor->refreshInfo();
  emit workedChanged();
}

WorkedSummary Logbook::workedSummary(const QString& call, const QString& frequency) const {
  if (call.trimmed().isEmpty()) return {};
  if (!m_worked) {
    // The index is still being built: where the station is, when the list is read already.
    WorkedSummary s;
    if (m_countries) s.country = CountryLine(m_countries->describe(call), m_ownLocator);
    return s;
  }
  const WorkedInfo info = m_worked->query(call, frequency, m_editing);
  return SummarizeWorked(info, m_model->recordBytes(), m_ownLocator);
}

void Logbook::mapAfterRewrite() {
  // The rewritten file holds exactly the records in memory: mapped anew, the old file's space
  // and the copies that changes made are given back.
  LargeBuffer bytes;
  if (!g_mappingAllowed || !RemapJournal(&bytes)) return;
  stopWarmUp();
  m_model->rebaseRecords(std::move(bytes));
  watchForCutFile();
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
  ed->setWindowTitle(u"Добавление новой записи в журнал"_s);
  JournalTexts t;
  t[colDate] = m_c.datePanel->text();
  t[colTime] = m_c.timePanel->text().mid(6);  // without "GMT - "
  t[colFrequency] = m_services.frequency ? m_services.frequency() : QString();
  t[colQsl] = kNoQsl;
  t[colCallsign] = std::exchange(m_nextCall, QString());
  m_editing = -1;
  m_ownLocator = ReadStationLocator();
  ed->startNew(t);
  ed->btnOk->setText(u"Добавить"_s);
  ed->btnOk->setEnabled(false);
  ed->Data3->setFocus();
  if (ed->showModal() == 2) return;

  const JournalTexts shown = ed->texts();
  const JournalRecord stored = PackRecord(shown, ed->confirmed());
  finishIndexing();  // the records may move
  // A new QSO shows among all the others.
  const bool wasFiltered = m_model->filtered();
  if (wasFiltered) {
    const QSignalBlocker block(m_c.searchLine);
    m_c.searchLine->clear();
    if (m_c.searchQsl) {
      const QSignalBlocker blockQsl(m_c.searchQsl);
      m_c.searchQsl->setCurrentIndex(0);
    }
    m_model->clearFilter();
  }
  try {
    m_model->appendRecord(shown, stored);
  } catch (const std::bad_alloc&) {
    // No room to show it: the QSO is still written, then the program stops and says why.
    if (Stopped(AppendRecord(stored))) return;
    Stopped(JournalFailure::NoMemory);
    return;
  }
  if (m_worked) {
    m_worked->append(stored.bytes.data());
    emit workedChanged();
  }
  const std::optional<CatMode> mode = m_services.radioMode ? m_services.radioMode() : std::nullopt;
  FileUnit unit;
  const QString problem = CompanionAfterAdd(unit, journalView(m_model), mode ? AdifModeOfCat(*mode) : AdifMode{});
  if (StoppedCompanion(unit, problem)) return;
  if (unit.empty()) {
    if (Stopped(AppendRecord(stored))) return;
  } else {
    // After the last whole record, as AppendRecord writes it.
    const qint64 at = QFileInfo(JournalFilePath()).size() / kJournalRecordSize * kJournalRecordSize;
    unit.write(JournalFilePath(), at, QByteArray(stored.bytes.data(), kJournalRecordSize));
    if (StoppedUnit(unit)) return;
  }
  reportCompanion(problem);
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
  ed->setWindowTitle(u"Редактирование записи"_s);
  m_editing = record;
  m_ownLocator = ReadStationLocator();
  ed->startEdit(m_model->texts(row));
  ed->btnOk->setText(u"Сохранить"_s);
  ed->btnOk->setEnabled(false);
  ed->btnCancel->setFocus();
  if (ed->showModal() == 2) return;
  if (m_services.ask(u"Сохранить изменения?"_s) == 7) return;

  const JournalTexts shown = ed->texts();
  const JournalRecord stored = PackRecord(shown, ed->confirmed());
  const QByteArray before(m_model->recordBytes() + record * kJournalRecordSize, kJournalRecordSize);
  finishIndexing();
  m_model->replaceRecord(record, shown, stored);
  if (m_worked) {
    m_worked->replace(record, stored.bytes.data());
    emit workedChanged();
  }
  FileUnit unit;
  const QString problem = CompanionAfterEdit(unit, journalView(m_model), record, before.constData());
  if (StoppedCompanion(unit, problem)) return;
  if (unit.empty()) {
    if (Stopped(ReplaceRecord(record, stored))) return;
  } else {
    unit.write(JournalFilePath(), record * kJournalRecordSize, QByteArray(stored.bytes.data(), kJournalRecordSize));
    if (StoppedUnit(unit)) return;
  }
  reportCompanion(problem);
}

void Logbook::mnuDelRecordClick() {
  const qint64 record = selectedRecord();
  if (record < 0) return;
  // Only Yes deletes: the close box of this question keeps the record.
  if (m_services.ask(u"Удалить запись из журнала?"_s) != 6) return;

  stopWarmUp();  // the bytes move under it
  finishIndexing();
  const QByteArray deleted(m_model->recordBytes() + record * kJournalRecordSize, kJournalRecordSize);
  m_model->removeRecord(record);
  if (m_worked) {
    m_worked->remove(record);
    emit workedChanged();
  }
  const qint64 count = m_model->recordCount();
  // A range of 0..0 would turn the bar into a busy indicator.
  m_c.ProgressBar->setMaximum(int(qBound<qint64>(1, count, qint64(INT_MAX))));
  const auto progress = [this](qint64 n) { m_c.ProgressBar->setValue(int(n)); };
  FileUnit unit;
  const QString problem = CompanionAfterDelete(unit, journalView(m_model), record, deleted.constData());
  if (StoppedCompanion(unit, problem)) return;
  if (unit.empty()) {
    if (Stopped(RewriteJournal(m_model->recordBytes(), count, progress))) return;
  } else {
    if (Stopped(RewriteJournal(unit, m_model->recordBytes(), count, progress))) return;
    if (StoppedUnit(unit)) return;
  }
  mapAfterRewrite();
  reportCompanion(problem);
  m_c.ProgressBar->setValue(0);
  ShowRecordCount();
  selectEmptyLastRow();
  ListRecordClick();
}
