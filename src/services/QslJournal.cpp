/*
 * Applies one file of confirmations to the stored journal. ApplyQslFile reads the file, loads the
 * QSOs whose call key occurs in it, lets PlanQslApply decide over plain values and passes the new
 * marks to ConfirmQsos. A failed step returns before the next one, and marking comes last, so an
 * error in the file or in reading the journal is reported before anything is marked.
 */
#include "services/QslJournal.h"

#include "platform/CodePage.h"
#include "qso/BandPlan.h"
#include "store/QsoConfirm.h"

#include <QCoreApplication>
#include <QHash>

namespace {

// V counts like Y, so a QSO with either is reported as confirmed already and not marked again.
bool Received(const QslRoute& route) { return route.received == "Y" || route.received == "V"; }

QslJournalQso JournalSide(qint64 index, const Qso& qso, QslService service) {
  QslJournalQso q;
  q.index = index;
  q.values.callsign = qso.callsign;
  q.values.band = BandByName(QByteArrayView(qso.band));
  // The same fallback from band to frequency as QslMatchValuesOf() uses, so both sides of a match
  // get their band alike.
  if (q.values.band < 0 && qso.hz > 0) q.values.band = BandOfHz(qso.hz);
  q.values.mode = qso.mode.mode;
  q.values.submode = qso.mode.submode;
  q.values.hasStart = qso.start.isValid();
  if (q.values.hasStart) q.values.startUtc = qso.start.toSecsSinceEpoch();
  // Only the file's own service counts: a QSO confirmed through eQSL can still be newly confirmed
  // by LoTW.
  q.confirmed = Received(service == QslService::Lotw ? qso.lotw : qso.eqsl);
  return q;
}

}  // namespace

QslApplyResult ApplyQslFile(const QString& path, const QDate& today, bool requireComplete,
                            const std::function<void()>& beforeChange) {
  QslApplyResult r;
  r.file = ReadQslFile(path, today);
  if (!r.file.error.isEmpty()) {
    r.error = r.file.error;
    return r;
  }
  if (requireComplete && !r.file.complete) {
    r.error = QCoreApplication::translate("QslJournal", "%1: файл пришёл не целиком; журнал не изменён.")
                  .arg(QslServiceName(r.file.service));
    return r;
  }
  const QSet<QString> keys = QslCallKeys(r.file.confirmations);
  QSet<QByteArray> asciiKeys;  // the same keys as bytes, for the records' ASCII callsigns
  asciiKeys.reserve(keys.size());
  for (const QString& k : keys) {
    const QByteArray bytes = k.toLatin1();
    QByteArray same;
    // Latin-1 has no Cyrillic, so such a key does not come back equal and stays out of this set;
    // the text lookup below covers it.
    if (CallKeyAscii(bytes, &same) && QString::fromLatin1(bytes) == k) asciiKeys.insert(bytes);
  }
  QByteArray scratch;
  const JournalQsos journal = ReadJournalQsos([&](QByteArrayView stored) {
    // Callsigns that CallKeyAscii() accepts are compared as bytes, without building a QString; the
    // others are decoded from code page 1251 and looked up as text.
    if (CallKeyAscii(stored, &scratch)) return asciiKeys.contains(scratch);
    return keys.contains(CallKey(FromCp1251(stored.toByteArray())));
  });
  if (!journal.error.isEmpty()) {
    r.error = journal.error;
    return r;
  }
  r.companionProblem = journal.companionProblem;
  std::vector<QslJournalQso> side;
  side.reserve(journal.qsos.size());
  QHash<qint64, quint32> occurrence;
  for (const JournalQso& q : journal.qsos) {
    side.push_back(JournalSide(q.index, q.qso, r.file.service));
    // Zeros need no entry, because value() returns 0 for an index that is absent.
    if (q.occurrence > 0) occurrence.insert(q.index, q.occurrence);
  }
  r.plan = PlanQslApply(r.file.confirmations, side);

  std::vector<ConfirmMark> marks;
  marks.reserve(r.plan.newly.size());
  for (const QslPlan::Mark& m : r.plan.newly) marks.push_back({m.index, occurrence.value(m.index), m.receivedOn});
  const ConfirmResult done = ConfirmQsos(r.file.service == QslService::Lotw ? QslRouteKind::Lotw : QslRouteKind::Eqsl,
                                         marks, beforeChange);
  // The plan stays filled after a failure here, so callers must look at ok before they report its
  // numbers.
  if (!done.ok) {
    r.error = done.error;
    return r;
  }
  r.ok = true;
  return r;
}
