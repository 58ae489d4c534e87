// "Журнал" -> "Применить подтверждения QSL..." in the real main window: the summary, the
// unmatched saved from it, the backup before the change, and a refused file's box.
#include "app/TfrmMain.h"
#include "exchange/AdifDialogs.h"
#include "exchange/AdifExchange.h"
#include "fixtures/HttpStandIn.h"
#include "fixtures/TempAppDir.h"
#include "fixtures/UiWatchdog.h"
#include "logbook/Logbook.h"
#include "exchange/QslDialogs.h"
#include "services/QslFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// MARLOX_TEST_DATA has to come from the build as a string literal, because it is joined to
// "/adif/" at compile time inside QStringLiteral.
QString Sample(const QString& name) { return QStringLiteral(MARLOX_TEST_DATA "/adif/") + name; }

// Truncates, so a second call on the same path replaces the content, as the tqsl stub's exit file
// relies on. A failed open or a short write ends the whole test program through qFatal, so no test
// goes on with half a fixture.
void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
}

// Counts the subfolders of BakUp, one per backup. A missing BakUp folder gives an empty list and
// so 0, which lets a test ask before the first backup is made.
int Backups(const QString& dir) { return int(QDir(dir + "/BakUp").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()); }

// Presses the button `button` (objectName) of the next message box called `name`, keeping its text.
void PressInBox(const char* name, const char* button, QString* text) {
  // The timer is on the heap because it must outlive this call: the box opens later, inside the
  // menu action. The caller has to arm it before triggering the action, and `text` must stay valid
  // until the box is pressed.
  auto* t = new QTimer;
  t->setInterval(10);
  QObject::connect(t, &QTimer::timeout, [t, name, button, text] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // A different modal window, or none yet, is left alone and looked at again at the next tick,
    // 10 ms later.
    if (!box || box->objectName() != name) return;
    *text = box->text();
    // Stopped before the click, so that whatever event loop the click leads to cannot press a
    // second time. deleteLater is needed because this lambda is still running on the timer's own
    // signal; a plain delete would destroy it under its own feet.
    t->stop();
    t->deleteLater();
    // A button found by name is preferred; with none found, the box's standard OK is pressed.
    QAbstractButton* b = box->findChild<QAbstractButton*>(button);
    (b ? b : box->button(QMessageBox::Ok))->click();
  });
  // Returns at once. The ticks come only when an event loop runs, which is the one the modal box
  // starts inside trigger().
  t->start();
}

}  // namespace

// Drives the real main window through its menu actions, with a temporary program folder for each
// test. Where QSOs are needed, they are imported before the window is built; then TimerTimer is
// called and the loaded journal waited for. Since the actions open modal boxes and block, the
// answers are prepared first: file names through setChoices, a password through setPassword, and
// button presses through a polling timer. The outcome is then judged by the box's text, the number
// of backups, and the files on disk.
class TestQslWindow : public QObject {
  Q_OBJECT

