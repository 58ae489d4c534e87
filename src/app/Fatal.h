#pragma once
#include <QString>
#include <functional>

class QWidget;

// Ends the program at once after a failed file step: a "Внимание" box with the stop icon
// showing `firstLine`, a line break and "Приложение будет закрыто."; then CAT control is
// switched off if it is on, and the process exits with code 0 without asking anything.
// Returns only when a test has replaced the exit hook; callers return right after it.
void FatalStop(const QString& firstLine);

// Ends the process at once with `code` (through the exit hook).
void EndProgram(int code);

// The general error report: a box titled with the application title showing `text`.
// The action in progress ends; the program goes on.
void ShowErrorReport(const QString& text, QWidget* parent = nullptr);

// Hooks. The main window installs the CAT switch-off; tests replace the exit so that
// they can watch a fatal stop without losing their process.
void SetCatOffHook(std::function<void()> hook);
void SetExitHook(std::function<void(int)> hook);  // empty function restores the real exit
