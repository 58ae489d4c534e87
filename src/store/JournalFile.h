#pragma once
#include "store/JournalRecord.h"

#include <QString>
#include <QtGlobal>
#include <functional>

// The operations on journal.dat. Each opens the file, does its work and closes it before it
// returns; each checked step that fails ends the operation with its own code, which the
// window side turns into the fatal stop.

// NoMemory: the journal does not fit in memory (at load, or growing it for a new record).
enum class JournalFailure { None, J1, J2, J3, J4, J5, J6, J7, J8, J9, J10, J11, J12, NoMemory };

// The message of a code (J3's has its own line breaks); empty for None. NoMemory's names the
// file and its size.
QString JournalFailureText(JournalFailure code);

// AppDir + "/Data/journal.dat", and the temporary file a rewrite builds beside it.
QString JournalFilePath();
QString JournalTempPath();

JournalFailure CreateJournal();

// Told the number of records first (not called for an empty file), then handed the records in
// file order, several whole records at a time: `first` is the number of the first of them.
struct JournalReceiver {
  std::function<void(qint64 count)> begin;
  std::function<void(qint64 first, const char* records, qint64 n)> take;
};
JournalFailure ReadJournal(const JournalReceiver& receiver);

class LargeBuffer;

// The whole journal into `out` with room for JournalSpareRecords more: a private mapping of the
// file (nothing copied), or, where the system cannot map it, false in `*mapped` and nothing
// done. NoMemory when it does not fit.
JournalFailure MapJournal(LargeBuffer* out, bool* mapped);

// The same after this program rewrote the file from what it holds, to give back the memory that
// changes took and the old file's disk space; not a checked operation: false leaves `out` as
// it was, and the caller goes on with what it has.
bool RemapJournal(LargeBuffer* out);

// The whole journal read into `out` (fresh memory, filled by the reads themselves), for systems
// that cannot map the file. `progress` is told the records read so far; `cancelled` is asked
// between reads and ends the read early (None, `out` partly filled). May run on a worker thread:
// it touches nothing but the file and `out`.
JournalFailure ReadJournalInto(LargeBuffer* out,
                               const std::function<void(qint64 read, qint64 count)>& progress,
                               const std::function<bool()>& cancelled);

// Writes `record` just after the last whole record (over an incomplete tail).
JournalFailure AppendRecord(const JournalRecord& record);

// Writes `record` over record `index`.
JournalFailure ReplaceRecord(qint64 index, const JournalRecord& record);

// Makes the file hold exactly the `count` records at `records` (342 bytes each), each stored so
// that it reads as it did (NormalizeRecord). The new content goes to a temporary file that replaces
// journal.dat only once it is on the disk, so a failure or a crash leaves the old file whole.
// `progress` is told how many records have been written so far.
JournalFailure RewriteJournal(const char* records, qint64 count,
                              const std::function<void(qint64 written)>& progress = {});

class FileUnit;
// The same as a step of `unit` (with the companion's change): the temporary file is written
// now and replaces journal.dat at the unit's commit.
JournalFailure RewriteJournal(FileUnit& unit, const char* records, qint64 count,
                              const std::function<void(qint64 written)>& progress = {});
