/*
 * Records the message of a fatal stop, then passes control to the installed handler; with none,
 * the process ends through the exit hook or _exit.
 */
#include "platform/Fatal.h"

#include <unistd.h>

namespace {
QString g_lastMessage;
std::function<void(const QString&)> g_handler;
std::function<void(int)> g_exitHook;
}  // namespace

void SetFatalHandler(std::function<void(const QString&)> handler) {
  g_handler = std::move(handler);
}
void SetExitHook(std::function<void(int)> hook) { g_exitHook = std::move(hook); }

QString LastFatalMessage() { return g_lastMessage; }

void EndProgram(int code) {
  if (g_exitHook) {
    g_exitHook(code);
    return;
  }
  // Nothing is pending: every file operation closes its file before it returns.
  ::_exit(code);
}

void FatalStop(const QString& firstLine) {
  // Stored before the handler runs, so the handler can already read it through LastFatalMessage().
  g_lastMessage = firstLine;
  if (g_handler) {
    g_handler(firstLine);
    return;
  }
  EndProgram(0);
}
