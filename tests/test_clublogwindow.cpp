// Club Log in the real main window against a stand-in realtime.php on 127.0.0.1: a QSO logged
// (as WSJT-X logs one) is sent and marked sent; the QSOs not yet sent are queued at start, so a
// refused try (500) is made good after a restart; a 403 is said in a box and nothing more goes
// out until the settings change; "Передать QSO в Club Log..." sends all with its summary, and
// Отмена stops it with nothing marked that was not accepted.
#include "app/TfrmMain.h"
#include "fixtures/HttpStandIn.h"
#include "fixtures/ModalHelper.h"
#include "fixtures/TempAppDir.h"
#include "logbook/Logbook.h"
#include "logbook/TfrmEditRecord.h"
#include "platform/Settings.h"
#include "services/clublog/ClublogControl.h"
#include "services/QslSecrets.h"
#include "services/clublog/ClublogDialog.h"
#include "services/clublog/ClublogSecrets.h"
#include "services/clublog/ClublogSettings.h"
#include "store/AdifJob.h"
#include "store/QsoConfirm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString kPath = u"/realtime.php"_s;

void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
}

const char* const kLog =
    "<EOH>\r\n"
    "<CALL:4>DL1A<QSO_DATE:8>20260110<TIME_ON:4>1200<FREQ:6>14.074<MODE:3>FT8<EOR>\r\n"
    "<CALL:4>OK2B<QSO_DATE:8>20260111<TIME_ON:4>0815<FREQ:5>7.012<MODE:2>CW<EOR>\r\n"
    "<CALL:4>SP3C<QSO_DATE:8>20260112<TIME_ON:4>0900<FREQ:6>14.200<MODE:3>SSB<EOR>\r\n";

struct Station {
  TempAppDir dir{TempAppDir::WithEmptyJournal};
  HttpStandIn server;
  explicit Station(bool enabled, bool withLog = true) {
    if (withLog) {
      Write(dir.path() + "/log.adi", kLog);
      if (!ImportAdif(dir.path() + "/log.adi").ok) qFatal("import");
    }
    // Real time on since before the log's QSOs, so they are its own.
    Write(OptionsIniPath(), ("[CLUBLOG]\r\nEnabled=" + QByteArray(enabled ? "1\r\nSince=2026-01-01T00:00:00Z" : "0") +
                             "\r\nEmail=op@example.org\r\nCallsign=UA3ABC\r\nUrl=" + server.url(kPath).toString().toUtf8() + "\r\n"));
  }
  void answer(int status, const QByteArray& body) { server.answer(kPath, {status, body}); }
  int requests() const { return int(server.requests().size()); }
};

// The main window, loaded, with the secrets for the run and short waits.
struct Window {
  TfrmMain w;
  explicit Window(bool secrets = true) {
    w.resize(900, 600);
    w.clublog()->sender()->setTimeouts(300, 50, 100);
    if (secrets) w.clublog()->setCredentialsForRun({u"app-pass"_s, u"KEY"_s});
    w.TimerTimer();
  }
  bool loaded() const { return w.logbook()->loaded(); }
};

// The Club Log state of each QSO, in journal order.
QList<QByteArray> States() {
  QList<QByteArray> out;
  for (const JournalQso& q : ReadJournalQsos([](QByteArrayView) { return true; }).qsos) out << q.qso.clublog.sent;
  return out;
}

Qso NewQso() {
  Qso q;
  q.start = QDateTime(QDate(2026, 2, 1), QTime(18, 30, 5), Qt::UTC);
  q.startHasSeconds = true;
  q.callsign = u"JA1XYZ"_s;
  q.hz = 14074000;
  q.band = "20m";
  q.mode = {"FT8", {}};
  q.rstSent = u"-05"_s;
  return q;
}

