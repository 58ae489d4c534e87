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

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kChunkRecords = 2048;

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

// Counts records by their date, time and callsign (RecordKey): an open-addressing table sized
// for the whole journal at once, since a pass asks it for every record.
class KeyCounter {
 public:
  explicit KeyCounter(qint64 records) {
    size_t size = 16;
    while (size < size_t(records) + size_t(records) / 2) size *= 2;
    m_slots.assign(size, Slot{});
  }
  // How many times `key` came before; counts this one.
  quint32 next(quint64 key) {
    if (key == 0) return m_zero++;  // 0 marks a free slot
    const size_t mask = m_slots.size() - 1;
    size_t i = size_t(key * 0x9E3779B97F4A7C15ull >> 20) & mask;
    while (m_slots[i].key != 0 && m_slots[i].key != key) i = (i + 1) & mask;
    m_slots[i].key = key;
    return m_slots[i].count++;
  }

 private:
  struct Slot {  // key and count side by side: one cache line a look-up
    quint64 key = 0;
    quint32 count = 0;
  };
  std::vector<Slot> m_slots;
  quint32 m_zero = 0;
};

}  // namespace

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

// A record the first pass could not decide on its state alone.
struct Undecided {
  qint64 index = 0;
  quint32 occurrence = 0;
  bool hasRow = false;
  CompanionRow row;     // its fields and fingerprints, what a merge reads
  QByteArrayView kept;  // in row.fields: sent (Y) with this fingerprint, to send only if changed since
};

// Decides and makes the QSOs of `undecided` (a slice of the records): may run on any thread.
void MakeUnsent(const UnsentRule& rule, const char* journal, const Undecided* begin, const Undecided* end,
                std::vector<JournalQso>& out) {
  AdifRecord derived, merged;
  for (const Undecided* u = begin; u != end; ++u) {
    const char* record = journal + u->index * kJournalRecordSize;
    if (!u->kept.isEmpty()) {
      // The fingerprint of the QSO as it is now, from its first fields alone.
      AdifKeyFieldsFromJournal(record, derived);
      MergeCompanion(derived, u->row, record, merged);
      if (QByteArrayView(rule.printOfFields(merged)) == u->kept) continue;
    }
    AdifFieldsFromJournal(record, derived);
    if (u->hasRow) MergeCompanion(derived, u->row, record, merged);
    Qso qso = QsoFromAdif(u->hasRow ? merged : derived);
    if (qso.start.isValid()) out.push_back({u->index, u->occurrence, std::move(qso)});
  }
}

}  // namespace

JournalQsos ReadUnsentQsos(const UnsentRule& rule) {
  JournalQsos result;
  QFile journal(JournalFilePath());
  if (!journal.open(QIODevice::ReadOnly)) {
    result.error = QCoreApplication::translate("QsoConfirm", "Не могу открыть файл журнала %1: %2")
                       .arg(QDir::toNativeSeparators(journal.fileName()), journal.errorString());
    return result;
  }
  const qint64 count = journal.size() / kJournalRecordSize;
  // The records stay where the first pass found them until the QSOs are made: mapped, or read
  // whole where the file cannot be mapped.
  QByteArray copy;
  const char* bytes = count > 0 ? reinterpret_cast<const char*>(journal.map(0, count * kJournalRecordSize)) : "";
  if (!bytes) {
    copy = journal.read(count * kJournalRecordSize);
    if (copy.size() != count * kJournalRecordSize) {
      result.error = QCoreApplication::translate("QsoConfirm", "Не могу прочитать файл журнала %1: %2")
                         .arg(QDir::toNativeSeparators(journal.fileName()), journal.errorString());
      return result;
    }
    bytes = copy.constData();
  }

  // The first pass: the route's state and the kept fingerprint belong to no journal column,
  // so an export takes the row's first non-empty one of each, as a QSO made of it would.
  CompanionRows rows(&result.companionProblem);
  KeyCounter seen(count);
  std::vector<Undecided> undecided;
  undecided.reserve(size_t(count));  // pages are taken only as it fills
  for (qint64 index = 0; index < count; ++index) {
    const char* record = bytes + index * kJournalRecordSize;
    const CompanionRow* row = rows.match(index, record);  // asked for every record, in order
    // Every record counts for the occurrence of the next with the same date, time and call.
    const quint32 occurrence = seen.next(RecordKey(record));
    const QByteArrayView sent = row ? CompanionFieldValue(row->fields, rule.sentField) : QByteArrayView();
    if (sent == "N" || sent == "I") continue;
    if (sent == "Y" && CompanionFieldValue(row->fields, rule.printField).isEmpty()) continue;  // sent by another program
    Undecided& u = undecided.emplace_back();
    u.index = index;
    u.occurrence = occurrence;
    u.hasRow = row != nullptr;
    if (row) {
      u.row.fields = row->fields;  // shared: its bytes stay while the reader moves on
      u.row.prints = row->prints;
      if (sent == "Y") u.kept = CompanionFieldValue(u.row.fields, rule.printField);
    }
  }

  // Then the QSOs, a slice of the records on each processor.
  const size_t slices = SliceCount(undecided.size());
  std::vector<std::vector<JournalQso>> made(slices);
  ForEachSlice(undecided.size(), slices, [&](size_t slice, size_t begin, size_t end) {
    MakeUnsent(rule, bytes, undecided.data() + begin, undecided.data() + end, made[slice]);
  });
  size_t total = 0;
  for (const auto& part : made) total += part.size();
  result.qsos.reserve(total);
  for (auto& part : made)
    for (JournalQso& q : part) result.qsos.push_back(std::move(q));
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
  return ChangeRows(
      occurrence,
      [&](qint64 index, QByteArray fields) {
        const QDate on = marked.value(index)->receivedOn;
        fields = WithCompanionField(fields, received, "Y");
        if (on.isValid()) fields = WithCompanionField(fields, day, on.toString(u"yyyyMMdd").toLatin1());
        return fields;
      },
      beforeChange);
}

ConfirmResult MarkQsosSent(QslRouteKind route, const std::vector<SentMark>& marks, const QDate& sentOn,
                           const std::function<void()>& beforeChange) {
  const QByteArray sent = route == QslRouteKind::Lotw ? "LOTW_QSL_SENT" : "EQSL_QSL_SENT";
  const QByteArray day = route == QslRouteKind::Lotw ? "LOTW_QSLSDATE" : "EQSL_QSLSDATE";
  QHash<qint64, const SentMark*> marked;
  QHash<qint64, quint32> occurrence;
  for (const SentMark& m : marks) {
    marked.insert(m.index, &m);
    occurrence.insert(m.index, m.occurrence);
  }
  return ChangeRows(
      occurrence,
      [&](qint64 index, QByteArray fields) {
        const SentMark* m = marked.value(index);
        fields = WithCompanionField(fields, sent, "Y");
        if (sentOn.isValid()) fields = WithCompanionField(fields, day, sentOn.toString(u"yyyyMMdd").toLatin1());
        if (!m->printField.isEmpty()) fields = WithCompanionField(fields, m->printField, m->print);
        return fields;
      },
      beforeChange);
}
