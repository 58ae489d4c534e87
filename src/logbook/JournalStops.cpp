/*
 * Turns a store failure into a program stop with a message, and tells the caller by the returned
 * true to abandon its operation.
 */
#include "logbook/JournalStops.h"

#include "platform/RecordFile.h"
#include "ui/FileFailure.h"

#include <QCoreApplication>
#include <QDir>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// The code's text, then the file and the system's reason of the step that failed.
QString FailureWithCause(JournalFailure code) {
  QString text = JournalFailureText(code);
  const FileFailure& cause = LastFileFailure();
  // Running out of memory is no file's fault, so a file failure remembered from elsewhere must not
  // be named as its cause.
  if (code != JournalFailure::NoMemory && !cause.path.isEmpty())
    text += u"\n"_s + QDir::toNativeSeparators(cause.path) + u": "_s +
            QString::fromLocal8Bit(std::strerror(cause.err));
  return text;
}

}  // namespace

bool Stopped(JournalFailure code) { return StopOnFailure(code, &FailureWithCause); }

bool Stopped(const StoreFailure& f) {
  // A unit problem takes precedence over the code; without one, the code alone decides, including
  // whether anything failed.
  if (f.unitProblem.isEmpty()) return Stopped(f.code);
  FatalStop(QCoreApplication::translate("JournalStops", "Не могу записать данные журнала.\n%1")
                .arg(f.unitProblem));
  return true;
}
