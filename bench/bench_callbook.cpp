// The callbook in the record editor: from an answer's arrival to the filled fields, a cached or
// journal answer after the pause, and how soon the window answers while a callbook hangs.
// Prints min / median / max in milliseconds.
#include "fixtures/CallbookServer.h"
#include "fixtures/TempAppDir.h"
#include "logbook/EditorCallbook.h"
#include "logbook/TfrmEditRecord.h"
#include "platform/AppDir.h"
#include "services/callbook/CallbookLookup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

void Report(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("%-52s min %.3f  median %.3f  max %.3f ms  (%zu runs)\n", what, ms.front(), ms[ms.size() / 2],
              ms.back(), ms.size());
}

CallbookSettings Settings(const CallbookServer& server) {
  CallbookSettings s;
  s.primary = CallbookService::HamQth;
  s.hamqthUser = u"ua3xyz"_s;
  s.hamqthUrl = server.hamqthUrl();
  return s;
}

const auto kPassword = [](CallbookService) { return std::optional<QString>(u"secret"_s); };

template <class Done>
void SpinUntil(Done done) {
  while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TempAppDir dir;
  QDir().mkpath(AppPath(u"/Data"_s));
  CallbookServer server;
  server.addStation(u"UA3AAA"_s, {u"Ivan"_s, u"Ivanov"_s, u"Москва"_s, u"KO85ut"_s, u"Russia"_s, u"54"_s,
                                  u"16"_s, u"29"_s, QString(), u"1"_s, u"0"_s});
  const int runs = 500;

  {  // The answer's arrival to the filled editor.
    CallbookLookup lookup(Settings(server), kPassword, QString());
    TfrmEditRecord ed;
    ed.callbook()->useLookup(&lookup);
    ed.callbook()->setPauseMs(0);
    ed.startNew(JournalTexts{});
    ed.Data3->setText(u"UA3AAA"_s);
    SpinUntil([&] { return !ed.Data4->text().isEmpty(); });
    CallbookResult r;
    r.status = CallbookResult::Status::Found;
    r.call = u"UA3AAA"_s;
    r.service = CallbookService::HamQth;
    r.entry.name = u"Ivan"_s;
    r.entry.qth = u"Москва"_s;
    r.entry.grid = u"KO85ut"_s;
    r.entry.lotw = true;
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
      ed.Data4->clear();
      ed.Data7->clear();
      QElapsedTimer t;
      t.start();
      emit lookup.finished(r);
      ms.push_back(double(t.nsecsElapsed()) / 1e6);
      if (ed.Data7->text().isEmpty()) return 1;
    }
    Report("answer arrived -> editor filled", ms);
  }

  {  // A cached answer, and the journal's, after the pause.
    CallbookLookup lookup(Settings(server), kPassword, AppPath(u"/Data/callbook.cache"_s));
    TfrmEditRecord ed;
    ed.callbook()->useLookup(&lookup);
    ed.callbook()->setPauseMs(0);
    for (int source = 0; source < 2; ++source) {
      if (source == 1)
        ed.callbook()->setJournalSource([](const QString&) -> std::optional<CallbookEntry> {
          CallbookEntry e;
          e.name = u"Пётр"_s;
          e.qth = u"Тула"_s;
          e.fetchedUtc = QDateTime::currentDateTimeUtc();
          return e;
        });
      ed.startNew(JournalTexts{});
      ed.Data3->setText(u"UA3AAA"_s);  // the first asks the stand-in and fills the cache
      SpinUntil([&] { return !ed.Data4->text().isEmpty(); });
      std::vector<double> ms;
      for (int i = 0; i < runs; ++i) {
        ed.Data3->setText(u"UA3AA"_s);  // the call corrected: what was filled goes
        QElapsedTimer t;
        t.start();
        ed.Data3->setText(u"UA3AAA"_s);
        SpinUntil([&] { return !ed.Data4->text().isEmpty(); });
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
      }
      Report(source == 0 ? "cached answer: pause over -> editor filled" : "journal answer: pause over -> editor filled",
             ms);
    }
  }

  {  // The window while the callbook never answers: a new call every 20 ms, a timer every 2 ms.
    server.setFault(CallbookServer::Fault::Silent);
    CallbookLookup lookup(Settings(server), kPassword, QString());
    TfrmEditRecord ed;
    ed.callbook()->useLookup(&lookup);
    ed.callbook()->setPauseMs(0);
    ed.startNew(JournalTexts{});
    std::vector<double> late;
    QElapsedTimer clock;
    clock.start();
    qint64 due = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
      const qint64 now = clock.nsecsElapsed();
      if (due) late.push_back(double(now - due) / 1e6);
      due = now + 2'000'000;
    });
    tick.start(2);
    QTimer typing;
    int n = 0;
    QObject::connect(&typing, &QTimer::timeout, [&] { ed.Data3->setText(u"UA3A%1"_s.arg(n++ % 26 + 10, 0, 36).toUpper()); });
    typing.start(20);
    while (clock.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    Report("window's lateness while the callbook hangs (2 ms timer)", late);
    std::printf("requests sent to the silent stand-in: %d\n", server.requests());
  }
  return 0;
}