 private slots:
  // The sample report is expected to hold thirty confirmations: one matches the single QSO
  // imported here, and the other 29 go to the file of unmatched ones.
  void applyFromTheMenu() {
    TempAppDir dir(TempAppDir::WithEmptyJournal);
    // Each number in an ADIF tag is the byte length of its value, for example 8 for "2400.040" and
    // 6 for "IC8TEM". Changing a value means changing its number too, or the reader cuts it
    // wrongly.
    Write(dir.path() + "/log.adi",
          "<EOH>\r\n<CALL:6>IC8TEM<QSO_DATE:8>20260126<TIME_ON:4>1355<FREQ:8>2400.040<MODE:3>FT8<EOR>\r\n");
    // Done before the window exists, so the journal it loads already holds the QSO.
    QVERIFY(ImportAdif(dir.path() + "/log.adi").ok);
    TfrmMain w;
    w.resize(900, 600);
    w.TimerTimer();
    // QTRY_VERIFY keeps events running until the condition holds or its time limit passes, so the
    // action below does not meet a journal that is still loading.
    QTRY_VERIFY(w.logbook()->loaded());
    // Taken after the import and the loading, so that the difference checked later is the action's
    // own backup and nothing earlier.
    const int backups = Backups(dir.path());

    const QString unmatched = dir.path() + "/unmatched.adi";
    // Hands over the report to apply and the file for the unmatched confirmations; both must be
    // set before the trigger.
    w.qsl()->setChoices(Sample(u"lotw_report.adi"_s), unmatched);
    QString text;
    PressInBox("QslSummaryBox", "QslSaveUnmatched", &text);
    QAction* item = w.findChild<QAction*>("mnuApplyQsl");
    // findChild returns null when no action has this name. Checking that first makes the test fail
    // here instead of crashing on isEnabled().
    QVERIFY(item && item->isEnabled());
    // Runs the whole operation before returning: the summary box blocks in its own event loop, the
    // timer presses the button there, and so `text` is filled for the next line.
    item->trigger();
    QVERIFY2(text.startsWith(u"LoTW: новых подтверждений: 1, уже подтверждённых: 0, не найдено в журнале: 29"_s), qPrintable(text));
    QCOMPARE(Backups(dir.path()), backups + 1);
    // The saved file is read with the program's own confirmation reader, which shows that it can
    // be applied again later. With the one match, the 29 found here make up the 30 of the report.
    QCOMPARE(qint64(ReadQslFile(unmatched, QDate(2027, 1, 2)).confirmations.size()), 29);
  }

