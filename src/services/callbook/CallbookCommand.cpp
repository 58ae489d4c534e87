/*
 * Performs a single callbook lookup from the command line and turns the outcome into printed lines
 * and an exit code. It checks the settings and the call first, then collects passwords from
 * standard input or the secret store, and only then starts the lookup and waits for it in a local
 * event loop. Answers go to standard output and problems to standard error, so a script can read
 * the fields alone.
 */
#include "services/callbook/CallbookCommand.h"

#include "services/callbook/CallbookLookup.h"
#include "services/callbook/CallbookPasswords.h"
#include "services/callbook/CallbookReply.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QStringList>
#include <cstdio>
#include <iostream>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// Writes UTF-8 bytes whatever the locale, and flushes so that lines on the two streams appear in
// the order they were put.
void Put(FILE* to, const QString& line) {
  const QByteArray bytes = (line + u'\n').toUtf8();
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
  std::fflush(to);
}

QString Tr(const char* text) { return QCoreApplication::translate("Callbook", text); }

}  // namespace

QStringList CallbookEntryLines(const CallbookEntry& e) {
  QStringList lines;
  const auto add = [&lines](const char* label, const QString& value) {
    if (!value.isEmpty()) lines << Tr(label) + u": "_s + value;
  };
  // Zero means "not given"; it becomes an empty string, which add() leaves out.
  const auto number = [](int n) { return n > 0 ? QString::number(n) : QString(); };
  add(QT_TRANSLATE_NOOP("Callbook", "Позывной"), e.call);
  add(QT_TRANSLATE_NOOP("Callbook", "Имя"), e.name);
  add(QT_TRANSLATE_NOOP("Callbook", "QTH"), e.qth);
  add(QT_TRANSLATE_NOOP("Callbook", "Локатор"), e.grid);
  add(QT_TRANSLATE_NOOP("Callbook", "Страна"), e.country);
  add(QT_TRANSLATE_NOOP("Callbook", "DXCC"), number(e.dxcc));
  add(QT_TRANSLATE_NOOP("Callbook", "Зона CQ"), number(e.cqZone));
  add(QT_TRANSLATE_NOOP("Callbook", "Зона ITU"), number(e.ituZone));
  // The routes share one line: LoTW plus a manager N0CALL gives "LoTW, через N0CALL". With no
  // route the joined text is empty and the line disappears.
  QStringList routes;
  if (e.lotw) routes << u"LoTW"_s;
  if (e.eqsl) routes << u"eQSL"_s;
  if (e.paperQsl) routes << Tr(QT_TRANSLATE_NOOP("Callbook", "почтой"));
  if (!e.qslVia.isEmpty()) routes << Tr(QT_TRANSLATE_NOOP("Callbook", "через %1")).arg(e.qslVia);
  add(QT_TRANSLATE_NOOP("Callbook", "QSL"), routes.join(u", "_s));
  return lines;
}

int RunCallbookLookup(const QString& call, bool passwordFromStdin) {
  const CallbookSettings settings = ReadCallbookSettings();
  if (settings.primary == CallbookService::None && settings.secondary == CallbookService::None) {
    Put(stderr, u"marlox: "_s + Tr(QT_TRANSLATE_NOOP("Callbook", "справочник не выбран: [CALLBOOK] Primary= в options.ini")));
    return 2;
  }
  if (!IsSendableCall(call.trimmed())) {
    Put(stderr, u"marlox: "_s + Tr(QT_TRANSLATE_NOOP("Callbook", "в позывном недопустимые знаки: %1")).arg(call));
    return 2;
  }
  CallbookPasswords passwords;
  QStringList storeProblems;
  for (CallbookService s : {settings.primary, settings.secondary}) {
    // A service whose password is already held takes no line of input, so naming the same service
    // twice in the settings does not use up a second one.
    if (s == CallbookService::None || passwords.password(s)) continue;
    if (passwordFromStdin) {
      // One line per service, in the order of the settings; the second may be left out.
      std::string line;
      if (std::getline(std::cin, line)) {
        QString pw = QString::fromUtf8(line.data(), qsizetype(line.size()));
        // getline() strips only the line feed; a carriage return from a Windows line ending would
        // otherwise become part of the password.
        if (pw.endsWith(u'\r')) pw.chop(1);
        passwords.setForRun(s, pw);
      }
      continue;
    }
    QString reason;
    // Waits up to 3 s per service. A failure here does not stop the run: a cached entry or the
    // other service may still answer.
    if (auto pw = CallbookPasswords::ReadStoreNow(s, settings.user(s), 3000, &reason)) passwords.setForRun(s, *pw);
  }
  CallbookLookup lookup(settings, [&passwords](CallbookService s) { return passwords.password(s); },
                        CallbookCache::DefaultPath());
  CallbookResult result;
  QEventLoop loop;
  // Connected before lookup() is called. The result comes through the event loop after lookup()
  // has returned, so quit() cannot be lost by running ahead of exec().
  QObject::connect(&lookup, &CallbookLookup::finished, &loop, [&](const CallbookResult& r) {
    result = r;
    loop.quit();
  });
  lookup.lookup(call);
  loop.exec();
  // A found call may still carry a problem, for example when the primary timed out and the
  // secondary answered. Failed is left out because its case below prints the same text.
  if (!result.problem.isEmpty() && result.status != CallbookResult::Status::Failed)
    Put(stderr, u"marlox: "_s + result.problem);
  switch (result.status) {
    case CallbookResult::Status::Found: {
      QString source = CallbookServiceName(result.service);
      if (result.fromCache)
        source += Tr(QT_TRANSLATE_NOOP("Callbook", " (из кэша, %1)"))
                      .arg(result.entry.fetchedUtc.toString(u"dd.MM.yyyy"_s));
      Put(stdout, Tr(QT_TRANSLATE_NOOP("Callbook", "Источник")) + u": "_s + source);
      for (const QString& line : CallbookEntryLines(result.entry)) Put(stdout, line);
      return 0;
    }
    case CallbookResult::Status::NotFound:
      Put(stdout, Tr(QT_TRANSLATE_NOOP("Callbook", "%1: не найден")).arg(result.call));
      return 1;
    case CallbookResult::Status::Failed:
      Put(stderr, u"marlox: "_s + result.problem);
      return 2;
  }
  return 2;
}
