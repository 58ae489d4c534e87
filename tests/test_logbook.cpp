// The logbook through the real main window: loading the journal, the grid, the record editor,
// adding, editing and deleting, each checked against the bytes of journal.dat.
#include "app/TfrmMain.h"
#include "rig/CatControl.h"
#include "fixtures/PanelView.h"
#include "fixtures/ExitWatch.h"
#include "fixtures/FileBytes.h"
#include "fixtures/ModalHelper.h"
#include "fixtures/ReadOnlyFile.h"
#include "fixtures/SimRadio.h"
#include "fixtures/TempAppDir.h"
#include "exchange/AdifDialogs.h"
#include "backup/BackupControl.h"
#include "store/JournalFile.h"
#include "logbook/JournalModel.h"
#include "logbook/Logbook.h"
#include "store/QsoStore.h"
#include "logbook/TfrmEditRecord.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Fatal.h"
#include "platform/LargeBuffer.h"
#include "platform/RecordFile.h"
#include "ui/Messages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }
// Takes texts already in code-page bytes. With a length byte before each text the fields start at
// 0 (date), 9 (time), 15 (frequency), 24 (callsign), 35 (name), 61 and 65 (reports), 69 (QTH), 85
// (QSL) and 86 (note), 342 bytes in all. Tests below patch records at these offsets, so the widths
// here must not drift.
QByteArray Rec(const QByteArray& date, const QByteArray& time, const QByteArray& freq,
               const QByteArray& call, const QByteArray& name, const QByteArray& rst1,
               const QByteArray& rst2, const QByteArray& qth, char qsl, const QByteArray& note) {
  return Field(8, date) + Field(5, time) + Field(8, freq) + Field(10, call) + Field(25, name) +
         Field(3, rst1) + Field(3, rst2) + Field(15, qth) + QByteArray(1, qsl) + Field(255, note);
}

// The number goes into both callsign and note, so record 2 reads UA2 and n2 and a record that
// moved or was mixed up shows at once.
QByteArray Sample(int i, char qsl = 1) {
  return Rec("5.3.08", "9:5", "7 040.00", "UA" + QByteArray::number(i), Cp("Иван"), "599",
             "579", Cp("Москва"), qsl, "n" + QByteArray::number(i));
}

// Even records are unconfirmed and odd ones confirmed. Tests that rebuild a single record must use
// the same QSL value, as Sample(1, 1) does for record 1.
QByteArray Samples(int n) {
  QByteArray all;
  for (int i = 0; i < n; ++i) all += Sample(i, char(i % 2));
  return all;
}

// A main window in a temporary AppDir whose journal.dat holds `journal` (none when null).
struct Station {
  // Declared before the window so that it is destroyed after it: the window goes while its
  // directory object still exists.
  TempAppDir dir;
  std::unique_ptr<TfrmMain> w;

  // A null array leaves journal.dat out, while QByteArray("") is empty but not null and writes a
  // file of zero bytes. The two lead to different starts: the first asks whether to create a
  // journal, the second loads an empty one.
  explicit Station(const QByteArray& journal, const QByteArray& ini = {}) {
    QDir(dir.path()).mkdir("Data");
    if (!journal.isNull()) PutBytes(dir.path() + "/Data/journal.dat", journal);
    if (!ini.isEmpty()) PutBytes(dir.path() + "/options.ini", ini);
    // The files are written first, so the window finds its settings and journal in place however
    // early it looks for them.
    w = std::make_unique<TfrmMain>();
    w->resize(900, 600);
  }
  // The start timer's work, driven at once, and the load's end (the file's pages in).
  void start() {
    w->TimerTimer();
    // A refused start leaves the clock timer stopped and the journal unloaded. Without the second
    // condition the tests of such starts would sit here until the wait runs out.
    QTRY_VERIFY(w->logbook()->loaded() || !w->findChild<QTimer*>("TimerTimeDate")->isActive());
  }

  // Starts and returns the progress bar's maximum while it moved.
  int progressMaximumWhileStarting() {
    auto* bar = w->findChild<QProgressBar*>("ProgressBar");
    int max = -1;
    auto c = QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) {
      // The reset to 0 is passed over, so the maximum kept is the one in force while the bar was
      // moving; -1 means that it did not move.
      if (v > 0) max = bar->maximum();
    });
    start();
    // The handler writes to a local variable by reference, so it must be gone before this function
    // returns.
    QObject::disconnect(c);
    return max;
  }

  QString file() const { return dir.path() + "/Data/journal.dat"; }
  JournalModel* model() const { return w->journal(); }
  QTableView* grid() const { return w->listRecord(); }
  TfrmEditRecord* editor() const { return w->logbook()->editor(); }
  QString count() const { return w->statusPanel(1)->text(); }
  int currentRow() const { return grid()->currentIndex().row(); }
  QString cell(int row, int col) const { return model()->text(row, col); }
  // True when all six commands are enabled. It is not the opposite of editDisabled: if some are on
  // and some off, both return false, so a half-updated state fails whichever check a test makes.
  bool editEnabled() const {
    for (const char* n : {"mnuEditRecord", "mnuDelRecord", "mnuPuEdit", "mnuPuDel"})
      if (!w->findChild<QAction*>(n)->isEnabled()) return false;
    return w->findChild<QToolButton*>("btnEditRecord")->isEnabled() &&
           w->findChild<QToolButton*>("btnDelRecord")->isEnabled();
  }
  bool editDisabled() const {
    for (const char* n : {"mnuEditRecord", "mnuDelRecord", "mnuPuEdit", "mnuPuDel"})
      if (w->findChild<QAction*>(n)->isEnabled()) return false;
    return !w->findChild<QToolButton*>("btnEditRecord")->isEnabled() &&
           !w->findChild<QToolButton*>("btnDelRecord")->isEnabled();
  }
  // Takes a row of the grid, which under a filter is not the record's number in the file.
  void select(int row) { grid()->setCurrentIndex(model()->index(row, 3)); }
  bool clockRunning() const { return w->findChild<QTimer*>("TimerTimeDate")->isActive(); }
};

// Waits for the ADIF summary box (a progress window may come first, on a slow machine), records
// it and presses OK.
void PressOkInAdifSummary(ModalSeen* seen, const char* name = "AdifSummaryBox") {
  auto* t = new QTimer;
  t->setInterval(10);
  QObject::connect(t, &QTimer::timeout, [t, seen, name] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box->objectName() != name) return;
    seen->seen = true;
    seen->text = box->text();
    t->stop();
    t->deleteLater();
    box->button(QMessageBox::Ok)->click();
  });
  t->start();
}

// The callsigns of the rows holding records.
template <typename St>
QStringList Calls(const St& s) {
  QStringList out;
  // Stops one short of the row count because the last row is the empty one.
  for (int r = 0; r + 1 < s.model()->rowCount(); ++r) out << s.cell(r, colCallsign);
  return out;
}

// Runs `fill` in the editor once it shows, then presses its OK button (or Cancel).
void InEditor(std::function<void(TfrmEditRecord*)> fill, const char* press = "btnOk") {
  WhenModalShows([fill, press](QWidget* w) {
    auto* ed = qobject_cast<TfrmEditRecord*>(w);
    // Some other modal window is closed at once, so that the test goes on to fail on its checks
    // instead of hanging in that window's loop.
    if (!ed) {
      qWarning("the editor did not show");
      w->close();
      return;
    }
    fill(ed);
    // The press comes after `fill` returns, so a helper for a box that this button brings up can
    // be armed inside `fill`.
    ed->findChild<QPushButton*>(press)->click();
  });
}

// Types into a field; Qt Test's key clicks know only Latin letters, so other text is inserted
// as the keyboard would (through the field's validator and length limit).
void Type(QLineEdit* e, const QString& text) {
  e->setFocus();
  bool latin = true;
  // One character outside ASCII sends the whole text through insert, the Latin part included.
  for (QChar c : text) latin = latin && c.unicode() < 0x80;
  if (latin)
    QTest::keyClicks(e, text);
  else
    e->insert(text);
}

// Six QSOs for searching: portable forms, a lower-case call from an old file, Cyrillic names.
QByteArray Journal6() {
  return Rec("1.2.24", "10:00", "14 195.0", "UA3ABC", Cp("Иван"), "599", "579", Cp("Тула"), 1, "") +
         Rec("1.2.24", "10:05", "7 040.00", "RA9XYZ", Cp("Пётр"), "599", "579", Cp("Иваново"), 0, "") +
         Rec("2.2.24", "11:00", "7 040.00", "ua3abc/p", Cp("Ivan"), "59", "57", Cp("Тула"), 0, "") +
         Rec("3.2.24", "12:00", "3 650.00", "K1ABC", Cp("John"), "59", "59", "Boston", 1, "") +
         Rec("4.2.24", "13:00", "21 300.0", "RA9XY", Cp("Олег"), "59", "59", Cp("Омск"), 1, "") +
         Rec("5.2.24", "14:00", "14 195.0", "DL/UA3ABC", Cp("Hans"), "599", "599", "Berlin", 1, "");
}

