#pragma once
#include "qso/Qso.h"
#include "store/QsoConfirm.h"

#include <QDate>
#include <QString>
#include <vector>

// What Club Log is still to get: the QSOs of the journal whose Club Log state is not sent.
// The queue lives in the files themselves, so it survives a restart and a QSO not yet
// accepted is never lost; marking an accepted QSO sent takes it out.

struct ClublogItem {
  qint64 index = -1;        // the record, when it was read
  quint32 occurrence = 0;   // records before it with the same stored date, time and callsign
  Qso qso;
  QByteArray storedCallsign;  // as the record holds it (Windows-1251, cut to its field); empty: not looked up
  // The same QSO in a queue (the record may have moved since).
  QString key() const;
};

// Not sent yet: any state but Y (sent), N (do not send) and I (invalid); a record without a
// readable date is no QSO to send.
bool ClublogWanted(const Qso& qso);

struct ClublogPending {
  QString error;             // journal.dat could not be read
  QString companionProblem;  // the companion could not be read: the records alone count
  std::vector<ClublogItem> items;
};
// Every QSO of the journal still to send, in journal order; with `from` valid, none whose record
// plainly starts before it: those are passed over before a QSO is made of them.
ClublogPending FindClublogPending(const QDateTime& from = QDateTime());
// Record `index` when it is still to send (a QSO just logged).
ClublogPending FindClublogRecord(qint64 index);

struct ClublogMarked {
  ConfirmResult result;
  int marked = 0;  // QSOs found in the journal and marked
};
// The accepted QSOs get CLUBLOG_QSO_UPLOAD_STATUS=Y and CLUBLOG_QSO_UPLOAD_DATE=`today` as one
// change of the companion. Each is looked up again first (records may have moved, or gone: a
// QSO deleted since is not marked).
ClublogMarked MarkClublogSent(const std::vector<ClublogItem>& accepted, const QDate& today,
                              const std::function<void()>& beforeChange = {});
