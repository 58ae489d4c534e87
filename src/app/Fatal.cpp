/*
 * Shows modal error boxes and ends the process. FatalStop waits until its box is closed, runs the
 * CAT hook and then goes through EndProgram, which prefers an installed exit hook to the real
 * exit.
 */
#include "app/Fatal.h"

#include "app/AppGlobals.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdlib>
#include <unistd.h>

namespace {
std::function<void()> g_catOffHook;
std::function<void(int)> g_exitHook;
}  // namespace

void SetCatOffHook(std::function<void()> hook) { g_catOffHook = std::move(hook); }
void SetExitHook(std::function<void(int)> hook) { g_exitHook = std::move(hook); }

void EndProgram(int code) {
  if (g_exitHook) {
    // A hook may return, and control then goes back to the caller of EndProgram.
    g_exitHook(code);
    return;
  }
  // Nothing is pending: every file operation closes its file before it returns.
  ::_exit(code);
}

void FatalStop(const QString& firstLine) {
  QMessageBox box(QMessageBox::Critical, QString::fromUtf8("Внимание"),
                  firstLine + QString::fromUtf8("\nПриложение будет закрыто."), QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setObjectName("FatalStopBox");
  box.exec();
  // Has to come before EndProgram: _exit runs no destructors or atexit handlers that could still
  // do it.
  if (g_catOffHook) g_catOffHook();
  EndProgram(0);
}

void ShowErrorReport(const QString& text, QWidget* parent) {
  QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kAppTitle), text, QMessageBox::Ok,
                  parent ? parent : QApplication::activeWindow());
  box.setObjectName("ErrorReportBox");
  box.exec();
}
