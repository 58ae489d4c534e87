// The record editor's callbook: what a lookup does to name and QTH as the call is typed, one
// table of cases against the stand-in server, and the button that refills on request.
#include "app/TfrmMain.h"
#include "exchange/AdifExchange.h"
#include "fixtures/CallbookServer.h"
#include "fixtures/ModalHelper.h"
#include "fixtures/TempAppDir.h"
#include "logbook/EditorCallbook.h"
#include "logbook/TfrmEditRecord.h"
#include "platform/AppDir.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "services/callbook/CallbookPasswords.h"
#include "logbook/Logbook.h"
#include "logbook/JournalModel.h"
#include "services/callbook/CallbookLookup.h"
#include "store/JournalRecord.h"

#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

CallbookServer::Station Ivan(const QString& city = u"Москва"_s) {
  return {u"Ivan"_s, u"Ivanov"_s, city, u"KO85ut"_s, u"European Russia"_s, u"54"_s, u"16"_s, u"29"_s,
          QString(), u"1"_s, u"0"_s};
}

// The order of the members matters. The folder is made first and removed last, and the editor,
// which is given a bare pointer to the lookup, is destroyed before it.
struct Rig {
  TempAppDir dir;
  CallbookServer server;
  std::unique_ptr<CallbookLookup> lookup;
  TfrmEditRecord ed;
  Rig() {
    QDir().mkpath(AppPath(u"/Data"_s));
    server.addStation(u"UA3AAA"_s, Ivan());
    // A city of 40 letters, meant to be longer than the QTH field, for the row that checks the
    // cut.
    server.addStation(u"UA3LNG"_s, Ivan(QString(40, u'Ж')));
    CallbookSettings s;
    s.primary = CallbookService::Qrz;
    s.qrzUser = u"ua3xyz"_s;
    s.qrzUrl = server.qrzUrl();
    lookup = std::make_unique<CallbookLookup>(s, [](CallbookService) { return std::optional<QString>(u"secret"_s); },
                                              QString());
    ed.callbook()->useLookup(lookup.get());
    // Keeps the tests quick; the fixed waits of 20 and 30 ms further down count on a pause this
    // short.
    ed.callbook()->setPauseMs(5);
    JournalTexts t{};
    t[colDate] = u"02.01.2027"_s;
    t[colTime] = u"12:00"_s;
    ed.startNew(t);
  }
  // Types the call and waits until the editor has dealt with the answer (or the journal's).
  void type(const QString& call, bool network) {
    // The spy is set before the typing, as the answer may follow soon after the last key.
    QSignalSpy spy(lookup.get(), &CallbookLookup::finished);
    ed.Data3->clear();
    QTest::keyClicks(ed.Data3, call);
    // QVERIFY returns only from this helper when it fails: the test is marked as failed, but the
    // calling case runs on.
    if (network) QVERIFY(spy.wait(5000));
    else QTest::qWait(30);  // the pause only: nothing is sent
    // Delivers what is still queued, so that the fields are settled before the caller reads them.
    QCoreApplication::processEvents();
  }
};

}  // namespace

class TestCallbookEditor : public QObject {
  Q_OBJECT
 private slots:
  void cases_data();
  void cases();
  void refillAsksBeforeReplacing();
  void passwordAskedOncePerRun();
  void throughTheWindow();
};

