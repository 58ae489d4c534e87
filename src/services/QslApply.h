#pragma once
#include "services/QslFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <vector>

// What a file of confirmations does to the journal, decided over plain values before anything
// is written: which QSOs become confirmed by the service, which were so already, and which
// confirmations match no QSO.

struct QslJournalQso {
  qint64 index = 0;        // in the journal
  QslMatchValues values;
  bool confirmed = false;  // the service's received state is Y already
};

struct QslPlan {
  struct Mark {
    qint64 index;
    QDate receivedOn;
  };
  std::vector<Mark> newly;     // in journal order, each QSO once
  qint64 already = 0;          // confirmations of QSOs confirmed already (or twice in the file)
  std::vector<int> unmatched;  // indices into the file's confirmations, in file order
};

// The call keys (CallKey) of the confirmations: a QSO with another key matches none of them,
// so the journal's side need hold only the QSOs with one of these.
QSet<QString> QslCallKeys(const std::vector<QslConfirmation>& confirmations);

// `journal`: at least every QSO whose callsign has one of QslCallKeys, in journal order.
QslPlan PlanQslApply(const std::vector<QslConfirmation>& confirmations, const std::vector<QslJournalQso>& journal);

// One line a script can read: the service, newly confirmed, already confirmed, unmatched; a
// second line when the file was not whole.
QString QslSummaryText(const QslFile& file, const QslPlan& plan);

// The confirmations that matched no QSO, as an ADI file (as the service sent them).
QByteArray QslUnmatchedAdi(const QslFile& file, const QslPlan& plan, const QDateTime& nowUtc);
