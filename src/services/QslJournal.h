#pragma once
#include "services/QslApply.h"
#include "services/QslFile.h"

#include <QDate>
#include <QString>
#include <functional>

// A file of confirmations applied to the journal on the disk: read, matched (QslApply.h), and
// the newly confirmed QSOs marked through the store (QsoConfirm.h). May run on a worker thread.

struct QslApplyResult {
  bool ok = false;
  QString error;  // !ok: why; the journal and its companion are as they were
  QslFile file;
  QslPlan plan;
  QString companionProblem;  // the companion could not be read: matched on the records alone
};

// `today` (UTC) stands for the receipt day an eQSL inbox lacks. `requireComplete`: a file that
// did not come whole is refused (a download), else applied with the summary saying so.
// `beforeChange` runs only when QSOs are to be marked, just before (a backup).
QslApplyResult ApplyQslFile(const QString& path, const QDate& today, bool requireComplete,
                            const std::function<void()>& beforeChange = {});
