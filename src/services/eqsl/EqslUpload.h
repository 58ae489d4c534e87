#pragma once
#include "services/QslDownload.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <atomic>
#include <functional>
#include <vector>

// Uploads to eQSL: ImportADIF.cfm takes the ADIF file of the QSOs not yet sent (QslUpload.h) as
// a form upload (multipart/form-data: EQSL_USER, EQSL_PSWD and the file as Filename) and answers
// with a short web page: "Result: N out of M records added", a "Warning: ... Bad record: ..."
// line for each record it did not add (a duplicate is one it already has), or "Error: ..."
// (a wrong password, among others) when it took nothing.

// What the answer page says.
struct EqslUploadPage {
  enum Kind { Result, Refused, Unexpected } kind = Unexpected;
  int added = -1, total = -1;  // Result: "N out of M records added"
  QStringList duplicates;      // "Warning: ... Duplicate" lines: records eQSL already has
  QStringList rejected;        // other "Bad record" warnings and "Error:" lines beside a result
  QString reason;              // Refused: the page's error line
};
EqslUploadPage ReadEqslUploadPage(const QByteArray& page);

// Which of the handed QSOs (`calls`, in the file's order) eQSL took: added, or a duplicate of
// one it has. When every record is accounted for, all; when the rejected ones can be told by the
// callsign each warning names, all but those (every QSO with such a callsign stays unsent); else
// none, with `why` (sending again is harmless: eQSL answers a duplicate, and the next upload
// marks it).
std::vector<bool> EqslTaken(const EqslUploadPage& page, const QStringList& calls, QString* why);

// The form's body: the login and the file. `boundary` separates the parts.
QByteArray EqslUploadBody(const QString& user, const QString& password, const QByteArray& adi, const QByteArray& boundary);

struct EqslUploadResult {
  bool ok = false;         // eQSL answered with a result (or there was nothing to send)
  bool cancelled = false;
  bool loginRefused = false;  // eQSL refused the login: the password is not to be used again
  int handed = 0, marked = 0;
  QString message;  // names eQSL and what happened; never the password
  QString companionProblem;
};

struct EqslUploadOptions {
  QUrl url;
  int timeoutMs = 60'000;                       // a request without a byte for this long is given up
  const std::atomic<bool>* cancel = nullptr;    // set: the request is stopped, nothing marked
  std::function<void(qint64 sent, qint64 total)> progress;  // bytes of the file sent, on the caller's thread
  std::function<void()> beforeChange;           // just before QSOs are marked (a backup)
};

// Finds the QSOs to send, posts them, and marks sent (EQSL_QSL_SENT Y, EQSL_QSLSDATE `today`)
// those eQSL took, through the store's one-unit change. Blocks (its own event loop runs the
// request): call it from a worker or the command line.
EqslUploadResult UploadToEqsl(const QslLogin& login, const QDate& today, const EqslUploadOptions& options);
