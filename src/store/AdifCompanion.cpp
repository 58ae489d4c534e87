#include "store/AdifCompanion.h"

#include "store/CompanionBytes.h"
#include "platform/AppDir.h"
#include "platform/RecordFile.h"

#include <QCoreApplication>
#include <QDir>

using namespace Qt::StringLiterals;
using namespace companion;

// Keeping the companion in step with the journal: each change of a record that moves or
// drops its row.

namespace {

// Rewrites the file with each row passed through `change` (false: drop the row). The file is
// read once to see whether any row changes; only then is it written again.
QString RewriteCompanion(FileUnit& unit, const std::function<bool(CompanionRow&)>& change) {
  auto changes = [&](CompanionRow& row) {
    const CompanionRow before = row;
    if (!change(row)) return true;
    // A hint alone is no reason to rewrite: it only has to stay at or above the index.
    return row.date != before.date || row.time != before.time || row.call != before.call ||
           row.occurrence != before.occurrence;
  };
  {
    CompanionReader reader;
    if (!reader.open()) return reader.problem();  // missing: nothing to change
    CompanionRow row;
    bool any = false;
    while (!any && reader.next(row)) any = changes(row);
    if (!any) return QString();
  }
  CompanionReader reader;
  if (!reader.open()) return reader.problem();
  const bool prepared = unit.replace(
      CompanionFilePath(), CompanionTempPath(), AppPath(QStringLiteral("/Data")), 1, 0644,
      [&](RecordFile& f) {
        QByteArray out(kFileHeader, kHeaderSize);
        CompanionRow row;
        while (reader.next(row)) {
          if (!change(row)) continue;
          out += CompanionEntry(row);
          if (out.size() >= kReadChunk) {
            if (!f.write(out.constData(), out.size())) return false;
            out.clear();
          }
        }
        return f.write(out.constData(), out.size());
      });
  if (prepared) return QString();
  return QCoreApplication::translate("AdifCompanion",
      "не могу переписать %1: %2").arg(QDir::toNativeSeparators(CompanionFilePath()), unit.errorText());
}

}  // namespace

// ---- Keeping it in step ----

quint32 OccurrenceBefore(const JournalView& journal, qint64 index, const char* record) {
  const QByteArrayView date = JournalFieldChars(record, colDate), time = JournalFieldChars(record, colTime),
                       call = JournalFieldChars(record, colCallsign);
  quint32 n = 0;
  for (qint64 i = 0; i < index; ++i) {
    const char* r = journal.recordAt(i);
    if (JournalFieldChars(r, colCallsign) == call && JournalFieldChars(r, colTime) == time && JournalFieldChars(r, colDate) == date) ++n;
  }
  return n;
}

QString CompanionAfterAdd(const JournalView& journal, const AdifMode& mode) {
  FileUnit unit;
  return CommitAlone(unit, CompanionAfterAdd(unit, journal, mode));
}

QString CompanionAfterEdit(const JournalView& journal, qint64 index, const char* before) {
  FileUnit unit;
  return CommitAlone(unit, CompanionAfterEdit(unit, journal, index, before));
}

QString CompanionAfterDelete(const JournalView& journal, qint64 index, const char* deleted) {
  FileUnit unit;
  return CommitAlone(unit, CompanionAfterDelete(unit, journal, index, deleted));
}

QString CompanionAfterAdd(const JournalView& journal, const QByteArray& fields) {
  FileUnit unit;
  return CommitAlone(unit, CompanionAfterAdd(unit, journal, fields));
}

QString CompanionAfterAdd(FileUnit& unit, const JournalView& journal, const AdifMode& mode) {
  if (mode.mode.isEmpty()) return QString();
  QByteArray fields;
  AppendField(fields, "MODE", mode.mode);
  if (!mode.submode.isEmpty()) AppendField(fields, "SUBMODE", mode.submode);
  return CompanionAfterAdd(unit, journal, fields);
}

QString CompanionAfterAdd(FileUnit& unit, const JournalView& journal, const QByteArray& fields) {
  if (fields.isEmpty() || journal.count <= 0) return QString();
  const qint64 index = journal.count - 1;
  const char* record = journal.recordAt(index);
  return AddCompanionEntries(
      unit, CompanionEntry(MakeCompanionRow(record, index, OccurrenceBefore(journal, index, record), fields)));
}

QString CompanionAfterEdit(FileUnit& unit, const JournalView& journal, qint64 index, const char* before) {
  const char* after = journal.recordAt(index);
  if (JournalFieldChars(before, colDate) == JournalFieldChars(after, colDate) &&
      JournalFieldChars(before, colTime) == JournalFieldChars(after, colTime) &&
      JournalFieldChars(before, colCallsign) == JournalFieldChars(after, colCallsign))
    return QString();  // the row still finds its record; changed columns show in the prints
  // No companion, no row to follow: the journal's records are not counted through.
  if (!FileExists(CompanionFilePath())) return QString();
  const quint32 occBefore = OccurrenceBefore(journal, index, before);
  const quint32 occAfter = OccurrenceBefore(journal, index, after);
  return RewriteCompanion(unit, [&](CompanionRow& row) {
    const bool wasBefore = RowMatches(row, before);
    if (wasBefore && row.occurrence == occBefore) {
      row.date = JournalFieldChars(after, colDate).toByteArray();
      row.time = JournalFieldChars(after, colTime).toByteArray();
      row.call = JournalFieldChars(after, colCallsign).toByteArray();
      row.occurrence = occAfter;
      return true;
    }
    // Records after the edited one: one fewer of the old texts before them, one more of the new.
    if (wasBefore && row.occurrence > occBefore) --row.occurrence;
    else if (RowMatches(row, after) && row.occurrence >= occAfter) ++row.occurrence;
    return true;
  });
}

QString CompanionAfterDelete(FileUnit& unit, const JournalView& journal, qint64 index, const char* deleted) {
  if (!FileExists(CompanionFilePath())) return QString();
  // The records before the deleted one are as they were, so its occurrence is still theirs.
  const quint32 occ = OccurrenceBefore(journal, index, deleted);
  return RewriteCompanion(unit, [&](CompanionRow& row) {
    if (row.hint > quint64(index)) --row.hint;  // kept right when the file is rewritten anyway
    if (!RowMatches(row, deleted)) return true;
    if (row.occurrence == occ) return false;
    if (row.occurrence > occ) --row.occurrence;
    return true;
  });
}
