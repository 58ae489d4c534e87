/*
 * Presents the store's records as table rows, either all of them or the ascending list of record
 * numbers in m_view, with an empty row at the end. recordAt() and rowOf() translate between rows
 * and records, and cell texts are fetched from the store on demand. The store's signals drive the
 * model: each "about to" signal opens a Qt insert, remove or reset and its partner closes it, so
 * they must arrive in pairs. While a filter is on, the same handlers keep m_view in step with the
 * store's numbering.
 */
#include "logbook/JournalModel.h"

#include "dxcc/CountryFile.h"
#include "qso/FrequencyText.h"
#include "store/QsoStore.h"

#include <algorithm>
#include <cstring>

// The store is not owned. Its signals are connected at once, so the model follows it from the
// start.
JournalModel::JournalModel(const QsoStore* store, QObject* parent)
    : QAbstractTableModel(parent), m_store(store) {
  followStore();
}

qint64 JournalModel::recordCount() const { return m_store->count(); }
const char* JournalModel::recordBytes() const { return m_store->recordBytes(); }
const CallColumn* JournalModel::callColumn() const { return m_store->callColumn(); }
const std::map<qint64, JournalTexts>& JournalModel::typedTexts() const { return m_store->typedTexts(); }

QStringList JournalModel::ColumnTitles() {
  QStringList titles;
  for (const GridColumn& c : kGridColumns) titles << tr(c.title);
  return titles;
}

QString JournalModel::QslRouteMarks(quint8 states) {
  // Confirmed wins over sent: a record with LotwReceived, LotwSent and EqslSent set gives "L e".
  auto mark = [states](quint8 received, quint8 sent, QChar letter) {
    if (states & received) return QString(letter);
    if (states & sent) return QString(letter.toLower());
    return QString();
  };
  const QString lotw = mark(QslState::LotwReceived, QslState::LotwSent, u'L');
  const QString eqsl = mark(QslState::EqslReceived, QslState::EqslSent, u'E');
  return lotw.isEmpty() || eqsl.isEmpty() ? lotw + eqsl : lotw + u' ' + eqsl;
}

QString JournalModel::QslRouteText(quint8 states) {
  QStringList parts;
  auto route = [&](const QString& name, quint8 received, quint8 sent) {
    if (states & received) parts << tr("%1: подтверждено").arg(name);
    else if (states & sent) parts << tr("%1: отправлено, не подтверждено").arg(name);
  };
  route(QStringLiteral("LoTW"), QslState::LotwReceived, QslState::LotwSent);
  route(QStringLiteral("eQSL"), QslState::EqslReceived, QslState::EqslSent);
  return parts.join(QStringLiteral("; "));
}

QString JournalModel::QslRouteLegend() {
  return tr("L - подтверждено в LoTW, l - отправлено в LoTW, ещё не подтверждено;\n"
            "E - подтверждено в eQSL, e - отправлено в eQSL, ещё не подтверждено");
}

// A valid parent gets 0 because the table is flat. With three records shown there are four rows,
// and an empty journal still has one.
int JournalModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(shownCount()) + 1;  // the empty last row
}

int JournalModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kGridColumnCount;
}

qint64 JournalModel::recordAt(qint64 row) const {
  if (row < 0 || row >= shownCount()) return -1;
  return m_filtered ? m_view[size_t(row)] : row;
}

// The binary search needs m_view ascending. With {2, 5, 9}, record 5 is row 1; for record 6 the
// search stops at 9, which differs, so the result is -1.
qint64 JournalModel::rowOf(qint64 record) const {
  if (record < 0 || record >= recordCount()) return -1;
  if (!m_filtered) return record;
  const auto at = std::lower_bound(m_view.begin(), m_view.end(), int(record));
  return at != m_view.end() && *at == record ? qint64(at - m_view.begin()) : -1;
}

QString JournalModel::recordText(qint64 record, JournalColumn field) const {
  return m_store->text(record, field);
}

QString JournalModel::text(qint64 row, int column) const {
  if (column < 0 || column >= kGridColumnCount) return QString();
  const GridColumn& c = kGridColumns[size_t(column)];
  switch (c.value) {
    case ColumnValue::RecordField: {
      // For the empty last row recordAt() gives -1, which is passed on to the store's text() as it
      // is.
      const QString t = recordText(recordAt(row), c.field);
      return c.field == colFrequency ? FrequencyShownText(t) : t;
    }
    case ColumnValue::Country: {
      if (!m_countries) return QString();
      const QString call = recordText(recordAt(row), c.field);
      return call.isEmpty() ? QString() : m_countries->describe(call).countryName;
    }
    case ColumnValue::QslRoutes: {
      // Checked here because the states are asked for by record number, and the empty last row has
      // none.
      const qint64 record = recordAt(row);
      return record < 0 ? QString() : QslRouteMarks(m_store->qslStates(record));
    }
  }
  return QString();
}

void JournalModel::setCountries(std::shared_ptr<const CountryTable> countries) {
  m_countries = std::move(countries);
  // Goes by the kind of value, so every computed column is repainted, the route marks included,
  // and not only the country.
  for (int c = 0; c < kGridColumnCount; ++c)
    if (kGridColumns[size_t(c)].value != ColumnValue::RecordField && rowCount() > 0)
      emit dataChanged(index(0, c), index(rowCount() - 1, c));
}

