#pragma once
#include <QAbstractTableModel>
#include <QStringList>
#include <array>
#include <vector>

// The journal grid's rows: one per record in file order, then always one empty row.
// The column titles are the header.
class JournalModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int kColumns = 10;
  using Row = std::array<QString, kColumns>;

  explicit JournalModel(QObject* parent = nullptr);

  static QStringList ColumnTitles();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  int recordCount() const { return int(m_rows.size()); }
  void appendRecord(const Row& row);

 private:
  std::vector<Row> m_rows;
};
