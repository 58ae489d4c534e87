// Deletes one record of freq.dat in the given AppDir as the program does, and kills itself
// with SIGKILL just before the chosen run of a file step, for the crash tests.
//   freqcrash APPDIR STEP NTH CATEGORY FREQUENCY MODE DESCRIPTION   (STEP "none" runs to the end)
#include "freqdb/FreqFile.h"
#include "platform/AppDir.h"
#include "KillAtStep.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 8) {
    std::fprintf(stderr, "usage: freqcrash APPDIR STEP NTH CATEGORY FREQUENCY MODE DESCRIPTION\n");
    return 2;
  }
  const QStringList a = QCoreApplication::arguments();
  AppDir = a[1];
  KillAtStep(a[2], a[3].toInt());
  bool removed = false;
  const FreqFailure rc = DeleteFreqRecord(a[4], {a[5], a[6], a[7]}, nullptr, &removed);
  if (rc != FreqFailure::None) return 10 + int(rc);
  return removed ? 0 : 1;
}
