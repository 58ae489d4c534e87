// Adds, edits or deletes records of journal.dat or freq.dat in the given AppDir as the program
// does (MIX: add, edit, delete or all), without end. Once it has read the file a second thread
// waits DELAY microseconds and kills the process with SIGKILL, wherever its work then is.
// Before each operation it writes "B n" and after it returned "C n" to its standard output,
// unbuffered, so that the test knows which operations were confirmed.
//   crashworker APPDIR journal|freq SEED MIX DELAY
#include "CrashPlan.h"
#include "freqdb/FreqFile.h"
#include "store/JournalFile.h"
#include "platform/AppDir.h"

#include <QCoreApplication>
#include <QFile>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

void Say(char what, int n) {
  char line[32];
  const int len = std::snprintf(line, sizeof line, "%c %d\n", what, n);
  if (::write(1, line, size_t(len)) != len) _exit(4);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 6) {
    std::fprintf(stderr, "usage: crashworker APPDIR journal|freq SEED add|edit|delete|all DELAY\n");
    return 2;
  }
  AppDir = QString::fromLocal8Bit(argv[1]);
  const CrashFile file = QByteArray(argv[2]) == "journal" ? CrashFile::Journal : CrashFile::Freq;
  std::mt19937 rng(std::uint32_t(atoll(argv[3])));
  const int size = CrashRecordSize(file);
  const QByteArray mixName(argv[4]);
  const CrashMix mix = mixName == "add"    ? CrashMix::Add
                       : mixName == "edit" ? CrashMix::Edit
                       : mixName == "delete" ? CrashMix::Delete
                                             : CrashMix::All;
  const long long delayUs = atoll(argv[5]);

  // The journal's records in memory, as the window keeps them for a delete.
  QByteArray records;
  if (file == CrashFile::Journal) {
    if (ReadJournal({{}, [&](qint64, const char* r, qint64 n) { records.append(r, n * size); }}) !=
        JournalFailure::None)
      return 3;
  } else {
    QFile f(FreqFilePath());
    if (!f.open(QIODevice::ReadOnly)) return 3;
    records = f.readAll();
  }
  Say('R', 0);
  std::thread([delayUs] {
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
    ::kill(::getpid(), SIGKILL);
  }).detach();
  for (int n = 0;; ++n) {
    const CrashOp op = NextCrashOp(rng, file, mix, records.size() / size, 1000000 + n);
    const QByteArray rec = CrashRecord(file, op.serial);
    Say('B', n);
    bool ok = false;
    if (file == CrashFile::Journal) {
      JournalRecord r;
      std::copy(rec.begin(), rec.end(), r.bytes.begin());
      switch (op.kind) {
        case CrashOp::Add: ok = AppendRecord(r) == JournalFailure::None; break;
        case CrashOp::Edit: ok = ReplaceRecord(op.index, r) == JournalFailure::None; break;
        case CrashOp::Delete: {
          QByteArray after = records;
          ApplyCrashOp(file, &after, op);
          ok = RewriteJournal(after.constData(), after.size() / size) == JournalFailure::None;
          break;
        }
      }
    } else {
      const char* at = records.constData() + op.index * size;
      switch (op.kind) {
        case CrashOp::Add: {
          ok = AppendFreqRecord(UnpackFreqField(rec.constData(), ffCategory),
                                UnpackFreqRow(rec.constData())) == FreqFailure::None;
          break;
        }
        case CrashOp::Delete: {
          bool removed = false;
          ok = DeleteFreqRecord(UnpackFreqField(at, ffCategory), UnpackFreqRow(at), nullptr,
                                &removed) == FreqFailure::None && removed;
          break;
        }
        case CrashOp::Edit: break;
      }
    }
    if (!ok) return 5;
    ApplyCrashOp(file, &records, op);
    Say('C', n);
  }
}
