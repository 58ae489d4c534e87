/*
 * Matches confirmations to journal QSOs in memory and words the outcome, as a summary and as an
 * ADI file of those left over. PlanQslApply groups the journal by call key, lets MatchConfirmation
 * choose within a group and sorts each confirmation into newly, already or unmatched. The two
 * output functions then read that plan. Its unmatched numbers are positions in the confirmations
 * it was made from, so a plan must stay paired with its own QslFile.
 */
#include "services/QslApply.h"

#include "adif/AdifWriter.h"

#include <QCoreApplication>
#include <QHash>
#include <algorithm>

QSet<QString> QslCallKeys(const std::vector<QslConfirmation>& confirmations) {
  QSet<QString> keys;
  keys.reserve(qsizetype(confirmations.size()));
  for (const QslConfirmation& c : confirmations) keys.insert(CallKey(c.match.callsign));
  return keys;
}

QslPlan PlanQslApply(const std::vector<QslConfirmation>& confirmations, const std::vector<QslJournalQso>& journal) {
  QHash<QString, std::vector<int>> byKey;  // call key -> positions in `journal`
  for (size_t i = 0; i < journal.size(); ++i) byKey[CallKey(journal[i].values.callsign)].push_back(int(i));

  QslPlan plan;
  QHash<qint64, QDate> marked;  // journal index -> receipt day
  std::vector<QslMatchValues> candidates;
  for (size_t c = 0; c < confirmations.size(); ++c) {
    const auto it = byKey.constFind(CallKey(confirmations[c].match.callsign));
    int found = -1;
    if (it != byKey.cend()) {
      candidates.clear();
      for (int j : *it) candidates.push_back(journal[size_t(j)].values);
      const int k = MatchConfirmation(confirmations[c].match, candidates);
      // k counts within this key's candidates, not within the journal: with positions {4, 9} and k
      // = 1 the QSO found is journal[9].
      if (k >= 0) found = (*it)[size_t(k)];
    }
    if (found < 0) {
      plan.unmatched.push_back(int(c));
      continue;
    }
    const QslJournalQso& qso = journal[size_t(found)];
    // A second confirmation of a QSO marked earlier in this loop ends here, so the receipt day of
    // the first one in the file stands.
    if (qso.confirmed || marked.contains(qso.index)) {
      ++plan.already;
      continue;
    }
    marked.insert(qso.index, confirmations[c].receivedOn);
  }
  plan.newly.reserve(size_t(marked.size()));
  for (auto it = marked.cbegin(); it != marked.cend(); ++it) plan.newly.push_back({it.key(), it.value()});
  // QHash iterates in no fixed order; sorting by index brings back the journal order that the plan
  // promises.
  std::sort(plan.newly.begin(), plan.newly.end(),
            [](const QslPlan::Mark& a, const QslPlan::Mark& b) { return a.index < b.index; });
  return plan;
}

QString QslSummaryText(const QslFile& file, const QslPlan& plan) {
  QString text = QCoreApplication::translate("QslApply", "%1: новых подтверждений: %2, уже подтверждённых: %3, не найдено в журнале: %4")
                     .arg(QslServiceName(file.service))
                     .arg(plan.newly.size())
                     .arg(plan.already)
                     .arg(plan.unmatched.size());
  if (!file.complete)
    text += u'\n' + QCoreApplication::translate("QslApply", "Файл неполный (загрузка прервана?): применены только подтверждения, прочитанные целиком.");
  return text;
}

namespace {

// The length counts the bytes of the value, as ADIF requires: PROGRAMID with "LoTW" is written as
// <PROGRAMID:4>LoTW. Text must therefore be encoded before it comes here.
void HeaderField(QByteArray& out, QByteArrayView name, QByteArrayView value) {
  out += '<' + name.toByteArray() + ':' + QByteArray::number(value.size()) + '>' + value.toByteArray() + "\r\n";
}

}  // namespace

QByteArray QslUnmatchedAdi(const QslFile& file, const QslPlan& plan, const QDateTime& nowUtc) {
  // The service's own PROGRAMID stays, so that the file is read again as what it is: the
  // service's records, applied once more after the journal got the missing QSOs.
  QByteArray out = QCoreApplication::translate("QslApply", "Подтверждения %1, не найденные в журнале (Marlox, %2 UTC)")
                       .arg(QslServiceName(file.service), nowUtc.toString(u"yyyy-MM-dd HH:mm:ss"))
                       .toUtf8() +
                   "\r\n";
  HeaderField(out, "ADIF_VER", kAdifVersion);
  HeaderField(out, "PROGRAMID", file.programId.isEmpty() ? QByteArrayView(kProgramId) : QByteArrayView(file.programId));
  HeaderField(out, "CREATED_TIMESTAMP", AdifTimestamp(nowUtc));
  // ReadQslFile looks for this count and for the end mark written below; a LoTW file with neither
  // is taken as incomplete.
  if (file.service == QslService::Lotw) HeaderField(out, "APP_LoTW_NUMREC", QByteArray::number(qsizetype(plan.unmatched.size())));
  out += "<EOH>\r\n";
  AdiWriter writer(false);
  for (int c : plan.unmatched) writer.append(out, file.confirmations[size_t(c)].fields);
  if (file.service == QslService::Lotw) out += "<APP_LoTW_EOF>\r\n";
  return out;
}