// The fixed time behind the expected texts: the editor shows it as 14.12.2024 and 14:30:15, the
// file keeps 14.12.24 and 14:30.
const QDateTime kDec14 = QDateTime(QDate(2024, 12, 14), QTime(14, 30, 15), Qt::UTC);

}  // namespace

// A line edit takes Ctrl+E (end of line) and Ctrl+K (delete to the end) for itself in the X11
// key scheme, which the offscreen platform does not use; this claims them as it does.
class X11LineKeys : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::ShortcutOverride) {
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->modifiers() == Qt::ControlModifier && (k->key() == Qt::Key_E || k->key() == Qt::Key_K))
        e->accept();
    }
    return false;
  }
};

class LogbookTest : public QObject {
  Q_OBJECT

 private slots:
  // Freezes the clock, so the date and time filled into a new record can be compared exactly.
  void init() { SetUtcNowOverride([] { return kDec14; }); }
  void cleanup() {
    SetUtcNowOverride(nullptr);
    // A write fault armed by a test that ended before using it would otherwise hit a later test.
    ClearFileStepFaults();
  }

  // ---- Loading ----

  void loadsHandMadeJournal() {
    QByteArray longName = Rec("1.1.24", "0:0", "", "RA9", Field(25, Cp("Александр"), 200, 'Z').mid(1),
                              "59", "59", Cp("Омск"), 0, "");
    longName.replace(35, 26, Field(25, Cp("Александр"), 200, 'Z'));  // length byte 200
    const QByteArray file =
        Sample(0, 0) + Sample(1, 2) + longName + QByteArray(100, 'T');  // tail not counted
    Station s(file);
    const int maxWhileLoading = s.progressMaximumWhileStarting();
    QCOMPARE(s.model()->rowCount(), 4);  // three records and the empty row
    QCOMPARE(s.cell(0, colName), U("Иван"));
    QCOMPARE(s.cell(0, colQth), U("Москва"));
    QCOMPARE(s.cell(0, colQsl), QString("No QSL"));
    QCOMPARE(s.cell(1, colQsl), QString("Yes QSL"));  // QSL byte 2
    QCOMPARE(s.cell(2, colName), U("Александр") + QString(16, 'Z'));
    QCOMPARE(s.cell(3, colDate), QString());
    QCOMPARE(maxWhileLoading, 3);
    QCOMPARE(s.w->findChild<QProgressBar*>("ProgressBar")->value(), 0);
    QCOMPARE(s.count(), QString("QSO - 3"));
    QCOMPARE(s.currentRow(), 3);
    QVERIFY(s.editDisabled());
    QVERIFY(s.clockRunning());
    QCOMPARE(Bytes(s.file()), file);
    QCOMPARE(JournalModel::ColumnTitles(),
             QStringList({U("Дата"), U("Время"), U("Частота"), U("Позывной"), U("Имя"), "RST 1",
                          "RST 2", "QTH", "QSL", U("Примечание"), U("Страна"), "LoTW/eQSL"}));
  }

  // The frequency field cuts a 3 cm QSO's kHz group ("10368 10"); the grid fills it out, and
  // leaves every other text as stored. The file keeps its bytes.
  void frequencyColumnShowsCutMicrowaveText() {
    const QByteArray file = Rec("4.7.25", "8:0", "10368 10", "G4ABC", "", "59", "59", "", 0, "") +
                            Rec("4.7.25", "8:5", "14 195.0", "G4ABD", "", "59", "59", "", 0, "") +
                            Rec("4.7.25", "8:9", "144 300.", "G4ABE", "", "59", "59", "", 0, "");
    Station s(file);
    s.start();
    QCOMPARE(s.cell(0, colFrequency), QString("10368 100"));
    QCOMPARE(s.cell(1, colFrequency), QString("14 195.0"));
    QCOMPARE(s.cell(2, colFrequency), QString("144 300."));
    QCOMPARE(s.model()->texts(0)[colFrequency], QString("10368 10"));  // the editor gets the field
    QCOMPARE(Bytes(s.file()), file);
  }

