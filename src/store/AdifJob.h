#pragma once
#include "adif/AdifInput.h"
#include "adif/AdifRecord.h"
#include "store/JournalFile.h"
#include "store/CountryFields.h"
#include "store/JournalRecord.h"

#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <functional>
#include <memory>

// Export of the journal to an ADI or ADX file, and import of one into it: the store's
// operations (QsoStore::exportAdif, QsoStore::importAdif), their options and results. Both may
// run on a worker thread; neither touches a widget. While one runs, the journal must not
// change (no add, edit or delete).
//
// Export streams the store's records, merging in the companion, into a temporary file beside
// the target that replaces the target only when it is complete. Import reads the whole file
// first, then writes the journal with the new QSOs through one temporary file, flush and
// rename, with the companion's new entries in the same unit (both files or neither), so that a
// failure, a cancel or a crash part way leaves both as they were.

// Progress and cancel, for a dialog. `progress` is called every few thousand QSOs, from the
// thread doing the work, with done <= total (units are the operation's own; show the
// fraction). Setting `*cancel` stops the work at the next call; nothing is changed then.
struct AdifTaskControl {
  std::function<void(qint64 done, qint64 total)> progress;
  const std::atomic_bool* cancel = nullptr;
};

class CountryTable;

struct AdifExportOptions {
  bool asciiOnly = false;  // ADI only: Cyrillic transliterated, see AdifText.h
  // With a country list: COUNTRY, DXCC, CONT, CQZ and ITUZ from the callsign, where the
  // companion store does not hold the QSO's own values.
  std::shared_ptr<const CountryTable> countries;
};


struct AdifExportSummary {
  qint64 exported = 0;
  qint64 dateOrTimeUnread = 0;   // exported without QSO_DATE or TIME_ON
  qint64 withCompanion = 0;      // QSOs that took fields from the companion store
  qint64 transliterated = 0;     // characters written as ASCII (ASCII only)
  QString companionProblem;      // the store could not be read (fully); derived values used
};

struct AdifImportOptions {
  bool allowDuplicates = false;  // import duplicates instead of skipping them
  // A LoTW report or an eQSL inbox is refused (see AdifKindOf) unless this is set: then its
  // QSOs come in as any others (a log rebuilt from the service).
  bool confirmationsAsQsos = false;
  // Called once the new journal is ready and just before it takes effect: only an import that
  // changes the journal calls it (a backup of the files as they are). From the import's thread.
  std::function<void()> beforeChange;
};

struct AdifImportSummary {
  qint64 read = 0;                  // QSOs in the file
  qint64 imported = 0;
  qint64 duplicatesSkipped = 0;
  qint64 duplicatesImported = 0;    // with allowDuplicates
  qint64 skippedNoCall = 0;
  qint64 skippedNoDate = 0;
  std::array<qint64, kJournalColumns> cut{};  // texts cut to their field, by journal column
  qint64 charactersReplaced = 0;    // stored as "?"
  qint64 timeUnread = 0;            // imported without a time
  qint64 frequencyUnread = 0;       // imported without a frequency: FREQ was no number
  qint64 warningCount = 0;          // the file's own problems, read anyway
  QStringList warnings;             // the first of them, as text
  QString companionProblem;         // the other fields could not be kept
  qint64 recordsBefore = 0;         // journal records before the import; the new ones follow
};

struct AdifExportResult {
  bool ok = false;
  bool cancelled = false;
  QString error;  // when !ok and !cancelled
  AdifExportSummary summary;
};

struct AdifImportResult {
  bool ok = false;
  bool cancelled = false;
  QString error;  // when !ok and !cancelled: journal.dat is as it was
  JournalFailure journalFailure = JournalFailure::None;  // the journal's own code, if that failed
  // What the file is: a file of any kind but Log leaves everything as it was (NoQsos with ok
  // set, the others with AdifKindText as the error).
  AdifFileKind kind = AdifFileKind::Log;
  AdifImportSummary summary;
};

// For a caller that holds no store (the command line, a tool): a store of its own over the
// files in AppDir, loaded, then its exportAdif or importAdif.
AdifExportResult ExportAdif(const QString& path, const AdifExportOptions& options = {},
                            const AdifTaskControl& control = {});
AdifImportResult ImportAdif(const QString& path, const AdifImportOptions& options = {},
                            const AdifTaskControl& control = {});

