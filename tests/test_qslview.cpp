// Where the user sees the online QSL routes, through the real main window over a journal whose
// companion holds LoTW, eQSL and Club Log states: the grid's marks, kept in step by a
// confirmation, an upload, an add, an edit and a delete; the statistics' three choices and
// their following of the store while open; the record editor's states; backups that follow the
// store (a close after no change compares no files, a restore reloads the store).
#include "app/TfrmMain.h"
#include "backup/Backup.h"
#include "backup/BackupControl.h"
#include "backup/TfrmRestore.h"
#include "fixtures/FileBytes.h"
#include "fixtures/ModalHelper.h"
#include "fixtures/ReadOnlyFile.h"
#include "fixtures/TempAppDir.h"
#include "logbook/JournalGrid.h"
#include "logbook/JournalModel.h"
#include "logbook/Logbook.h"
#include "logbook/TfrmEditRecord.h"
#include "logbook/TfrmStatistics.h"
#include "platform/Clock.h"
#include "services/QslJournal.h"
#include "store/AdifJob.h"
#include "store/QslStates.h"
#include "store/QsoStore.h"
#include "store/WorkedIndex.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString kCty = QStringLiteral(MARLOX_TEST_DATA "/cty");

// Seven QSOs, one country each: the paper QSL of the record (QSL_RCVD) and the routes' states
// the companion keeps.
//   0 UA3ABC  European Russia  paper
//   1 DL1ABC  Germany          LoTW sent and confirmed (day), eQSL sent
//   2 K1ABC   United States    LoTW sent (day)
//   3 LA1AB   Norway           paper, LoTW confirmed, eQSL confirmed (day)
//   4 I1ABC   Italy            eQSL confirmed (V)
//   5 VE3ABC  Canada           eQSL sent, Club Log uploaded
//   6 KH6AA   Hawaii           LoTW confirmed
const QByteArray kLog =
    "<EOH>\r\n"
    "<CALL:6>UA3ABC<QSO_DATE:8>20240201<TIME_ON:4>1000<FREQ:5>7.040<MODE:2>CW<QSL_RCVD:1>Y<EOR>\r\n"
    "<CALL:6>DL1ABC<QSO_DATE:8>20240202<TIME_ON:4>1100<FREQ:6>14.195<MODE:3>SSB"
    "<LOTW_QSL_SENT:1>Y<LOTW_QSL_RCVD:1>Y<LOTW_QSLRDATE:8>20240210<EQSL_QSL_SENT:1>Y<EOR>\r\n"
    "<CALL:5>K1ABC<QSO_DATE:8>20240203<TIME_ON:4>1200<FREQ:6>14.074<MODE:3>FT8"
    "<LOTW_QSL_SENT:1>Y<LOTW_QSLSDATE:8>20240204<EOR>\r\n"
    "<CALL:5>LA1AB<QSO_DATE:8>20240204<TIME_ON:4>1300<FREQ:6>21.074<MODE:3>FT8<QSL_RCVD:1>Y"
    "<LOTW_QSL_RCVD:1>Y<EQSL_QSL_RCVD:1>Y<EQSL_QSLRDATE:8>20240205<EOR>\r\n"
    "<CALL:5>I1ABC<QSO_DATE:8>20240205<TIME_ON:4>1400<FREQ:5>7.074<MODE:3>FT8<EQSL_QSL_RCVD:1>V<EOR>\r\n"
    "<CALL:6>VE3ABC<QSO_DATE:8>20240206<TIME_ON:4>1500<FREQ:6>14.074<MODE:3>FT8"
    "<EQSL_QSL_SENT:1>Y<CLUBLOG_QSO_UPLOAD_STATUS:1>Y<EOR>\r\n"
    "<CALL:5>KH6AA<QSO_DATE:8>20240207<TIME_ON:4>1600<FREQ:6>14.074<MODE:3>FT8<LOTW_QSL_RCVD:1>Y<EOR>\r\n";

const QStringList kMarks = {u""_s, u"L e"_s, u"l"_s, u"L E"_s, u"E"_s, u"e"_s, u"L"_s};