  void countWithThousandsAndLastRowInView() {
    Station s(Samples(1234));
    // Shown before the load, because the check of the last row's position needs a viewport with
    // its real size.
    s.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.w.get()));
    const int maxWhileLoading = s.progressMaximumWhileStarting();
    // The separator differs between locales, so it is taken from the one in force instead of being
    // written into the expected text.
    QLocale grouped;
    grouped.setNumberOptions({});
    QCOMPARE(s.count(), "QSO - 1" + grouped.groupSeparator() + "234");
    QCOMPARE(maxWhileLoading, 1234);
    // Rows count from 0, so the records take 0 to 1233 and 1234 is the empty row.
    QCOMPARE(s.currentRow(), 1234);
    const QRect last = s.grid()->visualRect(s.model()->index(1234, 0));
    QVERIFY(s.grid()->viewport()->rect().contains(last));
    // A record selected by the keyboard enables the six commands; the empty row disables them.
    QTest::keyClick(s.grid(), Qt::Key_Up);
    QCOMPARE(s.currentRow(), 1233);
    QVERIFY(s.editEnabled());
    QTest::keyClick(s.grid(), Qt::Key_Down);
    QVERIFY(s.editDisabled());
  }

  void recordCountTexts_data() {
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("text");
    // With no records the text ends after the dash and no 0 is printed.
    QTest::newRow("none") << qint64(0) << "QSO - ";
    QTest::newRow("one") << qint64(1) << "QSO - 1";
    QTest::newRow("thousands") << qint64(1234) << "QSO - 1,234";
    QTest::newRow("million") << qint64(1000000) << "QSO - 1,000,000";
  }
  void recordCountTexts() {
    QFETCH(qint64, count);
    QFETCH(QString, text);
    // Keeps the default locale, which the two checks below replace for the whole process, to set
    // it back at the end.
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(RecordCountText(count), text);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // Russian groups digits with a no-break space, so "1,000,000" is expected with both commas
    // turned into U+00A0.
    QCOMPARE(RecordCountText(count), QString(text).replace(',', QChar(0xA0)));
    QLocale::setDefault(old);
  }

  void emptyJournal() {
    // An empty array that is not null: journal.dat exists with zero bytes, and loading it is a
    // normal start.
    Station s(QByteArray(""));
    s.start();
    QCOMPARE(s.model()->rowCount(), 1);
    QCOMPARE(s.count(), QString("QSO - "));
    QVERIFY(s.editDisabled());
    QVERIFY(s.clockRunning());
  }

  void missingJournal_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("created");
    QTest::newRow("yes") << "Yes" << true;
    // Closing the question counts as Yes here, so a new journal is created.
    QTest::newRow("close box") << "<close>" << true;
    QTest::newRow("no") << "No" << false;
  }
  void missingJournal() {
    QFETCH(QString, answer);
    QFETCH(bool, created);
    Station s(QByteArray{});
    ExitWatch exit;
    ModalSeen question, fatal;
    WhenModalShows([&](QWidget* w) {
      question.seen = true;
      question.text = w->findChild<QLabel*>("lMessage") ? w->findChild<QLabel*>("lMessage")->text()
                                                         : QString();
      // Armed before the answer is given, because answering No leads to the fatal message, another
      // modal box that would hold up the test.
      if (!created) RecordAndPressInNextModal(&fatal, "OK");
      if (answer == "<close>")
        w->close();
      else
        w->findChild<QPushButton*>(answer)->click();
    });
    s.start();
    QVERIFY(question.seen);
    QCOMPARE(question.text, U("Файл журнала не найден, создать новый?"));
    if (created) {
      QCOMPARE(Bytes(s.file()), QByteArray());
      // A journal just created shows a 0, unlike an existing empty one, whose count text ends
      // after the dash.
      QCOMPARE(s.count(), QString("QSO - 0"));
      QVERIFY(s.editDisabled());
      QVERIFY(s.clockRunning());
      QCOMPARE(exit.calls, 0);
    } else {
      QVERIFY(!QFile::exists(s.file()));
      QCOMPARE(fatal.title, U("Внимание"));
      QCOMPARE(fatal.text, U("Файл журнала не создан,\nпопробуйте восстановить файл с резервной "
                             "копии.\nПриложение будет закрыто."));
      QCOMPARE(exit.calls, 1);
      QCOMPARE(exit.code, 0);
      // The stopped clock is also what lets Station::start return after a refused start.
      QVERIFY(!s.clockRunning());
    }
  }

  void readOnlyJournalStopsAtStart() {
    const QByteArray file = Samples(3);
    Station s(file);
    ReadOnlyFile ro(s.file());
    if (!ro.isReadOnly()) QSKIP("this file system cannot make the file read-only for root");
    ExitWatch exit;
    ModalSeen fatal;
    RecordAndPressInNextModal(&fatal, "OK");
    s.start();
    // The file and the system's reason follow the code's text.
    QCOMPARE(fatal.text, U("Не могу открыть файл журнала.\n") + s.file() + U(": Operation not permitted\nПриложение будет закрыто."));
    QCOMPARE(fatal.icon, int(QMessageBox::Critical));
    QCOMPARE(exit.calls, 1);
    QCOMPARE(exit.code, 0);
    QVERIFY(!s.clockRunning());
    QCOMPARE(s.model()->recordCount(), 0);  // never shown in part
    QCOMPARE(Bytes(s.file()), file);
  }

  // Rows take the colour of their QSL state, the selected one too; with the settings' numbers.
  void rowsDrawnInQslColours() {
    // Unconfirmed red, confirmed blue (colour numbers are 00BBGGRR).
    Station s(Sample(0, 0) + Sample(1, 1) + Sample(2, 0),
              "[INTERFACE]\r\nNoQSLColor=255\r\nYesQSLColor=16711680\r\n");
    s.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.w.get()));
    s.start();
    s.select(2);
    // Taken after the selection, so the picture includes the highlight on row 2.
    const QImage img = s.grid()->viewport()->grab().toImage();
    // Looks through each pixel of the row's callsign cell until one fits, since text covers just a
    // small part of the cell.
    auto rowHas = [&](int row, auto pred) {
      const QRect r = s.grid()->visualRect(s.model()->index(row, 3));
      for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
          if (pred(img.pixelColor(x, y))) return true;
      return false;
    };
    // Wide limits instead of exact values, because smoothed letter edges mix the text colour with
    // the background.
    auto red = [](QColor c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; };
    auto blue = [](QColor c) { return c.blue() > 180 && c.red() < 90 && c.green() < 90; };
    // Near-black pixels in an unselected row would mean that the text was drawn in an ordinary
    // dark colour instead of the one set for its QSL state.
    auto dark = [](QColor c) { return c.red() < 60 && c.green() < 60 && c.blue() < 60; };
    QVERIFY(rowHas(0, red) && !rowHas(0, blue) && !rowHas(0, dark));
    QVERIFY(rowHas(1, blue) && !rowHas(1, red) && !rowHas(1, dark));
    // Blue and dark are not ruled out here, as the highlight's own colour comes from the palette.
    QVERIFY(rowHas(2, red));  // the selected row: highlight behind, text in its QSL colour
    // The lowest byte is red: 255 is 0000FF and gives pure red, while 16711680 is FF0000 and gives
    // the blue used above.
    QCOMPARE(ColorFromSetting(255), QColor(255, 0, 0));
    // These two negative numbers are not mixed from red, green and blue; they stand for palette
    // colours, so they follow the desktop's theme.
    QCOMPARE(ColorFromSetting(-16777208), QApplication::palette().color(QPalette::Text));
    QCOMPARE(ColorFromSetting(-16777199),
             QApplication::palette().color(QPalette::Disabled, QPalette::Text));
  }

  // ---- Adding ----

  void addRecord() {
    const QByteArray old = Samples(2);
    Station s(old);
    s.start();
    QCOMPARE(s.w->statusPanel(3)->text(), QString("14.12.2024"));  // filled before any tick
    // Armed before the command is triggered, since the command returns only after the editor has
    // closed.
    InEditor([](TfrmEditRecord* ed) {
      QCOMPARE(ed->windowTitle(), U("Добавление новой записи в журнал"));
      QCOMPARE(ed->Data0->text(), QString("14.12.2024"));
      QCOMPARE(ed->Data1->text(), QString("14:30:15"));
      QCOMPARE(ed->Data2->text(), QString());  // CAT control is off
      // Entry 1 is "not confirmed", the starting choice for a new QSO; the test picks entry 0
      // further down, which is stored as 1.
      QCOMPARE(ed->Data8->currentIndex(), 1);
      QCOMPARE(ed->btnOk->text(), U("Добавить"));
      QVERIFY(!ed->btnOk->isEnabled());
      QCOMPARE(ed->focusWidget(), ed->Data3);
      Type(ed->Data3, "ua3abc/p/qrp");
      QCOMPARE(ed->Data3->text(), QString("UA3ABC/P/QRP"));
      // OK was disabled a moment ago; typing a callsign is enough to enable it, although other
      // required fields are still empty.
      QVERIFY(ed->btnOk->isEnabled());
      Type(ed->Data5, "5999");  // three characters at most
      Type(ed->Data6, "57");
      Type(ed->Data4, U("Сергей"));
      Type(ed->Data7, U("Санкт-Петербург!"));
      ed->Data8->setCurrentIndex(0);
      Type(ed->Data9, U("тест"));
    });
    s.w->findChild<QAction*>("mnuAddRecord")->trigger();

    // Shown whole in the grid, stored cut in the file.
    QCOMPARE(s.model()->rowCount(), 4);
    // The grid keeps the 12-character callsign, the 16-character QTH, the four-digit year and the
    // seconds as they were entered.
    QCOMPARE(s.model()->texts(2),
             JournalTexts({"14.12.2024", "14:30:15", "", "UA3ABC/P/QRP", U("Сергей"), "599", "57",
                           U("Санкт-Петербург!"), "Yes QSL", U("тест")}));
    // The file's fields are narrower: the callsign is cut to 10 characters, the QTH to 15, the
    // year to two digits and the time to hours and minutes. The records before it keep their
    // bytes.
    QCOMPARE(Bytes(s.file()), old + Rec("14.12.24", "14:30", "", "UA3ABC/P/Q", Cp("Сергей"),
                                        "599", "57", Cp("Санкт-Петербург"), 1, Cp("тест")));
    QCOMPARE(s.count(), QString("QSO - 3"));
    // With no filter set, the selection goes to the empty row after the new record, not to the
    // record itself.
    QCOMPARE(s.currentRow(), 3);
    QVERIFY(s.editDisabled());
  }

  void addCancelledChangesNothing() {
    const QByteArray old = Samples(2);
    Station s(old);
    s.start();
    InEditor([](TfrmEditRecord* ed) { Type(ed->Data3, "UA1"); }, "btnCancel");
    s.w->mnuAddRecordClick();
    QCOMPARE(s.model()->rowCount(), 3);
    // The whole file is compared, so even a rewrite of the old records with different bytes would
    // show.
    QCOMPARE(Bytes(s.file()), old);
    QCOMPARE(s.count(), QString("QSO - 2"));
  }

  void entryChecksInTheEditor() {
    Station s(QByteArray(""));
    s.start();
    QStringList messages;
    QList<QWidget*> focus;
    InEditor([&](TfrmEditRecord* ed) {
      // Presses OK while something is still missing and notes the warning and the field that gets
      // the focus. The editor must stay open, since the next step types into it.
      auto press = [&] {
        ModalSeen box;
        // Must be armed before the click, which does not return until the warning is answered.
        RecordAndPressInNextModal(&box, "OK");
        ed->btnOk->click();
        messages << box.text;
        focus << ed->focusWidget();
        QCOMPARE(box.title, U("Внимание"));
        QCOMPARE(box.icon, int(QMessageBox::Warning));
      };
      // The note comes first because it is optional: it enables OK but meets none of the checks.
      // The required fields then follow in the order they are checked: callsign, the two reports,
      // name, QTH.
      Type(ed->Data9, "note only");
      press();
      Type(ed->Data3, "UA1");
      press();
      Type(ed->Data5, "599");
      press();
      Type(ed->Data6, " ");  // a blank passes
      press();
      Type(ed->Data4, "Ivan");
      press();
      // The last missing field. No press() follows, because InEditor clicks OK itself and this
      // time the record is saved.
      Type(ed->Data7, "Omsk");
    });
    s.w->mnuAddRecordClick();
    TfrmEditRecord* ed = s.editor();
    QCOMPARE(messages, QStringList({U("Не указан позывной корреспондента!"),
                                    U("Не указан рапорт корреспондента!"),
                                    U("Не указан рапорт оператора!"),
                                    U("Не указано имя корреспондента!"),
                                    U("Не указан QTH корреспондента!")}));
    QCOMPARE(focus, QList<QWidget*>({ed->Data3, ed->Data5, ed->Data6, ed->Data4, ed->Data7}));
    QCOMPARE(s.count(), QString("QSO - 1"));
    // The blank that passed the check is kept as typed, not trimmed to nothing.
    QCOMPARE(s.cell(0, colRst2), QString(" "));
  }

  void editorLayoutAndKeys() {
    Station s(QByteArray(""));
    s.start();
    TfrmEditRecord* ed = s.editor();
    QCOMPARE(ed->size(), QSize(520, 295));
    QCOMPARE(ed->Data5->maxLength(), 3);
    QCOMPARE(ed->Data6->maxLength(), 3);
    QCOMPARE(ed->Data8->count(), 2);
    QCOMPARE(ed->Data8->itemText(0), U("QSO подтверждено"));
    QCOMPARE(ed->Data8->itemText(1), U("QSO не подтверждено"));
    // The tab order is not the order of the field numbers: both reports, Data5 and Data6, come
    // before the name in Data4. Date and time are left out because Tab does not stop at them.
    QWidget* order[] = {ed->Data2, ed->Data3, ed->Data5, ed->Data6, ed->Data4, ed->Data7,
                        ed->Data8, ed->Data9, ed->btnHelp, ed->btnOk, ed->btnCancel};
    auto nextTabStop = [](QWidget* w) {
      // The focus chain also holds widgets that Tab skips, such as labels, so these are stepped
      // over until one accepts Tab.
      do w = w->nextInFocusChain();
      while (!(w->focusPolicy() & Qt::TabFocus));
      return w;
    };
    for (size_t i = 1; i < std::size(order); ++i) QCOMPARE(nextTabStop(order[i - 1]), order[i]);
    for (QWidget* w : {static_cast<QWidget*>(ed->Data0), static_cast<QWidget*>(ed->Data1)})
      QVERIFY(!(w->focusPolicy() & Qt::TabFocus));
    // Enter and Escape do nothing of their own; the close box cancels.
    bool stillOpenAfterKeys = false;
    WhenModalShows([&](QWidget* w) {
      QTest::keyClick(w, Qt::Key_Escape);
      QTest::keyClick(s.editor()->Data3, Qt::Key_Return);
      // Read before the close below, as after it the window would be hidden whatever the keys had
      // done.
      stillOpenAfterKeys = w->isVisible();
      w->close();
    });
    s.w->mnuAddRecordClick();
    QVERIFY(stillOpenAfterKeys);
    QCOMPARE(s.model()->recordCount(), 0);
  }

  // With CAT control on, a new record takes the display's frequency; while the display still
  // waits for the radio's first answer, none.
  void addWithCatOn_data() {
    QTest::addColumn<bool>("answers");
    QTest::addColumn<QString>("frequency");
    QTest::newRow("radio answered") << true << "7 040.00";
    QTest::newRow("display shows Wait...") << false << "";
  }
  void addWithCatOn() {
    QFETCH(bool, answers);
    QFETCH(QString, frequency);
    SimRadio radio;
    QVERIFY(radio.isOk());
    if (!answers) radio.setBehaviour(SimRadio::Behaviour::Silent);
    Station s(QByteArray(""), "[CAT]\r\nComPort=" + radio.portName().toUtf8() + "\r\n");
    s.start();
    s.w->findChild<QToolButton*>("btnCAT")->click();
    QVERIFY(s.w->cat()->isCatOn());
    if (answers)
      QTRY_COMPARE_WITH_TIMEOUT(ShownFreqText(s.w.get()), QString("7 040.00"), 5000);
    else
      QCOMPARE(ShownFreqText(s.w.get()), QString("Wait..."));
    QString seen = "<not shown>";
    InEditor([&](TfrmEditRecord* ed) { seen = ed->Data2->text(); }, "btnCancel");
    s.w->mnuAddRecordClick();
    QCOMPARE(seen, frequency);
    s.w->findChild<QToolButton*>("btnCAT")->click();
    QVERIFY(!s.w->cat()->isCatOn());
  }

  // ---- Editing ----

  void editRecord_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("saved");
    QTest::newRow("yes") << "Yes" << true;
    QTest::newRow("no") << "No" << false;
    // Closing the question saves the change here, while closing the question about deleting keeps
    // the record.
    QTest::newRow("close box") << "<close>" << true;
  }
  void editRecord() {
    QFETCH(QString, answer);
    QFETCH(bool, saved);
    // Four bytes after the last whole record must survive an edit, which replaces one record in
    // place.
    const QByteArray old = Samples(3) + "tail";
    Station s(old);
    s.start();
    s.select(1);
    QVERIFY(s.editEnabled());
    QString question;
    InEditor([&](TfrmEditRecord* ed) {
      QCOMPARE(ed->windowTitle(), U("Редактирование записи"));
      QCOMPARE(ed->Data3->text(), QString("UA1"));
      QCOMPARE(ed->Data8->currentIndex(), 0);  // "Yes QSL"
      QCOMPARE(ed->btnOk->text(), U("Сохранить"));
      QVERIFY(!ed->btnOk->isEnabled());
      // Until something changes, OK is disabled and the focus rests on Cancel.
      QCOMPARE(ed->focusWidget(), ed->btnCancel);
      ed->Data2->setText("14 200.00");  // the frequency alone enables saving
      QVERIFY(ed->btnOk->isEnabled());
      // Armed from inside the editor because the question follows the OK click that InEditor makes
      // once this function ends.
      WhenModalShows([&](QWidget* q) {
        question = q->findChild<QLabel*>("lMessage")->text();
        if (answer == "<close>")
          q->close();
        else
          q->findChild<QPushButton*>(answer)->click();
      });
    });
    s.w->findChild<QAction*>("mnuEditRecord")->trigger();
    QCOMPARE(question, U("Сохранить изменения?"));
    QByteArray expected = old;
    if (saved) {
      QByteArray rec = Sample(1, 1);
      // The frequency field takes 9 bytes from offset 15, a length byte and 8 characters, so "14
      // 200.00" loses its last digit in the file.
      rec.replace(15, 9, Field(8, "14 200.0"));
      expected.replace(kJournalRecordSize, kJournalRecordSize, rec);
    }
    QCOMPARE(Bytes(s.file()), expected);
    // The grid shows the nine characters typed, though the file holds eight. After No the old
    // frequency is back.
    QCOMPARE(s.cell(1, colFrequency), saved ? QString("14 200.00") : QString("7 040.00"));
    QCOMPARE(s.currentRow(), 1);
    QCOMPARE(s.count(), QString("QSO - 3"));
    QVERIFY(s.editEnabled());
  }

  // An imported QSO without name, QTH or reports: its QSL state is changed in the editor and
  // saved as it came; emptying a field that held text is still refused.
  void editKeepsWhatTheQsoCameWith_data() {
    QTest::addColumn<bool>("emptyCall");
    QTest::addColumn<bool>("saved");
    QTest::newRow("QSL changed, name and QTH empty as they came") << false << true;
    QTest::newRow("the callsign emptied") << true << false;
  }
  void editKeepsWhatTheQsoCameWith() {
    QFETCH(bool, emptyCall);
    QFETCH(bool, saved);
    JournalTexts t;
    t[colDate] = "5.1.24";
    t[colTime] = "12:0:";
    t[colCallsign] = "UA3AA";
    const JournalRecord imported = PackRecord(t, false);
    const QByteArray old(imported.bytes.data(), kJournalRecordSize);
    Station s(old);
    s.start();
    s.select(0);
    QString question, check;
    InEditor([&](TfrmEditRecord* ed) {
      ed->Data8->setCurrentIndex(0);  // "Yes QSL"
      if (emptyCall) ed->Data3->clear();
      WhenModalShows([&, ed](QWidget* q) {
        if (auto* box = qobject_cast<QMessageBox*>(q); box && box->objectName() == "EntryCheckBox") {
          check = box->text();
          box->close();
          QTimer::singleShot(0, ed, [ed] { ed->btnCancel->click(); });
          return;
        }
        question = q->findChild<QLabel*>("lMessage")->text();
        q->findChild<QPushButton*>("Yes")->click();
      });
    });
    s.w->findChild<QAction*>("mnuEditRecord")->trigger();
    QTRY_VERIFY(!s.w->logbook()->editor()->isVisible());
    if (saved) {
      QCOMPARE(check, QString());
      QCOMPARE(question, U("Сохранить изменения?"));
      QCOMPARE(Bytes(s.file()), QByteArray(PackRecord(t, true).bytes.data(), kJournalRecordSize));
      QCOMPARE(s.cell(0, colQsl), QString("Yes QSL"));
    } else {
      QCOMPARE(check, U("Не указан позывной корреспондента!"));
      QCOMPARE(Bytes(s.file()), old);
    }
  }

  // After the start the current row is the empty one, so there is no record to edit.
  void editOnEmptyRowDoesNothing() {
    Station s(Samples(2));
    s.start();
    bool shown = false;
    // An editor shown would be closed by the helper's first look, queued before the call.
    WhenModalShows([&](QWidget* w) { shown = true; w->close(); }, 0);
    s.w->mnuEditRecordClick();
    QCoreApplication::processEvents();  // that look runs now and ends the helper
    QVERIFY(!shown);
  }

  // ---- Deleting ----

  void deleteRecord_data() {
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("middle, yes") << 4 << 1 << "Yes" << true;
    QTest::newRow("first, yes") << 4 << 0 << "Yes" << true;
    QTest::newRow("last of several") << 4 << 3 << "Yes" << true;
    QTest::newRow("the only record") << 1 << 0 << "Yes" << true;
    QTest::newRow("no") << 4 << 1 << "No" << false;
    QTest::newRow("close box keeps it") << 4 << 1 << "<close>" << false;
  }
  void deleteRecord() {
    QFETCH(int, records);
    QFETCH(int, row);
    QFETCH(QString, answer);
    QFETCH(bool, deleted);
    std::vector<QByteArray> recs;
    // Record 2 gets a QSL byte of 2 to show whether the records that stay are copied as they are
    // or packed again.
    for (int i = 0; i < records; ++i) recs.push_back(Sample(i, i == 2 ? 2 : char(i % 2)));
    QByteArray old;
    for (const QByteArray& r : recs) old += r;
    Station s(old + "tail");
    s.start();
    s.select(row);
    QString question;
    WhenModalShows([&](QWidget* q) {
      question = q->findChild<QLabel*>("lMessage")->text();
      if (answer == "<close>")
        q->close();
      else
        q->findChild<QPushButton*>(answer)->click();
    });
    s.w->findChild<QAction*>("mnuDelRecord")->trigger();
    QCOMPARE(question, U("Удалить запись из журнала?"));
    if (!deleted) {
      QCOMPARE(Bytes(s.file()), old + "tail");
      QCOMPARE(s.model()->recordCount(), records);
      return;
    }
    QByteArray expected;
    // The expected file is the remaining records in their old order, without the "tail" bytes: a
    // delete rewrites the journal, so they go, and a QSL byte of 2 becomes 1 even in a record
    // before the deleted one.
    for (int i = 0; i < records; ++i) {
      if (i == row) continue;
      QByteArray r = recs[size_t(i)];
      if (r[85] == 2) r[85] = 1;  // rewritten as stored by PackRecord
      expected += r;
    }
    QCOMPARE(Bytes(s.file()), expected);
    // One record fewer plus the empty row gives the old number of records: four records less one
    // leave four rows.
    QCOMPARE(s.model()->rowCount(), records);
    // `r` moves on only for records that stay, so each is looked for at the row it should have
    // slid up to.
    for (int i = 0, r = 0; i < records; ++i)
      if (i != row) QCOMPARE(s.cell(r++, colCallsign), "UA" + QString::number(i));
    QCOMPARE(s.cell(records - 1, colDate), QString());  // the new empty row
    QCOMPARE(s.count(), records == 1 ? QString("QSO - ") : "QSO - " + QString::number(records - 1));
    QCOMPARE(s.currentRow(), records - 1);
    QVERIFY(s.editDisabled());
    QCOMPARE(s.w->findChild<QProgressBar*>("ProgressBar")->value(), 0);
  }

  // Texts typed longer than the file keeps stay with their row when rows above it go.
  void typedTextsFollowTheirRow() {
    Station s(Samples(3));
    s.start();
    InEditor([](TfrmEditRecord* ed) {
      Type(ed->Data3, "UA3ABC/P/QRP");
      Type(ed->Data5, "599");
      Type(ed->Data6, "599");
      Type(ed->Data4, "N");
      Type(ed->Data7, "Q");
    });
    s.w->mnuAddRecordClick();
    QCOMPARE(s.cell(3, colCallsign), QString("UA3ABC/P/QRP"));
    s.select(0);
    PressInNextModal("Yes");
    s.w->mnuDelRecordClick();
    // The file holds just "UA3ABC/P/Q" for this record. The full text at row 2 shows that what was
    // typed moved up with its record from row 3 and was not read back from disk.
    QCOMPARE(s.cell(2, colCallsign), QString("UA3ABC/P/QRP"));
    QCOMPARE(s.cell(1, colCallsign), QString("UA2"));
  }

  // ---- Searching ----

  // Ctrl+F puts the cursor in the search line; typing filters in file order, the count shows
  // both figures, the choices widen the search and pick a QSL state; Escape shows every QSO
  // again with the selected one kept.
  void searchLineFiltersTheGrid() {
    Station s(Journal6());
    s.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.w.get()));
    s.start();
    auto* line = s.w->findChild<QLineEdit*>("edtSearch");
    auto* panel = s.w->findChild<QWidget*>("SearchPanel");
    QVERIFY(!panel->isVisible());
    // Sent to the grid, where the focus normally is, to show that the shortcut works from there.
    QTest::keyClick(s.grid(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(panel->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), line);
    QTest::keyClicks(line, "ua3");
    QCOMPARE(Calls(s), (QStringList{"UA3ABC", "ua3abc/p", "DL/UA3ABC"}));
    QCOMPARE(s.model()->rowCount(), 4);  // the empty last row kept
    QCOMPARE(s.cell(3, colCallsign), QString());
    // Matches first, then the size of the whole journal; without a filter the second figure is
    // left out.
    QCOMPARE(s.count(), U("QSO - 3 из 6"));
    s.w->findChild<QComboBox*>("cmbSearchQsl")->setCurrentIndex(2);  // not confirmed
    QCOMPARE(Calls(s), (QStringList{"ua3abc/p"}));
    s.w->findChild<QComboBox*>("cmbSearchQsl")->setCurrentIndex(0);
    line->setText(U("иван"));
    // Until the wide choice is ticked just callsigns are searched, and none of them holds Cyrillic
    // letters.
    QCOMPARE(Calls(s), QStringList{});
    QCOMPARE(s.count(), U("QSO - 0 из 6"));
    s.w->findChild<QCheckBox*>("chkSearchWide")->setChecked(true);
    // The third record's name is "Ivan" in Latin letters, which does not match the Cyrillic text.
    QCOMPARE(Calls(s), (QStringList{"UA3ABC", "RA9XYZ"}));  // a name and a QTH
    QCOMPARE(s.currentRow(), 1);                           // the newest match
    QTest::keyClick(line, Qt::Key_Up);                     // the arrows move the grid's row
    QCOMPARE(s.currentRow(), 0);
    // The search line keeps the focus while the arrows move the grid, so typing can go on.
    QCOMPARE(QApplication::focusWidget(), line);
    QTest::keyClick(line, Qt::Key_Down);                   // RA9XYZ, record 1
    QTest::keyClick(line, Qt::Key_Escape);
    QVERIFY(!panel->isVisible());
    // Six records and the empty row.
    QCOMPARE(s.model()->rowCount(), 7);
    QCOMPARE(s.count(), U("QSO - 6"));
    QCOMPARE(s.currentRow(), 1);
    QVERIFY(s.editEnabled());
    QCOMPARE(QApplication::focusWidget(), s.grid());
    // An empty line shows every QSO as well.
    s.w->mnuSearchClick();
    // No callsign holds ZZ, so only the empty row is left and the edit and delete commands go off.
    line->setText("ZZ");
    QCOMPARE(s.model()->rowCount(), 1);
    QVERIFY(s.editDisabled());
    line->clear();
    QCOMPARE(s.model()->rowCount(), 7);
  }

  // Edit and delete on a filtered row act on that QSO's record: the whole file compared.
  void editAndDeleteUnderAFilter() {
    const QByteArray old = Journal6();
    Station s(old);
    s.start();
    s.w->mnuSearchClick();
    s.w->findChild<QLineEdit*>("edtSearch")->setText("UA3ABC");
    QCOMPARE(Calls(s), (QStringList{"UA3ABC", "ua3abc/p", "DL/UA3ABC"}));
    // Grid row 1 is file record 2 here. Using the row as a record number would change RA9XYZ, and
    // the comparison of the whole file would show it.
    s.select(1);  // ua3abc/p, record 2
    InEditor([](TfrmEditRecord* ed) { ed->Data9->setText("edited"); });
    PressInNextModal("Yes");
    s.w->mnuEditRecordClick();
    // The expected record is made from the stored bytes rather than from the grid, so an error in
    // the grid's texts cannot hide itself.
    const JournalTexts edited = UnpackRecord(old.constData() + 2 * kJournalRecordSize);
    JournalTexts want = edited;
    want[colNote] = "edited";
    want[colCallsign] = "UA3ABC/P";  // the editor's callsign field turns letters to upper case
    const JournalRecord r = PackRecord(want, false);
    // The records on either side are taken from the old file, so a write at a wrong place or of a
    // wrong length fails.
    const QByteArray afterEdit = old.left(2 * kJournalRecordSize) +
                                 QByteArray(r.bytes.data(), kJournalRecordSize) +
                                 old.mid(3 * kJournalRecordSize);
    QCOMPARE(Bytes(s.file()), afterEdit);
    QCOMPARE(s.cell(1, colNote), QString("edited"));

    s.select(2);  // DL/UA3ABC, record 5
    PressInNextModal("Yes");
    s.w->mnuDelRecordClick();
    // The record deleted is the last in the file, so what remains is its first five records.
    QCOMPARE(Bytes(s.file()), afterEdit.left(5 * kJournalRecordSize));
    QCOMPARE(Calls(s), (QStringList{"UA3ABC", "UA3ABC/P"}));
    // The filter stays on after a delete, and both figures go down by one: 3 of 6 becomes 2 of 5.
    QCOMPARE(s.count(), U("QSO - 2 из 5"));
    QCOMPARE(s.currentRow(), 2);  // the empty last row
  }

  // The search's callsign column, built after the load, follows an edit, an add and a delete:
  // the search then finds what the file holds.
  void searchFollowsEditsAddsAndDeletes() {
    Station s(Journal6());
    s.start();
    s.w->logbook()->finishIndexing();
    QVERIFY(s.model()->callColumn());
    auto* line = s.w->findChild<QLineEdit*>("edtSearch");
    s.select(1);  // RA9XYZ
    InEditor([](TfrmEditRecord* ed) { ed->Data3->setText("N0EDIT"); });
    PressInNextModal("Yes");
    s.w->mnuEditRecordClick();
    InEditor([](TfrmEditRecord* ed) {
      for (QLineEdit* e : {ed->Data3, ed->Data4, ed->Data5, ed->Data6, ed->Data7}) e->setText("N0NEW");
    });
    s.w->mnuAddRecordClick();
    s.select(0);  // UA3ABC
    PressInNextModal("Yes");
    s.w->mnuDelRecordClick();
    s.w->mnuSearchClick();
    line->setText("n0");
    QCOMPARE(Calls(s), (QStringList{"N0EDIT", "N0NEW"}));
    line->setText("RA9");
    QCOMPARE(Calls(s), (QStringList{"RA9XY"}));
    line->setText("UA3ABC");
    QCOMPARE(Calls(s), (QStringList{"ua3abc/p", "DL/UA3ABC"}));
    QVERIFY(s.model()->callColumn());
  }

  // After an add the filter is cleared and the new QSO is selected.
  void addClearsTheFilterAndSelectsTheNewQso() {
    Station s(Journal6());
    s.start();
    s.w->mnuSearchClick();
    s.w->findChild<QLineEdit*>("edtSearch")->setText("RA9");
    QCOMPARE(s.model()->rowCount(), 3);  // RA9XYZ, RA9XY
    auto* qsl = s.w->findChild<QComboBox*>("cmbSearchQsl");
    qsl->setCurrentIndex(1);  // confirmed only: the new, unconfirmed QSO must show all the same
    InEditor([](TfrmEditRecord* ed) {
      for (QLineEdit* e : {ed->Data3, ed->Data4, ed->Data5, ed->Data6, ed->Data7}) e->setText("N0NEW");
    });
    s.w->mnuAddRecordClick();
    QCOMPARE(s.w->findChild<QLineEdit*>("edtSearch")->text(), QString());
    QCOMPARE(qsl->currentIndex(), 0);
    QCOMPARE(s.model()->rowCount(), 8);
    QCOMPARE(s.count(), U("QSO - 7"));
    QCOMPARE(s.currentRow(), 6);
    QCOMPARE(s.cell(6, colCallsign), QString("N0NEW"));
    QVERIFY(s.editEnabled());
    QCOMPARE(Bytes(s.file()).size(), 7 * kJournalRecordSize);
  }

  // ---- A long load ----

  // Where the file is read rather than mapped, a worker reads while the window goes on: an
  // event posted as the load starts is handled before the load ends, with the journal's
  // commands disabled until the grid holds it.
  void windowAnswersDuringALoad() {
    // The switch belongs to the class, not to one window, so it is turned back on right after the
    // start and ahead of the checks, which could leave the function early.
    Logbook::SetMappingAllowed(false);
    Station s(Samples(300000));
    // The two flags start with the values that would fail, so they pass only if the handler really
    // ran during the load.
    bool handled = false, loadedThen = true, addEnabledThen = true;
    // Queued before the start, so it can run during the load only if the load lets the event loop
    // turn.
    QTimer::singleShot(0, [&] {
      handled = true;
      loadedThen = s.w->logbook()->loaded();
      addEnabledThen = s.w->findChild<QAction*>("mnuAddRecord")->isEnabled();
    });
    s.start();
    Logbook::SetMappingAllowed(true);
    QVERIFY(handled);
    QVERIFY(!loadedThen);
    QVERIFY(!addEnabledThen);
    QCOMPARE(s.model()->rowCount(), 300001);
    QCOMPARE(s.cell(299999, colCallsign), QString("UA299999"));
    QVERIFY(s.w->findChild<QAction*>("mnuAddRecord")->isEnabled());
    QCOMPARE(s.currentRow(), 300000);
    QVERIFY(s.clockRunning());
  }

  // A close asked for during the load: the question, then a clean end of the start.
  void closeDuringALoad() {
    Logbook::SetMappingAllowed(false);
    const QByteArray old = Samples(300000);
    Station s(old);
    ModalSeen question;
    // The close has to come from the event loop, because the call to TimerTimer below does not
    // hand back control until the start is over.
    QTimer::singleShot(0, [&] {
      RecordAndPressInNextModal(&question, "Yes");
      s.w->close();
    });
    // Called directly instead of through start(), as this load is not meant to finish.
    s.w->TimerTimer();
    Logbook::SetMappingAllowed(true);
    QCOMPARE(question.text, U("Завершить работу?"));
    QVERIFY(!s.w->logbook()->loaded());
    QVERIFY(!s.clockRunning());
    // Leaving in the middle of a load must not touch the journal.
    QCOMPARE(Bytes(s.file()), old);
  }

  // A journal too large for memory: the message names the file and its size, the program ends
  // with 0, and journal.dat is as it was. In a child process, which may lower its own limit.
  void journalTooLargeForMemory_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("limitMb");
    // 1 << 40 bytes; a limit of 0 means that no limit is passed to the child.
    QTest::newRow("1 TB sparse file") << (qint64(1) << 40) << 0;
