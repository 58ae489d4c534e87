#include "services/clublog/ClublogQueue.h"

#include "store/AdifMapping.h"
#include "store/JournalFile.h"
#include "store/JournalRecord.h"
#include "store/QsoConvert.h"

#include <QFile>
#include <QHash>
#include <QSet>

namespace {

ClublogPending Pending(const std::function<bool(QByteArrayView)>& wanted, qint64 onlyIndex = -1) {
  ClublogPending p;
  // The QSOs come in the order of the records their callsigns passed: each keeps its own.
  std::vector<QByteArray> calls;
  JournalQsos journal = ReadJournalQsos([&](QByteArrayView stored) {
    if (!wanted(stored)) return false;
    calls.push_back(stored.toByteArray());
    return true;
  });
  p.error = journal.error;
  p.companionProblem = journal.companionProblem;
  for (size_t i = 0; i < journal.qsos.size(); ++i) {
    JournalQso& q = journal.qsos[i];
    if (onlyIndex >= 0 && q.index != onlyIndex) continue;
    if (ClublogWanted(q.qso)) p.items.push_back({q.index, q.occurrence, std::move(q.qso), calls[i]});
  }
  return p;
}

// The stored callsign of record `index`, as journal.dat holds it; empty when there is none.
QByteArray StoredCallsign(QFile& journal, qint64 index) {
  if (index < 0 || !journal.seek(index * kJournalRecordSize)) return {};
  const QByteArray record = journal.read(kJournalRecordSize);
  if (record.size() != kJournalRecordSize) return {};
  return JournalFieldChars(record.constData(), colCallsign).toByteArray();
}

QByteArray StoredCallsign(qint64 index) {
  QFile journal(JournalFilePath());
  return journal.open(QIODevice::ReadOnly) ? StoredCallsign(journal, index) : QByteArray();
}

// Club Log keeps no fingerprint of what it got: a QSO is unsent until its state is Y (N: do not
// send), whatever changed since.
const UnsentRule& ClublogRule() {
  static const UnsentRule rule{"CLUBLOG_QSO_UPLOAD_STATUS", "APP_MARLOX_CLUBLOG_SENT",
                               [](const Qso&) { return QByteArray(); }, [](const AdifRecord&) { return QByteArray(); }};
  return rule;
}

// Whether the record's stored date and time may be on or after `from`: a time without seconds
// counts to its minute's end (the companion may hold them), one not read to the day's end.
bool StartsFrom(const char* record, const QDateTime& from) {
  const std::optional<QDate> day = JournalTextDate(JournalFieldChars(record, colDate));
  if (!day) return false;  // no QSO to send
  const std::optional<ClockTime> t = JournalTextTime(JournalFieldChars(record, colTime));
  const QTime time = t ? QTime(t->hour, t->minute, t->second < 0 ? 59 : t->second) : QTime(23, 59, 59);
  return QDateTime(*day, time.isValid() ? time : QTime(23, 59, 59), Qt::UTC) >= from;
}

}  // namespace

QString ClublogItem::key() const {
  return qso.callsign + u'|' + qso.start.toString(Qt::ISODate) + u'|' + QString::number(occurrence);
}

bool ClublogWanted(const Qso& qso) { return qso.start.isValid() && UnsentWanted(ClublogRule(), qso.clublog.sent, qso); }

ClublogPending FindClublogPending(const QDateTime& from) {
  // The journal's shared first pass: only the unsent QSOs are made. Their stored callsigns are
  // looked up when they are marked (few are, of a large queue).
  ClublogPending p;
  UnsentRule rule = ClublogRule();
  if (from.isValid()) rule.recordWanted = [from](const char* record) { return StartsFrom(record, from); };
  JournalQsos journal = ReadUnsentQsos(rule);
  p.error = journal.error;
  p.companionProblem = journal.companionProblem;
  p.items.reserve(journal.qsos.size());
  for (JournalQso& q : journal.qsos)
    if (ClublogWanted(q.qso)) p.items.push_back({q.index, q.occurrence, std::move(q.qso), {}});
  return p;
}

ClublogPending FindClublogRecord(qint64 index) {
  const QByteArray call = StoredCallsign(index);
  if (call.isEmpty()) return {};
  return Pending([&call](QByteArrayView stored) { return stored == call; }, index);
}

ClublogMarked MarkClublogSent(const std::vector<ClublogItem>& accepted, const QDate& today,
                              const std::function<void()>& beforeChange) {
  ClublogMarked m;
  if (accepted.empty()) {
    m.result.ok = true;
    return m;
  }
  // Only the records of the accepted callsigns are read as QSOs: the callsign as the record
  // keeps it, as it was found, else as the record at its place holds it and as the QSO's own
  // record would (a record moved since is found by either).
  QSet<QByteArray> calls;
  QHash<QString, const ClublogItem*> byKey;
  QFile records(JournalFilePath());
  const bool open = records.open(QIODevice::ReadOnly);
  for (const ClublogItem& item : accepted) {
    if (!item.storedCallsign.isEmpty()) {
      calls.insert(item.storedCallsign);
    } else {
      if (open) calls.insert(StoredCallsign(records, item.index));
      const JournalRecord own = RecordFromQso(item.qso);
      calls.insert(JournalFieldChars(own.bytes.data(), colCallsign).toByteArray());
    }
    byKey.insert(item.key(), &item);
  }
  const JournalQsos journal =
      ReadJournalQsos([&calls](QByteArrayView stored) { return calls.contains(stored.toByteArray()); });
  if (!journal.error.isEmpty()) {
    m.result.error = journal.error;
    return m;
  }
  std::vector<SentMark> marks;
  for (const JournalQso& q : journal.qsos) {
    const ClublogItem probe{q.index, q.occurrence, q.qso, {}};
    const auto it = byKey.constFind(probe.key());
    // The same QSO as sent: what Club Log got is what the journal holds.
    if (it == byKey.cend() || (*it)->qso != q.qso || q.qso.clublog.sent == "Y") continue;
    marks.push_back({q.index, q.occurrence, {}, {}});
  }
  m.result = MarkQsosSent(QslRouteKind::Clublog, marks, today, beforeChange);
  if (m.result.ok) m.marked = int(marks.size());
  return m;
}