// A LoTW report confirming K1ABC's and VE3ABC's QSOs.
const QByteArray kReport =
    "ARRL Logbook of the World Status Report\r\n<PROGRAMID:4>LoTW\r\n<APP_LoTW_NUMREC:1>2\r\n<eoh>\r\n"
    "<CALL:5>K1ABC<BAND:3>20M<MODE:3>FT8<QSO_DATE:8>20240203<TIME_ON:6>120000<QSL_RCVD:1>Y"
    "<QSLRDATE:8>20240301<eor>\r\n"
    "<CALL:6>VE3ABC<BAND:3>20M<MODE:3>FT8<QSO_DATE:8>20240206<TIME_ON:6>150000<QSL_RCVD:1>Y"
    "<QSLRDATE:8>20240302<eor>\r\n<APP_LoTW_EOF>\r\n";

struct TestClock {
  std::shared_ptr<QDateTime> at;
  explicit TestClock(QDateTime start) : at(std::make_shared<QDateTime>(start)) {
    SetUtcNowOverride([at = at] { return *at; });
  }
  ~TestClock() { SetUtcNowOverride({}); }
  void advance(int secs) { *at = at->addSecs(secs); }
};

// A temporary AppDir holding the country list and the journal of kLog with its companion.
struct Data {
  TempAppDir dir{TempAppDir::WithEmptyJournal};
  Data() {
    PutBytes(path() + "/Data/cty.dat", Bytes(kCty + "/cty.dat"));
    PutBytes(path() + "/Data/cty.csv", Bytes(kCty + "/cty.csv"));
    PutBytes(path() + "/log.adi", kLog);
    if (!ImportAdif(path() + "/log.adi").ok) qFatal("the fixture did not import");
  }
  QString path() const { return dir.path(); }
};

// The main window over it, the journal loaded and the index (with the routes' states) built.
std::unique_ptr<TfrmMain> Started() {
  auto w = std::make_unique<TfrmMain>();
  w->resize(900, 600);
  w->TimerTimer();
  if (!QTest::qWaitFor([&] { return w->logbook()->loaded() && w->logbook()->store()->qslStatesKnown(); }, 5000))
    qWarning("the journal or its index did not load");
  return w;
}

QStringList Marks(const TfrmMain& w) {
  QStringList out;
  JournalModel* m = w.journal();
  for (int r = 0; r < m->shownCount(); ++r) out << m->data(m->index(r, kQslRoutesColumn), Qt::DisplayRole).toString();
  return out;
}

Qso NewQso(const QString& call, const QDateTime& start, quint64 hz) {
  Qso q;
  q.callsign = call;
  q.start = start;
  q.hz = hz;
  q.mode.mode = "FT8";
  q.rstReceived = u"-10"_s;
  q.rstSent = u"-12"_s;
  return q;
}

bool CloseConfirmed(TfrmMain* w) {
  QSignalSpy closed(w, &TfrmMain::closed);
  PressInNextModal("Yes");
  w->close();
  return closed.count() == 1;
}

