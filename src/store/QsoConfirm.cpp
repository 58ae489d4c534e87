#include "store/QsoConfirm.h"

#include "platform/AppDir.h"
#include "platform/FileUnit.h"
#include "store/AdifCompanion.h"
#include "store/AdifMapping.h"
#include "store/CompanionRows.h"
#include "store/JournalFile.h"
#include "store/QsoConvert.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kChunkRecords = 2048;

RouteMarksListener& Listener() {
  static RouteMarksListener listener;
  return listener;
}

// The listener told of the records of `occurrence` (keys: record numbers).
void TellMarked(QslRouteKind route, bool sent, const QHash<qint64, quint32>& occurrence) {
  if (!Listener() || occurrence.isEmpty()) return;
  QList<qint64> records = occurrence.keys();
  std::sort(records.begin(), records.end());
  Listener()(route, sent, records);
}

// Calls `each(index, record)` for every record of journal.dat in order; false with `error` set
// when the file cannot be read.
bool ForEachRecord(const std::function<void(qint64, const char*)>& each, QString* error) {
  QFile journal(JournalFilePath());
  if (!journal.open(QIODevice::ReadOnly)) {
    *error = QCoreApplication::translate("QsoConfirm",
        "Не могу открыть файл журнала %1: %2")
            .arg(QDir::toNativeSeparators(journal.fileName()), journal.errorString());
    return false;
  }
  const qint64 count = journal.size() / kJournalRecordSize;
  std::vector<char> buf(size_t(kChunkRecords * kJournalRecordSize));
  for (qint64 n = 0; n < count;) {
    const qint64 k = qMin(kChunkRecords, count - n);
    if (journal.read(buf.data(), k * kJournalRecordSize) != k * kJournalRecordSize) {
      *error = QCoreApplication::translate("QsoConfirm",
          "Не могу прочитать файл журнала %1: %2")
              .arg(QDir::toNativeSeparators(journal.fileName()), journal.errorString());
      return false;
    }
    for (qint64 i = 0; i < k; ++i) each(n + i, buf.data() + i * kJournalRecordSize);
    n += k;
  }
  return true;
}

}  // namespace

void SetRouteMarksListener(RouteMarksListener listener) { Listener() = std::move(listener); }

JournalQsos ReadJournalQsos(const std::function<bool(QByteArrayView storedCallsign)>& wanted) {
  JournalQsos result;
  CompanionRows rows(&result.companionProblem);
  AdifRecord derived, merged;
  // Records of the same date, time and callsign share the callsign, so all of them are wanted
  // or none: counting the wanted ones gives each its occurrence.
  QHash<quint64, quint32> seen;
  ForEachRecord(
      [&](qint64 index, const char* record) {
        const CompanionRow* row = rows.match(index, record);  // asked for every record, in order
        if (!wanted(JournalFieldChars(record, colCallsign))) return;
        AdifFieldsFromJournal(record, derived);
        if (row) MergeCompanion(derived, *row, RecordPrints(record), merged);
        result.qsos.push_back({index, seen[RecordKey(record)]++, QsoFromAdif(row ? merged : derived)});
      },
      &result.error);
  return result;
}