void TestCallbookEditor::cases_data() {
  QTest::addColumn<QString>("typedName");
  QTest::addColumn<QString>("typedQth");
  QTest::addColumn<QString>("journalName");  // the journal's latest QSO with the call; empty: none
  QTest::addColumn<QString>("journalQth");
  QTest::addColumn<QString>("call");
  QTest::addColumn<bool>("network");         // whether the callbook is asked
  QTest::addColumn<QString>("then");         // the call corrected after the answer; empty: not
  QTest::addColumn<QString>("lateFor");      // an answer arriving for this older call
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("qth");
  QTest::addColumn<QString>("source");
  const QString none;
  // The source is compared as a prefix, so the tooltip may go on after the locator.
  QTest::newRow("empty fields filled") << none << none << none << none << u"UA3AAA"_s << true << none << none
                                       << u"Ivan"_s << u"Москва"_s << u"QRZ.com; KO85ut"_s;
  QTest::newRow("typed name kept") << u"Ваня"_s << none << none << none << u"UA3AAA"_s << true << none << none
                                   << u"Ваня"_s << u"Москва"_s << u"QRZ.com"_s;
  QTest::newRow("typed both kept") << u"Ваня"_s << u"Тверь"_s << none << none << u"UA3AAA"_s << true << none << none
                                   << u"Ваня"_s << u"Тверь"_s << u"QRZ.com"_s;
  // UA3AAB is not known to the server. Name, QTH and source that came with the first call have to
  // go, since they belong to another station.
  QTest::newRow("call corrected after the answer") << none << none << none << none << u"UA3AAA"_s << true
                                                   << u"UA3AAB"_s << none << none << none << none;
  QTest::newRow("corrected: typed name stays") << u"Ваня"_s << none << none << none << u"UA3AAA"_s << true
                                               << u"UA3AAB"_s << none << u"Ваня"_s << none << none;
  // The field holds UA3AB when an answer for UA3A comes in; it has to be dropped, or a slow reply
  // would fill in the wrong station.
  QTest::newRow("late answer for an old call") << none << none << none << none << u"UA3AB"_s << true << none
                                               << u"UA3A"_s << none << none << none;
  // The journal gives both values, so no request is sent, and the source shows the date of that
  // QSO, 12 May 2024.
  QTest::newRow("journal source with its date") << none << none << u"Пётр"_s << u"Тула"_s << u"UA3AAA"_s << false
                                                << none << none << u"Пётр"_s << u"Тула"_s
                                                << u"журнал, 12.05.2024"_s;
  // The journal has only the name, so the callbook is still asked for the QTH and is then named as
  // the source.
  QTest::newRow("journal's name, callbook's QTH") << none << none << u"Пётр"_s << none << u"UA3AAA"_s << true
                                                  << none << none << u"Пётр"_s << u"Москва"_s << u"QRZ.com"_s;
  // The expected length is taken from the journal's own layout, so the row follows a change of the
  // field's width.
  QTest::newRow("long QTH cut to its field") << none << none << none << none << u"UA3LNG"_s << true << none << none
                                             << u"Ivan"_s << QString(kJournalLayout[colQth].capacity, u'Ж')
                                             << u"QRZ.com"_s;
  QTest::newRow("not found: nothing filled") << none << none << none << none << u"UA9ZZZ"_s << true << none
                                             << none << none << none << none;
}

void TestCallbookEditor::cases() {
  QFETCH(QString, typedName);
  QFETCH(QString, typedQth);
  QFETCH(QString, journalName);
  QFETCH(QString, journalQth);
  QFETCH(QString, call);
  QFETCH(bool, network);
  QFETCH(QString, then);
  QFETCH(QString, lateFor);
  Rig rig;
  TfrmEditRecord& ed = rig.ed;
  // The lambda refers to local variables of the test; they are declared before the rig and so
  // outlive the editor that calls it.
  rig.ed.callbook()->setJournalSource([&](const QString& c) -> std::optional<CallbookEntry> {
    if (journalName.isEmpty() && journalQth.isEmpty()) return std::nullopt;
    // Only the full call is known, so the shorter beginnings that pass by during typing find
    // nothing in the journal.
    if (c != u"UA3AAA"_s) return std::nullopt;
    CallbookEntry e;
    e.call = c;
    e.name = journalName;
    e.qth = journalQth;
    e.fetchedUtc = QDateTime(QDate(2024, 5, 12), QTime(10, 0), Qt::UTC);
    return e;
  });
  ed.Data4->setText(typedName);
  ed.Data7->setText(typedQth);
  // For a late answer the wait for the signal is skipped, as the test emits finished itself
  // further down.
  rig.type(call, network && lateFor.isEmpty());
  if (!lateFor.isEmpty()) {
    if (network) QTest::qWait(20);  // the answer for the call in the field, if any, is in
    CallbookResult late;
    late.status = CallbookResult::Status::Found;
    late.call = lateFor;
    late.service = CallbookService::Qrz;
    late.entry.name = u"Late"_s;
    late.entry.qth = u"Late"_s;
    // Emitted on the lookup's behalf, so the editor receives it by the same path as a real answer.
    emit rig.lookup->finished(late);
  }
  if (!then.isEmpty()) rig.type(then, true);
  QTEST(ed.Data4->text(), "name");
  QTEST(ed.Data7->text(), "qth");
  QFETCH(QString, source);
  // Every text starts with an empty one, so the second half is needed: without an expected source
  // the tooltip has to be empty too.
  QVERIFY2(ed.CallbookText->toolTip().startsWith(source) && (source.isEmpty() == ed.CallbookText->toolTip().isEmpty()),
           qPrintable(ed.CallbookText->toolTip()));
  if (!network) QCOMPARE(rig.server.requests(), 0);
}

