// One change of the journal and its companion as the program makes it, killed (SIGKILL) just
// before the chosen run of a file step, for the crash tests of the two files as one unit.
//   unitcrash APPDIR OP STEP NTH     OP: import, add, edit, delete, restore; STEP "none": no kill
// Import reads APPDIR/more.adi; restore takes the oldest backup. Exit 0 when the change was
// made, 1 (and the reason on standard error) when it failed.
#include "store/AdifCompanion.h"
#include "exchange/AdifExchange.h"
#include "backup/Backup.h"
#include "store/JournalFile.h"
#include "platform/AppDir.h"
#include "platform/FileUnit.h"
#include "KillAtStep.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {

QByteArray Journal() {
  QFile f(JournalFilePath());
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

JournalView View(const QByteArray& bytes) {
  return {bytes.size() / kJournalRecordSize, [&bytes](qint64 i) { return bytes.constData() + i * kJournalRecordSize; }};
}

int Done(FileUnit& unit, const QString& problem) {
  if (!problem.isEmpty() && unit.failedStep()) {
    std::fprintf(stderr, "%s\n", qPrintable(problem));
    return 1;
  }
  if (!unit.commit()) {
    std::fprintf(stderr, "%s\n", qPrintable(unit.errorText()));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 5) {
    std::fprintf(stderr, "usage: unitcrash APPDIR OP STEP NTH\n");
    return 2;
  }
  AppDir = QString::fromLocal8Bit(argv[1]);
  const QByteArray op = argv[2];
  const QByteArray journal = Journal();
  const qint64 index = 5;  // the record edited or deleted
  KillAtStep(QString::fromLocal8Bit(argv[3]), atoi(argv[4]));

  if (op == "import") {
    const AdifImportResult r = ImportAdif(AppDir + "/more.adi");
    if (!r.ok) std::fprintf(stderr, "%s\n", qPrintable(r.error));
    return r.ok ? 0 : 1;
  }
  if (op == "restore") {
    const BackupOutcome r = RestoreBackup(ListBackups().last().folder);
    if (!r.ok) std::fprintf(stderr, "%s\n", qPrintable(r.reason));
    return r.ok ? 0 : 1;
  }
  FileUnit unit;
  if (op == "add") {
    JournalTexts t;
    t[colDate] = "2.1.24";
    t[colTime] = "8:00";
    t[colFrequency] = "14 200.00";
    t[colCallsign] = "UA3NEW";
    const JournalRecord r = PackRecord(t, false);
    const QByteArray after = journal + QByteArray(r.bytes.data(), kJournalRecordSize);
    const QString problem = CompanionAfterAdd(unit, View(after), AdifMode{"SSB", "USB"});
    unit.write(JournalFilePath(), journal.size(), QByteArray(r.bytes.data(), kJournalRecordSize));
    return Done(unit, problem);
  }
  if (op == "edit") {
    const QByteArray before = journal.mid(index * kJournalRecordSize, kJournalRecordSize);
    JournalTexts t = UnpackRecord(before.constData());
    t[colCallsign] = "UA9EDIT";
    const JournalRecord r = PackRecord(t, false);
    QByteArray after = journal;
    after.replace(index * kJournalRecordSize, kJournalRecordSize, QByteArray(r.bytes.data(), kJournalRecordSize));
    const QString problem = CompanionAfterEdit(unit, View(after), index, before.constData());
    unit.write(JournalFilePath(), index * kJournalRecordSize, QByteArray(r.bytes.data(), kJournalRecordSize));
    return Done(unit, problem);
  }
  if (op == "delete") {
    const QByteArray deleted = journal.mid(index * kJournalRecordSize, kJournalRecordSize);
    QByteArray after = journal;
    after.remove(index * kJournalRecordSize, kJournalRecordSize);
    const QString problem = CompanionAfterDelete(unit, View(after), index, deleted.constData());
    if (RewriteJournal(unit, after.constData(), after.size() / kJournalRecordSize) != JournalFailure::None) {
      std::fprintf(stderr, "%s\n", qPrintable(unit.errorText()));
      return 1;
    }
    return Done(unit, problem);
  }
  std::fprintf(stderr, "unknown operation\n");
  return 2;
}
