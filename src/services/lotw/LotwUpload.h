#pragma once
#include "adif/AdifRecord.h"
#include "qso/Qso.h"
#include "services/QslUpload.h"
#include "store/QsoConfirm.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

// Uploads to LoTW go through TrustedQSL's `tqsl` in batch mode: the QSOs not yet sent (or
// edited since they were) are written to a temporary ADIF file that tqsl signs with the
// station location of [LOTW] Location= and uploads. tqsl is a GTK program: it needs a display
// even in batch mode, and without -l it would stop at a dialog, so a location is required.

// A fingerprint of the fields LoTW matches by (QslUpload.h).
inline QByteArray LotwUploadPrint(const Qso& qso) { return QslUploadPrint(qso); }
inline QByteArray LotwUploadPrint(const AdifRecord& qso) { return QslUploadPrint(qso); }
// Whether `qso` is to be uploaded: not sent yet (no state, R or Q), or sent and changed since
// (its kept fingerprint differs). N (do not send) and I (invalid) are left alone, as is a QSO
// marked sent by another program (no fingerprint).
inline bool LotwUploadWanted(const Qso& qso) { return QslUploadWanted(QslService::Lotw, qso); }

// tqsl's arguments: no date dialog, upload, compliant QSOs only (neither already uploaded nor
// out of the certificate's dates), the station location, the file, then -x (batch, last).
QStringList TqslArguments(const QString& location, const QString& adifPath);
// What tqsl's exit code means, as the user reads it.
QString TqslExitText(int code);
// The text after "Final Status:" on the last line of tqsl's standard error that has one.
QString TqslFinalStatus(const QByteArray& standardError);

// The QSOs to upload, found in the journal on the disk, and the ADIF file to hand over.
using LotwPending = QslPending;
inline LotwPending FindLotwUploads() { return FindQslUploads(QslService::Lotw); }

struct LotwUploadResult {
  bool ok = false;       // tqsl accepted the QSOs (exit 0), or there was nothing to send
  int handed = 0;        // QSOs handed to tqsl
  int marked = 0;        // QSOs marked sent
  int exitCode = -1;     // tqsl's, -1: it did not run to its end
  bool cancelled = false;
  QString message;       // for the user: what happened, with tqsl's final status
  QString companionProblem;
};

// Finds the QSOs to upload, runs `program` (tqsl) on them and, only on its exit 0, marks them
// sent on `today` through the store; `beforeChange` runs just before (a backup). Blocks until
// tqsl ends: call it from a worker or the command line. `cancel`, once set (from any thread),
// ends tqsl and marks nothing.
LotwUploadResult UploadToLotw(const QString& location, const QDate& today, const QString& program = QStringLiteral("tqsl"),
                              const std::function<void()>& beforeChange = {},
                              const std::atomic<bool>* cancel = nullptr);
