// The frequency database window through the real main window, with the simulated radio on a
// pseudo-terminal and real files in a temporary AppDir.
#include "app/Forms.h"
#include "app/TfrmMain.h"
#include "rig/CatControl.h"
#include "rig/ft840/CommCAT.h"
#include "fixtures/PanelView.h"
#include "fixtures/ExitWatch.h"
#include "fixtures/FileBytes.h"
#include "fixtures/CatText.h"
#include "fixtures/ModalHelper.h"
#include "fixtures/ReadOnlyFile.h"
#include "fixtures/SimRadio.h"
#include "fixtures/TempAppDir.h"
#include "freqdb/FreqFile.h"
#include "freqdb/FreqRecord.h"
#include "freqdb/TfrmBaseFreq.h"
#include "platform/CodePage.h"
#include "platform/Fatal.h"
#include "platform/RecordFile.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }
QByteArray Rec(const QByteArray& category, const QByteArray& freq, const QByteArray& mode,
               const QByteArray& description) {
  const FreqRecord r =
      PackFreqRecord(FromCp1251(category), {FromCp1251(freq), FromCp1251(mode), FromCp1251(description)});
  return QByteArray(r.bytes.data(), kFreqRecordSize);
}

const QByteArray kNone = Cp("Без категории");
const QByteArray kCats = kNone + "\r\nDX\r\n" + Cp("Пусто") + "\r\n";

// Answers the next input dialog with `text` (accepted) or cancels it; `then` runs first, to
// set up the answer to the window that follows.
void AnswerInputDialog(const QString& text, bool accept, std::function<void()> then = {},
                       QString* title = nullptr, QString* label = nullptr,
                       int* maxLength = nullptr) {
  WhenModalShows([=](QWidget* w) {
    auto* d = qobject_cast<QInputDialog*>(w);
    if (!d) {
      w->close();
      return;
    }
    if (title) *title = d->windowTitle();
    if (label) *label = d->labelText();
    if (auto* edit = d->findChild<QLineEdit*>()) {
      if (maxLength) *maxLength = edit->maxLength();
    }
    d->setTextValue(text);
    if (then) then();
    if (accept)
      d->accept();
    else
      d->reject();
  });
}

}  // namespace