// Keeps the text of the next message box called `name` and closes it.
void CloseBox(const char* name, QString* text) {
  auto* t = new QTimer;
  t->setInterval(10);
  QObject::connect(t, &QTimer::timeout, [t, name, text] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(top);
      if (!box || !box->isVisible() || box->objectName() != name) continue;
      *text = box->text();
      t->stop();
      t->deleteLater();
      box->button(QMessageBox::Ok)->click();
      return;
    }
  });
  t->start();
}

}  // namespace

class TestClublogWindow : public QObject {
  Q_OBJECT

 private slots:
  // No desktop secret store answers in these tests.
  void initTestCase() { qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"); }

  // Without the secrets (none in memory, no secret store) they are asked for when the first QSO
  // is to go: the settings dialog, then the QSOs go; options.ini never holds them.
  void secretsAskedAtUse() {
    ForgetRunSecret(ClublogPasswordKey(u"op@example.org"_s));
    ForgetRunSecret(ClublogApiKeyKey());
    Station s(true);
    s.answer(200, "OK");
    bool asked = false;
    auto* t = new QTimer(this);
    t->setInterval(10);
    connect(t, &QTimer::timeout, [t, &asked] {
      auto* d = qobject_cast<ClublogDialog*>(QApplication::activeModalWidget());
      if (!d) return;
      t->stop();
      asked = true;
      d->findChild<QLineEdit*>("ClublogPassword")->setText(u"typed-pass"_s);
      d->findChild<QLineEdit*>("ClublogApiKey")->setText(u"TYPED-KEY"_s);
      d->findChild<QAbstractButton*>("ClublogOk")->click();
    });
    t->start();
    Window win(false);
    QTRY_VERIFY_WITH_TIMEOUT(asked, 10000);
    QTRY_COMPARE(States(), (QList<QByteArray>{"Y", "Y", "Y"}));
    QVERIFY(s.server.requests()[0].body.contains("password=typed-pass"));
    QVERIFY(s.server.requests()[0].body.contains("api=TYPED-KEY"));
    QFile ini(OptionsIniPath());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray bytes = ini.readAll();
    QVERIFY(!bytes.contains("typed-pass") && !bytes.contains("TYPED-KEY"));
  }

  // A QSO logged while Club Log is on goes at once and is marked sent with the day.
  void newQsoSentAndMarked() {
    Station s(true, false);
    s.answer(200, "OK");
    Window win;
    QTRY_VERIFY(win.loaded());
    QSignalSpy marked(win.w.clublog(), &ClublogControl::marked);
    QCOMPARE(win.w.logbook()->addQso(NewQso()), 0);
    QTRY_COMPARE(s.requests(), 1);
    QVERIFY(s.server.requests()[0].body.contains("JA1XYZ"));
    QTRY_COMPARE(marked.size(), 1);
    QCOMPARE(States(), QList<QByteArray>{"Y"});
    // Logged again after the mark: a second QSO goes on its own.
    Qso second = NewQso();
    second.start = second.start.addSecs(120);
    QCOMPARE(win.w.logbook()->addQso(second), 1);
    QTRY_COMPARE(marked.size(), 2);
    QCOMPARE(s.requests(), 2);
    QCOMPARE(States(), (QList<QByteArray>{"Y", "Y"}));
  }

  // A QSO typed in the editor goes the same way.
  void typedQsoSent() {
    Station s(true, false);
    s.answer(200, "OK");
    Window win;
    QTRY_VERIFY(win.loaded());
    QSignalSpy marked(win.w.clublog(), &ClublogControl::marked);
    WhenModalShows([](QWidget* modal) {
      auto* ed = qobject_cast<TfrmEditRecord*>(modal);
      if (!ed) {
        modal->close();
        return;
      }
      // The five fields the editor asks for.
      QTest::keyClicks(ed->Data3, "ra3abc");
      QTest::keyClicks(ed->Data4, "Petr");
      QTest::keyClicks(ed->Data5, "59");
      QTest::keyClicks(ed->Data6, "57");
      QTest::keyClicks(ed->Data7, "Tula");
      ed->btnOk->click();
      if (ed->isVisible()) ed->close();  // not stored: the test fails below instead of waiting
    });
    win.w.mnuAddRecordClick();
    QTRY_COMPARE(marked.size(), 1);
    QCOMPARE(s.requests(), 1);
    QVERIFY(s.server.requests()[0].body.contains("RA3ABC"));
    QCOMPARE(States(), QList<QByteArray>{"Y"});
  }

  // While the editor is open (it may be about to store a QSO) an accepted QSO is not marked:
  // the companion is rewritten only after it closes.
  void markWaitsForTheEditor() {
    Station s(true, false);
    s.answer(200, "OK");
    Window win;
    QTRY_VERIFY(win.loaded());
    QList<QByteArray> whileOpen{"?"};
    bool sent = false;
    WhenModalShows([&](QWidget* modal) {
      win.w.logbook()->addQso(NewQso());  // from WSJT-X meanwhile
      sent = QTest::qWaitFor([&] { return s.requests() == 1; }, 5000);
      QTest::qWait(200);
      whileOpen = States();
      modal->close();
    });
    win.w.mnuAddRecordClick();
    QVERIFY(sent);
    QCOMPARE(whileOpen, QList<QByteArray>{QByteArray()});
    QTRY_COMPARE(States(), QList<QByteArray>{"Y"});
  }

  // With Club Log off nothing goes by itself.
  void offSendsNothing() {
    Station s(false, false);
    s.answer(200, "OK");
    Window win;
    QTRY_VERIFY(win.loaded());
    QCOMPARE(win.w.logbook()->addQso(NewQso()), 0);
    QTest::qWait(200);
    QCOMPARE(s.requests(), 0);
  }

  // The queue is the journal's unsent QSOs: at start they go; a 500 leaves them unsent, and
  // after a restart they go again and are marked.
  void queueSurvivesRestart() {
    Station s(true);
    s.answer(500, "maintenance");
    {
      Window win;
      QTRY_VERIFY(s.requests() >= 1);
      QVERIFY(win.w.clublog()->sender()->queued() == 3);
    }
    QCOMPARE(States(), (QList<QByteArray>{{}, {}, {}}));
    s.answer(200, "OK");
    Window again;
    QSignalSpy marked(again.w.clublog(), &ClublogControl::marked);
    QTRY_COMPARE(States(), (QList<QByteArray>{"Y", "Y", "Y"}));
  }

  // 403: a box says why; nothing more is sent, a new QSO included, until the settings change
  // in the settings dialog; then the waiting QSOs go.
  void forbiddenUntilSettingsChange() {
    Station s(true);
    s.answer(403, "Invalid application password");
    QString said;
    CloseBox("ClublogRefusedBox", &said);
    Window win;
    QTRY_VERIFY(!said.isEmpty());
    QVERIFY2(said.contains(u"403"_s) && said.contains(u"Invalid application password"_s) &&
                 said.contains(u"Настройки Club Log"_s), qPrintable(said));
    QCOMPARE(s.requests(), 1);
    QCOMPARE(win.w.logbook()->addQso(NewQso()), 3);
    QTest::qWait(300);
    QCOMPARE(s.requests(), 1);

    // A new application password in the settings dialog lifts the block.
    s.answer(200, "OK");
    QTimer::singleShot(0, [] {});
    auto* t = new QTimer(this);
    t->setInterval(10);
    connect(t, &QTimer::timeout, [t] {
      auto* d = qobject_cast<ClublogDialog*>(QApplication::activeModalWidget());
      if (!d) return;
      t->stop();
      QVERIFY(d->findChild<QWidget*>("ClublogBlockText"));
      d->findChild<QLineEdit*>("ClublogPassword")->setText(u"new-pass"_s);
      d->findChild<QAbstractButton*>("ClublogOk")->click();
    });
    t->start();
    win.w.findChild<QAction*>("mnuClublogSettings")->trigger();
    QTRY_COMPARE(States(), (QList<QByteArray>{"Y", "Y", "Y", "Y"}));
    QVERIFY(s.server.requests().last().body.contains("password=new-pass"));
  }

  // Real time switched off in the dialog: what waited for a retry is no longer sent, and it
  // stays unsent in the journal.
  void switchedOffStopsRetries() {
    Station s(true);
    s.answer(500, "maintenance");
    Window win;
    QTRY_VERIFY(s.requests() >= 1);
    auto* t = new QTimer(this);
    t->setInterval(10);
    connect(t, &QTimer::timeout, [t] {
      auto* d = qobject_cast<ClublogDialog*>(QApplication::activeModalWidget());
      if (!d) return;
      t->stop();
      d->findChild<QAbstractButton*>("ClublogEnabled")->click();
      d->findChild<QAbstractButton*>("ClublogOk")->click();
    });
    t->start();
    win.w.findChild<QAction*>("mnuClublogSettings")->trigger();
    QCOMPARE(win.w.clublog()->sender()->queued(), 0);
    const int made = s.requests();
    QTest::qWait(300);  // longer than the longest pause
    QCOMPARE(s.requests(), made);
    QCOMPARE(States(), (QList<QByteArray>{{}, {}, {}}));
    QVERIFY(!ReadClublogSettings().enabled);
  }

  // Real time switched on over an old log sends none of it by itself: Since= is the moment it
  // was switched on (written at the first start where options.ini has none), and only QSOs of
  // its own time go; a new QSO goes at once, the old ones wait for the menu's send.
  void oldLogNotSentByItself() {
    Station s(true);
    s.answer(200, "OK");
    Write(OptionsIniPath(), ("[CLUBLOG]\r\nEnabled=1\r\nEmail=op@example.org\r\nCallsign=UA3ABC\r\nUrl=" +
                             s.server.url(kPath).toString().toUtf8() + "\r\n"));
    Window win;
    QTRY_VERIFY(win.loaded());
    QTest::qWait(300);
    QCOMPARE(s.requests(), 0);
    const ClublogSettings kept = ReadClublogSettings();
    QVERIFY(kept.since.isValid());
    QVERIFY(qAbs(kept.since.secsTo(QDateTime::currentDateTimeUtc())) < 60);
    Qso now = NewQso();
    now.start = QDateTime::currentDateTimeUtc();
    QCOMPARE(win.w.logbook()->addQso(now), 3);
    QTRY_COMPARE(States(), (QList<QByteArray>{{}, {}, {}, "Y"}));
    QCOMPARE(s.requests(), 1);
    QVERIFY(s.server.requests()[0].body.contains("JA1XYZ"));
  }

  // "Передать QSO в Club Log...": every unsent QSO, then the summary; the QSOs marked.
  void sendAllFromTheMenu() {
    Station s(false);
    s.answer(200, "OK");
    Window win;
    QTRY_VERIFY(win.loaded());
    QString summary;
    CloseBox("ClublogSummaryBox", &summary);
    win.w.findChild<QAction*>("mnuUploadClublog")->trigger();
    QVERIFY2(summary.contains(u"передано 3"_s) && summary.contains(u"отклонено 0"_s) && summary.contains(u"отложено 0"_s),
             qPrintable(summary));
    QCOMPARE(s.requests(), 3);
    QCOMPARE(States(), (QList<QByteArray>{"Y", "Y", "Y"}));
    // Nothing left: said so, nothing sent.
    CloseBox("ClublogSummaryBox", &summary);
    win.w.findChild<QAction*>("mnuUploadClublog")->trigger();
    QVERIFY2(summary.contains(u"новых QSO для передачи нет"_s), qPrintable(summary));
    QCOMPARE(s.requests(), 3);
  }

  // More QSOs than a few hundred: asked first (each is a request of its own); No sends nothing,
  // Yes sends them all.
  void sendAllOfABigLogAsksFirst_data() {
    QTest::addColumn<QString>("answer");
    QTest::newRow("no") << u"No"_s;
    QTest::newRow("yes") << u"Yes"_s;
  }
  void sendAllOfABigLogAsksFirst() {
    QFETCH(QString, answer);
    Station s(false, false);
    const int n = kClublogAskAbove + 1;
    QByteArray log = "<EOH>\r\n";
    for (int i = 0; i < n; ++i)
      log += "<CALL:6>DL" + QByteArray::number(1000 + i) + "<QSO_DATE:8>20260110<TIME_ON:4>1200<FREQ:6>14.074<MODE:3>FT8<EOR>\r\n";
    Write(s.dir.path() + "/big.adi", log);
    QVERIFY(ImportAdif(s.dir.path() + "/big.adi").ok);
    s.answer(200, "OK");
    Window win;
    QTRY_VERIFY(win.loaded());
    QString question, summary;
    WhenModalShows([&](QWidget* q) {
      auto* text = q->findChild<QLabel*>("lMessage");
      if (!text) return;  // not the question (the send's progress window): the check below says so
      question = text->text();
      q->findChild<QPushButton*>(answer)->click();
    });
    if (answer == u"Yes"_s) CloseBox("ClublogSummaryBox", &summary);  // No shows none: nothing to close
    win.w.findChild<QAction*>("mnuUploadClublog")->trigger();
    QVERIFY2(question.contains(QString::number(n)) && question.contains(u"отдельным запросом"_s), qPrintable(question));
    if (answer == u"No"_s) {
      QTest::qWait(200);
      QCOMPARE(s.requests(), 0);
      QVERIFY(!QApplication::activeModalWidget());
      return;
    }
    QVERIFY2(summary.contains(u"передано %1"_s.arg(n)), qPrintable(summary));
    QCOMPARE(s.requests(), n);
  }

  // A rejected QSO is named with its reason in the summary and not marked.
  void sendAllRejected() {
    Station s(false);
    s.answer(400, "Invalid callsign");
    Window win;
    QTRY_VERIFY(win.loaded());
    QString summary;
    CloseBox("ClublogSummaryBox", &summary);
    win.w.findChild<QAction*>("mnuUploadClublog")->trigger();
    QVERIFY2(summary.contains(u"отклонено 3"_s) && summary.contains(u"DL1A 2026-01-10 12:00: Invalid callsign"_s),
             qPrintable(summary));
    QCOMPARE(States(), (QList<QByteArray>{{}, {}, {}}));
  }

  // Отмена while Club Log does not answer: the send ends, nothing is marked, the rest deferred.
  void cancelSendAll() {
    Station s(false);
    HttpStandIn::Answer silent;
    silent.silent = true;
    s.server.answer(kPath, silent);
    Window win;
    win.w.clublog()->sender()->setTimeouts(60000, 60000, 60000);
    QTRY_VERIFY(win.loaded());
    QString summary;
    auto* t = new QTimer(this);
    t->setInterval(10);
    connect(t, &QTimer::timeout, [t, &s] {
      auto* p = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
      if (!p || p->objectName() != "ClublogProgress" || s.requests() < 1) return;
      t->stop();
      for (QAbstractButton* b : p->findChildren<QAbstractButton*>()) b->click();
    });
    t->start();
    CloseBox("ClublogSummaryBox", &summary);
    win.w.findChild<QAction*>("mnuUploadClublog")->trigger();
    QVERIFY2(summary.contains(u"передано 0"_s) && summary.contains(u"отложено 3"_s), qPrintable(summary));
    QCOMPARE(States(), (QList<QByteArray>{{}, {}, {}}));
    QTest::qWait(100);
    QCOMPARE(s.requests(), 1);
    QCOMPARE(win.w.clublog()->sender()->queued(), 0);
  }
};

QTEST_MAIN(TestClublogWindow)
#include "test_clublogwindow.moc"
