/*
 * Runs one Club Log upload from the command line, from settings and secrets to marks in the
 * journal and an exit code. The checks that need no secrets come first, so nobody is asked for a
 * password when the run can't go ahead. Sending is driven by ClublogSender's signals inside a
 * local event loop; the handlers count results and end the loop. Accepted QSOs are collected and
 * marked together afterwards, also when the run stopped early.
 */
#include "services/clublog/ClublogCommand.h"

#include "platform/Clock.h"
#include "services/clublog/ClublogQueue.h"
#include "services/clublog/ClublogSecrets.h"
#include "services/clublog/ClublogSender.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("ClublogCommand", text); }

void Put(FILE* to, const QString& line) {
  const QByteArray bytes = (line + u'\n').toUtf8();
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
  std::fflush(to);
}

// Gives an empty text at the end of input, which the caller treats as a missing secret. A carriage
// return from a Windows-style line is cut; other blanks stay, as they may belong to a password.
QString StdinLine() {
  std::string line;
  if (!std::getline(std::cin, line)) return {};
  QString text = QString::fromUtf8(line.data(), qsizetype(line.size()));
  if (text.endsWith(u'\r')) text.chop(1);
  return text;
}

// Asks on the controlling terminal with the echo off; empty when there is no terminal.
QString AskOnTerminal(const QString& prompt) {
  // Opens the terminal itself, so the question works even when standard input or output is
  // redirected. O_NOCTTY keeps the open from changing the process's controlling terminal.
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {};
  const QByteArray p = prompt.toUtf8();
  if (::write(fd, p.constData(), size_t(p.size())) < 0) {
    ::close(fd);
    return {};
  }
  termios was{};
  // The old mode is kept so that it can be put back after the read; if it can't be read, the mode
  // is left alone both times.
  const bool terminal = ::tcgetattr(fd, &was) == 0;
  if (terminal) {
    termios quiet = was;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    ::tcsetattr(fd, TCSAFLUSH, &quiet);
  }
  QByteArray line;
  char c = 0;
  while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
  if (terminal) ::tcsetattr(fd, TCSAFLUSH, &was);
  // The user's Enter was not echoed, so the line break is written here. The empty branch only uses
  // up the result: a failure here changes nothing.
  if (::write(fd, "\n", 1) < 0) {}
  ::close(fd);
  if (line.endsWith('\r')) line.chop(1);
  QString text = QString::fromUtf8(line);
  // Clears this buffer only; the returned text still holds the secret.
  line.fill('\0');
  return text;
}

}  // namespace