class TestBaseFreq : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TempAppDir> m_dir;
  std::unique_ptr<SimRadio> m_radio;

  // A station whose Data folder holds `dat` as freq.dat (none when it is "<missing>") and
  // `cat` as freq.cat (none when empty), an empty journal and the radio's port in the
  // settings; the windows created as the program creates them.
  void start(const QByteArray& dat, const QByteArray& cat = QByteArray()) {
    m_dir = std::make_unique<TempAppDir>();
    m_radio = std::make_unique<SimRadio>();
    QVERIFY(m_radio->isOk());
    QVERIFY(QDir().mkdir(m_dir->path() + "/Data"));
    PutBytes(m_dir->path() + "/Data/journal.dat", {});
    if (dat != "<missing>") PutBytes(FreqFilePath(), dat);
    if (!cat.isEmpty()) PutBytes(FreqCatPath(), cat);
    PutBytes(m_dir->path() + "/options.ini",
                     "[CAT]\r\nComPort=" + m_radio->portName().toUtf8() + "\r\n");
    QVERIFY(CreateForms());
    frmMain->show();
    QVERIFY(QTest::qWaitForWindowExposed(frmMain));
  }

  void catOn(quint32 frequency, quint8 modeCode, const QString& shown) {
    SimRadio::State s = m_radio->state();
    s.frequency = frequency;
    s.modeCode = modeCode;
    m_radio->setState(s);
    frmMain->findChild<QToolButton*>("btnCAT")->click();
    QVERIFY(frmMain->cat()->isCatOn());
    QTRY_COMPARE_WITH_TIMEOUT(ShownFreqText(frmMain), shown, 5000);
  }

  void catOff() {
    frmMain->findChild<QToolButton*>("btnCAT")->click();
    QVERIFY(!frmMain->cat()->isCatOn());
  }

  TfrmBaseFreq* showWindow() {
    frmBaseFreq->show();
    if (!QTest::qWaitForWindowExposed(frmBaseFreq)) return nullptr;
    return frmBaseFreq;
  }

  template <class T>
  T* child(const char* name) {
    return frmBaseFreq->findChild<T*>(QLatin1String(name));
  }
  QAction* action(const char* name) { return child<QAction>(name); }

  // The grid's rows below the title, as texts; the empty last row included.
  QList<QStringList> gridRows() {
    auto* g = child<QTableWidget>("ListFreq");
    QList<QStringList> rows;
    for (int r = 0; r < g->rowCount(); ++r) {
      QStringList row;
      for (int c = 0; c < 3; ++c) row << (g->item(r, c) ? g->item(r, c)->text() : QString());
      rows << row;
    }
    return rows;
  }

  QStringList listEntries() {
    auto* l = child<QListWidget>("FreqCategory");
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
  }
  QStringList boxEntries() {
    auto* b = child<QComboBox>("Op0");
    QStringList out;
    for (int i = 0; i < b->count(); ++i) out << b->itemText(i);
    return out;
  }

  void chooseCategory(int index) { child<QListWidget>("FreqCategory")->setCurrentRow(index); }
  void chooseRow(int tableRow) {
    auto* g = child<QTableWidget>("ListFreq");
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->model()->index(tableRow, 0)).center());
    QCOMPARE(g->currentRow(), tableRow);
  }
  // The Mode and SetFrequency blocks the radio has heard, leaving out the poll.
  QStringList tuningBlocks() {
    QStringList out;
    for (const CatBlock& b : m_radio->received())
      if (b[4] == 0x0A || b[4] == 0x0C) out << Hex(b);
    return out;
  }

 private slots:
  void cleanup() {
    if (frmBaseFreq) frmBaseFreq->hide();
    if (frmMain) {
      if (frmMain->cat()->isCatOn()) frmMain->cat()->btnCATClick();
      frmMain->hide();
    }
    DestroyForms();
    m_radio.reset();
    m_dir.reset();
    ClearFileStepFaults();
    SetExitHook(nullptr);
  }

  // ---- Start-up ----

  // The question comes while the windows are created, before the start timer runs.
  void missingFileAskedAtStartUp_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("created");
    QTest::newRow("Yes") << "Yes" << true;
    QTest::newRow("close box creates as well") << "close" << true;
    QTest::newRow("No stops the program") << "No" << false;
  }
  void missingFileAskedAtStartUp() {
    QFETCH(QString, answer);
    QFETCH(bool, created);
    m_dir = std::make_unique<TempAppDir>();
    QVERIFY(QDir().mkdir(m_dir->path() + "/Data"));
    PutBytes(m_dir->path() + "/Data/journal.dat", {});
    ExitWatch exit;
    QString question, title;
    bool startTimerWaited = false;
    ModalSeen stop;
    WhenModalShows([&](QWidget* w) {
      question = w->findChild<QLabel*>("lMessage") ? w->findChild<QLabel*>("lMessage")->text()
                                                    : QString();
      title = w->windowTitle();
      auto* startTimer = frmMain->findChild<QTimer*>("Timer");
      startTimerWaited = startTimer && !startTimer->isActive();
      if (answer == "No") RecordAndPressInNextModal(&stop, "OK");
      if (answer == "close") {
        w->close();
      } else {
        for (auto* b : w->findChildren<QAbstractButton*>())
          if (b->objectName() == answer) b->click();
      }
    });
    QCOMPARE(CreateForms(), created);
    QCOMPARE(question, U("Файл базы частот не найден, создать новый?"));
    QCOMPARE(title, U("Подтверждение"));
    QVERIFY(startTimerWaited);
    if (created) {
      QCOMPARE(Bytes(FreqFilePath()), QByteArray());
      QCOMPARE(exit.calls, 0);
      QVERIFY(frmMain->findChild<QTimer*>("Timer")->isActive());
    } else {
      QVERIFY(!QFile::exists(FreqFilePath()));
      QVERIFY(stop.seen);
      QCOMPARE(stop.title, U("Внимание"));
      QCOMPARE(stop.icon, int(QMessageBox::Critical));
      QCOMPARE(stop.text, U("Файл базы частот не создан,\nпопробуйте восстановить файл с "
                            "резервной копии.\nПриложение будет закрыто."));
      QCOMPARE(exit.calls, 1);
      QCOMPARE(exit.code, 0);
    }
  }

  void readOnlyFileStopsStartUp() {
    m_dir = std::make_unique<TempAppDir>();
    QVERIFY(QDir().mkdir(m_dir->path() + "/Data"));
    PutBytes(FreqFilePath(), Rec("DX", "7 000.00", "CW", "x"));
    ReadOnlyFile ro(FreqFilePath());
    if (!ro.isReadOnly()) QSKIP("this file system cannot make the file read-only for root");
    ExitWatch exit;
    ModalSeen stop;
    RecordAndPressInNextModal(&stop, "OK");
    QVERIFY(!CreateForms());
    QCOMPARE(stop.text, U("Не могу открыть файл базы частот.\nПриложение будет закрыто."));
    QCOMPARE(exit.code, 0);
  }

  // ---- The window ----

  void layoutAndMenus() {
    start({});
    if (QTest::currentTestFailed()) return;
    TfrmBaseFreq* w = showWindow();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), U("База частот"));
    QCOMPARE(w->size(), QSize(689, 392));
    auto* g = child<QTableWidget>("ListFreq");
    QCOMPARE(g->horizontalHeaderItem(0)->text(), U("Частота"));
    QCOMPARE(g->horizontalHeaderItem(1)->text(), U("Мода"));
    QCOMPARE(g->horizontalHeaderItem(2)->text(), U("Описание"));
    // At least the designed 55 and 40 pixels, and a whole frequency fits.
    QVERIFY(g->columnWidth(0) >= 55);
    QVERIFY(g->columnWidth(1) >= 40);
    QVERIFY(g->fontMetrics().horizontalAdvance("28 400.25") < g->columnWidth(0) - 4);
    QCOMPARE(child<QPushButton>("btnAdd")->text(), U("До&бавить"));
    QCOMPARE(child<QPushButton>("btnClear")->text(), U("&Очистить"));
    QCOMPARE(child<QPushButton>("btnHelp")->text(), U("&Справка"));
    QCOMPARE(child<QPushButton>("btnCancel")->text(), U("&Закрыть"));
    QCOMPARE(action("mnuAddCategory")->text(), U("&Добавить"));
    QCOMPARE(action("mnuDelCategory")->text(), U("&Удалить"));
    QCOMPARE(action("mnuSetFreq")->text(), U("&Установить как текущую частоту"));
    QCOMPARE(action("mnuDelFreqFromList")->text(), U("&Удалить из списка"));
    QStringList modes;
    for (int i = 0; i < child<QComboBox>("Op2")->count(); ++i)
      modes << child<QComboBox>("Op2")->itemText(i);
    QCOMPARE(modes, (QStringList{"LSB", "USB", "CW", "AM", "FM"}));
    QVERIFY(child<QLineEdit>("Op1")->isReadOnly());
    QCOMPARE(child<QLineEdit>("Op1")->maxLength(), 9);
    QCOMPARE(child<QLineEdit>("Op3")->maxLength(), 255);
    // Without a freq.cat the list holds the built-in entry, and it cannot be deleted.
    QCOMPARE(listEntries(), QStringList{U("Без категории")});
    QCOMPARE(boxEntries(), QStringList{U("Без категории")});
    QVERIFY(!action("mnuDelCategory")->isEnabled());
    QCOMPARE(w->gridRowCount(), 2);
    QVERIFY(!action("mnuSetFreq")->isEnabled());
    QVERIFY(!action("mnuDelFreqFromList")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>("Op3"));
    child<QPushButton>("btnCancel")->click();
    QVERIFY(!w->isVisible());
  }

  void openedModallyByMenuKeyAndToolbar() {
    start({});
    if (QTest::currentTestFailed()) return;
    for (const char* how : {"Ctrl+B", "toolbar"}) {
      bool modal = false;
      WhenModalShows([&](QWidget* w) {
        modal = w == frmBaseFreq;
        w->findChild<QPushButton*>("btnCancel")->click();
      });
      if (QByteArray(how) == "Ctrl+B") {
        frmMain->activateWindow();
        QTest::keyClick(frmMain, Qt::Key_B, Qt::ControlModifier);
      } else {
        frmMain->findChild<QToolButton*>("btnBaseFreq")->click();
      }
      QVERIFY2(modal, how);
      QVERIFY(!frmBaseFreq->isVisible());
    }
  }

  // Frequency and mode come from the display; without a frequency nothing can be added.
  void addTakesFrequencyAndModeFromDisplay() {
    start({}, kCats);
    if (QTest::currentTestFailed()) return;
    TfrmBaseFreq* w = showWindow();
    auto* add = child<QPushButton>("btnAdd");
    auto* op1 = child<QLineEdit>("Op1");
    auto* op2 = child<QComboBox>("Op2");
    auto* op3 = child<QLineEdit>("Op3");
    // Never a frequency on the display yet.
    QCOMPARE(op1->text(), QString());
    QCOMPARE(op2->currentIndex(), -1);
    QTest::keyClicks(op3, "x");
    QVERIFY(!add->isEnabled());
    w->hide();

    catOn(1419500, 1, "14 195.00");
    if (QTest::currentTestFailed()) return;
    w = showWindow();
    QCOMPARE(op1->text(), QString("14 195.00"));
    QCOMPARE(op2->currentText(), QString("USB"));
    QCOMPARE(op3->text(), QString());  // emptied at every showing
    QVERIFY(!add->isEnabled());
    op3->setText(U("Полярная станция"));  // typed: textChanged as for keys
    QVERIFY(add->isEnabled());
    add->click();
    QCOMPARE(Bytes(FreqFilePath()), Rec(kNone, "14 195.00", "USB", Cp("Полярная станция")));
    QCOMPARE(gridRows(), (QList<QStringList>{{"14 195.00", "USB", U("Полярная станция")},
                                             {"", "", ""}}));
    QCOMPARE(op3->text(), QString());
    QVERIFY(!add->isEnabled());

    // Into another category through the box: the list's selection follows, the grid stays;
    // after the addition the first category is shown.
    child<QComboBox>("Op0")->setCurrentIndex(1);
    emit child<QComboBox>("Op0")->activated(1);
    QCOMPARE(child<QListWidget>("FreqCategory")->currentRow(), 1);
    QCOMPARE(w->listedCategory(), U("Без категории"));
    QCOMPARE(w->gridRowCount(), 3);
    QTest::keyClicks(op3, "beacon");
    add->click();
    QCOMPARE(Bytes(FreqFilePath()), Rec(kNone, "14 195.00", "USB", Cp("Полярная станция")) +
                                        Rec("DX", "14 195.00", "USB", "beacon"));
    QCOMPARE(child<QListWidget>("FreqCategory")->currentRow(), 0);
    QCOMPARE(child<QComboBox>("Op0")->currentIndex(), 0);
    QCOMPARE(w->listedCategory(), U("Без категории"));
    QCOMPARE(w->gridRowCount(), 3);
    w->hide();

    // CAT off: the next showing keeps frequency and mode, and empties the description.
    catOff();
    QTRY_VERIFY_WITH_TIMEOUT(ShownFreqText(frmMain).isEmpty(), 5000);
    w = showWindow();
    QTest::keyClicks(op3, "x");
    w->hide();
    w = showWindow();
    QCOMPARE(op1->text(), QString("14 195.00"));
    QCOMPARE(op2->currentText(), QString("USB"));
    QCOMPARE(op3->text(), QString());
  }

  // "Добавить" stores what the radio is on at the press, not what it was on when the window
  // opened; a mode the operator chose by hand stays theirs.
  void addTakesTheRadioAtThePress() {
    start({}, kCats);
    if (QTest::currentTestFailed()) return;
    catOn(1419500, 1, "14 195.00");
    if (QTest::currentTestFailed()) return;
    TfrmBaseFreq* w = showWindow();
    auto* op1 = child<QLineEdit>("Op1");
    auto* op2 = child<QComboBox>("Op2");
    QCOMPARE(op1->text(), QString("14 195.00"));
    QCOMPARE(op2->currentText(), QString("USB"));
    SimRadio::State s = m_radio->state();
    s.frequency = 705000;
    s.modeCode = 0;  // LSB
    m_radio->setState(s);
    QTRY_COMPARE_WITH_TIMEOUT(ShownFreqText(frmMain), QString("7 050.00"), 5000);
    QTest::keyClicks(child<QLineEdit>("Op3"), "a");
    child<QPushButton>("btnAdd")->click();
    QCOMPARE(Bytes(FreqFilePath()), Rec(kNone, "7 050.00", "LSB", "a"));

    // CW chosen in the box, then the radio moves: its frequency, the operator's mode.
    op2->setCurrentIndex(2);
    emit op2->activated(2);
    s.frequency = 1010000;
    m_radio->setState(s);
    QTRY_COMPARE_WITH_TIMEOUT(ShownFreqText(frmMain), QString("10 100.00"), 5000);
    QTest::keyClicks(child<QLineEdit>("Op3"), "b");
    child<QPushButton>("btnAdd")->click();
    QCOMPARE(Bytes(FreqFilePath()),
             Rec(kNone, "7 050.00", "LSB", "a") + Rec(kNone, "10 100.00", "CW", "b"));
    w->hide();
  }

  void categoryListAndBoxStayInStep() {
    start(Rec(kNone, "7 040.00", "LSB", "a") + Rec("DX", "14 195.00", "USB", "b") +
              Rec("DX", "21 150.00", "CW", "c"),
          kCats);
    if (QTest::currentTestFailed()) return;
    TfrmBaseFreq* w = showWindow();
    QCOMPARE(listEntries(), (QStringList{U("Без категории"), "DX", U("Пусто")}));
    QCOMPARE(boxEntries(), listEntries());
    QCOMPARE(gridRows(), (QList<QStringList>{{"7 040.00", "LSB", "a"}, {"", "", ""}}));
    chooseCategory(1);
    QCOMPARE(child<QComboBox>("Op0")->currentIndex(), 1);
    QVERIFY(action("mnuDelCategory")->isEnabled());
    QCOMPARE(gridRows(), (QList<QStringList>{{"14 195.00", "USB", "b"},
                                             {"21 150.00", "CW", "c"},
                                             {"", "", ""}}));
    // The selection stands on the empty last row: both record commands off.
    QCOMPARE(child<QTableWidget>("ListFreq")->currentRow(), 2);
    QVERIFY(!action("mnuDelFreqFromList")->isEnabled());
    chooseRow(0);
    QVERIFY(action("mnuDelFreqFromList")->isEnabled());
    QVERIFY(!action("mnuSetFreq")->isEnabled());  // CAT control is off
    // A right click leaves the selection where it is.
    auto* g = child<QTableWidget>("ListFreq");
    QTest::mouseClick(g->viewport(), Qt::RightButton, {},
                      g->visualRect(g->model()->index(1, 0)).center());
    QCOMPARE(g->currentRow(), 0);
    chooseCategory(2);
    QCOMPARE(w->gridRowCount(), 2);
    // Chosen in the box, then clicked in the list: listed.
    child<QComboBox>("Op0")->setCurrentIndex(1);
    emit child<QComboBox>("Op0")->activated(1);
    QCOMPARE(w->gridRowCount(), 2);
    auto* list = child<QListWidget>("FreqCategory");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    QCOMPARE(w->listedCategory(), QString("DX"));
    QCOMPARE(w->gridRowCount(), 4);
  }

  void addCategory_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("added");
    QTest::addColumn<bool>("tooLong");
    QTest::newRow("a name") << U("Маяки") << true << true << false;
    QTest::newRow("20 characters") << QString(20, QChar(0x416)) << true << true << false;
    QTest::newRow("21 characters") << QString(21, 'x') << true << false << true;
    QTest::newRow("empty") << "" << true << false << false;
    QTest::newRow("cancelled") << "DX2" << false << false << false;
    QTest::newRow("a name already there") << "DX" << true << true << false;
  }
  void addCategory() {
    QFETCH(QString, typed);
    QFETCH(bool, accept);
    QFETCH(bool, added);
    QFETCH(bool, tooLong);
    start({}, kCats);
    if (QTest::currentTestFailed()) return;
    TfrmBaseFreq* w = showWindow();
    QFile::remove(FreqCatPath());  // written again in every case
    QString title, label;
    int maxLength = 0;
    ModalSeen message;
    AnswerInputDialog(
        typed, accept, [&, tooLong] { if (tooLong) RecordAndPressInNextModal(&message, "OK"); },
        &title, &label, &maxLength);
    action("mnuAddCategory")->trigger();
    QCOMPARE(title, U("Наименование категории"));
    QCOMPARE(label, U("Добавление категории"));
    QCOMPARE(maxLength, 255);
    QCOMPARE(message.seen, tooLong);
    if (tooLong) {
      QCOMPARE(message.title, U("Внимание"));
      QCOMPARE(message.icon, int(QMessageBox::Critical));
      QCOMPARE(message.text, U("Наименование категории не должно превышать 20 символов."));
    }
    QStringList list{U("Без категории"), "DX", U("Пусто")};
    if (added) list << typed;
    QCOMPARE(listEntries(), list);
    QCOMPARE(Bytes(FreqCatPath()), JoinCategoryLines(list));
    // Not in the box until the next showing.
    QCOMPARE(boxEntries(), (QStringList{U("Без категории"), "DX", U("Пусто")}));
    if (added) {
      // Chosen in the list meanwhile, the box has no selection and nothing can be added.
      chooseCategory(3);
      QCOMPARE(child<QComboBox>("Op0")->currentIndex(), -1);
      child<QLineEdit>("Op1")->setText("7 000.00");
      child<QComboBox>("Op2")->setCurrentIndex(0);
      QTest::keyClicks(child<QLineEdit>("Op3"), "x");
      QVERIFY(!child<QPushButton>("btnAdd")->isEnabled());
      w->hide();
      w = showWindow();
      QCOMPARE(boxEntries(), list);
    }
  }

  void deleteCategory() {
    start(Rec("DX", "14 195.00", "USB", "b"), kCats);
    if (QTest::currentTestFailed()) return;
    showWindow();
    // With records: refused, nothing changes.
    chooseCategory(1);
    ModalSeen refused;
    RecordAndPressInNextModal(&refused, "OK");
    action("mnuDelCategory")->trigger();
    QVERIFY(refused.seen);
    QCOMPARE(refused.title, U("Внимание"));
    QCOMPARE(refused.icon, int(QMessageBox::Critical));
    QCOMPARE(refused.text, U("Нельзя удалить категорию,\r\nесли в ней есть записи."));
    QCOMPARE(listEntries(), (QStringList{U("Без категории"), "DX", U("Пусто")}));
    QCOMPARE(Bytes(FreqCatPath()), kCats);

    // Chosen through the box while an empty category is listed: still refused.
    chooseCategory(2);
    child<QComboBox>("Op0")->setCurrentIndex(1);
    emit child<QComboBox>("Op0")->activated(1);
    QCOMPARE(child<QListWidget>("FreqCategory")->currentRow(), 1);
    ModalSeen again;
    RecordAndPressInNextModal(&again, "OK");
    action("mnuDelCategory")->trigger();
    QVERIFY(again.seen);
    QCOMPARE(listEntries(), (QStringList{U("Без категории"), "DX", U("Пусто")}));

    // Without records: gone from the list and the file; freq.dat untouched.
    chooseCategory(2);
    action("mnuDelCategory")->trigger();
    QCOMPARE(listEntries(), (QStringList{U("Без категории"), "DX"}));
    QCOMPARE(Bytes(FreqCatPath()), kNone + "\r\nDX\r\n");
    QCOMPARE(Bytes(FreqFilePath()), Rec("DX", "14 195.00", "USB", "b"));
    QCOMPARE(child<QListWidget>("FreqCategory")->currentRow(), -1);
    // Again with nothing selected: nothing removed, the list still saved.
    QFile::remove(FreqCatPath());
    action("mnuDelCategory")->trigger();
    QCOMPARE(listEntries(), (QStringList{U("Без категории"), "DX"}));
    QCOMPARE(Bytes(FreqCatPath()), kNone + "\r\nDX\r\n");
  }

  // A category file that cannot be written: the general error report, the program goes on.
  void categoryFileFailureIsReported() {
    start({}, kCats);
    if (QTest::currentTestFailed()) return;
    showWindow();
    SetFileStepFault(FileStep::Rename, 1);
    ModalSeen report;
    AnswerInputDialog("New", true, [&] { RecordAndPressInNextModal(&report, "OK"); });
    action("mnuAddCategory")->trigger();
    QVERIFY(report.seen);
    QCOMPARE(report.title, QString("Marlox FT-840"));
    QVERIFY(report.text.contains(QDir::toNativeSeparators(FreqCatPath())));
    QCOMPARE(Bytes(FreqCatPath()), kCats);
    QVERIFY(frmBaseFreq->isVisible());
  }

  void deleteRecord_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("Yes") << "Yes" << true;
    QTest::newRow("No") << "No" << false;
    QTest::newRow("close box") << "close" << false;
  }
  void deleteRecord() {
    QFETCH(QString, answer);
    QFETCH(bool, deleted);
    // The same record in two categories: deleting it from the later one removes that one.
    const QByteArray a = Rec(kNone, "14 195.00", "USB", "DXpedition");
    const QByteArray b = Rec("DX", "7 040.00", "LSB", "net");
    const QByteArray c = Rec("DX", "14 195.00", "USB", "DXpedition");
    const QByteArray d = Rec("DX", "28 400.25", "FM", "beacon");
    start(a + b + c + d, kCats);
    if (QTest::currentTestFailed()) return;
    TfrmBaseFreq* w = showWindow();
    chooseCategory(1);
    chooseRow(1);
    ModalSeen question;
    if (answer == "close")
      WhenModalShows([&](QWidget* m) {
        question.seen = true;
        question.title = m->windowTitle();
        m->close();
      });
    else
      RecordAndPressInNextModal(&question, answer);
    action("mnuDelFreqFromList")->trigger();
    QVERIFY(question.seen);
    QCOMPARE(question.title, U("Подтверждение"));
    if (!deleted) {
      QCOMPARE(Bytes(FreqFilePath()), a + b + c + d);
      QCOMPARE(w->gridRowCount(), 5);
      return;
    }
    QCOMPARE(Bytes(FreqFilePath()), a + b + d);
    // The row went; the selection stays at its place, now on the next record.
    QCOMPARE(gridRows(), (QList<QStringList>{{"7 040.00", "LSB", "net"},
                                             {"28 400.25", "FM", "beacon"},
                                             {"", "", ""}}));
    QCOMPARE(child<QTableWidget>("ListFreq")->currentRow(), 1);
    QVERIFY(action("mnuDelFreqFromList")->isEnabled());
    // The last record row: afterwards the empty last row is selected, both commands off.
    PressInNextModal("Yes");
    action("mnuDelFreqFromList")->trigger();
    QCOMPARE(Bytes(FreqFilePath()), a + b);
    QCOMPARE(child<QTableWidget>("ListFreq")->currentRow(), 1);
    QVERIFY(!action("mnuDelFreqFromList")->isEnabled());
    // The file's last record: emptied and listed again.
    chooseCategory(0);
    PressInNextModal("Yes");
    chooseRow(0);
    action("mnuDelFreqFromList")->trigger();
    chooseCategory(1);
    chooseRow(0);
    PressInNextModal("Yes");
    action("mnuDelFreqFromList")->trigger();
    QCOMPARE(Bytes(FreqFilePath()), QByteArray());
    QCOMPARE(gridRows(), (QList<QStringList>{{"", "", ""}}));
  }

  // Opened while the display shows "Wait..." (CAT on, the radio not answering yet): the
  // message is no frequency, so the field is empty and nothing can be stored with it.
  void waitMessageIsNoFrequency() {
    start({}, kCats);
    if (QTest::currentTestFailed()) return;
    catOn(1419500, 1, "14 195.00");
    if (QTest::currentTestFailed()) return;
    catOff();
    m_radio->setBehaviour(SimRadio::Behaviour::Silent);
    frmMain->findChild<QToolButton*>("btnCAT")->click();
    QVERIFY(frmMain->cat()->isCatOn());
    QCOMPARE(frmMain->findChild<QLabel*>("iFreq")->text(), QString("Wait..."));
    showWindow();
    QCOMPARE(child<QLineEdit>("Op1")->text(), QString());
    child<QLineEdit>("Op3")->setText("beacon");
    QVERIFY(!child<QPushButton>("btnAdd")->isEnabled());
    child<QPushButton>("btnAdd")->click();
    QCOMPARE(Bytes(FreqFilePath()), QByteArray());
  }

  // A category name longer than the record's 20 characters, from a hand-made freq.cat: its
  // records are stored under the name cut to 20, and still listed and deleted under it.
  void categoryNameOverTwentyCharacters() {
    const QByteArray longName = Cp("Экспедиции на острова 2024");  // 26 characters
    start({}, kNone + "\r\n" + longName + "\r\n");
    if (QTest::currentTestFailed()) return;
    catOn(1419500, 1, "14 195.00");
    if (QTest::currentTestFailed()) return;
    TfrmBaseFreq* w = showWindow();
    child<QComboBox>("Op0")->setCurrentIndex(1);
    emit child<QComboBox>("Op0")->activated(1);
    child<QLineEdit>("Op3")->setText("3Y0J");
    child<QPushButton>("btnAdd")->click();
    const QByteArray stored = Rec(longName.left(20), "14 195.00", "USB", "3Y0J");
    QCOMPARE(Bytes(FreqFilePath()), stored);

    chooseCategory(1);
    QCOMPARE(w->listedCategory(), FromCp1251(longName));
    QCOMPARE(gridRows(), (QList<QStringList>{{"14 195.00", "USB", "3Y0J"}, {"", "", ""}}));
    chooseRow(0);
    QVERIFY(action("mnuDelFreqFromList")->isEnabled());
    PressInNextModal("Yes");
    action("mnuDelFreqFromList")->trigger();
    QCOMPARE(Bytes(FreqFilePath()), QByteArray());
    QCOMPARE(gridRows(), (QList<QStringList>{{"", "", ""}}));
  }

  // A list longer than the grid: the selected empty last row is scrolled into view.
  void selectedEmptyRowInView() {
    QByteArray dat;
    for (int i = 0; i < 40; ++i) dat += Rec("DX", "7 040.00", "LSB", "net");
    start(dat, kCats);
    if (QTest::currentTestFailed()) return;
    showWindow();
    chooseCategory(1);
    auto* g = child<QTableWidget>("ListFreq");
    QCOMPARE(g->currentRow(), 40);
    QVERIFY(g->viewport()->rect().contains(g->visualRect(g->model()->index(40, 0))));
  }

  // A failed step of a delete: the fatal stop with its text, CAT control off, freq.dat whole.
  void deleteFailureStops() {
    const QByteArray a = Rec("DX", "7 040.00", "LSB", "net");
    const QByteArray b = Rec("DX", "14 195.00", "USB", "DXpedition");
    start(a + b, kCats);
    if (QTest::currentTestFailed()) return;
    catOn(704000, 0, "7 040.00");
    if (QTest::currentTestFailed()) return;
    showWindow();
    chooseCategory(1);
    chooseRow(0);
    ExitWatch exit;
    SetFileStepFault(FileStep::Write, 1);
    ModalSeen stop;
    WhenModalShows([&](QWidget* question) {
      RecordAndPressInNextModal(&stop, "OK");
      question->findChild<QAbstractButton*>("Yes")->click();
    });
    action("mnuDelFreqFromList")->trigger();
    QVERIFY(stop.seen);
    QCOMPARE(stop.text, U("Не могу записать в файл базы частот.\nПриложение будет закрыто."));
    QCOMPARE(exit.calls, 1);
    QCOMPARE(exit.code, 0);
    QVERIFY(!frmMain->cat()->isCatOn());
    QCOMPARE(Bytes(FreqFilePath()), a + b);
  }

  // Tuning puts exactly the record's blocks on the line; rows that send nothing are followed
  // by a row that does, whose blocks mark the end of what was sent.
  void tuningSendsTheBlocks() {
    const QList<QByteArrayList> rows = {
        {"14 195.00", "USB"}, {"7 000.00", "LSB"}, {"3 650.50", "CW"}, {"756.43", "AM"},
        {"28 400.25", "FM"},  {"10 100.50", "USB"}, {"Wait...", "USB"}, {"50.00", "CW"},
        {"Off...", "USB"},    {"7 000.00", ""},
    };
    QByteArray dat;
    for (const QByteArrayList& r : rows) dat += Rec("DX", r[0], r[1], "t");
    start(dat, kCats);
    if (QTest::currentTestFailed()) return;
    TfrmBaseFreq* w = showWindow();
    chooseCategory(1);
    chooseRow(0);
    QVERIFY(!action("mnuSetFreq")->isEnabled());  // CAT control off
    w->hide();
    catOn(704000, 0, "7 040.00");
    if (QTest::currentTestFailed()) return;
    w = showWindow();
    chooseCategory(1);

    struct Expect {
      int row;
      QStringList blocks;
    };
    const QList<Expect> sends = {
        {0, {"00 95 41 01 0A", "00 00 00 01 0C"}}, {1, {"00 00 70 00 0A", "00 00 00 00 0C"}},
        {2, {"50 50 36 00 0A", "00 00 00 03 0C"}}, {3, {"43 56 07 00 0A", "00 00 00 05 0C"}},
        {4, {"25 00 84 02 0A", "00 00 00 06 0C"}}, {5, {"50 00 01 01 0A", "00 00 00 01 0C"}},
        {9, {"00 00 70 00 0A"}},
    };
    for (const Expect& e : sends) {
      chooseRow(e.row);
      QVERIFY(action("mnuSetFreq")->isEnabled());
      m_radio->clearReceived();
      action("mnuSetFreq")->trigger();
      QTRY_COMPARE_WITH_TIMEOUT(tuningBlocks().size(), e.blocks.size(), 5000);
      QCOMPARE(tuningBlocks(), e.blocks);
    }
    // "Wait..." and 50.00 send nothing; "Off..." sends nothing and is reported.
    m_radio->clearReceived();
    chooseRow(6);
    action("mnuSetFreq")->trigger();
    chooseRow(7);
    action("mnuSetFreq")->trigger();
    chooseRow(8);
    ModalSeen report;
    RecordAndPressInNextModal(&report, "OK");
    action("mnuSetFreq")->trigger();
    QVERIFY(report.seen);
    QCOMPARE(report.title, QString("Marlox FT-840"));
    QVERIFY(report.text.contains("Off..."));
    chooseRow(1);
    action("mnuSetFreq")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(tuningBlocks().size(), 2, 5000);
    QCOMPARE(tuningBlocks(), (QStringList{"00 00 70 00 0A", "00 00 00 00 0C"}));
  }
};

QTEST_MAIN(TestBaseFreq)
#include "test_basefreq.moc"
