#pragma once
// For the crash tools: the process kills itself with SIGKILL just before the `nth` run of the
// named file step ("open", "read", "create", "write", "sync", "close", "rename", "syncfolder", "seek",
// "truncate");
// any other name ("none") lets it run to the end.
#include "platform/RecordFile.h"

#include <QMap>
#include <QString>
#include <csignal>
#include <memory>

inline void KillAtStep(const QString& name, int nth) {
  static const QMap<QString, FileStep> steps = {
      {"open", FileStep::Open},     {"read", FileStep::Read},   {"create", FileStep::Create},
      {"write", FileStep::Write},   {"sync", FileStep::Sync},   {"close", FileStep::Close},
      {"rename", FileStep::Rename}, {"syncfolder", FileStep::SyncFolder}, {"seek", FileStep::Seek},
      {"truncate", FileStep::Truncate}};
  if (!steps.contains(name)) return;
  const FileStep step = steps.value(name);
  auto seen = std::make_shared<int>(0);
  SetFileStepHook([step, nth, seen](FileStep s) {
    if (s == step && ++*seen == nth) ::raise(SIGKILL);
    return true;
  });
}
