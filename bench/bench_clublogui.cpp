// Club Log in the real main window: "Передать QSO в Club Log..." over a journal of QSOS QSOs of
// which UNSENT are not sent yet, against a stand-in realtime.php on 127.0.0.1 that accepts
// each; how long the window goes without answering meanwhile (its event loop measured by a
// 10 ms timer), and how long the whole send takes, marks included.
//
//   QT_QPA_PLATFORM=offscreen bench_clublogui [QSOS [UNSENT]]     (defaults 100000 1000)
#include "QslBenchFiles.h"
#include "app/TfrmMain.h"
#include "exchange/AdifExchange.h"
#include "fixtures/HttpStandIn.h"
#include "fixtures/TempAppDir.h"
#include "fixtures/UiWatchdog.h"
#include "logbook/Logbook.h"
#include "platform/Settings.h"
#include "services/clublog/ClublogControl.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
  QApplication app(argc, argv);
  const qint64 qsos = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100'000;
  const qint64 unsent = argc > 2 ? QByteArray(argv[2]).toLongLong() : 1000;

  TempAppDir dir(TempAppDir::WithEmptyJournal);
  HttpStandIn server;
  server.answer("/realtime.php", {200, "OK"});
  if (!qslbench::MakeImportedJournal(dir.path(), qsos, [unsent](qint64 i) {
        return i >= unsent ? qslbench::Field("CLUBLOG_QSO_UPLOAD_STATUS", "Y") : QByteArray();
      }))
    return 1;
  QFile ini(OptionsIniPath());
  if (!ini.open(QIODevice::WriteOnly)) return 1;
  ini.write("[CLUBLOG]\r\nEmail=op@example.org\r\nCallsign=UA3ABC\r\nUrl=" + server.url("/realtime.php").toString().toUtf8() + "\r\n");
  ini.close();

  TfrmMain w;
  w.resize(900, 600);
  w.show();
  w.clublog()->setCredentialsForRun({QStringLiteral("p"), QStringLiteral("k")});
  w.TimerTimer();
  if (!QTest::qWaitFor([&] { return w.logbook()->loaded(); }, 60000)) return 1;

  QString summary;
  QTimer closer;
  closer.setInterval(10);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box && box->objectName() == QLatin1String("ClublogSummaryBox")) {
      summary = box->text();
      box->button(QMessageBox::Ok)->click();
    }
  });
  closer.start();
  UiWatchdog watch(10);
  watch.setDescriber([&] { return QStringLiteral("after %1 requests").arg(server.requests().size()); });
  QElapsedTimer t;
  t.start();
  w.findChild<QAction*>("mnuUploadClublog")->trigger();
  const double ms = double(t.nsecsElapsed()) / 1e6;
  std::printf("%lld QSOs, %lld to send: %s\n", (long long)qsos, (long long)unsent, qPrintable(summary));
  std::printf("send of all with marks: %.0f ms (%.2f ms a QSO); requests %lld\n", ms, ms / double(unsent),
              (long long)server.requests().size());
  std::printf("window without an answer: longest %.1f ms (its own %.1f ms), 99 %% of ticks within %.1f ms\n",
              watch.longestGapMs(), watch.longestOwnGapMs(), watch.gapPercentileMs(0.99));
  std::printf("  %s\n", qPrintable(watch.longestOwnGapWhat()));
  std::printf("  of which on a processor %.1f ms, pages read from disk %ld; the thread then: %s\n", watch.longestOwnGapCpuMs(),
              watch.longestOwnGapMajorFaults(), watch.longestStallKernelState().c_str());
  return 0;
}
