#pragma once
#include "adif/AdifRecord.h"
#include "qso/Qso.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

// The store's side of applying confirmations from an online QSL service: the QSOs a file of
// confirmations is matched against, and the change that marks the matched ones confirmed.
// Both work on the files (journal.dat and the companion), as an import does: the window loads
// what changed afterwards.

// The QSL routes a service's confirmation sets (Club Log: only its upload's state).
enum class QslRouteKind { Lotw, Eqsl, Clublog };

struct JournalQso {
  qint64 index;         // the record
  quint32 occurrence;   // records before it with the same stored date, time and callsign
  Qso qso;
};

struct JournalQsos {
  QString error;             // journal.dat could not be read
  QString companionProblem;  // the companion could not be read: the records alone count
  std::vector<JournalQso> qsos;  // in journal order
};

// Every QSO whose callsign passes `wanted` (the record's stored characters, Windows-1251: most
// records are passed over without a text made of them), with what its companion row adds
// (exact frequency, mode and submode, seconds, the routes' states).
JournalQsos ReadJournalQsos(const std::function<bool(QByteArrayView storedCallsign)>& wanted);

// What a QSL route counts as sent, for finding the QSOs to upload to it.
struct UnsentRule {
  QByteArray sentField;   // the route's sent state: "LOTW_QSL_SENT", "EQSL_QSL_SENT"
  QByteArray printField;  // the companion field that keeps the fingerprint of what was sent
  // The fingerprint of a QSO as it is now. It reads only the callsign, the start, the
  // frequency, the band and the mode.
  std::function<QByteArray(const Qso&)> print;
  // The same for the QSO that ADIF fields make (print(QsoFromAdif(fields))), without making
  // it: the first pass gives it the fields of AdifKeyFieldsFromJournal with the row's merged in.
  std::function<QByteArray(const AdifRecord&)> printOfFields;
  // Where given, a record it refuses is passed over before its state is read or its QSO made
  // (Club Log's real time passes over the QSOs from before it was switched on).
  std::function<bool(const char* record)> recordWanted;
};

// Whether `qso` is to be sent by `rule`: not sent yet (no state, R, Q or any other), or sent
// (Y) and changed since (the fingerprint it keeps differs from its own). N (do not send) and
// I (invalid) are left alone, as is a QSO marked sent by another program (no fingerprint).
bool UnsentWanted(const UnsentRule& rule, const QByteArray& sentState, const Qso& qso);

// The QSOs of the journal with a start that `rule` counts as not yet sent (UnsentWanted), in
// journal order. A first pass over the stored bytes and the companion rows decides from the
// route's state and the kept fingerprint; a whole QSO is made only of the records to send.
JournalQsos ReadUnsentQsos(const UnsentRule& rule);

// The same handed over as they are made, so that no more than a batch of them is held: the
// records go in batches, and a batch's QSOs are made by UnsentWorkers() workers at once, each a
// slice of the batch, worker 0 the first. `take(worker, qso)` runs on that worker's thread, in
// journal order within the slice; `batchDone()` runs on the caller's thread once all workers
// are through a batch: the takes of worker 0, then 1, ... are the batch's QSOs in journal
// order. An empty text, or why journal.dat could not be read (nothing was taken then).
using UnsentTake = std::function<void(size_t worker, JournalQso&& qso)>;
size_t UnsentWorkers();
QString ReadUnsentQsos(const UnsentRule& rule, const UnsentTake& take, const std::function<void()>& batchDone,
                       QString* companionProblem);

struct ConfirmMark {
  qint64 index;         // the record
  quint32 occurrence;   // as ReadJournalQsos gave it
  QDate receivedOn;     // the service's day of confirmation
};

struct ConfirmResult {
  bool ok = false;
  QString error;  // !ok: what failed; nothing changed
};

// Each marked record gets the route's received state Y and its day (LOTW_QSL_RCVD and
// LOTW_QSLRDATE, or EQSL_QSL_RCVD and EQSL_QSLRDATE), kept in the companion and exported with
// the QSO; journal.dat stays byte for byte, so the paper QSL flag stays the user's. The
// companion is written anew through a temporary file and takes effect as one FileUnit change;
// `beforeChange` runs just before (a backup). Rows that belong to no record are not kept.
ConfirmResult ConfirmQsos(QslRouteKind route, const std::vector<ConfirmMark>& marks,
                          const std::function<void()>& beforeChange = {});

struct SentMark {
  qint64 index;        // the record
  quint32 occurrence;  // as ReadJournalQsos gave it
  // A companion field that keeps what was sent (a fingerprint), so that a QSO edited after
  // its upload is offered again; empty: none.
  QByteArray printField, print;
};

// Each marked record gets the route's sent state Y and the day (LOTW_QSL_SENT and
// LOTW_QSLSDATE, EQSL_..., or CLUBLOG_QSO_UPLOAD_STATUS and _DATE), kept in the companion as ConfirmQsos keeps a confirmation.
ConfirmResult MarkQsosSent(QslRouteKind route, const std::vector<SentMark>& marks, const QDate& sentOn,
                           const std::function<void()>& beforeChange = {});

// Told of the records ConfirmQsos or MarkQsosSent marked, once the change took effect, on the
// thread that made it: `sent` for MarkQsosSent, else received. The window's store listens
// (QsoStore::followRouteMarks), so that whatever confirms or uploads, the grid, the statistics
// and the backups follow.
using RouteMarksListener = std::function<void(QslRouteKind route, bool sent, const QList<qint64>& records)>;
// Replaces the listener; an empty one: nobody.
void SetRouteMarksListener(RouteMarksListener listener);
