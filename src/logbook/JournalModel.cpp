#include "logbook/JournalModel.h"

#include <cstring>

using namespace Qt::StringLiterals;

JournalModel::JournalModel(QObject* parent) : QAbstractTableModel(parent) {}

QStringList JournalModel::ColumnTitles() {
  return {u"Дата"_s,  u"Время"_s, u"Частота"_s,
          u"Позывной"_s, u"Имя"_s, QStringLiteral("RST 1"),
          QStringLiteral("RST 2"),    QStringLiteral("QTH"),      QStringLiteral("QSL"),
          u"Примечание"_s};
}

int JournalModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(recordCount()) + 1;  // the empty last row
}

int JournalModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kJournalColumns;
}

QString JournalModel::text(qint64 row, int column) const {
  if (row < 0 || row >= recordCount() || column < 0 || column >= kJournalColumns) return QString();
  const auto typed = m_typed.find(row);
  if (typed != m_typed.end()) return typed->second[size_t(column)];
  return UnpackField(m_bytes.data() + row * kJournalRecordSize, column);
}

JournalTexts JournalModel::texts(qint64 row) const {
  JournalTexts t;
  for (int c = 0; c < kJournalColumns; ++c) t[size_t(c)] = text(row, c);
  return t;
}

QVariant JournalModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return QVariant();
  return text(index.row(), index.column());
}

QVariant JournalModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QVariant();
  if (orientation == Qt::Horizontal) return ColumnTitles().value(section);
  return QVariant();
}

void JournalModel::setRecords(LargeBuffer&& bytes) {
  beginResetModel();
  m_bytes = std::move(bytes);
  m_bytes.truncate(m_bytes.size() - m_bytes.size() % kJournalRecordSize);
  m_typed.clear();
  endResetModel();
}

void JournalModel::keepShown(qint64 row, const JournalTexts& shown, const JournalRecord& stored) {
  if (UnpackRecord(stored.bytes.data()) == shown)
    m_typed.erase(row);
  else
    m_typed[row] = shown;
}

void JournalModel::appendRecord(const JournalTexts& shown, const JournalRecord& stored) {
  const qint64 row = recordCount();
  if (m_bytes.size() + kJournalRecordSize > m_bytes.capacity())
    m_bytes.reserve(size_t(row + 1 + SpareRecords(row + 1)) * kJournalRecordSize,
                    kJournalRecordSize);
  // Inserted just before the empty row, which stays the last one.
  beginInsertRows(QModelIndex(), int(row), int(row));
  m_bytes.append(stored.bytes.data(), kJournalRecordSize);
  keepShown(row, shown, stored);
  endInsertRows();
}

void JournalModel::replaceRecord(qint64 row, const JournalTexts& shown,
                                 const JournalRecord& stored) {
  if (row < 0 || row >= recordCount()) return;
  std::memcpy(m_bytes.data() + row * kJournalRecordSize, stored.bytes.data(), kJournalRecordSize);
  keepShown(row, shown, stored);
  emit dataChanged(index(int(row), 0), index(int(row), kJournalColumns - 1));
}

void JournalModel::removeRecord(qint64 row) {
  if (row < 0 || row >= recordCount()) return;
  beginRemoveRows(QModelIndex(), int(row), int(row));
  m_bytes.erase(size_t(row) * kJournalRecordSize, kJournalRecordSize);
  std::map<qint64, JournalTexts> typed;
  for (auto& [r, t] : m_typed)
    if (r != row) typed.emplace(r > row ? r - 1 : r, std::move(t));
  m_typed.swap(typed);
  endRemoveRows();
}
