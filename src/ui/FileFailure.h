#pragma once
#include "platform/Fatal.h"

#include <QString>

// The window side of a failed file operation: a code other than None becomes the fatal stop
// with the code's text (the handler the main window installs shows it, switches CAT control
// off and ends the program). `Code` is an enum class with a None value, `text` its messages.
// True when the operation failed: the caller returns at once.
template <typename Code>
bool StopOnFailure(Code code, QString (*text)(Code)) {
  if (code == Code::None) return false;
  FatalStop(text(code));
  return true;
}