// Runs over the fields of the record, not the grid's columns: computed columns are left out and
// the frequency is not reformatted as text() does it.
JournalTexts JournalModel::texts(qint64 row) const {
  JournalTexts t;
  const qint64 record = recordAt(row);
  for (int f = 0; f < kJournalColumns; ++f) t[size_t(f)] = recordText(record, JournalColumn(f));
  return t;
}

QVariant JournalModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  // The marks' column is the only one with a cell tooltip; a record with no states gets an invalid
  // value, so no tooltip appears.
  if (role == Qt::ToolTipRole && index.column() == kQslRoutesColumn) {
    const qint64 record = recordAt(index.row());
    const QString says = record < 0 ? QString() : QslRouteText(m_store->qslStates(record));
    return says.isEmpty() ? QVariant() : QVariant(says);
  }
  if (role != Qt::DisplayRole) return QVariant();
  return text(index.row(), index.column());
}

QVariant JournalModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role == Qt::ToolTipRole && orientation == Qt::Horizontal && section == kQslRoutesColumn)
    return QslRouteLegend();
  if (role != Qt::DisplayRole) return QVariant();
  if (orientation == Qt::Horizontal && section >= 0 && section < kGridColumnCount)
    return tr(kGridColumns[size_t(section)].title);
  return QVariant();
}

void JournalModel::followStore() {
  connect(m_store, &QsoStore::aboutToReset, this, [this] { beginResetModel(); });
  connect(m_store, &QsoStore::wasReset, this, [this] {
    // All state is brought up to date before endResetModel(), after which views read the model
    // again. The filter goes because its record numbers belonged to the previous content.
    m_qslKnown = m_store->qslStatesKnown();
    m_filtered = false;
    m_view.clear();
    endResetModel();
  });
  connect(m_store, &QsoStore::aboutToAppend, this, [this](qint64 record) {
    if (m_filtered) m_view.reserve(m_view.size() + 1);  // may throw before anything changed
    // Inserted just before the empty row, which stays the last one.
    const int row = int(shownCount());
    // With five records shown, the new row is 5 and the empty one moves from 5 to 6. While
    // filtered, the new record is shown whether it matches or not; having the highest number, it
    // keeps m_view ascending.
    beginInsertRows(QModelIndex(), row, row);
    if (m_filtered) m_view.push_back(int(record));
  });
  connect(m_store, &QsoStore::appended, this, [this] { endInsertRows(); });
  connect(m_store, &QsoStore::replaced, this, [this](qint64 record) {
    // A filtered row stays in view until the filter changes, even if it no longer matches.
    const qint64 row = rowOf(record);
    if (row >= 0) emit dataChanged(index(int(row), 0), index(int(row), kGridColumnCount - 1));
  });
  // The routes' states: of the records a confirmation or an upload changed, and of every record
  // once the index knows them.
  connect(m_store, &QsoStore::qslChanged, this, [this](const QList<qint64>& records) {
    // One signal covers the span from the lowest to the highest changed row: rows 3 and 9 repaint
    // 3 to 9. Records hidden by the filter are skipped, and if all are hidden nothing is sent.
    qint64 first = -1, last = -1;
    for (qint64 r : records) {
      const qint64 row = rowOf(r);
      if (row < 0) continue;
      first = first < 0 ? row : qMin(first, row);
      last = qMax(last, row);
    }
    if (first >= 0) emit dataChanged(index(int(first), kQslRoutesColumn), index(int(last), kQslRoutesColumn));
  });
  connect(m_store, &QsoStore::workedChanged, this, [this] {
    // Lets the whole column be repainted once, when the states first become known; later changes
    // come through qslChanged.
    if (m_qslKnown || !m_store->qslStatesKnown()) return;
    m_qslKnown = true;
    if (rowCount() > 1) emit dataChanged(index(0, kQslRoutesColumn), index(rowCount() - 1, kQslRoutesColumn));
  });
  connect(m_store, &QsoStore::aboutToRemove, this, [this](qint64 record) {
    // The row is looked up while the old numbering still holds, and kept for the second half of
    // the removal. A record hidden by the filter has no row to remove, yet the numbers after it
    // shift, so a reset is used instead.
    m_removedRow = rowOf(record);
    if (m_removedRow >= 0) beginRemoveRows(QModelIndex(), int(m_removedRow), int(m_removedRow));
    else beginResetModel();
  });
  connect(m_store, &QsoStore::removed, this, [this](qint64 record) {
    if (m_filtered) {
      if (m_removedRow >= 0) m_view.erase(m_view.begin() + m_removedRow);
      // Later records move down by one. Removing record 5 from {2, 5, 9} leaves {2, 9} and then
      // {2, 8}; removing the hidden record 4 gives {2, 4, 8}.
      for (int& r : m_view)
        if (r > record) --r;
    }
    if (m_removedRow >= 0) endRemoveRows();
    else endResetModel();
    m_removedRow = -1;
  });
}

// The numbers must be ascending and exist in the store; neither is checked here. An empty list
// leaves just the empty row.
void JournalModel::setFilter(std::vector<int> records) {
  beginResetModel();
  m_filtered = true;
  m_view = std::move(records);
  endResetModel();
}

void JournalModel::clearFilter() {
  // Without a filter there is nothing to undo, and a needless reset would cost the views their
  // selection and current cell.
  if (!m_filtered) return;
  beginResetModel();
  m_filtered = false;
  m_view.clear();
  // clear() alone keeps the capacity, which for a large journal may be one number per record.
  m_view.shrink_to_fit();
  endResetModel();
}