void TestCallbookEditor::refillAsksBeforeReplacing() {
  Rig rig;
  TfrmEditRecord& ed = rig.ed;
  ed.Data4->setText(u"Ваня"_s);
  rig.type(u"UA3AAA"_s, true);
  QCOMPARE(ed.Data4->text(), u"Ваня"_s);
  // "No" comes first and has to leave the typed name alone, so that "Yes" still finds a typed name
  // to ask about.
  for (const auto& [button, name] : {std::pair{u"No"_s, u"Ваня"_s}, std::pair{u"Yes"_s, u"Ivan"_s}}) {
    QSignalSpy spy(rig.lookup.get(), &CallbookLookup::finished);
    ModalSeen seen;
    // Set up before the click, because a modal dialog runs its own event loop and the test could
    // not press a button from outside.
    RecordAndPressInNextModal(&seen, button);
    ed.btnCallbook->click();
    QVERIFY(spy.wait(5000));
    QTRY_COMPARE(ed.Data4->text(), name);
    QCOMPARE(seen.title, u"Обновить из справочника"_s);
  }
}

// The settings of options.ini, no password in a secret store: typing says so in one line; the
// button asks for the password once per run, and the lookup then fills the fields.
void TestCallbookEditor::passwordAskedOncePerRun() {
  TempAppDir dir;
  QDir().mkpath(AppPath(u"/Data"_s));
  CallbookServer server;
  server.addStation(u"UA3AAA"_s, Ivan());
  {
    QFile f(AppPath(u"/options.ini"_s));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(u"[CALLBOOK]\r\nPrimary=qrz\r\nQrzUser=ua3xyz\r\nQrzUrl=%1\r\n"_s.arg(server.qrzUrl()).toUtf8());
  }
  TfrmEditRecord ed;
  ed.callbook()->setPauseMs(5);
  QSignalSpy problems(ed.callbook(), &EditorCallbook::problem);
  JournalTexts t{};
  ed.startNew(t);
  QTest::keyClicks(ed.Data3, u"UA3AAA"_s);
  // Without a password, typing ends in a problem line and no dialog, and the server sees no
  // request.
  QVERIFY(problems.wait(5000));
  QCOMPARE(problems.takeFirst().at(0).toString(), u"QRZ.com: не заданы имя пользователя или пароль"_s);
  QCOMPARE(server.requests(), 0);
  QString title;
  // Prepared ahead of the click, which returns only after the dialog has closed; the title can
  // therefore be checked straight after it.
  WhenModalShows([&title](QWidget* w) {
    auto* d = qobject_cast<QInputDialog*>(w);
    title = w->windowTitle();
    d->setTextValue(u"secret"_s);
    d->accept();
  });
  ed.btnCallbook->click();
  QCOMPARE(title, u"Пароль для QRZ.com"_s);
  QTRY_COMPARE(ed.Data4->text(), u"Ivan"_s);
  QCOMPARE(ed.CallbookText->toolTip().left(7), u"QRZ.com"_s);
  // Asked once: a second press goes straight to the service.
  bool shown = false;
  // The fields now hold only what the lookup filled, so no question about replacing them is due
  // either: any dialog would be the password asked again.
  WhenModalShows([&shown](QWidget* w) { shown = true; w->close(); }, 300);
  ed.btnCallbook->click();
  // Outlasts the 300 ms given above, so a late dialog would still be noticed.
  QTest::qWait(350);
  QVERIFY(!shown);
}