int RunClublogUpload(bool secretsFromStdin, const std::function<void()>& beforeChange) {
  const ClublogSettings settings = ReadClublogSettings();
  if (!settings.complete()) {
    Put(stderr, u"marlox: "_s + Tr(QT_TRANSLATE_NOOP("ClublogCommand", "Club Log: не заданы [CLUBLOG] Email= и Callsign= в options.ini.")));
    return 1;
  }
  ClublogSender sender;
  sender.setSettings(settings);
  if (sender.blocked()) {
    Put(stderr, u"marlox: "_s + sender.blockText());
    return 1;
  }
  ClublogCredentials c;
  if (secretsFromStdin) {
    // The order of the two lines is fixed: password, then API key. Only the key is trimmed.
    c.password = StdinLine();
    c.apiKey = StdinLine().trimmed();
  } else {
    c = ReadClublogCredentials(settings, 3000);
    // Each secret is asked for only if the store did not give it, so one may come from the store
    // and the other from the terminal.
    if (c.password.isEmpty()) c.password = AskOnTerminal(Tr(QT_TRANSLATE_NOOP("ClublogCommand", "Пароль приложения Club Log для %1: ")).arg(settings.email));
    if (c.apiKey.isEmpty()) c.apiKey = AskOnTerminal(Tr(QT_TRANSLATE_NOOP("ClublogCommand", "Ключ API Club Log: "))).trimmed();
  }
  if (!c.complete()) {
    Put(stderr, u"marlox: "_s + Tr(QT_TRANSLATE_NOOP("ClublogCommand",
        "Club Log: нет пароля приложения или ключа API: ни в хранилище паролей, ни с терминала; ничего не передано.")));
    return 1;
  }
  sender.setCredentials(c);
  c.password.fill(u'\0');

  const ClublogPending pending = FindClublogPending();
  if (!pending.error.isEmpty()) {
    Put(stderr, u"marlox: "_s + pending.error);
    return 1;
  }
  // Only a warning: unlike pending.error, it doesn't stop the upload.
  if (!pending.companionProblem.isEmpty()) Put(stderr, u"marlox: "_s + pending.companionProblem);
  const int total = int(pending.items.size());
  std::vector<ClublogItem> accepted;
  int duplicates = 0, rejected = 0;
  QString stopped;
  QEventLoop loop;
  QObject::connect(&sender, &ClublogSender::accepted, &loop, [&](const ClublogItem& item, bool duplicate) {
    // Duplicates are collected too: Club Log already has them, so they need the mark as much as
    // new ones.
    accepted.push_back(item);
    if (duplicate) ++duplicates;
  });
  QObject::connect(&sender, &ClublogSender::rejected, &loop, [&](const ClublogItem& item, const QString& reason) {
    ++rejected;
    Put(stderr, Tr(QT_TRANSLATE_NOOP("ClublogCommand", "Club Log отклонил QSO с %1 %2: %3"))
                    .arg(item.qso.callsign, item.qso.start.toString(u"yyyy-MM-dd HH:mm"), reason));
  });
  // No waiting in a script: what is left goes with the next run.
  QObject::connect(&sender, &ClublogSender::deferred, &loop, [&](const QString& reason) {
    stopped = Tr(QT_TRANSLATE_NOOP("ClublogCommand", "Club Log: %1; остальные QSO - при следующем запуске.")).arg(reason);
    // Empties the queue before leaving the loop, so the QSOs left over are not tried again in this
    // run.
    sender.dropQueued();
    loop.quit();
  });
  QObject::connect(&sender, &ClublogSender::refused, &loop, [&](const QString& reason) {
    stopped = reason;
    loop.quit();
  });
  QObject::connect(&sender, &ClublogSender::emptied, &loop, &QEventLoop::quit);
  // Only the sender's signals end the loop, so it is not entered when there is nothing to send;
  // the summary then shows zeros.
  if (total > 0) {
    sender.add(pending.items);
    loop.exec();
  }

  bool marked = true;
  if (!accepted.empty()) {
    const ClublogMarked m = MarkClublogSent(accepted, UtcNow().date(), beforeChange);
    if (!m.result.ok) {
      marked = false;
      Put(stderr, u"marlox: "_s + Tr(QT_TRANSLATE_NOOP("ClublogCommand", "Club Log принял QSO, но отметить их в журнале не удалось: %1")).arg(m.result.error));
    }
  }
  // Whatever was neither accepted nor rejected is deferred. With 10 pending, 6 accepted (2 of them
  // duplicates) and 1 rejected, the line reads 4 sent, 2 duplicates, 1 rejected, 3 deferred.
  const int deferred = total - int(accepted.size()) - rejected;
  if (!stopped.isEmpty()) Put(stderr, u"marlox: "_s + stopped);
  Put(stdout, Tr(QT_TRANSLATE_NOOP("ClublogCommand", "Club Log: передано %1, дубликатов %2, отклонено %3, отложено %4."))
                  .arg(int(accepted.size()) - duplicates).arg(duplicates).arg(rejected).arg(deferred));
  // Duplicates don't count as failures, but a failed marking does, even when every QSO was
  // accepted.
  return rejected == 0 && deferred == 0 && stopped.isEmpty() && marked ? 0 : 1;
}