namespace {

// Every record in `occurrence` gets its companion fields through `change`; the companion is
// written anew through a temporary file and takes effect as one FileUnit change.
ConfirmResult ChangeRows(const QHash<qint64, quint32>& occurrence,
                         const std::function<QByteArray(qint64 index, QByteArray fields)>& change,
                         const std::function<void()>& beforeChange) {
  ConfirmResult result;
  if (occurrence.isEmpty()) {
    result.ok = true;
    return result;
  }
  if (const QString problem = RecoverFileUnit(); !problem.isEmpty()) {
    result.error = QCoreApplication::translate("QsoConfirm",
        "Не могу завершить прерванное изменение журнала: %1").arg(problem);
    return result;
  }
  QString readError, companionProblem;
  FileUnit unit;
  const bool prepared = unit.replace(
      CompanionFilePath(), CompanionTempPath(), AppPath(u"/Data"_s), 1, 0644, [&](RecordFile& f) {
        CompanionRows rows(&companionProblem);
        QByteArray out = CompanionFileHeader();
        bool written = true;
        const bool read = ForEachRecord(
            [&](qint64 index, const char* record) {
              const CompanionRow* row = rows.match(index, record);
              const auto it = occurrence.constFind(index);
              if (row && it == occurrence.cend()) {
                AppendCompanionEntry(out, *row, index);
              } else if (row) {
                CompanionRow kept = *row;
                kept.fields = change(index, kept.fields);
                AppendCompanionEntry(out, kept, index);
              } else if (it != occurrence.cend()) {
                out += CompanionEntry(MakeCompanionRow(record, index, *it, change(index, {})));
              }
              if (written && out.size() >= (1 << 20)) {
                written = f.write(out.constData(), out.size());
                out.clear();
              }
            },
            &readError);
        return read && written && f.write(out.constData(), out.size());
      });
  if (!readError.isEmpty()) {
    result.error = readError;
    return result;
  }
  if (!companionProblem.isEmpty()) {
    // A companion that cannot be read is not written over: its rows would be lost.
    result.error = QCoreApplication::translate("QsoConfirm",
        "Не могу прочитать %1: %2")
            .arg(QDir::toNativeSeparators(CompanionFilePath()), companionProblem);
    return result;
  }
  if (!prepared) {
    result.error = QCoreApplication::translate("QsoConfirm",
        "Не могу записать %1: %2").arg(QDir::toNativeSeparators(CompanionFilePath()), unit.errorText());
    return result;
  }
  if (beforeChange) beforeChange();
  if (!unit.commit()) {
    result.error = QCoreApplication::translate("QsoConfirm",
        "Не могу записать %1; журнал не изменён.").arg(unit.errorText());
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace

ConfirmResult ConfirmQsos(QslRouteKind route, const std::vector<ConfirmMark>& marks, const std::function<void()>& beforeChange) {
  const QByteArray received = route == QslRouteKind::Lotw ? "LOTW_QSL_RCVD" : "EQSL_QSL_RCVD";
  const QByteArray day = route == QslRouteKind::Lotw ? "LOTW_QSLRDATE" : "EQSL_QSLRDATE";
  QHash<qint64, const ConfirmMark*> marked;
  QHash<qint64, quint32> occurrence;
  marked.reserve(qsizetype(marks.size()));
  occurrence.reserve(qsizetype(marks.size()));
  for (const ConfirmMark& m : marks) {
    marked.insert(m.index, &m);
    occurrence.insert(m.index, m.occurrence);
  }
  const ConfirmResult result = ChangeRows(
      occurrence,
      [&](qint64 index, QByteArray fields) {
        const QDate on = marked.value(index)->receivedOn;
        fields = WithCompanionField(fields, received, "Y");
        if (on.isValid()) fields = WithCompanionField(fields, day, on.toString(u"yyyyMMdd").toLatin1());
        return fields;
      },
      beforeChange);
  if (result.ok) TellMarked(route, false, occurrence);
  return result;
}

ConfirmResult MarkQsosSent(QslRouteKind route, const std::vector<SentMark>& marks, const QDate& sentOn,
                           const std::function<void()>& beforeChange) {
  const QByteArray sent = route == QslRouteKind::Lotw   ? "LOTW_QSL_SENT"
                          : route == QslRouteKind::Eqsl ? "EQSL_QSL_SENT"
                                                        : "CLUBLOG_QSO_UPLOAD_STATUS";
  const QByteArray day = route == QslRouteKind::Lotw   ? "LOTW_QSLSDATE"
                         : route == QslRouteKind::Eqsl ? "EQSL_QSLSDATE"
                                                       : "CLUBLOG_QSO_UPLOAD_DATE";
  QHash<qint64, const SentMark*> marked;
  QHash<qint64, quint32> occurrence;
  for (const SentMark& m : marks) {
    marked.insert(m.index, &m);
    occurrence.insert(m.index, m.occurrence);
  }
  const ConfirmResult result = ChangeRows(
      occurrence,
      [&](qint64 index, QByteArray fields) {
        const SentMark* m = marked.value(index);
        fields = WithCompanionField(fields, sent, "Y");
        if (sentOn.isValid()) fields = WithCompanionField(fields, day, sentOn.toString(u"yyyyMMdd").toLatin1());
        if (!m->printField.isEmpty()) fields = WithCompanionField(fields, m->printField, m->print);
        return fields;
      },
      beforeChange);
  if (result.ok) TellMarked(route, true, occurrence);
  return result;
}