#if !defined(__SANITIZE_ADDRESS__)  // AddressSanitizer's own reservations exceed any limit
    QTest::newRow("4 GB under a lowered address-space limit") << (qint64(4) << 30) << 512;
#endif
  }
  void journalTooLargeForMemory() {
    QFETCH(qint64, size);
    QFETCH(int, limitMb);
    TempAppDir dir;
    QDir(dir.path()).mkpath("Data");
    const QString file = dir.path() + "/Data/journal.dat";
    PutBytes(file, Sample(1));
    PutBytes(dir.path() + "/Data/freq.dat", QByteArray());
    // Lengthening a file this way leaves a hole after the first record, so on a file system with
    // sparse files the terabyte takes almost no disk space.
    QVERIFY(::truncate(QFile::encodeName(file).constData(), off_t(size)) == 0);
    QProcess p;
    QStringList args{dir.path()};
    if (limitMb) args << QString::number(limitMb);
    p.start(QStringLiteral(JOURNALSTART_PATH), args);
    QVERIFY(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // A normal exit with code 0 tells an orderly stop from a crash or a kill for lack of memory.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QLocale locale;
    // The message prints the size with digit grouping, so grouping is switched on here in case the
    // locale leaves it out.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    QVERIFY2(out.startsWith(u"stopped: Файл журнала "_s + file + " (" + locale.toString(size) +
                            u" байт) не помещается в памяти."_s),
             qPrintable(out));
    QCOMPARE(QFileInfo(file).size(), size);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Size and first record stand for the whole file, which is too large to read back.
    QCOMPARE(f.read(kJournalRecordSize), Sample(1));
  }

  // Another program cuts the mapped journal short: the program stops with a message instead of
  // failing on the missing pages.
  void journalCutShortByAnotherProgram() {
    Station s(Samples(100));
    s.start();
    ExitWatch exit;
    ModalSeen fatal;
    RecordAndPressInNextModal(&fatal, "OK");
    // The window still has the file mapped. Touching a mapped page beyond the new end normally
    // raises a signal that ends the process.
    QVERIFY(::truncate(QFile::encodeName(s.file()).constData(), 0) == 0);
    QCOMPARE(s.cell(99, colCallsign), QString());  // zeros, not a crash
    // The message comes from the event loop after the read above has returned, hence the wait.
    QTRY_VERIFY(fatal.seen);
    QCOMPARE(fatal.text, U("Файл журнала изменён другой программой: он стал короче.\n"
                           "Приложение будет закрыто."));
    QCOMPARE(exit.calls, 1);
    QCOMPARE(exit.code, 0);
    // The mark that a file was cut short is kept for the process, so it is cleared for the tests
    // that follow.
    ResetMappedFileCutShort();
  }

  // Another operation puts a new journal.dat in place (a restore): the store reloads it and the
  // grid follows, mapped or read, with the filter dropped.
  void reloadShowsTheNewFile_data() {
    QTest::addColumn<bool>("mapped");
    QTest::newRow("mapped") << true;
    QTest::newRow("read") << false;
  }
  void reloadShowsTheNewFile() {
    QFETCH(bool, mapped);
    Station s(Samples(3));
    s.start();
    s.w->mnuSearchClick();
    s.w->findChild<QLineEdit*>("edtSearch")->setText("UA1");
    QCOMPARE(s.model()->rowCount(), 2);
    PutBytes(s.dir.path() + "/Data/new.dat", Journal6());
    QVERIFY(::rename(QFile::encodeName(s.dir.path() + "/Data/new.dat").constData(),
                     QFile::encodeName(s.file()).constData()) == 0);
    Logbook::SetMappingAllowed(mapped);
    QCOMPARE(s.w->logbook()->store()->reload(), JournalFailure::None);
    Logbook::SetMappingAllowed(true);
    QTRY_VERIFY(s.w->logbook()->loaded());
    QCOMPARE(Calls(s), (QStringList{"UA3ABC", "RA9XYZ", "ua3abc/p", "K1ABC", "RA9XY", "DL/UA3ABC"}));
    QCOMPARE(s.count(), U("QSO - 6"));
    QCOMPARE(s.currentRow(), 6);
    QVERIFY(s.editDisabled());
    QVERIFY(s.w->findChild<QAction*>("mnuAddRecord")->isEnabled());
  }

  // ADIF from the menu: export writes the journal with a summary; an import into another
  // station's journal shows the new QSOs in its grid at once, the records as the editor would
  // have stored them.
  void adifExportAndImportThroughTheWindow() {
    Station from(Journal6());
    from.start();
    const QString file = from.dir.path() + "/out.adi";
    // The file is set in advance, before the command is triggered.
    from.w->adif()->setChoices(file, false, false);
    ModalSeen summary;
    PressOkInAdifSummary(&summary);
    from.w->findChild<QAction*>("mnuExportAdif")->trigger();
    QVERIFY(summary.seen);
    QVERIFY2(summary.text.contains(file), qPrintable(summary.text));
    QVERIFY(QFileInfo(file).size() > 0);

    Station to(Samples(1));
    to.start();
    to.w->adif()->setChoices(file, false, false);
    ModalSeen imported;
    PressOkInAdifSummary(&imported);
    to.w->findChild<QAction*>("mnuImportAdif")->trigger();
    QVERIFY(imported.seen);
    QTRY_VERIFY(to.w->logbook()->loaded());
    // The one record already there and six imported; the imported ones come after it, so record n
    // of Journal6 is row n + 1.
    QCOMPARE(to.count(), U("QSO - 7"));
    QCOMPARE(to.cell(1, colCallsign), QString("UA3ABC"));
    QCOMPARE(to.cell(6, colCallsign), QString("DL/UA3ABC"));
    QCOMPARE(to.cell(1, colName), U("Иван"));
    QCOMPARE(to.cell(2, colQth), U("Иваново"));
    QCOMPARE(Bytes(to.file()).size(), 7 * kJournalRecordSize);
    // The same file again: every QSO is a duplicate, skipped, and the journal is unchanged.
    const QByteArray before = Bytes(to.file());
    // A second variable, so that a summary left over from the first import cannot count as this
    // one.
    ModalSeen again;
    PressOkInAdifSummary(&again);
    to.w->findChild<QAction*>("mnuImportAdif")->trigger();
    QVERIFY(again.seen);
    QCOMPARE(Bytes(to.file()), before);
    QCOMPARE(to.count(), U("QSO - 7"));
  }

  // A confirmation file, a file without ADIF and one without QSOs: the window says what the
  // file is, and the journal, the grid and the backups stay as they were.
  void adifFilesThatAreNoLogThroughTheWindow() {
    Station s(Samples(2));
    s.start();
    const QByteArray before = Bytes(s.file());
    struct Case {
      QByteArray content;
      const char* words;
    };
    const Case cases[] = {
        {"<PROGRAMID:4>LoTW<EOH><CALL:5>UA3AA<QSO_DATE:8>20240105<TIME_ON:4>1200<QSL_RCVD:1>Y<EOR>", "отчёт LoTW"},
        {"<PROGRAMID:21>eQSL.cc DownloadInBox<EOH><CALL:5>UA3AA<QSO_DATE:8>20240105<EOR>", "входящие eQSL"},
        {QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0", 10), "не является файлом ADIF"},
        {"<ADIF_VER:5>3.1.4<EOH>\n", "нет ни одного QSO"},
    };
    for (const Case& c : cases) {
      const QString file = s.dir.path() + "/in.adi";
      PutBytes(file, c.content);
      s.w->adif()->setChoices(file, false, false);
      // Whatever box comes first is closed and named (a progress window is let be).
      QString name, text;
      QTimer closer;
      closer.setInterval(10);
      QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d->objectName() == "AdifProgress" || !name.isEmpty()) return;
        name = d->objectName();
        if (auto* box = qobject_cast<QMessageBox*>(d)) text = box->text();
        d->done(0);
      });
      closer.start();
      s.w->findChild<QAction*>("mnuImportAdif")->trigger();
      closer.stop();
      QCOMPARE(name, QString("AdifKindBox"));
      QVERIFY2(text.contains(U(c.words)), qPrintable(text));
      QCOMPARE(Bytes(s.file()), before);
      QCOMPARE(s.count(), U("QSO - 2"));
      QVERIFY(QDir(s.dir.path() + "/BakUp").entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    }
  }

  // The backup before an import runs while the progress window shows (it takes seconds for a
  // large journal), and only for an import that changes the journal.
  void adifImportBacksUpUnderTheProgressWindow() {
    Station s(Samples(1));
    s.start();
    const QString file = s.dir.path() + "/in.adi";
    PutBytes(file, "<CALL:4>UA1A<QSO_DATE:8>20240101<TIME_ON:4>1200<MODE:3>FT8<EOR>\n");
    s.w->adif()->setChoices(file, false, false);
    int calls = 0;
    bool progressShown = false;
    BackupControl* backup = s.w->backup();
    s.w->adif()->setBeforeImport([&] {
      ++calls;
      QMetaObject::invokeMethod(
          s.w.get(),
          [&] {
            auto* p = s.w->findChild<QProgressDialog*>("AdifProgress");
            progressShown = p && p->isVisible();
          },
          Qt::BlockingQueuedConnection);
      return backup->BackupBeforeChange();
    });
    ModalSeen summary;
    PressOkInAdifSummary(&summary);
    s.w->findChild<QAction*>("mnuImportAdif")->trigger();
    QVERIFY(summary.seen);
    QCOMPARE(calls, 1);
    QVERIFY(progressShown);
    const QStringList backups = QDir(s.dir.path() + "/BakUp").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(backups.size(), 1);
    QCOMPARE(Bytes(s.dir.path() + "/BakUp/" + backups[0] + "/journal.dat"), Samples(1));
    // The same file again changes nothing: no backup.
    ModalSeen again;
    PressOkInAdifSummary(&again);
    s.w->findChild<QAction*>("mnuImportAdif")->trigger();
    QVERIFY(again.seen);
    QCOMPARE(calls, 1);
  }

  // A companion that cannot be written fails the window's import as a whole: the box names the
  // file and the reason, and neither file nor the grid changes.
  void adifImportWithAReadOnlyCompanionChangesNothing() {
    Station s(Samples(1));
    s.start();
    const QString file = s.dir.path() + "/in.adi";
    PutBytes(file, "<CALL:4>UA1A<QSO_DATE:8>20240101<TIME_ON:4>1200<MODE:3>FT8<EOR>\n");
    s.w->adif()->setChoices(file, false, false);
    ModalSeen first;
    PressOkInAdifSummary(&first);
    s.w->findChild<QAction*>("mnuImportAdif")->trigger();
    QVERIFY(first.seen);
    QTRY_VERIFY(s.w->logbook()->loaded());
    const QString companion = s.dir.path() + "/Data/journal.companion";
    const QByteArray journal = Bytes(s.file()), companionBefore = Bytes(companion);
    PutBytes(file, "<CALL:4>UA2B<QSO_DATE:8>20240101<TIME_ON:4>1300<MODE:3>FT8<EOR>\n");
    ReadOnlyFile ro(companion);
    if (!ro.isReadOnly()) QSKIP("this file system cannot make the file read-only for root");
    ModalSeen box;
    auto* t = new QTimer;
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, [t, &box] {
      auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!b || b->objectName() != "ErrorReportBox") return;
      box.seen = true;
      box.text = b->text();
      t->stop();
      t->deleteLater();
      b->button(QMessageBox::Ok)->click();
    });
    t->start();
    s.w->findChild<QAction*>("mnuImportAdif")->trigger();
    QVERIFY(box.seen);
    QVERIFY2(box.text.contains(companion) && box.text.contains(U("Журнал не изменён")), qPrintable(box.text));
    QCOMPARE(Bytes(s.file()), journal);
    QCOMPARE(Bytes(companion), companionBefore);
    QCOMPARE(s.count(), U("QSO - 2"));
    QVERIFY(!QFile::exists(s.dir.path() + "/Data/journal.tmp"));
  }

  // ---- Keys, wheel and mouse in the grid ----

  // The keys reach the grid from the start (speed buttons take no focus), and the wheel moves
  // the selected row like the arrows; the commands follow.
  // The record commands' shortcuts work alike from the grid and from the search line (whose
  // line edit would take Ctrl+E as end-of-line); `opens` is the window a command showed (closed
  // again at once, so nothing changes).
  void keysAndWheelMoveTheSelection_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("opens");
    QTest::newRow("Up") << "up" << 4 << "";
    QTest::newRow("Up Up Down") << "up up down" << 4 << "";
    QTest::newRow("wheel towards the top") << "wheel+" << 4 << "";
    QTest::newRow("two notches at once") << "wheel++" << 3 << "";
    QTest::newRow("wheel back down to the empty row") << "wheel+ wheel-" << 5 << "";
    QTest::newRow("wheel past the top stays there") << "wheel+++++++++" << 0 << "";
    QTest::newRow("Space opens nothing") << "space" << 5 << "";
    QTest::newRow("Ctrl+N from the grid") << "ctrl+n" << 5 << "frmEditRecord";
    QTest::newRow("Ctrl+N from the search line") << "ctrl+f ctrl+n" << 5 << "frmEditRecord";
    QTest::newRow("Ctrl+E from the grid") << "up ctrl+e" << 4 << "frmEditRecord";
    QTest::newRow("Ctrl+E from the search line") << "up ctrl+f ctrl+e" << 4 << "frmEditRecord";
    QTest::newRow("Ctrl+D from the grid") << "up ctrl+d" << 4 << "TimedMsgForm";
    QTest::newRow("Ctrl+D from the search line") << "up ctrl+f ctrl+d" << 4 << "TimedMsgForm";
    QTest::newRow("Ctrl+F from the search line keeps it") << "ctrl+f ctrl+f up" << 4 << "";
  }
  void keysAndWheelMoveTheSelection() {
    QFETCH(QString, input);
    QFETCH(int, row);
    QFETCH(QString, opens);
    Station s(Samples(5));
    s.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.w.get()));
    s.start();
    QCOMPARE(QApplication::focusWidget(), s.grid());
    for (auto* b : s.w->findChild<QWidget*>("SpeedToolPanel")->findChildren<QToolButton*>())
      QCOMPARE(b->focusPolicy(), Qt::NoFocus);
    QVERIFY(s.editDisabled());
    X11LineKeys x11;
    s.w->findChild<QLineEdit*>("edtSearch")->installEventFilter(&x11);
    QWidget* vp = s.grid()->viewport();
    const auto opened = std::make_shared<QString>();  // outlives a look that finds no window
    for (const QString& step : input.split(' ')) {
      if (step == "up") QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
      if (step == "down") QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
      if (step == "space") QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
      if (step.startsWith("ctrl+")) {
        if (step != "ctrl+f")
          WhenModalShows([opened](QWidget* m) { *opened = m->objectName(); m->close(); }, 2000);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(Qt::Key_A + (step.back().unicode() - 'a')),
                        Qt::ControlModifier);
        if (step == "ctrl+f") QCOMPARE(QApplication::focusWidget()->objectName(), "edtSearch");
      }
      if (step.startsWith("wheel")) {
        const int notches = int(step.count('+')) - int(step.count('-'));
        QWheelEvent e(QPointF(20, 20), vp->mapToGlobal(QPointF(20, 20)), QPoint(),
                      QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
        QApplication::sendEvent(vp, &e);
      }
    }
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(*opened, opens);
    QCOMPARE(s.currentRow(), row);
    QCOMPARE(s.editEnabled(), row < 5);
    QVERIFY(s.grid()->viewport()->rect().intersects(
        s.grid()->visualRect(s.model()->index(row, 0))));
  }

  // The columns keep their widths; a cell whose text they cut to "…" shows it whole as a
  // tooltip, and a cell that fits shows none.
  void cutCellShowsItsWholeText_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("tip");
    QTest::newRow("date fits") << 0 << int(colDate) << "";
    QTest::newRow("long callsign") << 0 << int(colCallsign) << "UA3AA/KH6";
    QTest::newRow("VHF frequency") << 0 << int(colFrequency) << "1296 200";
    QTest::newRow("short name fits") << 0 << int(colName) << "";
    QTest::newRow("long name") << 1 << int(colName) << U("Константин Константинович");
    QTest::newRow("HF frequency fits") << 1 << int(colFrequency) << "";
    QTest::newRow("empty last row") << 2 << int(colCallsign) << "";
  }
  void cutCellShowsItsWholeText() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, tip);
    Station s(Rec("1.2.24", "10:00", "1296 200", "UA3AA/KH6", "Ivan", "59", "59", "Tula", 1, "") +
              Rec("2.2.24", "11:00", "7 040.00", "UA3AA", Cp("Константин Константинович"), "59",
                  "59", "Tula", 1, ""));
    s.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.w.get()));
    s.start();
    QToolTip::hideText();
    QTableView* g = s.grid();
    QCOMPARE(g->columnWidth(colCallsign), 64);
    QCOMPARE(g->columnWidth(colFrequency), 64);
    QCOMPARE(g->columnWidth(colName), 150);
    const QPoint at = g->visualRect(s.model()->index(row, column)).center();
    QHelpEvent e(QEvent::ToolTip, at, g->viewport()->mapToGlobal(at));
    QApplication::sendEvent(g->viewport(), &e);
    QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), tip);
    QToolTip::hideText();
  }

  // A right click leaves the selection alone; the popup acts on the row selected before.
  void rightClickKeepsTheSelection() {
    Station s(Samples(5));
    s.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.w.get()));
    s.start();
    s.select(1);
    auto* popup = s.w->findChild<QMenu*>("ListRecordPopupMenu");
    QWidget* vp = s.grid()->viewport();
    const QPoint onRow3 = s.grid()->visualRect(s.model()->index(3, 1)).center();
    // The press is the step that would normally move the selection to row 3. The context menu
    // event is then sent by hand between press and release.
    QTest::mousePress(vp, Qt::RightButton, {}, onRow3);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, onRow3, vp->mapToGlobal(onRow3));
    QApplication::sendEvent(vp, &menu);
    QTest::mouseRelease(vp, Qt::RightButton, {}, onRow3);
    QTRY_VERIFY(popup->isVisible());
    popup->hide();
    // Still row 1, so Edit or Delete chosen from the popup would act on that record and not on the
    // one under the pointer.
    QCOMPARE(s.currentRow(), 1);
    QVERIFY(s.editEnabled());
  }

  // A length byte larger than its field: the text ends at the padding, and the next rewrite
  // stores the real length.
  void lengthBeyondTheFieldEndsAtThePadding() {
    QByteArray file = Samples(2);
    // Offset 35 is the name's length byte. The name field holds 25 characters, so 200 cannot be
    // right, and the text has to end where the NULs begin.
    file[kJournalRecordSize + 35] = char(200);  // the second record's name, "Иван" + NULs
    Station s(file);
    s.start();
    QCOMPARE(s.cell(1, colName), U("Иван"));
    s.select(0);
    PressInNextModal("Yes");
    s.w->mnuDelRecordClick();
    // Deleting the first record rewrites the second, whose length byte is 4 again, as in an
    // untouched sample.
    QCOMPARE(Bytes(s.file()), Samples(2).mid(kJournalRecordSize));
  }

  void deleteWriteFailureStopsWithOldFile() {
    const QByteArray old = Samples(3);
    Station s(old);
    s.start();
    s.select(1);
    ExitWatch exit;
    ModalSeen fatal;
    WhenModalShows([&](QWidget* q) {
      RecordAndPressInNextModal(&fatal, "OK");
      q->findChild<QPushButton*>("Yes")->click();
    });
    SetFileStepFault(FileStep::Write, 1);
    s.w->mnuDelRecordClick();
    QCOMPARE(fatal.text, U("Не могу записать данные в файл журнала.\n") + s.dir.path() +
                             U("/Data/journal.tmp: Input/output error\nПриложение будет закрыто."));
    QCOMPARE(exit.calls, 1);
    QCOMPARE(exit.code, 0);
    QCOMPARE(Bytes(s.file()), old);
  }

  void addWriteFailureStops() {
    const QByteArray old = Samples(1);
    Station s(old);
    s.start();
    ExitWatch exit;
    ModalSeen fatal;
    InEditor([&](TfrmEditRecord* ed) {
      for (QLineEdit* e : {ed->Data3, ed->Data4, ed->Data5, ed->Data6, ed->Data7}) e->setText("x");
      RecordAndPressInNextModal(&fatal, "OK");
    });
    SetFileStepFault(FileStep::Write, 1);
    s.w->mnuAddRecordClick();
    QCOMPARE(fatal.text, U("Не могу произвести запись в файл журнала.\n") + s.file() +
                             U(": Input/output error\nПриложение будет закрыто."));
    QCOMPARE(exit.calls, 1);
    QCOMPARE(Bytes(s.file()), old);
  }
};

// The tests open real windows, so they need the main function that creates a QApplication.
QTEST_MAIN(LogbookTest)
#include "test_logbook.moc"
