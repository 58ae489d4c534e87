#pragma once
#include "logbook/JournalRecord.h"
#include "platform/LargeBuffer.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <map>

// The journal grid's rows: one per record in file order, then always one empty row; the column
// titles are the header. Records are kept as their 342 stored bytes, one after the other, and
// a cell is decoded when the view asks for it. A row added or edited in this session keeps the
// texts as typed (longer than the file keeps) until the next start.
class JournalModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit JournalModel(QObject* parent = nullptr);

  static QStringList ColumnTitles();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  qint64 recordCount() const { return qint64(m_bytes.size()) / kJournalRecordSize; }
  // The texts a row shows; all empty for the empty last row.
  QString text(qint64 row, int column) const;
  JournalTexts texts(qint64 row) const;

  // The stored bytes of every record, for rewriting the file.
  const char* recordBytes() const { return m_bytes.data(); }

  // Replaces every row at once (one reset). `bytes` holds whole records.
  void setRecords(LargeBuffer&& bytes);
  // The empty last row takes the texts shown and the record stored; a new empty row follows.
  void appendRecord(const JournalTexts& shown, const JournalRecord& stored);
  void replaceRecord(qint64 row, const JournalTexts& shown, const JournalRecord& stored);
  void removeRecord(qint64 row);

  // Room kept beyond the records loaded, so that adding does not move the whole buffer.
  static qint64 SpareRecords(qint64 count) { return count / 4 + 1024; }

 private:
  void keepShown(qint64 row, const JournalTexts& shown, const JournalRecord& stored);

  LargeBuffer m_bytes;
  std::map<qint64, JournalTexts> m_typed;  // rows whose shown texts differ from the stored ones
};
