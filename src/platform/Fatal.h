#pragma once
#include <QString>
#include <functional>

// The fatal stop after a failed file step. The core only records the step's message and
// hands it to the handler that the window layer installs; that handler shows "Внимание"
// with the message and "Приложение будет закрыто.", switches CAT control off if it is on
// and ends the process with code 0. Without a handler the process ends at once.
// Returns only when a test has replaced the exit hook; callers return right after it.
void FatalStop(const QString& firstLine);

// The first line of the latest fatal stop; empty before any.
QString LastFatalMessage();

// Installs the handler FatalStop calls; an empty function restores the plain end.
void SetFatalHandler(std::function<void(const QString& firstLine)> handler);

// Ends the process at once with `code` (through the exit hook).
void EndProgram(int code);

// Tests replace the exit so that they can watch a stop without losing their process;
// an empty function restores the real exit.
void SetExitHook(std::function<void(int)> hook);
