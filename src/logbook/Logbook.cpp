#include "logbook/Logbook.h"

#include "logbook/JournalFile.h"
#include "logbook/JournalModel.h"
#include "logbook/TfrmEditRecord.h"
#include "platform/RecordFile.h"
#include "platform/Settings.h"
#include "ui/FileFailure.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

bool Stopped(JournalFailure code) { return StopOnFailure(code, &JournalFailureText); }

// Draws each cell as the grid would, then hands the colours to ListRecordDrawCell.
class ListRecordDelegate : public QStyledItemDelegate {
 public:
  ListRecordDelegate(const Logbook* owner, QObject* parent)
      : QStyledItemDelegate(parent), m_owner(owner) {}
  void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    m_owner->ListRecordDrawCell(p, o, i);
  }
  void paintAsGrid(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const {
    QStyledItemDelegate::paint(p, o, i);
  }

 private:
  const Logbook* m_owner;
};

// While a long load runs the window keeps painting (the progress bar moves), but takes no
// input: the journal is not there yet to act on.
constexpr int kRepaintEveryMs = 30;

}  // namespace

QString RecordCountText(qint64 count) {
  if (count == 0) return QStringLiteral("QSO - ");
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  return QStringLiteral("QSO - ") + locale.toString(count);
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
  m_model = new JournalModel(this);
  m_c.ListRecord->setModel(m_model);
  m_c.ListRecord->setItemDelegate(new ListRecordDelegate(this, m_c.ListRecord));
  // The commands follow the selected row however it changes: mouse, keyboard or program.
  connect(m_c.ListRecord->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &Logbook::ListRecordClick);
  m_editor = new TfrmEditRecord(m_c.ListRecord->window());
}

Logbook::~Logbook() = default;

// ---- Loading ----

bool Logbook::LoadJournal() {
  if (!FileExists(JournalFilePath())) {
    if (m_services.ask(u"Файл журнала не найден, создать новый?"_s) == 7) {
      FatalStop(JournalFailureText(JournalFailure::J3));
      return false;
    }
    // The count keeps the text it had at creation.
    return !Stopped(CreateJournal());
  }

  LargeBuffer bytes;
  QElapsedTimer sincePaint;
  sincePaint.start();
  const JournalFailure rc = ReadJournal(
      {[&](qint64 count) {
         m_c.ProgressBar->setMaximum(int(qMin<qint64>(count, INT_MAX)));
         bytes.reserve(size_t(count + JournalModel::SpareRecords(count)) * kJournalRecordSize,
                       size_t(count) * kJournalRecordSize);
       },
       [&](qint64 first, const char* records, qint64 n) {
         bytes.append(records, size_t(n) * kJournalRecordSize);
         m_c.ProgressBar->setValue(int(first + n));
         if (sincePaint.elapsed() >= kRepaintEveryMs) {
           keepWindowAlive();
           sincePaint.restart();
         }
       }});
  if (Stopped(rc)) return false;
  m_model->setRecords(std::move(bytes));
  m_c.ProgressBar->setValue(0);
  ShowRecordCount();
  selectEmptyLastRow();
  return true;
}

void Logbook::keepWindowAlive() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// ---- The grid ----

qint64 Logbook::selectedRow() const {
  const QModelIndex cur = m_c.ListRecord->currentIndex();
  return cur.isValid() ? cur.row() : -1;
}

void Logbook::selectEmptyLastRow() {
  const QModelIndex last = m_model->index(m_model->rowCount() - 1, 0);
  m_c.ListRecord->setCurrentIndex(last);
  m_c.ListRecord->scrollTo(last);
}

void Logbook::ListRecordClick() {
  // A row holds a record exactly when its date is filled.
  const bool onRecord = !m_model->text(selectedRow(), colDate).isEmpty();
  for (QAction* a : m_c.recordActions) a->setEnabled(onRecord);
  for (QAbstractButton* b : m_c.recordButtons) b->setEnabled(onRecord);
}

void Logbook::ListRecordDrawCell(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  auto* grid = static_cast<const ListRecordDelegate*>(m_c.ListRecord->itemDelegate());
  const QString qsl = m_model->text(index.row(), colQsl);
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

void Logbook::ShowRecordCount() { m_c.countPanel->setText(RecordCountText(m_model->recordCount())); }

// ---- Adding, editing, deleting ----

void Logbook::mnuAddRecordClick() {
  TfrmEditRecord* ed = m_editor;
  ed->setWindowTitle(u"Добавление новой записи в журнал"_s);
  JournalTexts t;
  t[colDate] = m_c.datePanel->text();
  t[colTime] = m_c.timePanel->text().mid(6);  // without "GMT - "
  t[colFrequency] = m_services.frequency ? m_services.frequency() : QString();
  t[colQsl] = kNoQsl;
  ed->setTexts(t);
  ed->btnOk->setText(u"Добавить"_s);
  ed->btnOk->setEnabled(false);
  ed->Data3->setFocus();
  if (ed->showModal() == 2) return;

  const JournalTexts shown = ed->texts();
  const JournalRecord stored = PackRecord(shown, ed->confirmed());
  m_model->appendRecord(shown, stored);
  if (Stopped(AppendRecord(stored))) return;
  ShowRecordCount();
  selectEmptyLastRow();
  ListRecordClick();
}

void Logbook::mnuEditRecordClick() {
  const qint64 row = selectedRow();
  if (m_model->text(row, colDate).isEmpty()) return;
  TfrmEditRecord* ed = m_editor;
  ed->setWindowTitle(u"Редактирование записи"_s);
  ed->setTexts(m_model->texts(row));
  ed->btnOk->setText(u"Сохранить"_s);
  ed->btnOk->setEnabled(false);
  ed->btnCancel->setFocus();
  if (ed->showModal() == 2) return;
  if (m_services.ask(u"Сохранить изменения?"_s) == 7) return;

  const JournalTexts shown = ed->texts();
  const JournalRecord stored = PackRecord(shown, ed->confirmed());
  m_model->replaceRecord(row, shown, stored);
  Stopped(ReplaceRecord(row, stored));
}

void Logbook::mnuDelRecordClick() {
  const qint64 row = selectedRow();
  if (row < 0 || row >= m_model->recordCount()) return;
  // Only Yes deletes: the close box of this question keeps the record.
  if (m_services.ask(u"Удалить запись из журнала?"_s) != 6) return;

  m_model->removeRecord(row);
  const qint64 count = m_model->recordCount();
  // A range of 0..0 would turn the bar into a busy indicator.
  m_c.ProgressBar->setMaximum(int(qBound<qint64>(1, count, qint64(INT_MAX))));
  const JournalFailure rc = RewriteJournal(m_model->recordBytes(), count, [this](qint64 n) {
    m_c.ProgressBar->setValue(int(n));
  });
  if (Stopped(rc)) return;
  m_c.ProgressBar->setValue(0);
  ShowRecordCount();
  selectEmptyLastRow();
  ListRecordClick();
}
