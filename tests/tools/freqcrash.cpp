// Deletes one record of freq.dat in the given AppDir as the program does, and kills itself
// with SIGKILL just before the chosen run of a file step, for the crash tests.
//   freqcrash APPDIR STEP NTH CATEGORY FREQUENCY MODE DESCRIPTION   (STEP "none" runs to the end)
#include "freqdb/FreqFile.h"
#include "platform/AppDir.h"
#include "platform/RecordFile.h"

#include <QCoreApplication>
#include <QMap>
#include <csignal>
#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 8) {
    std::fprintf(stderr, "usage: freqcrash APPDIR STEP NTH CATEGORY FREQUENCY MODE DESCRIPTION\n");
    return 2;
  }
  const QStringList a = QCoreApplication::arguments();
  AppDir = a[1];
  const QMap<QString, FileStep> steps = {
      {"open", FileStep::Open},   {"read", FileStep::Read},     {"create", FileStep::Create},
      {"write", FileStep::Write}, {"sync", FileStep::Sync},     {"close", FileStep::Close},
      {"rename", FileStep::Rename}, {"syncfolder", FileStep::SyncFolder}};
  if (steps.contains(a[2])) {
    const FileStep step = steps.value(a[2]);
    const int nth = a[3].toInt();
    auto seen = std::make_shared<int>(0);
    SetFileStepHook([step, nth, seen](FileStep s) {
      if (s == step && ++*seen == nth) ::raise(SIGKILL);
      return true;
    });
  }
  bool removed = false;
  const FreqFailure rc = DeleteFreqRecord(a[4], {a[5], a[6], a[7]}, nullptr, &removed);
  if (rc != FreqFailure::None) return 10 + int(rc);
  return removed ? 0 : 1;
}
