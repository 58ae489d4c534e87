#include "logbook/JournalModel.h"

#include "dxcc/CountryFile.h"

#include <algorithm>
#include <cstring>

JournalModel::JournalModel(QObject* parent) : QAbstractTableModel(parent) {}

QStringList JournalModel::ColumnTitles() {
  QStringList titles;
  for (const GridColumn& c : kGridColumns) titles << QString::fromUtf8(c.title);
  return titles;
}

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

qint64 JournalModel::rowOf(qint64 record) const {
  if (record < 0 || record >= recordCount()) return -1;
  if (!m_filtered) return record;
  const auto at = std::lower_bound(m_view.begin(), m_view.end(), int(record));
  return at != m_view.end() && *at == record ? qint64(at - m_view.begin()) : -1;
}

QString JournalModel::recordText(qint64 record, JournalColumn field) const {
  if (record < 0 || record >= recordCount()) return QString();
  const auto typed = m_typed.find(record);
  if (typed != m_typed.end()) return typed->second[size_t(field)];
  return UnpackField(m_bytes.data() + record * kJournalRecordSize, field);
}

QString JournalModel::text(qint64 row, int column) const {
  if (column < 0 || column >= kGridColumnCount) return QString();
  const GridColumn& c = kGridColumns[size_t(column)];
  switch (c.value) {
    case ColumnValue::RecordField: return recordText(recordAt(row), c.field);
    case ColumnValue::Country: {
      if (!m_countries) return QString();
      const QString call = recordText(recordAt(row), c.field);
      return call.isEmpty() ? QString() : m_countries->describe(call).countryName;
    }
  }
  return QString();
}

void JournalModel::setCountries(std::shared_ptr<const CountryTable> countries) {
  m_countries = std::move(countries);
  for (int c = 0; c < kGridColumnCount; ++c)
    if (kGridColumns[size_t(c)].value != ColumnValue::RecordField && rowCount() > 0)
      emit dataChanged(index(0, c), index(rowCount() - 1, c));
}

JournalTexts JournalModel::texts(qint64 row) const {
  JournalTexts t;
  const qint64 record = recordAt(row);
  for (int f = 0; f < kJournalColumns; ++f) t[size_t(f)] = recordText(record, JournalColumn(f));
  return t;
}

QVariant JournalModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return QVariant();
  return text(index.row(), index.column());
}

QVariant JournalModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QVariant();
  if (orientation == Qt::Horizontal && section >= 0 && section < kGridColumnCount)
    return QString::fromUtf8(kGridColumns[size_t(section)].title);
  return QVariant();
}

void JournalModel::setRecords(LargeBuffer&& bytes) {
  beginResetModel();
  m_bytes = std::move(bytes);
  m_bytes.truncate(m_bytes.size() - m_bytes.size() % kJournalRecordSize);
  m_calls.reset();
  m_typed.clear();
  m_filtered = false;
  m_view.clear();
  endResetModel();
}

void JournalModel::setCallColumn(std::unique_ptr<CallColumn> calls) {
  if (calls && calls->count() != recordCount()) calls.reset();
  m_calls = std::move(calls);
}

void JournalModel::rebaseRecords(LargeBuffer&& bytes) {
  if (bytes.size() != m_bytes.size()) return;
  m_bytes = std::move(bytes);
}

void JournalModel::keepShown(qint64 record, const JournalTexts& shown, const JournalRecord& stored) {
  if (UnpackRecord(stored.bytes.data()) == shown)
    m_typed.erase(record);
  else
    m_typed[record] = shown;
}

void JournalModel::appendRecord(const JournalTexts& shown, const JournalRecord& stored) {
  const qint64 record = recordCount();
  if (m_bytes.size() + kJournalRecordSize > m_bytes.capacity())
    m_bytes.reserve(size_t(record + 1 + SpareRecords(record + 1)) * kJournalRecordSize);
  if (m_filtered) m_view.reserve(m_view.size() + 1);
  // Inserted just before the empty row, which stays the last one.
  const int row = int(shownCount());
  beginInsertRows(QModelIndex(), row, row);
  m_bytes.append(stored.bytes.data(), kJournalRecordSize);
  if (m_calls) m_calls->append(stored.bytes.data());
  if (m_filtered) m_view.push_back(int(record));
  keepShown(record, shown, stored);
  endInsertRows();
}

void JournalModel::replaceRecord(qint64 record, const JournalTexts& shown,
                                 const JournalRecord& stored) {
  if (record < 0 || record >= recordCount()) return;
  std::memcpy(m_bytes.data() + record * kJournalRecordSize, stored.bytes.data(),
              kJournalRecordSize);
  if (m_calls) m_calls->replace(record, stored.bytes.data());
  keepShown(record, shown, stored);
  // A filtered row stays in view until the filter changes, even if it no longer matches.
  const qint64 row = rowOf(record);
  if (row >= 0) emit dataChanged(index(int(row), 0), index(int(row), kGridColumnCount - 1));
}

void JournalModel::removeRecord(qint64 record) {
  if (record < 0 || record >= recordCount()) return;
  const qint64 row = rowOf(record);
  if (row >= 0) beginRemoveRows(QModelIndex(), int(row), int(row));
  else beginResetModel();
  m_bytes.erase(size_t(record) * kJournalRecordSize, kJournalRecordSize);
  if (m_calls) m_calls->remove(record);
  std::map<qint64, JournalTexts> typed;
  for (auto& [r, t] : m_typed)
    if (r != record) typed.emplace(r > record ? r - 1 : r, std::move(t));
  m_typed.swap(typed);
  if (m_filtered) {
    if (row >= 0) m_view.erase(m_view.begin() + row);
    for (int& r : m_view)
      if (r > record) --r;
  }
  if (row >= 0) endRemoveRows();
  else endResetModel();
}

void JournalModel::setFilter(std::vector<int> records) {
  beginResetModel();
  m_filtered = true;
  m_view = std::move(records);
  endResetModel();
}

void JournalModel::clearFilter() {
  if (!m_filtered) return;
  beginResetModel();
  m_filtered = false;
  m_view.clear();
  m_view.shrink_to_fit();
  endResetModel();
}