  // A LoTW report chosen for "Импорт ADIF..." is no log: the import offers to apply it as
  // confirmations, and Yes does; No leaves the journal as it was.
  void importOffersToApplyConfirmations() {
    TempAppDir dir(TempAppDir::WithEmptyJournal);
    Write(dir.path() + "/log.adi",
          "<EOH>\r\n<CALL:6>IC8TEM<QSO_DATE:8>20260126<TIME_ON:4>1355<FREQ:8>2400.040<MODE:3>FT8<EOR>\r\n");
    QVERIFY(ImportAdif(dir.path() + "/log.adi").ok);
    TfrmMain w;
    w.resize(900, 600);
    w.TimerTimer();
    QTRY_VERIFY(w.logbook()->loaded());
    const QString companion = dir.path() + "/Data/journal.companion";
    // Reads a whole file as bytes, giving an empty array when it cannot be opened.
    auto bytes = [](const QString& path) {
      QFile f(path);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The order matters: No comes first and must change nothing, so the confirmation is still new
    // when Yes is tried in the second round. The other way round, the summary would no longer
    // report one new confirmation.
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
      const QByteArray before = bytes(companion);
      w.adif()->setChoices(Sample(u"lotw_report.adi"_s), false, false);
      QString offer, summary;
      QTimer t;
      t.setInterval(10);
      // One timer serves both boxes, as they may come one after the other within the same
      // trigger(). The isEmpty() checks keep it from pressing a box whose text it has already
      // taken. It captures locals by reference, which holds because the timer ends with the same
      // round.
      QObject::connect(&t, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        if (box->objectName() == "AdifKindBox" && offer.isEmpty()) {
          offer = box->text();
          box->button(answer)->click();
        } else if (box->objectName() == "QslSummaryBox" && summary.isEmpty()) {
          summary = box->text();
          box->button(QMessageBox::Ok)->click();
        }
      });
      t.start();
      w.findChild<QAction*>("mnuImportAdif")->trigger();
      // Stopped before the checks, so it presses nothing once the action is over.
      t.stop();
      QVERIFY2(offer.contains(u"отчёт LoTW"_s) && offer.contains(u"как подтверждения QSL"_s), qPrintable(offer));
      if (answer == QMessageBox::No) {
        // After No, the import must end without going on to apply the report, so no summary may
        // have appeared.
        QVERIFY(summary.isEmpty());
        // Compared byte for byte, so even a rewrite that changed only the layout would fail.
        QCOMPARE(bytes(companion), before);
      } else {
        QVERIFY2(summary.startsWith(u"LoTW: новых подтверждений: 1"_s), qPrintable(summary));
        // The confirmation is kept in the companion file, under ADIF's field for a received LoTW
        // confirmation.
        QVERIFY(bytes(companion).contains("LOTW_QSL_RCVD"));
      }
    }
  }

  // A LoTW download from the menu: the login from options.ini, the password handed over (never
  // kept), the report applied, where the next download starts kept; the next download asks
  // from there and changes nothing; a wrong-password page is an error and changes nothing.
  void downloadFromTheMenu() {
    TempAppDir dir(TempAppDir::WithEmptyJournal);
    Write(dir.path() + "/log.adi",
          "<EOH>\r\n<CALL:6>IC8TEM<QSO_DATE:8>20260126<TIME_ON:4>1355<FREQ:8>2400.040<MODE:3>FT8<EOR>\r\n");
    QVERIFY(ImportAdif(dir.path() + "/log.adi").ok);
    HttpStandIn server;
    HttpStandIn::Answer report;
    {
      QFile f(Sample(u"lotw_report.adi"_s));
      QVERIFY(f.open(QIODevice::ReadOnly));
      report.body = f.readAll() + "<APP_LoTW_EOF>\r\n";
    }
    server.answer(u"/lotwreport.adi"_s, report);
    Write(dir.path() + "/options.ini",
          "[LOTW]\r\nUrl=" + server.url(u"/lotwreport.adi"_s).toString().toLatin1() + "\r\nUser=r3lo\r\n");
    TfrmMain w;
    w.resize(900, 600);
    w.TimerTimer();
    QTRY_VERIFY(w.logbook()->loaded());
    // Given in advance, so no password dialog opens; the timer used here would not answer one.
    w.qsl()->setPassword(u"s3cret"_s);

    QString text;
    PressInBox("QslSummaryBox", "", &text);
    w.findChild<QAction*>("mnuDownloadLotw")->trigger();
    QVERIFY2(text.startsWith(u"LoTW: новых подтверждений: 1, уже подтверждённых: 0, не найдено в журнале: 29"_s), qPrintable(text));
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(server.requests()[0].query.queryItemValue(u"password"_s), u"s3cret"_s);
    // With no earlier download recorded, the first request must not limit the report by date.
    QVERIFY(!server.requests()[0].query.hasQueryItem(u"qso_qslsince"_s));
    QFile ini(dir.path() + "/options.ini");
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray settings = ini.readAll();
    // This is the point the next download starts from. It is looked for in the file itself, and
    // the second request below must carry the same value.
    QVERIFY2(settings.contains("Since=2026-01-27 06:51:11"), settings.constData());
    QVERIFY(!settings.contains("s3cret"));

    PressInBox("QslSummaryBox", "", &text);
    w.findChild<QAction*>("mnuDownloadLotw")->trigger();
    QVERIFY2(text.startsWith(u"LoTW: новых подтверждений: 0, уже подтверждённых: 1"_s), qPrintable(text));
    QCOMPARE(server.requests().size(), 2);
    // FullyDecoded turns percent escapes, such as %20 for the blank between date and time, back
    // into characters, so the value can be compared with the plain text.
    QCOMPARE(server.requests()[1].query.queryItemValue(u"qso_qslsince"_s, QUrl::FullyDecoded), u"2026-01-27 06:51:11"_s);

    // Read anew, because the downloads above may have added backups of their own.
    const int backups = Backups(dir.path());
    // The refusal comes with status 200, so it can be recognised only by its content, not by the
    // HTTP status.
    server.answer(u"/lotwreport.adi"_s, {200, "<html><body>Username/password incorrect</body></html>", "text/html", -1, false});
    PressInBox("QslErrorBox", "", &text);
    w.findChild<QAction*>("mnuDownloadLotw")->trigger();
    QVERIFY2(text.startsWith(u"LoTW: "_s) && text.contains(u"веб-страница"_s), qPrintable(text));
    QCOMPARE(Backups(dir.path()), backups);
  }

  // With no secret store (none answers in the tests) the password typed is kept for the run in
  // memory: the next download does not ask; after a refusal it is asked again. Never in
  // options.ini.
  void downloadPasswordForTheRun() {
    // The journal stays empty here: only the asking for the password is under test, not the
    // matching of confirmations.
    TempAppDir dir(TempAppDir::WithEmptyJournal);
    HttpStandIn server;
    HttpStandIn::Answer report;
    // A report with a header and no records is enough for a successful download. The 19 is the
    // length of "2026-01-27 06:51:11".
    report.body = "ARRL Logbook of the World Status Report\r\n<APP_LoTW_LASTQSL:19>2026-01-27 06:51:11\r\n<eoh>\r\n<APP_LoTW_EOF>\r\n";
    server.answer(u"/lotwreport.adi"_s, report);
    Write(dir.path() + "/options.ini",
          "[LOTW]\r\nUrl=" + server.url(u"/lotwreport.adi"_s).toString().toLatin1() + "\r\nUser=r3lo2\r\n");
    TfrmMain w;
    w.resize(900, 600);
    w.TimerTimer();
    QTRY_VERIFY(w.logbook()->loaded());
    int asked = 0;
    QTimer t;
    t.setInterval(10);
    // Runs through all four downloads, answering the password dialog and closing whatever message
    // box follows. `asked` counts the password dialogs only.
    QObject::connect(&t, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* input = qobject_cast<QInputDialog*>(modal)) {
        ++asked;
        input->setTextValue(u"typed-pw"_s);
        input->accept();
      } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        // A box without a standard OK button is closed with accept(), so that the blocked
        // trigger() can return.
        box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->accept();
      }
    });
    t.start();
    QAction* item = w.findChild<QAction*>("mnuDownloadLotw");
    item->trigger();
    QCOMPARE(asked, 1);
    item->trigger();
    QCOMPARE(asked, 1);  // the run's password
    QCOMPARE(server.requests().size(), 2);
    // The second request must carry the typed password, which shows that it was remembered and not
    // merely left out.
    QCOMPARE(server.requests()[1].query.queryItemValue(u"password"_s), u"typed-pw"_s);
    server.answer(u"/lotwreport.adi"_s, {200, "<html><body>Username/password incorrect</body></html>", "text/html", -1, false});
    item->trigger();
    // The refused download still used the remembered password, so the count stays at 1. The
    // refusal is what makes the program forget it, which shows at the next trigger.
    QCOMPARE(asked, 1);
    server.answer(u"/lotwreport.adi"_s, report);
    item->trigger();
    QCOMPARE(asked, 2);  // refused: asked again
    t.stop();
    QFile ini(dir.path() + "/options.ini");
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QVERIFY(!ini.readAll().contains("typed-pw"));
  }

  // While a file is applied the journal is held busy, so QSOs from WSJT-X wait for its end.
  void journalBusyWhileApplied() {
    TempAppDir dir(TempAppDir::WithEmptyJournal);
    Write(dir.path() + "/log.adi",
          "<EOH>\r\n<CALL:6>IC8TEM<QSO_DATE:8>20260126<TIME_ON:4>1355<FREQ:8>2400.040<MODE:3>FT8<EOR>\r\n");
    QVERIFY(ImportAdif(dir.path() + "/log.adi").ok);
    TfrmMain w;
    w.resize(900, 600);
    w.TimerTimer();
    QTRY_VERIFY(w.logbook()->loaded());
    bool busyThen = false;
    // The hook runs in the middle of the operation, the only moment when busy() can be seen true
    // from here. It returns true, and the apply goes on to the one new confirmation checked below.
    w.qsl()->setBeforeChange([&w, &busyThen] {
      busyThen = w.logbook()->busy();
      return true;
    });
    w.qsl()->setChoices(Sample(u"lotw_report.adi"_s), QString());
    QString text;
    PressInBox("QslSummaryBox", "", &text);
    w.findChild<QAction*>("mnuApplyQsl")->trigger();
    QVERIFY2(text.startsWith(u"LoTW: новых подтверждений: 1"_s), qPrintable(text));
    // `busyThen` starts false, so this fails both when the journal was not held and when the hook
    // was not called at all.
    QVERIFY(busyThen);
    // The hold must be released by the end, or the waiting QSOs would go on waiting.
    QVERIFY(!w.logbook()->busy());
  }

  // "Передать QSO в LoTW..." with a stub tqsl first on PATH: a refusal (no connection) is a
  // warning that marks nothing; an acceptance marks the QSO sent, after a backup.
  void uploadFromTheMenu() {
    TempAppDir dir(TempAppDir::WithEmptyJournal);
    Write(dir.path() + "/log.adi",
          "<EOH>\r\n<CALL:6>IC8TEM<QSO_DATE:8>20260126<TIME_ON:4>1355<FREQ:8>2400.040<MODE:3>FT8<EOR>\r\n");
    QVERIFY(ImportAdif(dir.path() + "/log.adi").ok);
    Write(dir.path() + "/options.ini", "[LOTW]\r\nLocation=Home\r\n");
    QDir().mkpath(dir.path() + "/bin");
    // The stub reads its exit code from the file tqsl.exit beside it, so a test sets the result by
    // rewriting that file. With 11 in it, the stub writes "Final Status: answer (11)" to standard
    // error and exits with 11.
    Write(dir.path() + "/bin/tqsl",
          "#!/bin/sh\necho \"Final Status: answer ($(cat \"$0.exit\"))\" >&2\nexit $(cat \"$0.exit\")\n");
    // A file created by QFile has no execute permission, and without it the stub could not be
    // started as a program.
    QFile::setPermissions(dir.path() + "/bin/tqsl", QFile::permissions(dir.path() + "/bin/tqsl") | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // Put in front of the old PATH, so the stub is found before any installed tqsl, while sh and
    // cat are still found behind it.
    qputenv("PATH", QFile::encodeName(dir.path() + "/bin") + ":" + path);
    TfrmMain w;
    w.resize(900, 600);
    w.TimerTimer();
    QTRY_VERIFY(w.logbook()->loaded());
    const int backups = Backups(dir.path());
    // Exports the journal to a scratch file and returns its bytes, so the marks are judged by what
    // a user's export would contain.
    auto exported = [&] {
      const QString out = dir.path() + "/out.adi";
      AdifExportOptions options;
      if (!ExportAdif(out, options).ok) return QByteArray();
      QFile f(out);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    Write(dir.path() + "/bin/tqsl.exit", "11");
    QString text;
    PressInBox("QslErrorBox", "", &text);
    QAction* item = w.findChild<QAction*>("mnuUploadLotw");
    QVERIFY(item && item->isEnabled());
    item->trigger();
    // The box must give both the meaning of exit code 11 and the status line that tqsl itself
    // wrote.
    QVERIFY2(text.contains(u"нет связи с LoTW"_s) && text.contains(u"\"answer (11)\""_s), qPrintable(text));
    QVERIFY(!exported().contains("LOTW_QSL_SENT"));
    // A refused upload changes no QSO, so it must leave no backup either.
    QCOMPARE(Backups(dir.path()), backups);

    // Same window and same QSO: since the refusal marked nothing, the QSO must still be waiting to
    // be sent.
    Write(dir.path() + "/bin/tqsl.exit", "0");
    PressInBox("LotwUploadBox", "", &text);
    item->trigger();
    // Restored as soon as the last tqsl run is over and before the checks below, since a failing
    // check leaves the method at once.
    qputenv("PATH", path);
    QVERIFY2(text.contains(u"передано QSO: 1"_s) && text.contains(u"Отмечено как отправленные: 1"_s), qPrintable(text));
    QVERIFY(exported().contains("<LOTW_QSL_SENT:1>Y"));
    QCOMPARE(Backups(dir.path()), backups + 1);
  }

  // "Передать QSO в LoTW..." with a tqsl that goes on working: the progress window's Отмена
  // ends it, nothing is marked, and the message says so. The window runs its event loop all the
  // while (the watchdog's ticks go on while tqsl runs).
  void uploadCancelled() {
    TempAppDir dir(TempAppDir::WithEmptyJournal);
    Write(dir.path() + "/log.adi",
          "<EOH>\r\n<CALL:6>IC8TEM<QSO_DATE:8>20260126<TIME_ON:4>1355<FREQ:8>2400.040<MODE:3>FT8<EOR>\r\n");
    QVERIFY(ImportAdif(dir.path() + "/log.adi").ok);
    Write(dir.path() + "/options.ini", "[LOTW]\r\nLocation=Home\r\n");
    QDir().mkpath(dir.path() + "/bin");
    // Keeps its process id, then works "forever" as that same process.
    Write(dir.path() + "/bin/tqsl", "#!/bin/sh\necho $$ > \"$0.pid\"\nexec sleep 60\n");
    QFile::setPermissions(dir.path() + "/bin/tqsl", QFile::permissions(dir.path() + "/bin/tqsl") | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(dir.path() + "/bin") + ":" + path);
    TfrmMain w;
    w.resize(900, 600);
    w.TimerTimer();
    QTRY_VERIFY(w.logbook()->loaded());
    // Taken as a snapshot before the upload, to compare byte for byte after the cancel.
    const QByteArray companion = [&] {
      QFile f(dir.path() + "/Data/journal.companion");
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const int backups = Backups(dir.path());

    UiWatchdog watchdog(10);
    // Zero means that the start of tqsl has not been noticed yet; afterwards it holds the
    // watchdog's count at that moment.
    std::uint64_t ticksWhileRunning = 0;
    QString text;
    QTimer t;
    t.setInterval(10);
    QObject::connect(&t, &QTimer::timeout, [&] {
      // Looked for first: once a message box is up, the upload is over and the box only has to be
      // read and closed.
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        text = box->text();
        box->button(QMessageBox::Ok)->click();
        return;
      }
      // The stub writes its process id when it starts, so this file is the sign that tqsl is
      // really running and there is something to cancel.
      if (!QFile::exists(dir.path() + "/bin/tqsl.pid")) return;
      if (ticksWhileRunning == 0) ticksWhileRunning = watchdog.ticks();
      // If the first reading was 40, for example, the cancel waits until the count is 50. A window
      // blocked by tqsl would not tick and would not get there.
      if (watchdog.ticks() < ticksWhileRunning + 10) return;  // the window ticks on while tqsl works
      auto* progress = w.findChild<QProgressDialog*>("LotwUploadProgress");
      if (!progress) return;
      // With no name given, findChild returns the first push button in the progress window, which
      // is its cancel button.
      QPushButton* cancel = progress->findChild<QPushButton*>();
      // Inside a lambda, a failing QVERIFY records the failure but leaves only the lambda, not the
      // test method.
      QVERIFY(cancel);
      cancel->click();
    });
    t.start();
    w.findChild<QAction*>("mnuUploadLotw")->trigger();
    t.stop();
    qputenv("PATH", path);
    // Printed for information only; no limit is checked, as the figure depends on the machine.
    qInfo("the window's longest own stall during the upload: %.1f ms", watchdog.longestOwnGapMs());
    QVERIFY2(text.contains(u"передача отменена"_s) && text.contains(u"QSO не отмечены"_s), qPrintable(text));
    // echo ends the id with a line break, which has to be trimmed before the id can form part of a
    // path.
    const QByteArray pid = [&] {
      QFile f(dir.path() + "/bin/tqsl.pid");
      return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
    }();
    QVERIFY(!pid.isEmpty());
    // Linux lists each existing process under /proc by its id. The stub used exec, so sleep kept
    // the id the shell had written, and a missing entry means that very process is gone.
    QVERIFY2(!QFile::exists(u"/proc/"_s + QString::fromLatin1(pid)), pid.constData());  // tqsl was ended
    QFile f(dir.path() + "/Data/journal.companion");
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), companion);
    QCOMPARE(Backups(dir.path()), backups);
  }

  // "Передать QSO в eQSL..." against a stand-in eQSL: the login of options.ini and the password
  // handed over in the form, the QSO marked sent after a backup; a wrong-password page is an
  // error that marks nothing and makes the next upload ask for the password again.
  void uploadEqslFromTheMenu() {
    // Two QSOs are imported, so that the marking can be seen to cover the whole upload and not
    // just its first record.
    TempAppDir dir(TempAppDir::WithEmptyJournal);
    Write(dir.path() + "/log.adi",
          "<EOH>\r\n<CALL:6>IC8TEM<QSO_DATE:8>20260126<TIME_ON:4>1355<FREQ:8>2400.040<MODE:3>FT8<EOR>\r\n"
          "<CALL:4>DL1A<QSO_DATE:8>20260127<TIME_ON:4>1000<FREQ:6>14.074<MODE:3>FT8<EOR>\r\n");
    QVERIFY(ImportAdif(dir.path() + "/log.adi").ok);
    HttpStandIn server;
    // eQSL's refusal also arrives with status 200 and must be read from the page's text.
    server.answer(u"/ImportADIF.cfm"_s, {200, "<HTML><BODY>Error: No match on eQSL_User/eQSL_Pswd for date 20260126<BR></BODY></HTML>",
                                        "text/html", -1, false});
    Write(dir.path() + "/options.ini",
          "[EQSL]\r\nUploadUrl=" + server.url(u"/ImportADIF.cfm"_s).toString().toLatin1() + "\r\nUser=R3LO\r\n");
    TfrmMain w;
    w.resize(900, 600);
    w.TimerTimer();
    QTRY_VERIFY(w.logbook()->loaded());
    const int backups = Backups(dir.path());
    int asked = 0;
    QString text, box;
    QTimer t;
    t.setInterval(10);
    QObject::connect(&t, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* input = qobject_cast<QInputDialog*>(modal)) {
        ++asked;
        // The first dialog gets the wrong password and any later one the right one, so `asked`
        // also tells which password the program holds.
        input->setTextValue(asked == 1 ? u"wrong-pw"_s : u"right-pw"_s);
        input->accept();
      } else if (auto* m = qobject_cast<QMessageBox*>(modal)) {
        text = m->text();
        box = m->objectName();
        m->button(QMessageBox::Ok)->click();
      }
    });
    t.start();
    QAction* item = w.findChild<QAction*>("mnuUploadEqsl");
    QVERIFY(item && item->isEnabled());
    item->trigger();
    QCOMPARE(asked, 1);
    QCOMPARE(box, u"QslErrorBox"_s);
    QVERIFY2(text.contains(u"No match on eQSL_User/eQSL_Pswd"_s) && text.contains(u"не отмечены"_s), qPrintable(text));
    // The error box quotes the server's answer but must not show the password that was typed.
    QVERIFY(!text.contains(u"wrong-pw"_s));
    QCOMPARE(Backups(dir.path()), backups);

    // Replaces the answer for the same path, so the second upload from the same window succeeds.
    server.answer(u"/ImportADIF.cfm"_s, {200, "<HTML><BODY>Result: 2 out of 2 records added<BR></BODY></HTML>", "text/html", -1, false});
    item->trigger();
    t.stop();
    QCOMPARE(asked, 2);  // refused before: asked again
    QCOMPARE(box, u"EqslUploadBox"_s);
    QVERIFY2(text.contains(u"Отмечено как отправленные: 2"_s), qPrintable(text));
    QCOMPARE(server.requests().size(), 2);
    // Request 0 was the refused one; the fields of request 1 show what was sent after the password
    // was asked for again.
    const QHash<QString, QByteArray> form = server.requests()[1].formFields();
    QCOMPARE(form.value(u"EQSL_USER"_s), QByteArray("R3LO"));
    QCOMPARE(form.value(u"EQSL_PSWD"_s), QByteArray("right-pw"));
    // The QSOs travel as ADIF text in the form's Filename field.
    QVERIFY(form.value(u"Filename"_s).contains("<CALL:6>IC8TEM"));
    QCOMPARE(Backups(dir.path()), backups + 1);
    const QString out = dir.path() + "/out.adi";
    QVERIFY(ExportAdif(out, AdifExportOptions()).ok);
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray exported = f.readAll();
    // Both QSOs must be marked, one field for each.
    QCOMPARE(exported.count("<EQSL_QSL_SENT:1>Y"), 2);
    QFile ini(dir.path() + "/options.ini");
    QVERIFY(ini.open(QIODevice::ReadOnly));
    // "pw" is the common end of "wrong-pw" and "right-pw", so one search rules out both.
    QVERIFY(!ini.readAll().contains("pw"));
  }

  // Отмена in the eQSL upload's progress window while eQSL does not answer: the request is
  // stopped, nothing is marked, and the box says so.
  void uploadEqslCancelled() {
    TempAppDir dir(TempAppDir::WithEmptyJournal);
    Write(dir.path() + "/log.adi",
          "<EOH>\r\n<CALL:6>IC8TEM<QSO_DATE:8>20260126<TIME_ON:4>1355<FREQ:8>2400.040<MODE:3>FT8<EOR>\r\n");
    QVERIFY(ImportAdif(dir.path() + "/log.adi").ok);
    HttpStandIn server;
    HttpStandIn::Answer silent;
    silent.silent = true;
    server.answer(u"/ImportADIF.cfm"_s, silent);
    Write(dir.path() + "/options.ini",
          "[EQSL]\r\nUploadUrl=" + server.url(u"/ImportADIF.cfm"_s).toString().toLatin1() + "\r\nUser=R3LO\r\n");
    TfrmMain w;
    w.resize(900, 600);
    w.TimerTimer();
    QTRY_VERIFY(w.logbook()->loaded());
    // Set in advance because the timer below handles only message boxes and the progress window; a
    // password dialog would stay open.
    w.qsl()->setPassword(u"pw"_s);
    const int backups = Backups(dir.path());
    QString text;
    QTimer t;
    t.setInterval(10);
    QObject::connect(&t, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        text = box->text();
        box->button(QMessageBox::Ok)->click();
        return;
      }
      auto* progress = w.findChild<QProgressDialog*>("EqslUploadProgress");
      // Cancelling waits until the server has received the request, so a request under way is
      // stopped and not one that was still to be sent.
      if (server.requests().isEmpty() || !progress) return;
      if (QPushButton* cancel = progress->findChild<QPushButton*>()) cancel->click();
    });
    t.start();
    w.findChild<QAction*>("mnuUploadEqsl")->trigger();
    t.stop();
    QVERIFY2(text.contains(u"передача отменена"_s) && text.contains(u"не отмечены"_s), qPrintable(text));
    // Still one request: the cancel must not lead to another try.
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(Backups(dir.path()), backups);
    const QString out = dir.path() + "/out.adi";
    QVERIFY(ExportAdif(out, AdifExportOptions()).ok);
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(!f.readAll().contains("EQSL_QSL_SENT"));
  }

  // A web page saved under an .adi name is refused by its content, since the name alone looks
  // right. The journal may be empty, as the refusal comes before any matching.
  void refusedFile() {
    TempAppDir dir(TempAppDir::WithEmptyJournal);
    TfrmMain w;
    w.resize(900, 600);
    w.TimerTimer();
    QTRY_VERIFY(w.logbook()->loaded());
    Write(dir.path() + "/page.adi", "<html><body>Username/password incorrect</body></html>");
    w.qsl()->setChoices(dir.path() + "/page.adi", QString());
    QString text;
    PressInBox("QslErrorBox", "", &text);
    w.findChild<QAction*>("mnuApplyQsl")->trigger();
    QVERIFY2(text.contains(u"не является файлом ADIF"_s), qPrintable(text));
    // Compared with 0 and not with an earlier count: the folder is fresh, and a refused file must
    // be turned down before the backup step.
    QCOMPARE(Backups(dir.path()), 0);
  }
};

// QTEST_MAIN creates the QApplication that the windows and dialogs need. The .moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestQslWindow)
#include "test_qslwindow.moc"