int Backups(const QString& app) {
  return int(QDir(app + "/BakUp").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

}  // namespace

class TestQslView : public QObject {
  Q_OBJECT

 private slots:
  void init() { QStandardPaths::setTestModeEnabled(true); }

  // Each row's marks and what its tooltip says, from the companion's states.
  void gridMarksPerRow_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QString>("tip");
    QTest::newRow("paper only") << 0 << u""_s << QString();
    QTest::newRow("LoTW confirmed, eQSL sent") << 1 << u"L e"_s
                                               << u"LoTW: подтверждено; eQSL: отправлено, не подтверждено"_s;
    QTest::newRow("LoTW sent") << 2 << u"l"_s << u"LoTW: отправлено, не подтверждено"_s;
    QTest::newRow("both confirmed") << 3 << u"L E"_s << u"LoTW: подтверждено; eQSL: подтверждено"_s;
    QTest::newRow("eQSL verified") << 4 << u"E"_s << u"eQSL: подтверждено"_s;
    QTest::newRow("eQSL sent, Club Log") << 5 << u"e"_s << u"eQSL: отправлено, не подтверждено"_s;
    QTest::newRow("LoTW confirmed") << 6 << u"L"_s << u"LoTW: подтверждено"_s;
    QTest::newRow("the empty last row") << 7 << u""_s << QString();
  }
  void gridMarksPerRow() {
    QFETCH(int, row);
    QFETCH(QString, marks);
    QFETCH(QString, tip);
    Data data;
    auto w = Started();
    JournalModel* m = w->journal();
    QCOMPARE(m->rowCount(), 8);
    QCOMPARE(m->data(m->index(row, kQslRoutesColumn), Qt::DisplayRole).toString(), marks);
    QCOMPARE(m->data(m->index(row, kQslRoutesColumn), Qt::ToolTipRole).toString(), tip);
    // The paper QSL stays the record's.
    if (row < 7) QCOMPARE(m->text(row, colQsl), row == 0 || row == 3 ? kYesQsl : kNoQsl);
  }

  // The column stands just after the paper QSL, its title says what the marks mean, the other
  // columns keep their order.
  void columnBesideThePaperQsl() {
    Data data;
    auto w = Started();
    QHeaderView* h = w->listRecord()->horizontalHeader();
    QCOMPARE(h->visualIndex(kQslRoutesColumn), int(colQsl) + 1);
    QCOMPARE(h->sectionSize(kQslRoutesColumn), kQslRoutesColumnWidth);
    for (int c = 0; c <= colQsl; ++c) QCOMPARE(h->visualIndex(c), c);
    const QString legend = w->journal()->headerData(kQslRoutesColumn, Qt::Horizontal, Qt::ToolTipRole).toString();
    for (const QString& part : {u"L - подтверждено в LoTW"_s, u"l - отправлено в LoTW"_s, u"E - подтверждено в eQSL"_s,
                                u"e - отправлено в eQSL"_s})
      QVERIFY2(legend.contains(part), qPrintable(legend));
  }

  // A confirmation file applied through the store, an eQSL upload's marks, an add, an edit and
  // a delete: the grid's marks follow at once, the store names the rows a confirmation
  // changed, and a journal read afresh gives the same marks (they were written).
  void marksFollowTheStore() {
    Data data;
    auto w = Started();
    QsoStore* store = w->logbook()->store();
    QCOMPARE(Marks(*w), kMarks);
    QSignalSpy named(store, &QsoStore::qslChanged);
    QSignalSpy repainted(w->journal(), &QAbstractItemModel::dataChanged);

    PutBytes(data.path() + "/lotwreport.adi", kReport);
    const QslApplyResult applied = ApplyQslFile(data.path() + "/lotwreport.adi", QDate(2024, 3, 5), false);
    QVERIFY2(applied.ok, qPrintable(applied.error));
    QCOMPARE(qint64(applied.plan.newly.size()), 2);
    QCOMPARE(named.count(), 1);
    QList<qint64> rows = named.at(0).at(0).value<QList<qint64>>();
    std::sort(rows.begin(), rows.end());
    QCOMPARE(rows, (QList<qint64>{2, 5}));
    // The grid repaints those rows' marks.
    QCOMPARE(repainted.count(), 1);
    QCOMPARE(repainted.at(0).at(0).toModelIndex(), w->journal()->index(2, kQslRoutesColumn));
    QCOMPARE(repainted.at(0).at(1).toModelIndex(), w->journal()->index(5, kQslRoutesColumn));
    QStringList expected = kMarks;
    expected[2] = u"L"_s;
    expected[5] = u"L e"_s;
    QCOMPARE(Marks(*w), expected);

    // The eQSL upload's marks for row 2.
    const ConfirmResult sent = MarkQsosSent(QslRouteKind::Eqsl, {{2, 0, {}, {}}}, QDate(2024, 3, 6));
    QVERIFY2(sent.ok, qPrintable(sent.error));
    expected[2] = u"L e"_s;
    QCOMPARE(Marks(*w), expected);
    // A LoTW upload's and a Club Log upload's marks for row 0 (Club Log has no mark in the grid).
    QVERIFY(MarkQsosSent(QslRouteKind::Lotw, {{0, 0, {}, {}}}, QDate(2024, 3, 6)).ok);
    QVERIFY(MarkQsosSent(QslRouteKind::Clublog, {{0, 0, {}, {}}}, QDate(2024, 3, 6)).ok);
    expected[0] = u"l"_s;
    QCOMPARE(Marks(*w), expected);
    QCOMPARE(int(store->qslStates(0)), int(QslState::LotwSent | QslState::ClublogSent));
    QCOMPARE(store->storedQso(0).clublog.sent, QByteArray("Y"));

    // An edit keeps the states; an add brings its own; a delete moves the rows after it up.
    JournalTexts t = store->texts(2);
    t[colName] = u"Joe"_s;
    QVERIFY(!store->edit(2, t, false).failed());
    Qso added = NewQso(u"UA9ABC"_s, QDateTime(QDate(2024, 3, 1), QTime(8, 0), Qt::UTC), 14074000);
    added.lotw.received = "Y";
    QVERIFY(w->logbook()->addQso(added) == 7);
    expected << u"L"_s;
    QCOMPARE(Marks(*w), expected);
    QVERIFY(!store->remove(0).failed());
    expected.removeFirst();
    QCOMPARE(Marks(*w), expected);

    // What the files now hold gives the same marks.
    QCOMPARE(store->reload(), JournalFailure::None);
    QTRY_VERIFY(w->logbook()->loaded() && store->qslStatesKnown());
    QCOMPARE(Marks(*w), expected);
  }

  // An import's QSOs bring their states: the index built again after it gives their marks,
  // and an open statistics window counts them.
  void importBringsItsMarks() {
    Data data;
    auto w = Started();
    w->findChild<QAction*>("mnuStatistics")->trigger();
    TfrmStatistics* st = w->statistics();
    st->cmbConfirmedBy->setCurrentIndex(1);
    QCOMPARE(st->CountryTable->item(0, 3)->text(), u"3"_s);
    PutBytes(data.path() + "/more.adi",
             "<EOH>\r\n<CALL:6>UA9ABC<QSO_DATE:8>20240301<TIME_ON:4>0800<FREQ:6>14.074<MODE:3>FT8"
             "<LOTW_QSL_SENT:1>Y<LOTW_QSL_RCVD:1>Y<EOR>\r\n"
             "<CALL:5>LA2AB<QSO_DATE:8>20240302<TIME_ON:4>0900<FREQ:6>14.074<MODE:3>FT8<EQSL_QSL_SENT:1>Y<EOR>\r\n");
    const AdifImportResult r = w->logbook()->store()->importAdif(data.path() + "/more.adi");
    QVERIFY2(r.ok, qPrintable(r.error));
    QTRY_VERIFY(w->logbook()->loaded() && w->logbook()->store()->qslStatesKnown());
    QCOMPARE(Marks(*w), kMarks + QStringList({u"L"_s, u"e"_s}));
    QTRY_COMPARE(st->CountryTable->item(0, 3)->text(), u"4"_s);  // Asiatic Russia by LoTW
  }

  // Paper, LoTW or either: the countries confirmed differ, the choice is kept in options.ini,
  // and the open window follows an add and a confirmation, once per change.
  void statisticsThreeChoices() {
    Data data;
    auto w = Started();
    w->findChild<QAction*>("mnuStatistics")->trigger();
    TfrmStatistics* st = w->statistics();
    QVERIFY(st && st->isVisible());
    auto total = [st] {
      QStringList cells;
      for (int c = 0; c < 4; ++c) cells << st->CountryTable->item(0, c)->text();
      return cells.join(u'|');
    };
    QCOMPARE(st->cmbConfirmedBy->count(), 3);
    QCOMPARE(st->cmbConfirmedBy->currentIndex(), 0);
    // Seven countries worked; confirmed by paper: Russia, Norway; by LoTW: Germany, Norway,
    // Hawaii; by either: all four (eQSL counts for none).
    const QStringList expected = {u"Всего|7|7|2"_s, u"Всего|7|7|3"_s, u"Всего|7|7|4"_s};
    const QStringList confirmedQsos = {u"подтверждено: 2."_s, u"подтверждено: 3."_s, u"подтверждено: 4."_s};
    for (int choice : {1, 2, 0, 1}) {
      st->cmbConfirmedBy->setCurrentIndex(choice);
      QCOMPARE(total(), expected[choice]);
      QVERIFY2(st->Summary->text().contains(confirmedQsos[choice]), qPrintable(st->Summary->text()));
    }
    QVERIFY(Bytes(data.path() + "/options.ini").contains("[STATISTICS]\r\nConfirmed=LoTW"));
    {
      TfrmStatistics again(nullptr, w->logbook()->store());
      QCOMPARE(again.cmbConfirmedBy->currentIndex(), 1);
    }

    // Two QSOs added in one turn (as another program may log them): one with its LoTW
    // confirmation from Asiatic Russia, a new country; one more from Norway. The window
    // follows once for both.
    const int before = st->refreshes();
    Qso added = NewQso(u"UA9ABC"_s, QDateTime(QDate(2024, 3, 1), QTime(8, 0), Qt::UTC), 14074000);
    added.lotw.received = "Y";
    QVERIFY(w->logbook()->addQso(added) >= 0);
    QVERIFY(w->logbook()->addQso(NewQso(u"LA2AB"_s, QDateTime(QDate(2024, 3, 1), QTime(8, 5), Qt::UTC), 14074000)) >= 0);
    QTRY_COMPARE(total(), u"Всего|9|8|4"_s);
    QCoreApplication::processEvents();
    QCOMPARE(st->refreshes(), before + 1);

    // A confirmation applied: Canada and the United States confirmed by LoTW.
    PutBytes(data.path() + "/lotwreport.adi", kReport);
    QVERIFY(ApplyQslFile(data.path() + "/lotwreport.adi", QDate(2024, 3, 5), false).ok);
    QTRY_COMPARE(total(), u"Всего|9|8|6"_s);
    st->cmbConfirmedBy->setCurrentIndex(0);
    QCOMPARE(total(), u"Всего|9|8|2"_s);
  }

  // An options.ini that cannot be written: the choice still counts in the window, and a box
  // says why it is not kept; the file stays as it was.
  void choiceNotKeptIsSaid() {
    Data data;
    PutBytes(data.path() + "/options.ini", "[CAT]\r\nComPort=\r\n");
    auto w = Started();
    w->findChild<QAction*>("mnuStatistics")->trigger();
    TfrmStatistics* st = w->statistics();
    ReadOnlyFile locked(data.path() + "/options.ini");
    if (!locked.isReadOnly()) QSKIP("the file system cannot make the file read-only");
    ModalSeen box;
    RecordAndPressInNextModal(&box, "OK");
    st->cmbConfirmedBy->setCurrentIndex(1);
    QVERIFY(box.seen);
    QVERIFY2(box.text.contains(u"options.ini"_s), qPrintable(box.text));
    QCOMPARE(st->CountryTable->item(0, 3)->text(), u"3"_s);
    QCOMPARE(Bytes(data.path() + "/options.ini"), QByteArray("[CAT]\r\nComPort=\r\n"));
  }

  // The editor shows what the routes say of the QSO edited, with their days, read only; a QSO
  // without any keeps the editor's size.
  void editorShowsTheStates_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("shown");
    QTest::newRow("paper only") << 0 << QString();
    QTest::newRow("LoTW and eQSL") << 1 << u"LoTW: отправлено, подтверждено 10.02.2024\neQSL: отправлено"_s;
    QTest::newRow("LoTW sent on a day") << 2 << u"LoTW: отправлено 04.02.2024"_s;
    QTest::newRow("both confirmed") << 3 << u"LoTW: подтверждено\neQSL: подтверждено 05.02.2024"_s;
    QTest::newRow("eQSL and Club Log") << 5 << u"eQSL: отправлено\nClub Log: передано"_s;
  }
  void editorShowsTheStates() {
    QFETCH(int, row);
    QFETCH(QString, shown);
    Data data;
    auto w = Started();
    w->listRecord()->setCurrentIndex(w->journal()->index(row, 3));
    QString text;
    bool visible = true;
    QSize size;
    int buttonsTop = 0;
    WhenModalShows([&](QWidget* m) {
      auto* ed = qobject_cast<TfrmEditRecord*>(m);
      if (!ed) {
        m->close();
        return;
      }
      text = ed->QslStates->text();
      visible = ed->QslStates->isVisible();
      size = ed->size();
      buttonsTop = ed->btnOk->y();
      QVERIFY(ed->QslStates->geometry().bottom() < buttonsTop);
      ed->btnCancel->click();
    });
    w->logbook()->mnuEditRecordClick();
    QCOMPARE(visible, !shown.isEmpty());
    if (shown.isEmpty()) {
      QCOMPARE(size, QSize(520, 295));
      QCOMPARE(buttonsTop, 264);
    } else {
      QCOMPARE(text, shown);
      QVERIFY(size.height() > 295);
    }
  }

  // A new QSO's editor shows no states, after one that had them.
  void newQsoEditorShowsNone() {
    Data data;
    auto w = Started();
    w->listRecord()->setCurrentIndex(w->journal()->index(1, 3));
    WhenModalShows([](QWidget* m) { qobject_cast<TfrmEditRecord*>(m)->btnCancel->click(); });
    w->logbook()->mnuEditRecordClick();
    bool visible = true;
    QSize size;
    WhenModalShows([&](QWidget* m) {
      auto* ed = qobject_cast<TfrmEditRecord*>(m);
      visible = ed->QslStates->isVisible();
      size = ed->size();
      ed->btnCancel->click();
    });
    w->logbook()->mnuAddRecordClick();
    QVERIFY(!visible);
    QCOMPARE(size, QSize(520, 295));
  }

  // The close after no change since this session's backup trusts the store: a copy in the
  // newest backup that no longer looks like the journal makes no new backup. A change of the
  // store, or of a file outside it (the frequency database, another program), makes one.
  void closeFollowsTheStore_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("made");
    QTest::newRow("nothing") << u"none"_s << 0;
    QTest::newRow("a QSO added") << u"add"_s << 1;
    QTest::newRow("a confirmation") << u"confirm"_s << 1;
    QTest::newRow("freq.cat outside") << u"outside"_s << 1;
  }
  void closeFollowsTheStore() {
    QFETCH(QString, change);
    QFETCH(int, made);
    Data data;
    TestClock clock(QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC));
    auto w = Started();
    PressInNextModal("OK");
    w->findChild<QAction*>("mnuBackup")->trigger();
    QCOMPARE(Backups(data.path()), 1);
    QCOMPARE(w->backup()->knowledge(), BackupKnowledge::Held);
    // The newest backup's copy of the journal now differs from the journal in size and time:
    // a comparison would take it for a change.
    const QString copy = data.path() + "/BakUp/" + QDir(data.path() + "/BakUp").entryList(QDir::Dirs | QDir::NoDotAndDotDot).first() + "/journal.dat";
    PutBytes(copy, Bytes(copy) + QByteArray(342, '\0'));
    clock.advance(60);
    if (change == u"add") {
      QVERIFY(w->logbook()->addQso(NewQso(u"UA9ABC"_s, QDateTime(QDate(2024, 3, 1), QTime(8, 0), Qt::UTC), 14074000)) >= 0);
    } else if (change == u"confirm") {
      PutBytes(data.path() + "/lotwreport.adi", kReport);
      QVERIFY(ApplyQslFile(data.path() + "/lotwreport.adi", QDate(2024, 3, 5), false).ok);
    } else if (change == u"outside") {
      PutBytes(data.path() + "/Data/freq.cat", "\x02" "Hi");
    }
    QCoreApplication::processEvents();
    QVERIFY(CloseConfirmed(w.get()));
    QCOMPARE(Backups(data.path()), 1 + made);
  }

  // A restore makes the store read the journal anew: the grid's marks, the index and the open
  // statistics window follow it; the close afterwards compares as before.
  void restoreReloadsTheStore() {
    Data data;
    TestClock clock(QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC));
    QVERIFY(MakeBackup().ok);  // the journal before any confirmation
    clock.advance(60);
    auto w = Started();
    PutBytes(data.path() + "/lotwreport.adi", kReport);
    QVERIFY(ApplyQslFile(data.path() + "/lotwreport.adi", QDate(2024, 3, 5), false).ok);
    QCOMPARE(w->backup()->knowledge(), BackupKnowledge::Changed);
    w->findChild<QAction*>("mnuStatistics")->trigger();
    TfrmStatistics* st = w->statistics();
    st->cmbConfirmedBy->setCurrentIndex(1);
    QCOMPARE(st->CountryTable->item(0, 3)->text(), u"5"_s);  // LoTW: Germany, Norway, Hawaii, US, Canada
    QSignalSpy reloaded(w->logbook()->store(), &QsoStore::reloaded);

    TfrmRestore* dlg = w->backup()->restoreDialog();
    WhenModalShows([&](QWidget*) {
      dlg->lstBackups->selectRow(dlg->lstBackups->rowCount() - 1);  // the oldest
      PressInNextModal("Yes");
      dlg->btnRestore->click();
    });
    clock.advance(60);
    w->findChild<QAction*>("mnuRestore")->trigger();
    QCOMPARE(reloaded.count(), 1);
    QTRY_VERIFY(w->logbook()->loaded() && w->logbook()->store()->qslStatesKnown());
    QCOMPARE(Marks(*w), kMarks);
    QTRY_COMPARE(st->CountryTable->item(0, 3)->text(), u"3"_s);
    QCOMPARE(w->backup()->knowledge(), BackupKnowledge::Unknown);
  }
};

QTEST_MAIN(TestQslView)
#include "test_qslview.moc"