// The whole way in the main window: the first QSO's name, QTH and locator from the callbook (the
// locator kept with the QSO), the next QSO with the same base call from the journal, its date
// shown, nothing sent.
void TestCallbookEditor::throughTheWindow() {
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  CallbookServer server;
  server.addStation(u"UA3AAA"_s, Ivan());
  {
    QFile f(OptionsIniPath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(u"[CALLBOOK]\r\nPrimary=hamqth\r\nHamqthUser=ua3xyz\r\nHamqthUrl=%1\r\n"_s.arg(server.hamqthUrl()).toUtf8());
  }
  // Given beforehand, so that no password dialog gets in the way of the editor.
  RunCallbookPasswords().setForRun(CallbookService::HamQth, u"secret"_s);
  QDateTime now(QDate(2025, 7, 1), QTime(18, 0, 42), Qt::UTC);
  // The clock reads the variable by reference, so changing it later moves the program's time.
  SetUtcNowOverride([&now] { return now; });
  TfrmMain w;
  w.resize(900, 600);
  w.TimerTimer();
  QTRY_VERIFY(w.logbook()->loaded());
  struct Seen {
    QString name, qth, source;
  };
  // The handler runs while mnuAddRecordClick() is held by the modal editor, so the values are in
  // *seen by the time add() returns.
  const auto add = [&w](const QString& call, Seen* seen) {
    WhenModalShows([call, seen](QWidget* modal) {
      auto* ed = qobject_cast<TfrmEditRecord*>(modal);
      // Any other dialog is closed, so that an unexpected message does not hang the test.
      if (!ed) {
        modal->close();
        return;
      }
      QTest::keyClicks(ed->Data3, call);
      // The QTH is the sign that the answer is in. If it never comes, the empty text is stored and
      // the comparisons below fail.
      QTest::qWaitFor([ed] { return !ed->Data7->text().isEmpty(); }, 5000);
      seen->name = ed->Data4->text();
      seen->qth = ed->Data7->text();
      seen->source = ed->CallbookText->toolTip();
      ed->Data5->setText(u"59"_s);
      ed->Data6->setText(u"59"_s);
      ed->btnOk->click();
    });
    w.mnuAddRecordClick();
  };
  Seen first, second;
  add(u"UA3AAA"_s, &first);
  QCOMPARE(first.name, u"Ivan"_s);
  QCOMPARE(first.qth, u"Москва"_s);
  QVERIFY2(first.source.startsWith(u"HamQTH; KO85ut"_s), qPrintable(first.source));
  QCOMPARE(w.journal()->recordCount(), 1);
  const int requests = server.requests();
  // Three days on, today would be 04.07.2025. The date expected in the source, 01.07.2025, can
  // thus only be that of the first QSO.
  now = now.addDays(3);
  add(u"UA3AAA/P"_s, &second);
  QCOMPARE(second.name, u"Ivan"_s);
  QCOMPARE(second.qth, u"Москва"_s);
  QCOMPARE(second.source, u"журнал, 01.07.2025"_s);
  // UA3AAA/P shares its base call with the first QSO, so the journal answers and the count stays
  // where it was.
  QCOMPARE(server.requests(), requests);
  const QString out = dir.path() + u"/out.adi"_s;
  const AdifExportResult r = ExportAdif(out);
  QVERIFY2(r.ok, qPrintable(r.error));
  QFile f(out);
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QByteArray adi = f.readAll();
  // The 6 is the length ADIF puts before a value, here the six characters of KO85ut; the locator
  // was saved with the QSO although it was never typed.
  QVERIFY2(adi.contains("<GRIDSQUARE:6>KO85ut"), adi.constData());
  // The override refers to a local variable, so it has to be removed before that variable goes out
  // of scope.
  SetUtcNowOverride(nullptr);
}

// The full main makes a QApplication, which the widgets and the modal dialogs need.
QTEST_MAIN(TestCallbookEditor)
#include "test_callbookeditor.moc"
