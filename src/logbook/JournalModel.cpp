#include "logbook/JournalModel.h"

JournalModel::JournalModel(QObject* parent) : QAbstractTableModel(parent) {}

QStringList JournalModel::ColumnTitles() {
  return {QString::fromUtf8("Дата"),  QString::fromUtf8("Время"), QString::fromUtf8("Частота"),
          QString::fromUtf8("Позывной"), QString::fromUtf8("Имя"), QStringLiteral("RST 1"),
          QStringLiteral("RST 2"),    QStringLiteral("QTH"),      QStringLiteral("QSL"),
          QString::fromUtf8("Примечание")};
}

int JournalModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_rows.size()) + 1;  // the empty last row
}

int JournalModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant JournalModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return QVariant();
  if (index.row() >= int(m_rows.size())) return QString();
  return m_rows[size_t(index.row())][size_t(index.column())];
}

QVariant JournalModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QVariant();
  if (orientation == Qt::Horizontal) return ColumnTitles().value(section);
  return QVariant();
}

void JournalModel::appendRecord(const Row& row) {
  const int r = int(m_rows.size());
  beginInsertRows(QModelIndex(), r, r);
  m_rows.push_back(row);
  endInsertRows();
}
