#include "store/QsoConfirm.h"

#include "platform/AppDir.h"
#include "platform/FileUnit.h"
#include "platform/Slices.h"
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
#include <thread>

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

// For each of `count` stored records, how many records before it have the same date, time and
// callsign (RecordKey). Most keys come once: a bit per key hash first tells which keys may come
// again, and only those are counted exactly.
std::vector<quint32> Occurrences(const char* bytes, qint64 count) {
  std::vector<quint64> keys(static_cast<size_t>(count));
  ForEachSlice(keys.size(), SliceCount(keys.size()), [&](size_t, size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) keys[i] = RecordKey(bytes + qint64(i) * kJournalRecordSize);
  });
  constexpr int kBits = 24;
  std::vector<quint64> once(size_t(1) << (kBits - 6), 0), again(once.size(), 0);
  auto bit = [](quint64 key) { return size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - kBits)); };
  for (quint64 key : keys) {
    const size_t b = bit(key);
    quint64& word = once[b >> 6];
    if (word & (quint64(1) << (b & 63))) again[b >> 6] |= quint64(1) << (b & 63);
    word |= quint64(1) << (b & 63);
  }
  std::vector<quint32> occurrence(keys.size(), 0);
  QHash<quint64, quint32> seen;
  for (size_t i = 0; i < keys.size(); ++i) {
    const size_t b = bit(keys[i]);
    if (again[b >> 6] & (quint64(1) << (b & 63))) occurrence[i] = seen[keys[i]]++;
  }
  return occurrence;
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

bool UnsentWanted(const UnsentRule& rule, const QByteArray& sent, const Qso& qso) {
  if (sent == "N" || sent == "I") return false;
  if (sent != "Y") return true;
  QByteArray kept;
  for (const auto& [name, value] : qso.otherFields)
    if (name == rule.printField) {
      kept = value;
      break;
    }
  return !kept.isEmpty() && kept != rule.print(qso);
}

namespace {

// A record of a batch as the first pass leaves it.
struct Looked {
  bool hasRow = false;
  CompanionRow row;  // its row, traded out of the reader (the buffers go round from batch to batch)
};

// Decides and makes the QSOs of the batch's records [begin, end) (`first` is the batch's first
// index): runs on a worker of its own.
void MakeUnsent(const UnsentRule& rule, const char* journal, const quint32* occurrence, qint64 first, Looked* looked,
                size_t begin, size_t end, size_t worker, const UnsentTake& take) {
  AdifRecord derived, merged;
  for (size_t i = begin; i < end; ++i) {
    const Looked& l = looked[i];
    const qint64 index = first + qint64(i);
    const char* record = journal + index * kJournalRecordSize;
    if (rule.recordWanted && !rule.recordWanted(record)) continue;
    // The route's state and the kept fingerprint belong to no journal column, so an export
    // takes the row's first non-empty one of each, as a QSO made of it would.
    const QByteArrayView sent = l.hasRow ? CompanionFieldValue(l.row.fields, rule.sentField) : QByteArrayView();
    if (sent == "N" || sent == "I") continue;
    if (sent == "Y") {
      const QByteArrayView kept = CompanionFieldValue(l.row.fields, rule.printField);
      if (kept.isEmpty()) continue;  // sent by another program
      // The fingerprint of the QSO as it is now, from its first fields alone.
      AdifKeyFieldsFromJournal(record, derived);
      MergeCompanion(derived, l.row, record, merged);
      if (QByteArrayView(rule.printOfFields(merged)) == kept) continue;
    }
    AdifFieldsFromJournal(record, derived);
    if (l.hasRow) MergeCompanion(derived, l.row, record, merged);
    JournalQso q{index, occurrence[index], QsoFromAdif(l.hasRow ? merged : derived)};
    if (q.qso.start.isValid()) take(worker, std::move(q));
  }
}

// Records looked at before their QSOs are made: the batch's buffers are used again from batch
// to batch, and no more than a batch of QSOs is held at once.
constexpr qint64 kBatchRecords = 1 << 15;

}  // namespace

size_t UnsentWorkers() { return SliceCount(size_t(kBatchRecords)); }

QString ReadUnsentQsos(const UnsentRule& rule, const UnsentTake& take, const std::function<void()>& batchDone,
                       QString* companionProblem) {
  QFile journal(JournalFilePath());
  if (!journal.open(QIODevice::ReadOnly))
    return QCoreApplication::translate("QsoConfirm", "Не могу открыть файл журнала %1: %2")
        .arg(QDir::toNativeSeparators(journal.fileName()), journal.errorString());
  const qint64 count = journal.size() / kJournalRecordSize;
  // The records stay where the first pass found them until the QSOs are made: mapped, or read
  // whole where the file cannot be mapped.
  QByteArray copy;
  const char* bytes = count > 0 ? reinterpret_cast<const char*>(journal.map(0, count * kJournalRecordSize)) : "";
  if (!bytes) {
    copy = journal.read(count * kJournalRecordSize);
    if (copy.size() != count * kJournalRecordSize)
      return QCoreApplication::translate("QsoConfirm", "Не могу прочитать файл журнала %1: %2")
          .arg(QDir::toNativeSeparators(journal.fileName()), journal.errorString());
    bytes = copy.constData();
  }

  // Every record counts for the occurrence of the next with the same date, time and callsign:
  // counted on other threads while the companion is opened here (its rows are looked over
  // once for repeated QSOs).
  std::vector<quint32> occurrence;
  std::thread counting([&] { occurrence = Occurrences(bytes, count); });
  CompanionRows rows(companionProblem);
  counting.join();
  // A batch's rows, in journal order.
  auto look = [&](qint64 first, size_t n, std::vector<Looked>& looked) {
    for (size_t i = 0; i < n; ++i) {
      Looked& l = looked[i];
      l.hasRow = rows.match(first + qint64(i), bytes + (first + qint64(i)) * kJournalRecordSize) != nullptr;
      if (l.hasRow) rows.trade(l.row);
    }
  };
  // While the workers make one batch's QSOs, this thread looks at the next batch.
  const size_t workers = UnsentWorkers();
  std::vector<Looked> looking(size_t(qMin(count, kBatchRecords))), making(looking.size());
  qint64 first = 0;
  size_t n = size_t(qMin(count, kBatchRecords));
  look(0, n, looking);
  SliceWorkers pool(workers);
  while (n > 0) {
    std::swap(looking, making);
    const size_t slices = std::min(workers, SliceCount(n));
    pool.start(slices, [&, slices, first, n](size_t slice) {
      MakeUnsent(rule, bytes, occurrence.data(), first, making.data(), n * slice / slices, n * (slice + 1) / slices, slice, take);
    });
    const qint64 next = first + qint64(n);
    const size_t nextN = size_t(qMin(count - next, kBatchRecords));
    look(next, nextN, looking);
    pool.wait();
    if (batchDone) batchDone();
    first = next;
    n = nextN;
  }
  return {};
}

JournalQsos ReadUnsentQsos(const UnsentRule& rule) {
  JournalQsos result;
  std::vector<std::vector<JournalQso>> parts(UnsentWorkers());
  result.error = ReadUnsentQsos(
      rule, [&](size_t worker, JournalQso&& q) { parts[worker].push_back(std::move(q)); },
      [&] {
        for (auto& part : parts) {
          for (JournalQso& q : part) result.qsos.push_back(std::move(q));
          part.clear();
        }
      },
      &result.companionProblem);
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
