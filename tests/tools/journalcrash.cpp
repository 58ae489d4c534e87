// Deletes one record of the journal in the given AppDir as the program does, and kills itself
// with SIGKILL just before the chosen run of a file step, for the crash tests of the journal.
//   journalcrash APPDIR STEP NTH INDEX     (STEP "none" runs to the end)
#include "store/JournalFile.h"
#include "platform/AppDir.h"
#include "KillAtStep.h"

#include <QCoreApplication>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 5) {
    std::fprintf(stderr, "usage: journalcrash APPDIR STEP NTH INDEX\n");
    return 2;
  }
  AppDir = QString::fromLocal8Bit(argv[1]);
  const QString stepName = QString::fromLocal8Bit(argv[2]);
  const int nth = atoi(argv[3]);
  const qint64 index = atoll(argv[4]);

  std::vector<char> records;
  const JournalFailure read = ReadJournal(
      {{}, [&](qint64, const char* r, qint64 n) { records.insert(records.end(), r, r + n * kJournalRecordSize); }});
  if (read != JournalFailure::None) return 3;
  records.erase(records.begin() + index * kJournalRecordSize,
                records.begin() + (index + 1) * kJournalRecordSize);

  KillAtStep(stepName, nth);
  const JournalFailure rc =
      RewriteJournal(records.data(), qint64(records.size()) / kJournalRecordSize);
  return rc == JournalFailure::None ? 0 : 10 + int(rc);
}
