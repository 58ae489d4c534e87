// The options dialog on real files in a temporary AppDir, and the main settings read at start.
#include "backup/Backup.h"
#include "fixtures/FileSizeLimit.h"
#include "platform/AppDir.h"
#include "platform/Settings.h"
#include "app/TfrmOptions.h"
#include "services/callbook/CallbookPasswords.h"
#include "dxcc/Locator.h"
#include "fixtures/ModalHelper.h"
#include "fixtures/TempAppDir.h"
#include "ui/HelpWindow.h"
#include "ui/HintTracker.h"
#include "platform/WinShortcut.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QScopeGuard>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

// 2047 characters is the longest port value expected back from the file: in the row that stores
// 3000 letters P, the box must select this entry, so the value has been cut to exactly this
// length.
const QString kLongPort(2047, QChar('P'));

// The ports the system "lists" in these tests; COM1 twice, as a registry may.
QStringList TestPorts() { return {"/dev/ttyS0", "COM1", "COM2", "COM1", kLongPort}; }

// Names short enough for the port box at its design width.
QStringList ShortPorts() { return {"COM1", "COM2"}; }

// A function rather than a constant, because the path has to follow AppDir, which differs once
// init() has made a new temporary directory.
QString IniPath() { return AppDir + "/options.ini"; }

// Opened without QIODevice::Text, so the CR LF pairs and the bytes outside ASCII reach the file as
// given. A QVERIFY that fails here leaves this helper alone: the calling test is marked failed but
// runs on.
void PutBytes(const QByteArray& bytes) {
  QFile f(IniPath());
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(f.write(bytes), bytes.size());
}

// The text "<missing>" stands for a file that cannot be opened. It keeps "no file" distinct from
// "empty file", so a test can take Bytes() before an action and compare afterwards even when
// nothing was there at first.
QByteArray Bytes() {
  QFile f(IniPath());
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  return f.readAll();
}

// What Save must produce from no file when COM1 is chosen and the rest is left at its defaults.
// Tests compare it byte for byte, so the order of sections and keys counts too. 16496 is 0x4070:
// 0x4000 for Ctrl plus 0x70 for F1.
const QByteArray kFirstSave =
    "[CAT]\r\nComPort=COM1\r\nPacing=0\r\nDOWN/UPStep=100 kHz\r\nPTTHotKey=16496\r\n"
    "[INTERFACE]\r\nNoQSLColor=-16777199\r\nYesQSLColor=-16777208\r\n";


// Puts values into the global settings that the dialog's Save and the defaults do not give. If
// CheckSentinelSettings() still finds them afterwards, nothing was assigned in between; the two
// colours differ, so a swap would show as well.
void SetSentinelSettings() {
  MainSettings.DownUpStep = "sentinel";
  MainSettings.NoQSLColor = 1;
  MainSettings.YesQSLColor = 2;
}

void CheckSentinelSettings() {
  QCOMPARE(MainSettings.DownUpStep, QString("sentinel"));
  QCOMPARE(MainSettings.NoQSLColor, 1);
  QCOMPARE(MainSettings.YesQSLColor, 2);
}

}  // namespace

// QtTest runs init() before and cleanup() after each test function, and again for each data row,
// so a row starts with an empty directory, default settings and a dialog that has not been shown.
// Tests put the file and the port source in place first and then show the dialog, since it reads
// both when it is shown.
class TestOptions : public QObject {
  Q_OBJECT

  TempAppDir* dir_ = nullptr;
  // Made in init() and deleted in cleanup(). One dialog may be shown several times within a test,
  // and pointers to its controls stay usable between those showings.
  TfrmOptions* dlg_ = nullptr;

  // Finds a control by object name and class together, so a control of another class counts as not
  // found. Callers use the result without a check; the warning puts the name in the log before a
  // null pointer is followed.
  template <class T>
  T* W(const char* name) {
    T* w = dlg_->findChild<T*>(QLatin1String(name));
    if (!w) qWarning("no control %s", name);
    return w;
  }
  QComboBox* Port() { return W<QComboBox>("TRXOp1"); }
  QSpinBox* Pacing() { return W<QSpinBox>("TRXOp2"); }
  QComboBox* Step() { return W<QComboBox>("TRXOp3"); }
  QKeySequenceEdit* HotKey() { return W<QKeySequenceEdit>("TRXOp4"); }
  QPushButton* Ok() { return W<QPushButton>("btnOk"); }
  QPushButton* Cancel() { return W<QPushButton>("btnCancel"); }

  // Shows the dialog without a modal loop, so the test goes on at once and reads result() later.
  // Waiting for exposure matters for the checks of focus, mouse clicks and frame geometry, which
  // need a window that is really on the screen.
  void ShowDialog() {
    dlg_->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg_));
  }

 private slots:
  // The directory comes first, so that the dialog is built with AppDir already pointing to it.
  // MainSettings is global and would otherwise carry values from the test before.
  void init() {
    dir_ = new TempAppDir;
    TfrmOptions::SetPortListSource(TestPorts);
    MainSettings = TMainSettings();
    dlg_ = new TfrmOptions;
  }

  // Undoes init() in reverse: the dialog goes while its directory still exists. A help window left
  // open by a test is closed, and the port source is reset so that no lambda from a test stays
  // installed.
  void cleanup() {
    delete dlg_;
    dlg_ = nullptr;
    if (QWidget* help = HelpWindow()) help->close();
    TfrmOptions::SetPortListSource({});
    delete dir_;
    dir_ = nullptr;
  }

  // Positions are relative to the parent widget, which is why LabTRX1 and LabTRX3 can both stand
  // at 16, 32: they lie in different group boxes. The labels have a size of 0 by 0 here because
  // their real size depends on the font.
  void layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("place");  // an empty size checks the place only
    QTest::newRow("PageControl1") << "PageControl1" << "QTabWidget" << QRect(8, 8, 449, 257);
    QTest::newRow("TRXGroupBox1") << "TRXGroupBox1" << "QGroupBox" << QRect(8, 8, 425, 105);
    QTest::newRow("LabTRX1") << "LabTRX1" << "QLabel" << QRect(16, 32, 0, 0);
    QTest::newRow("TRXOp1") << "TRXOp1" << "QComboBox" << QRect(152, 32, 81, 21);
    QTest::newRow("LabTRX2") << "LabTRX2" << "QLabel" << QRect(16, 64, 0, 0);
    QTest::newRow("TRXOp2") << "TRXOp2" << "QSpinBox" << QRect(152, 64, 81, 22);
    QTest::newRow("Panel3") << "Panel3" << "QFrame" << QRect(248, 16, 161, 81);
    QTest::newRow("TRXGroupBox2") << "TRXGroupBox2" << "QGroupBox" << QRect(8, 120, 425, 97);
    QTest::newRow("LabTRX3") << "LabTRX3" << "QLabel" << QRect(16, 32, 0, 0);
    QTest::newRow("TRXOp3") << "TRXOp3" << "QComboBox" << QRect(176, 32, 73, 21);
    QTest::newRow("LabTRX4") << "LabTRX4" << "QLabel" << QRect(16, 64, 0, 0);
    QTest::newRow("TRXOp4") << "TRXOp4" << "QKeySequenceEdit" << QRect(176, 64, 73, 19);
    QTest::newRow("btnHelp") << "btnHelp" << "QPushButton" << QRect(8, 272, 89, 25);
    QTest::newRow("btnOk") << "btnOk" << "QPushButton" << QRect(272, 272, 89, 25);
    QTest::newRow("btnCancel") << "btnCancel" << "QPushButton" << QRect(368, 272, 91, 25);
  }
  void layout() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QRect, place);
    // Replaces the list from init() before the dialog is shown. With kLongPort among the entries
    // the port box would grow beyond its 81 pixels and the sizes in the table would not hold.
    TfrmOptions::SetPortListSource(ShortPorts);
    ShowDialog();
    QWidget* w = dlg_->findChild<QWidget*>(name);
    QVERIFY(w);
    // inherits() also accepts a subclass, so a control may be replaced by a class derived from the
    // one in the table.
    QVERIFY(w->inherits(kind.toLatin1()));
    QCOMPARE(w->pos(), place.topLeft());
    if (!place.size().isEmpty()) QCOMPARE(w->size(), place.size());
    QVERIFY(w->isVisible());
  }

  void frame() {
    TfrmOptions::SetPortListSource(ShortPorts);
    ShowDialog();
    QCOMPARE(dlg_->windowTitle(), u"Настроки приложения"_s);
    QCOMPARE(HintTracker::HintOf(dlg_), u"Окно настроек"_s);
    // Asking for the hint of a control inside gives the dialog's own text, so hovering over the
    // port box shows the same hint as hovering over the dialog.
    QCOMPARE(HintTracker::HintOf(Port()), u"Окно настроек"_s);
    QCOMPARE(dlg_->size(), QSize(463, 303));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    QCOMPARE(dlg_->minimumSize(), dlg_->maximumSize());
    auto* pages = W<QTabWidget>("PageControl1");
    QCOMPARE(pages->count(), 6);  // the radio, the backups, WSJT-X / JTDX, the callbook, the DX cluster, general
    QCOMPARE(pages->tabText(3), u"Callbook"_s);
    QCOMPARE(pages->widget(5)->objectName(), QString("TabSheetGeneral"));
    QCOMPARE(pages->widget(0)->objectName(), QString("TabSheet2"));
    QCOMPARE(pages->tabText(0), u"Трансивер"_s);
    auto* panel1 = W<QFrame>("Panel1");
    QCOMPARE(panel1->parentWidget(), pages->widget(0));
    QCOMPARE(panel1->geometry(), pages->widget(0)->rect());
    auto* image = W<QLabel>("Image2");
    QCOMPARE(image->parentWidget(), W<QFrame>("Panel3"));
    // The picture is drawn into the panel with its proportions kept.
    const QPixmap pm = image->pixmap();
    QVERIFY(!pm.isNull());
    // The picture has to fit both ways and, by the next check, fill at least one of them. Together
    // they rule out a picture that is cropped and one that is left smaller than the space allows.
    QVERIFY(pm.width() <= image->width() && pm.height() <= image->height());
    QVERIFY(pm.width() == image->width() || pm.height() == image->height());
    QCOMPARE(image->alignment(), Qt::AlignCenter);
    // Centred on the screen by its outer frame.
    const QPoint centre = dlg_->screen()->availableGeometry().center();
    // Makes sure that the window has a real frame. Without one, the outer and inner rectangles
    // would be equal and the centring check below could not tell which of the two was centred.
    QVERIFY(dlg_->frameGeometry() != dlg_->geometry());
    // One pixel is allowed, both axes taken together, because the centre of a rectangle with an
    // even side falls between two pixels and is rounded.
    QVERIFY2((dlg_->frameGeometry().center() - centre).manhattanLength() <= 1,
             qPrintable(QString("%1,%2").arg(dlg_->frameGeometry().center().x())
                            .arg(dlg_->frameGeometry().center().y())));
  }

  // Titles and labels are compared exactly, including the blanks at their ends. An ampersand in a
  // button's text marks the following letter as its shortcut and belongs to the expected string.
  void texts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("group 1") << "TRXGroupBox1"
                             << QString::fromUtf8(
                                    " Настройки CAT (Computer Aided Transceiver)  Yaesu FT-840 ");
    QTest::newRow("group 2") << "TRXGroupBox2" << u" Управление TRX "_s;
    QTest::newRow("LabTRX1") << "LabTRX1" << u"Последовательный порт:"_s;
    QTest::newRow("LabTRX2") << "LabTRX2" << u"Задержка (Pacing):"_s;
    QTest::newRow("LabTRX3") << "LabTRX3" << u"DOWN/UP шаг перестройки: "_s;
    QTest::newRow("LabTRX4") << "LabTRX4" << u"Клавиша включения PTT: "_s;
    QTest::newRow("btnHelp") << "btnHelp" << u"С&правка"_s;
    QTest::newRow("btnOk") << "btnOk" << u"&Сохранить"_s;
    QTest::newRow("btnCancel") << "btnCancel" << u"&Отмена"_s;
  }
  void texts() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QWidget* w = dlg_->findChild<QWidget*>(name);
    QVERIFY(w);
    // The widget's class decides which text is read, since the three classes share no text getter.
    // A row for another kind of widget needs a branch of its own here.
    if (auto* g = qobject_cast<QGroupBox*>(w)) QCOMPARE(g->title(), text);
    if (auto* l = qobject_cast<QLabel*>(w)) QCOMPARE(l->text(), text);
    if (auto* b = qobject_cast<QPushButton*>(w)) {
      QCOMPARE(b->text(), text);
      QVERIFY(!b->icon().isNull());
    }
  }

  void controlSettings() {
    ShowDialog();
    QVERIFY(Port()->isEditable());
    QCOMPARE(Port()->insertPolicy(), QComboBox::NoInsert);
    QVERIFY(!Step()->isEditable());
    QCOMPARE(Step()->count(), 2);
    QCOMPARE(Step()->itemText(0), QString("100 kHz"));
    QCOMPARE(Step()->itemText(1), QString("1 MHz"));
    QCOMPARE(Pacing()->minimum(), 0);
    QCOMPARE(Pacing()->maximum(), 10);
    // Three characters leave room for entries outside the range such as 999 or -5; they are
    // brought into 0..10 later, when the box is left or saved.
    QCOMPARE(Pacing()->findChild<QLineEdit*>()->maxLength(), 3);
    // The hot key is shown but cannot be edited here, so the tests that need another one put its
    // number into the file.
    QVERIFY(!HotKey()->isEnabled());
    QVERIFY(!W<QLabel>("LabTRX4")->isEnabled());
    QCOMPARE(Port()->count(), TestPorts().size());
    // The list is shown in the order given and with its repeats: COM1 stands at index 1 and again
    // at 3.
    for (int i = 0; i < Port()->count(); ++i) QCOMPARE(Port()->itemText(i), TestPorts()[i]);
  }

  // Port numbers are indexes into TestPorts(): 0 is /dev/ttyS0, 1 and 3 are COM1, 2 is COM2 and 4
  // is kLongPort; -1 means that no entry is selected. Step 0 is 100 kHz and 1 is 1 MHz. Each row
  // gives the state of all four controls, so it also covers the defaults of keys that its file
  // leaves out.
  void showsStoredValues_data() {
    QTest::addColumn<QByteArray>("file");  // "<missing>" for no file
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("pacing");
    QTest::addColumn<int>("step");
    QTest::addColumn<QKeySequence>("hotKey");
    const QKeySequence ctrlF1(Qt::CTRL | Qt::Key_F1);
    QTest::newRow("missing file") << QByteArray("<missing>") << -1 << 0 << 0 << ctrlF1;
    // 16497 is one above the default 16496, which moves the key from F1 to F2 and leaves Ctrl as
    // it is.
    QTest::newRow("stored values")
        << QByteArray("[CAT]\r\nComPort=COM2\r\nPacing=5\r\nDOWN/UPStep=1 MHz\r\n"
                      "PTTHotKey=16497\r\n")
        << 2 << 5 << 1 << QKeySequence(Qt::CTRL | Qt::Key_F2);
    // COM1 stands at indexes 1 and 3, and the later one must be selected. A search that stops at
    // the first match would give 1.
    QTest::newRow("last of equal ports") << QByteArray("[CAT]\r\nComPort=COM1\r\n") << 3 << 0
                                         << 0 << ctrlF1;
    // Port values are matched with regard to case, unlike section and key names, which a later row
    // writes in other cases and still expects to be found.
    QTest::newRow("com1 is not COM1") << QByteArray("[CAT]\r\nComPort=com1\r\n") << -1 << 0 << 0
                                      << ctrlF1;
    QTest::newRow("device path") << QByteArray("[CAT]\r\nComPort=/dev/ttyS0\r\n") << 0 << 0 << 0
                                 << ctrlF1;
    QTest::newRow("unknown port") << QByteArray("[CAT]\r\nComPort=COM7\r\n") << -1 << 0 << 0
                                  << ctrlF1;
    QTest::newRow("names in any case")
        << QByteArray("[cat]\r\ncomport=COM2\r\nPACING=2\r\ndown/upstep=1 MHz\r\n") << 2 << 2
        << 1 << ctrlF1;
    QTest::newRow("pacing 25 shows 10") << QByteArray("[CAT]\r\nPacing=25\r\n") << -1 << 10 << 0
                                        << ctrlF1;
    QTest::newRow("pacing -3 shows 0") << QByteArray("[CAT]\r\nPacing=-3\r\n") << -1 << 0 << 0
                                       << ctrlF1;
    // A dollar sign introduces a hexadecimal number.
    QTest::newRow("pacing hex") << QByteArray("[CAT]\r\nPacing=$7\r\n") << -1 << 7 << 0 << ctrlF1;
    // A number followed by other characters is rejected as a whole: "3x" gives the default 0, not
    // 3.
    QTest::newRow("pacing garbage") << QByteArray("[CAT]\r\nPacing=3x\r\n") << -1 << 0 << 0
                                    << ctrlF1;
    // A step that is stored but matches no entry leaves the box without a selection. That differs
    // from a file without the key, where the default selects entry 0.
    QTest::newRow("step in other case") << QByteArray("[CAT]\r\nDOWN/UPStep=1 mhz\r\n") << -1 << 0
                                        << -1 << ctrlF1;
    QTest::newRow("unknown step") << QByteArray("[CAT]\r\nDOWN/UPStep=10 kHz\r\n") << -1 << 0
                                  << -1 << ctrlF1;
    // An empty value counts as stored, so the default is not used: -1 here, against 0 when the key
    // is absent.
    QTest::newRow("empty step") << QByteArray("[CAT]\r\nDOWN/UPStep=\r\n") << -1 << 0 << -1
                                << ctrlF1;
    QTest::newRow("hot key above 16 bits")
        << QByteArray("[CAT]\r\nPTTHotKey=82032\r\n") << -1 << 0 << 0 << ctrlF1;
    QTest::newRow("hot key garbage") << QByteArray("[CAT]\r\nPTTHotKey=12abc\r\n") << -1 << 0 << 0
                                     << ctrlF1;
    // $A041 is 0x8000 for Alt, 0x2000 for Shift and 0x41 for the letter A.
    QTest::newRow("hot key Shift+Alt+A")
        << QByteArray("[CAT]\r\nPTTHotKey=$A041\r\n") << -1 << 0 << 0
        << QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_A);
    QTest::newRow("3000-character port cut to 2047")
        << (QByteArray("[CAT]\r\nComPort=") + QByteArray(3000, 'P') + "\r\n") << 4 << 0 << 0
        << ctrlF1;
    // The x stands after 2990 blanks. Were the value cut at 2047 characters as the port is,
    // nothing but blanks would follow "1 MHz"; the expected -1 demands that even then it is not
    // taken for that entry.
    QTest::newRow("3000-character step")
        << (QByteArray("[CAT]\r\nDOWN/UPStep=1 MHz") + QByteArray(2990, ' ') + "x\r\n") << -1
        << 0 << -1 << ctrlF1;
    // A byte without a character must not simply be dropped: COM1 followed by it is not COM1,
    // hence -1. As a number it is garbage, so Pacing falls back to 0.
    QTest::newRow("bytes not in the code page")
        << QByteArray("[CAT]\r\nComPort=COM1\x98\r\nPacing=\x98\r\nDOWN/UPStep=\x98\r\n") << -1
        << 0 << -1 << ctrlF1;
    QTest::newRow("keys in the wrong section")
        << QByteArray("[INTERFACE]\r\nComPort=COM2\r\nPacing=5\r\n") << -1 << 0 << 0 << ctrlF1;
  }
  void showsStoredValues() {
    QFETCH(QByteArray, file);
    QFETCH(int, port);
    QFETCH(int, pacing);
    QFETCH(int, step);
    QFETCH(QKeySequence, hotKey);
    // The file has to be in place before the dialog is shown. For "<missing>" nothing is written,
    // so the dialog starts without a file.
    if (file != "<missing>") PutBytes(file);
    ShowDialog();
    QCOMPARE(Port()->currentIndex(), port);
    QCOMPARE(Pacing()->value(), pacing);
    QCOMPARE(Pacing()->text(), QString::number(pacing));
    QCOMPARE(Step()->currentIndex(), step);
    QCOMPARE(HotKey()->keySequence(), hotKey);
    // Filling the controls from the file is not a change by the user, so Save stays disabled even
    // when the values differ from the defaults or had to be corrected.
    QVERIFY(!Ok()->isEnabled());
  }

  // Starts without a file. Selecting COM1 is the one change made, and still all six keys are
  // written, since Save takes the state of the whole page.
  void firstSaveWritesEightLines() {
    QSignalSpy saved(dlg_, &TfrmOptions::settingsSaved);
    ShowDialog();
    QVERIFY(!Ok()->isEnabled());
    Port()->setCurrentIndex(1);
    QVERIFY(Ok()->isEnabled());
    QTest::mouseClick(Ok(), Qt::LeftButton);
    QCOMPARE(Bytes(), kFirstSave);
    QCOMPARE(dlg_->result(), 1);
    QVERIFY(!dlg_->isVisible());
    QCOMPARE(saved.count(), 1);
    QCOMPARE(MainSettings.DownUpStep, QString("100 kHz"));
  }

  // The station's own square: saved as it is usually written, refused when it is no square
  // (with a message, nothing written, the dialog open), and cleared.
  void stationLocator_data() {
    // The accepted rows show the usual spelling: "ko85UT" becomes "KO85ut", with the first pair of
    // letters in capitals and the last pair small, and blanks around the square are cut.
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QByteArray>("line");  // the line the file holds afterwards
    QTest::newRow("six characters") << QByteArray() << "ko85UT" << true << QByteArray("Locator=KO85ut");
    QTest::newRow("four, blanks cut") << QByteArray() << " ln28 " << true << QByteArray("Locator=LN28");
    // The expected text includes the line end. Without it, "Locator=" would also be found in a
    // file that still held the old square.
    QTest::newRow("cleared") << QByteArray("KO85ut") << "" << true << QByteArray("Locator=\r\n");
    QTest::newRow("field letter beyond R") << QByteArray("KO85ut") << "ZZ00" << false
                                           << QByteArray("Locator=KO85ut");
    QTest::newRow("five characters") << QByteArray() << "KO85u" << false << QByteArray();
  }
  void stationLocator() {
    QFETCH(QByteArray, stored);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QByteArray, line);
    // With no stored square there is no file at all, and the copy taken next is "<missing>". A
    // refused entry must then leave the file missing.
    if (!stored.isEmpty()) PutBytes("[STATION]\r\nLocator=" + stored + "\r\n");
    const QByteArray before = Bytes();
    ShowDialog();
    auto* edit = W<QLineEdit>("edtLocator");
    QCOMPARE(edit->text(), QString::fromLatin1(stored));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    // Typing an empty string sends no key, so the selected text is removed with Delete. That key
    // press is also the change that enables Save.
    if (typed.isEmpty()) QTest::keyClick(edit, Qt::Key_Delete);
    QVERIFY(Ok()->isEnabled());
    ModalSeen seen;
    // Has to be arranged before the click: the message box runs its own event loop, and click()
    // does not return until something closes it.
    if (!accepted) RecordAndPressInNextModal(&seen, "OK");
    Ok()->click();
    // Checked in both directions, so an accepted square that brings up a message fails too.
    QCOMPARE(seen.seen, !accepted);
    QCOMPARE(dlg_->isVisible(), !accepted);
    if (accepted) {
      QVERIFY(Bytes().contains("[STATION]\r\n" + line));
      QCOMPARE(ReadStationLocator(), CanonicalLocator(typed));
    } else {
      QCOMPARE(Bytes(), before);  // nothing of the page's other settings either
      QCOMPARE(seen.text, LocatorEntryError(typed));
      // After the refusal the cursor is back in the box that has to be corrected.
      QCOMPARE(dlg_->focusWidget(), edit);
    }
  }

  // The callbook tab: the choices and user names in [CALLBOOK], written only when set; the
  // password to this run's memory (and the secret store), never to the file.
  void callbookTab() {
    // The first round saves without touching the callbook page and must not create its section;
    // the second sets values and expects them.
    ShowDialog();
    Port()->setCurrentIndex(1);
    Ok()->click();
    QVERIFY(!Bytes().contains("CALLBOOK"));
    ShowDialog();
    auto* primary = W<QComboBox>("cbCallbookPrimary");
    // The entry is found by the service number stored with it, so neither its position nor its
    // visible name matters to the test.
    primary->setCurrentIndex(primary->findData(int(CallbookService::HamQth)));
    W<QLineEdit>("edHamqthUser")->setText(u"ua3xyz"_s);
    QTest::keyClicks(W<QLineEdit>("edHamqthPassword"), u"pa55-word"_s);
    QVERIFY(Ok()->isEnabled());
    Ok()->click();
    QVERIFY(!dlg_->isVisible());
    // The section goes to the end of the file and holds just the two values that were set; a
    // password key among them would break this comparison.
    QVERIFY2(Bytes().endsWith("[CALLBOOK]\r\nPrimary=hamqth\r\nHamqthUser=ua3xyz\r\n"), Bytes().constData());
    QVERIFY(!Bytes().contains("pa55"));
    QCOMPARE(RunCallbookPasswords().password(CallbookService::HamQth), std::optional<QString>(u"pa55-word"_s));
    ShowDialog();
    QCOMPARE(W<QComboBox>("cbCallbookPrimary")->currentData().toInt(), int(CallbookService::HamQth));
    // The password is kept for this run but not put back into its box, so the next showing starts
    // with the box blank.
    QVERIFY(W<QLineEdit>("edHamqthPassword")->text().isEmpty());
  }

  // A file without the square keeps without it when the page is left alone.
  void untouchedLocatorWritesNothing() {
    ShowDialog();
    Port()->setCurrentIndex(1);
    Ok()->click();
    QVERIFY(!Bytes().contains("STATION"));
  }

  void saveFromMenuReturnsOne() {
    // The action is arranged first because prepareAndShow() runs a modal loop and returns when the
    // dialog closes. The lambda runs inside that loop.
    WhenModalShows([this](QWidget*) {
      Pacing()->setValue(3);
      Ok()->click();
    });
    QCOMPARE(dlg_->prepareAndShow(), 1);
    QVERIFY(Bytes().contains("\r\nPacing=3\r\n"));
  }

  void prepareAndShowStartsClean() {
    PutBytes("[CAT]\r\nComPort=COM2\r\n");
    const QByteArray before = Bytes();
    // Leave the dialog on another state first: Save enabled.
    ShowDialog();
    Pacing()->setValue(4);
    QVERIFY(Ok()->isEnabled());
    // Hiding is neither Save nor Cancel: the edit stays in the control, and the next opening has
    // to discard it.
    dlg_->hide();

    // The starting values are ones that the checks below reject, so a handler that did not run
    // cannot pass. The port starts at -2 because -1 is a real state, "no selection".
    struct Seen {
      bool shown = false, okEnabled = true, cancelFocused = false;
      int page = -1, port = -2, pacing = -1;
    } seen;
    // The state is recorded here and checked after the dialog has closed. A failing QVERIFY inside
    // the lambda would return before Cancel is pressed and leave the modal loop running.
    WhenModalShows([&](QWidget* w) {
      seen.shown = w == dlg_;
      seen.okEnabled = Ok()->isEnabled();
      seen.cancelFocused = dlg_->focusWidget() == Cancel();
      seen.page = W<QTabWidget>("PageControl1")->currentIndex();
      seen.port = Port()->currentIndex();
      seen.pacing = Pacing()->value();
      Cancel()->click();
    });
    // Save returns 1 and Cancel returns 2. The latter is not QDialog::Rejected, which is 0.
    QCOMPARE(dlg_->prepareAndShow(), 2);
    QVERIFY(seen.shown);
    QVERIFY(!seen.okEnabled);
    QVERIFY(seen.cancelFocused);
    QCOMPARE(seen.page, 0);
    QCOMPARE(seen.port, 2);
    QCOMPARE(seen.pacing, 0);  // the file, not the unsaved edit
    QCOMPARE(Bytes(), before);
  }

  void userChangeEnablesSave_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("port") << "TRXOp1";
    QTest::newRow("pacing") << "TRXOp2";
    QTest::newRow("step") << "TRXOp3";
  }
  void userChangeEnablesSave() {
    QFETCH(QString, control);
    // The stored values leave room for a step with the Up key in each control: port 2 to 1, pacing
    // 5 to 6, step 1 to 0. At the end of its range a control would not change and Save would stay
    // disabled.
    PutBytes("[CAT]\r\nComPort=COM2\r\nPacing=5\r\nDOWN/UPStep=1 MHz\r\n");
    ShowDialog();
    QVERIFY(!Ok()->isEnabled());
    QWidget* w = dlg_->findChild<QWidget*>(control);
    w->setFocus();
    QTest::keyClick(w, Qt::Key_Up);
    QVERIFY(Ok()->isEnabled());
    // Enabled until the dialog is opened again.
    QTest::keyClick(w, Qt::Key_Down);
    // The value is back at the stored one, yet Save stays enabled: it follows the fact that
    // something was changed, not a comparison with the file.
    QVERIFY(Ok()->isEnabled());
    dlg_->hide();
    ShowDialog();
    QVERIFY(!Ok()->isEnabled());
  }

  void cancelWritesNothing_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancel button") << false;
    QTest::newRow("close box") << true;
  }
  void cancelWritesNothing() {
    QFETCH(bool, closeBox);
    PutBytes("[CAT]\r\nComPort=COM2\r\nPacing=5\r\n");
    const QByteArray before = Bytes();
    SetSentinelSettings();
    QSignalSpy saved(dlg_, &TfrmOptions::settingsSaved);
    bool stillOpenAfterEscape = false;
    // Port, pacing and step are all moved away from the stored values, so a write by either way
    // out would alter the file.
    WhenModalShows([&, closeBox](QWidget*) {
      Port()->setCurrentIndex(1);
      Pacing()->setValue(9);
      Step()->setCurrentIndex(1);
      // QDialog normally closes on Escape. The key is sent to the dialog and to a control in it,
      // and neither may close it.
      QTest::keyClick(dlg_, Qt::Key_Escape);
      QTest::keyClick(Pacing(), Qt::Key_Escape);
      stillOpenAfterEscape = dlg_->isVisible();
      if (closeBox)
        dlg_->close();
      else
        Cancel()->click();
    });
    QCOMPARE(dlg_->prepareAndShow(), 2);
    QVERIFY(stillOpenAfterEscape);
    QCOMPARE(Bytes(), before);
    QCOMPARE(saved.count(), 0);
    CheckSentinelSettings();
  }

  void enterOutsideButtonsDoesNothing_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("port") << "TRXOp1";
    QTest::newRow("pacing") << "TRXOp2";
    QTest::newRow("step") << "TRXOp3";
  }
  void enterOutsideButtonsDoesNothing() {
    QFETCH(QString, control);
    bool stillOpen = false;
    WhenModalShows([&](QWidget*) {
      Pacing()->setValue(2);  // Save enabled
      QWidget* w = dlg_->findChild<QWidget*>(control);
      w->setFocus();
      // Return and the keypad's Enter are different keys in Qt, so both are tried. In a plain
      // QDialog they would press the default button.
      QTest::keyClick(w, Qt::Key_Return);
      QTest::keyClick(w, Qt::Key_Enter);
      stillOpen = dlg_->isVisible();
      Cancel()->click();
    });
    QCOMPARE(dlg_->prepareAndShow(), 2);
    QVERIFY(stillOpen);
    // With Save enabled by the changed pacing, an Enter that reached it would have created the
    // file. The check after it does the same for the help button.
    QVERIFY(!QFile::exists(IniPath()));
    QVERIFY(!HelpWindow() || !HelpWindow()->isVisible());
  }

  // The counterpart of the test above: Enter does work when a button itself has the focus.
  void enterOnFocusedButtonPressesIt() {
    WhenModalShows([&](QWidget*) {
      Pacing()->setValue(2);
      Ok()->setFocus();
      QTest::keyClick(Ok(), Qt::Key_Return);
    });
    QCOMPARE(dlg_->prepareAndShow(), 1);
    QVERIFY(Bytes().contains("\r\nPacing=2\r\n"));
  }

  void cancelOnMissingFileCreatesNothing() {
    PressInNextModal("btnCancel");
    QCOMPARE(dlg_->prepareAndShow(), 2);
    QVERIFY(!QFile::exists(IniPath()));
  }

  void saveKeepsEverythingElse() {
    // The file mixes names in other cases, an unknown key, a line that is no key, a blank line,
    // bytes outside the code page and a line of over 3000 characters. Save has to change its own
    // values and carry the rest over byte for byte.
    PutBytes(
        "; hand-edited\r\n"
        "[cat]\r\n"
        "COMPORT=com1\r\n"
        "pacing=abc\r\n"
        "Extra=keep me\r\n"
        "garbage line\r\n"
        "\r\n"
        "[Interface]\r\n"
        "NoQSLColor=255\r\n"
        "Other=\x98\xC0 " + QByteArray(3000, 'x') + "\r\n");
    ShowDialog();
    // "com1" is not in the list and "abc" is no number, while the step is missing from the file;
    // this gives -1, 0 and the default entry 0.
    QCOMPARE(Port()->currentIndex(), -1);
    QCOMPARE(Pacing()->value(), 0);
    QCOMPARE(Step()->currentIndex(), 0);
    Port()->setCurrentIndex(2);
    Pacing()->setValue(4);
    Ok()->click();
    // Existing keys keep their place and spelling. Missing keys follow the last line of their
    // section, ahead of the blank line that separates it from the next one. The stored colour 255
    // is replaced, because Save writes its two colours regardless of what the file held.
    QCOMPARE(Bytes(), QByteArray(
        "; hand-edited\r\n"
        "[cat]\r\n"
        "COMPORT=COM2\r\n"
        "pacing=4\r\n"
        "Extra=keep me\r\n"
        "garbage line\r\n"
        "DOWN/UPStep=100 kHz\r\n"
        "PTTHotKey=16496\r\n"
        "\r\n"
        "[Interface]\r\n"
        "NoQSLColor=-16777199\r\n"
        "Other=\x98\xC0 " + QByteArray(3000, 'x') + "\r\n"
        "YesQSLColor=-16777208\r\n"));
    QCOMPARE(MainSettings.NoQSLColor, -16777199);
    QCOMPARE(MainSettings.YesQSLColor, -16777208);
  }

  // A stored port the system does not list (a pty, a Bluetooth port) is shown as it is and
  // kept by Save; only a box left empty saves an empty port.
  void unlistedPortIsShownAndKept_data() {
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("no ports at all") << QStringList() << QByteArray("COM1");
    QTest::newRow("pty") << QStringList{"/dev/ttyS0"} << QByteArray("/dev/pts/17");
    QTest::newRow("other case") << TestPorts() << QByteArray("com1");
    QTest::newRow("none stored") << TestPorts() << QByteArray();
  }
  void unlistedPortIsShownAndKept() {
    QFETCH(QStringList, ports);
    QFETCH(QByteArray, stored);
    // The lambda holds its own copy of the list, so the source does not depend on a local of this
    // test.
    TfrmOptions::SetPortListSource([ports] { return ports; });
    PutBytes("[CAT]\r\nComPort=" + stored + "\r\nDOWN/UPStep=10 kHz\r\n");
    ShowDialog();
    // The stored port appears as text in the box and is not added to the list, so the count stays
    // that of the source and no index is selected.
    QCOMPARE(Port()->count(), ports.size());
    QCOMPARE(Port()->currentIndex(), -1);
    QCOMPARE(Port()->currentText(), QString::fromLatin1(stored));
    QVERIFY(!Ok()->isEnabled());
    Pacing()->setValue(1);
    Ok()->click();
    // The port survives because it is taken from the box's text, not from the selected entry. The
    // step box has no free text: "10 kHz" matches no entry, so an empty step is written. The
    // missing keys follow in the usual order.
    QCOMPARE(Bytes(), "[CAT]\r\nComPort=" + stored + "\r\nDOWN/UPStep=\r\nPacing=1\r\n"
                      "PTTHotKey=16496\r\n[INTERFACE]\r\nNoQSLColor=-16777199\r\n"
                      "YesQSLColor=-16777208\r\n");
    QCOMPARE(MainSettings.DownUpStep, QString());
  }

  // A path typed into the port box is what Save writes.
  void typedPortSurvivesSave() {
    PutBytes("[CAT]\r\nComPort=COM2\r\n");
    ShowDialog();
    QCOMPARE(Port()->currentIndex(), 2);
    const QString typed = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    QLineEdit* edit = Port()->lineEdit();
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QCOMPARE(Port()->currentText(), typed);
    QVERIFY(Ok()->isEnabled());
    QTest::keyClick(edit, Qt::Key_Return);  // Enter neither saves nor adds the path to the list
    QVERIFY(dlg_->isVisible());
    QCOMPARE(Port()->count(), TestPorts().size());
    QTest::mouseClick(Ok(), Qt::LeftButton);
    QCOMPARE(Bytes(), "[CAT]\r\nComPort=" + typed.toLatin1() +
                          "\r\nPacing=0\r\nDOWN/UPStep=100 kHz\r\nPTTHotKey=16496\r\n"
                          "[INTERFACE]\r\nNoQSLColor=-16777199\r\nYesQSLColor=-16777208\r\n");
    // The next showing shows it again.
    ShowDialog();
    QCOMPARE(Port()->currentText(), typed);
  }

  // The port box shows every path it lists in full; the dialog grows for it while the other
  // controls keep their places.
  void portBoxShowsWholePaths_data() {
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("two adapters") << QStringList{"/dev/ttyUSB0", "/dev/ttyUSB1"} << QByteArray();
    QTest::newRow("stable name")
        << QStringList{"/dev/ttyUSB0",
                       "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"}
        << QByteArray();
    QTest::newRow("stored pty") << QStringList{"/dev/ttyS0"} << QByteArray("/dev/pts/17");
    QTest::newRow("short names") << ShortPorts() << QByteArray();
  }
  void portBoxShowsWholePaths() {
    QFETCH(QStringList, ports);
    QFETCH(QByteArray, stored);
    TfrmOptions::SetPortListSource([ports] { return ports; });
    if (!stored.isEmpty()) PutBytes("[CAT]\r\nComPort=" + stored + "\r\n");
    ShowDialog();
    QStringList shown = ports;
    // A stored port that is not listed must be readable in full as well, so it joins the paths to
    // be measured.
    if (!stored.isEmpty()) shown << QString::fromLatin1(stored);
    QLineEdit* edit = Port()->lineEdit();
    QVERIFY(edit);  // the box takes a typed path
    for (const QString& path : shown) {
      edit->setText(path);
      edit->end(false);
      // With the cursor at the end, the first letter is still at the left edge: nothing scrolled.
      QVERIFY2(edit->cursorPositionAt(QPoint(3, edit->height() / 2)) == 0, qPrintable(path));
    }
    // Other controls where they were; the picture beside the box, the box inside its group.
    struct Place {
      const char* name;
      QPoint pos;
    };
    // The same positions as in the layout table, now with long paths. The picture panel is left
    // out because it moves to the right as the box grows; it is checked separately below.
    for (const Place p : {Place{"LabTRX1", {16, 32}}, Place{"TRXOp1", {152, 32}},
                          Place{"LabTRX2", {16, 64}}, Place{"TRXOp2", {152, 64}},
                          Place{"TRXGroupBox2", {8, 120}}, Place{"TRXOp3", {176, 32}},
                          Place{"btnHelp", {8, 272}}, Place{"btnOk", {272, 272}},
                          Place{"btnCancel", {368, 272}}})
      QVERIFY2(W<QWidget>(p.name)->pos() == p.pos, p.name);
    QCOMPARE(Pacing()->width(), 81);
    QWidget* picture = W<QWidget>("Panel3");
    // The picture starts beyond the right edge of the widened box and keeps its size. The checks
    // that follow go outwards, from picture to group, group to page, pages to dialog and dialog to
    // screen, so nothing is cut off on the way.
    QVERIFY(picture->x() > Port()->geometry().right());
    QCOMPARE(picture->size(), QSize(161, 81));
    auto* group = W<QWidget>("TRXGroupBox1");
    QVERIFY(group->rect().contains(picture->geometry()));
    QVERIFY(QRect(QPoint(), W<QWidget>("Panel1")->size()).contains(group->geometry()));
    QVERIFY(dlg_->rect().contains(W<QWidget>("PageControl1")->geometry()));
    QVERIFY(dlg_->frameGeometry().width() <= dlg_->screen()->availableGeometry().width());
    QVERIFY(dlg_->width() >= 463);
  }

  // 82032 minus 65536 is 16496, and -1 in sixteen bits is 65535. Key 7 has no name and is shown as
  // an empty sequence, yet 7 is written back: the number is kept beside the box, since the empty
  // sequence would give 0.
  void hotKeySavesLowSixteenBits_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("65536 + 16496") << QByteArray("82032") << QByteArray("16496");
    QTest::newRow("negative") << QByteArray("-1") << QByteArray("65535");
    QTest::newRow("key without a name") << QByteArray("7") << QByteArray("7");
    QTest::newRow("none") << QByteArray("0") << QByteArray("0");
  }
  void hotKeySavesLowSixteenBits() {
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, written);
    PutBytes("[CAT]\r\nPTTHotKey=" + stored + "\r\n");
    ShowDialog();
    // The hot key cannot be changed in the dialog, so another value is changed to enable Save.
    Pacing()->setValue(2);
    Ok()->click();
    QVERIFY2(Bytes().startsWith("[CAT]\r\nPTTHotKey=" + written + "\r\n"), Bytes().constData());
  }

  // Digits are taken as typed; leaving the box or Save brings the value into 0..10.
  void pacingTakesTypedDigits_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("save");  // leave by Save rather than by moving the focus
    QTest::addColumn<int>("value");
    QTest::newRow("25, left") << "25" << false << 10;
    QTest::newRow("25, saved") << "25" << true << 10;
    QTest::newRow("7") << "7" << false << 7;
    QTest::newRow("10") << "10" << true << 10;
    QTest::newRow("999") << "999" << true << 10;
    QTest::newRow("-5") << "-5" << false << 0;
  }
  void pacingTakesTypedDigits() {
    QFETCH(QString, typed);
    QFETCH(bool, save);
    QFETCH(int, value);
    // Starts from 3, a value that no row expects at the end, so text that was ignored cannot pass
    // for a result.
    PutBytes("[CAT]\r\nPacing=3\r\n");
    ShowDialog();
    QLineEdit* edit = Pacing()->findChild<QLineEdit*>();
    Pacing()->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    // While the digits are being typed the box leaves them alone: "25" still reads 25 here and
    // becomes 10 further down.
    QCOMPARE(Pacing()->text(), typed);
    QVERIFY(Ok()->isEnabled());
    if (save) {
      QTest::mouseClick(Ok(), Qt::LeftButton);
      QVERIFY2(Bytes().contains("\r\nPacing=" + QByteArray::number(value) + "\r\n"), Bytes());
    } else {
      Step()->setFocus();
    }
    QCOMPARE(Pacing()->value(), value);
    QCOMPARE(Pacing()->text(), QString::number(value));
  }

  void pacingTextThatIsNoNumberSavesZero() {
    PutBytes("[CAT]\r\nPacing=5\r\n");
    ShowDialog();
    // Changing the step enables Save, so the test does not depend on whether clearing the pacing
    // text does. The empty text has to become 0, not fall back to the stored 5.
    Step()->setCurrentIndex(1);
    Pacing()->findChild<QLineEdit*>()->clear();
    Ok()->click();
    QVERIFY(Bytes().contains("\r\nPacing=0\r\n"));
  }

  void unwritableFileReportsAndStaysOpen() {
    // A directory with the name of the file makes writing fail, whatever rights the user running
    // the tests has.
    QVERIFY(QDir(AppDir).mkdir("options.ini"));
    SetSentinelSettings();
    QSignalSpy saved(dlg_, &TfrmOptions::settingsSaved);
    ShowDialog();
    Port()->setCurrentIndex(1);
    ModalSeen seen;
    RecordAndPressInNextModal(&seen, "OK");
    Ok()->click();
    QVERIFY(seen.seen);
    QCOMPARE(seen.title, QString("Marlox FT-840"));
    QCOMPARE(seen.text, "Unable to write to " + QDir::toNativeSeparators(IniPath()));
    QVERIFY(dlg_->isVisible());
    // Save stays enabled for another attempt. The signal and the global settings follow a
    // successful write, so neither may have changed here.
    QVERIFY(Ok()->isEnabled());
    QCOMPARE(saved.count(), 0);
    CheckSentinelSettings();
  }

  // The backups page shows [BACKUP] Keep= and Save writes a changed count with the rest.
  void backupKeepOnItsPage() {
    PutBytes("[BACKUP]\r\nKeep=4\r\n");
    ShowDialog();
    auto* keep = W<QSpinBox>("BackupKeep");
    QCOMPARE(W<QTabWidget>("PageControl1")->tabText(1), u"Резервные копии"_s);
    QCOMPARE(keep->value(), 4);
    QVERIFY(!Ok()->isEnabled());
    keep->setValue(7);
    QVERIFY(Ok()->isEnabled());
    Ok()->click();
    // The existing section keeps its place at the top, and the sections that the file lacked are
    // added after it.
    QVERIFY2(Bytes().startsWith("[BACKUP]\r\nKeep=7\r\n[CAT]\r\n"), Bytes().constData());
    QCOMPARE(BackupKeepSetting(), 7);
  }

  // "[WSJTX]" on a page of its own: nothing is written while the values are the defaults; a
  // changed value writes its key, and a key once written is kept up to date.
  void wsjtxOnItsPage() {
    // COM9 is not in the list, so choosing entry 1 is a real change. The first Save then shows
    // that the untouched page adds no section of its own.
    PutBytes("[CAT]\r\nComPort=COM9\r\n");
    ShowDialog();
    auto* pages = W<QTabWidget>("PageControl1");
    QCOMPARE(pages->widget(2)->objectName(), u"TabSheetWsjtx"_s);
    QCOMPARE(pages->tabText(2), u"WSJT-X / JTDX"_s);
    auto* enabled = W<QCheckBox>("WsjtxEnabled");
    auto* address = W<QLineEdit>("WsjtxAddress");
    auto* port = W<QSpinBox>("WsjtxPort");
    auto* forward = W<QLineEdit>("WsjtxForward");
    QVERIFY(!enabled->isChecked());
    QCOMPARE(address->text(), u"127.0.0.1"_s);
    QCOMPARE(port->value(), 2237);
    QCOMPARE(forward->text(), QString());
    QVERIFY(!Ok()->isEnabled());
    Port()->setCurrentIndex(1);
    Ok()->click();
    QVERIFY2(!Bytes().contains("WSJTX"), Bytes().constData());

    ShowDialog();
    enabled->setChecked(true);
    QVERIFY(Ok()->isEnabled());
    port->setValue(2240);
    Ok()->click();
    // The address is still the default and is not written; just the two changed values get keys.
    QVERIFY2(Bytes().endsWith("[WSJTX]\r\nEnabled=1\r\nPort=2240\r\n"), Bytes().constData());

    // A forward list that cannot be read is said, and nothing is written.
    ShowDialog();
    QCOMPARE(port->value(), 2240);
    const QByteArray before = Bytes();
    QTest::keyClicks(forward, "127.0.0.1");  // typed, so Save is enabled
    ModalSeen seen;
    RecordAndPressInNextModal(&seen, "OK");
    Ok()->click();
    QVERIFY(seen.seen);
    QVERIFY2(seen.text.contains(u"127.0.0.1"_s), qPrintable(seen.text));
    QCOMPARE(Bytes(), before);
    QTest::keyClicks(forward, ":2238, 127.0.0.1:2239");
    // Unchecked is the default, but Enabled= is already in the file. It has to be written as 0,
    // otherwise the old 1 would remain in force.
    enabled->setChecked(false);
    Ok()->click();
    QVERIFY2(Bytes().endsWith("[WSJTX]\r\nEnabled=0\r\nPort=2240\r\nForward=127.0.0.1:2238, 127.0.0.1:2239\r\n"),
             Bytes().constData());
  }

  // The cluster page shows [CLUSTER]; a file without it gets none of its keys from a Save, and
  // a key that was set is written from then on.
  void clusterOnItsPage() {
    // The callsign is stored so that the login box has something to offer as a placeholder; its
    // text stays empty, so no Login key is expected in the file.
    PutBytes("[STATION]\r\nCallsign=RA3ABC\r\n");
    ShowDialog();
    auto* pages = W<QTabWidget>("PageControl1");
    QCOMPARE(pages->tabText(4), u"DX-кластер"_s);
    auto* host = W<QLineEdit>("edtClusterHost");
    auto* login = W<QLineEdit>("edtClusterLogin");
    QCOMPARE(host->text(), QString());
    QCOMPARE(W<QSpinBox>("edtClusterPort")->value(), 7300);
    QCOMPARE(login->placeholderText(), u"RA3ABC"_s);  // the station's own call by default
    Port()->setCurrentIndex(1);
    Ok()->click();
    QVERIFY2(!Bytes().contains("[CLUSTER]"), Bytes().constData());
    ShowDialog();
    host = W<QLineEdit>("edtClusterHost");
    QTest::keyClicks(host, "dx.example.net");
    QVERIFY(Ok()->isEnabled());
    W<QCheckBox>("chkClusterAutoConnect")->setChecked(true);
    Ok()->click();
    // The port still has its default 7300 and therefore gets no line.
    QVERIFY2(Bytes().endsWith("[CLUSTER]\r\nHost=dx.example.net\r\nAutoConnect=1\r\n"),
             Bytes().constData());
    ShowDialog();
    QCOMPARE(W<QLineEdit>("edtClusterHost")->text(), u"dx.example.net"_s);
    QVERIFY(W<QCheckBox>("chkClusterAutoConnect")->isChecked());
    W<QCheckBox>("chkClusterAutoConnect")->setChecked(false);
    Ok()->click();
    QVERIFY2(Bytes().endsWith("[CLUSTER]\r\nHost=dx.example.net\r\nAutoConnect=0\r\n"),
             Bytes().constData());
  }

  // Save rewrites the file once: a write that fails part way leaves the old file byte for
  // byte, never some keys new and some old.
  void failedSaveLeavesTheOldFile() {
    // These are 32 bytes, so the limit below is 72. The new file would reach 63 bytes after the
    // step and 81 after the hot key, out of 139, so the write breaks off in the middle.
    const QByteArray old = "; station\r\n[CAT]\r\nComPort=COM9\r\n";
    PutBytes(old);
    SetSentinelSettings();
    ShowDialog();
    Port()->setCurrentIndex(1);
    ModalSeen seen;
    RecordAndPressInNextModal(&seen, "OK");
    {
      // Room for the old file and three of the new keys, not for all six.
      FileSizeLimit limit(old.size() + 40);
      // The limit ends with this block, so the later Save in this test can write the whole file.
      Ok()->click();
    }
    QVERIFY(seen.seen);
    QCOMPARE(seen.text, "Unable to write to " + QDir::toNativeSeparators(IniPath()));
    QCOMPARE(Bytes(), old);
    // Hidden files are listed too: a temporary file left behind by the failed write would show up
    // here.
    QVERIFY(QDir(AppDir).entryList(QDir::Files | QDir::Hidden) == QStringList{"options.ini"});
    QVERIFY(dlg_->isVisible());
    CheckSentinelSettings();
    // The next Save writes all six, with the same bytes as key-by-key writes would.
    Ok()->click();
    QCOMPARE(Bytes(), "; station\r\n" + kFirstSave);
  }

  void helpOpensHelp() {
    ShowDialog();
    W<QPushButton>("btnHelp")->click();
    QVERIFY(HelpWindow());
    QTRY_VERIFY_WITH_TIMEOUT(HelpWindow()->isVisible(), 5000);
    QVERIFY(dlg_->isVisible());
  }

  // The help window belongs to the dialog but is a window of its own: the dialog's hint
  // stops at the dialog.
  void helpWindowDoesNotShowTheDialogsHint() {
    // Has to exist before the mouse moves, since it is the movements made below that change its
    // current hint.
    HintTracker hints;
    // A failing check inside the lambda returns from the lambda alone. This flag is set at its end
    // and shows that the whole sequence was reached.
    bool checked = false;
    WhenModalShows([&](QWidget*) {
      // Runs on every way out of the lambda, including a failed check. Without it the dialog would
      // stay open and prepareAndShow() would not return.
      const auto close = qScopeGuard([&] {
        if (HelpWindow()) HelpWindow()->close();
        Cancel()->click();
      });
      auto* label = W<QLabel>("LabTRX1");
      // Two moves, from the label to the port box, give the tracker a real movement within the
      // dialog.
      QTest::mouseMove(label, label->rect().center());
      QTest::mouseMove(Port(), Port()->rect().center());
      QTRY_COMPARE(hints.currentHint(), u"Окно настроек"_s);
      W<QPushButton>("btnHelp")->click();
      QWidget* help = HelpWindow();
      QVERIFY(help);
      QVERIFY(QTest::qWaitForWindowExposed(help));
      QCOMPARE(help->parentWidget(), static_cast<QWidget*>(dlg_));  // usable beside the dialog
      QCOMPARE(HintTracker::HintOf(help), QString());
      for (QWidget* inside : help->findChildren<QWidget*>())
        QCOMPARE(HintTracker::HintOf(inside), QString());
      // Moved 20 pixels clear of the dialog's right edge, so that the mouse position used next
      // lies over the help window and not over the dialog as well.
      help->move(dlg_->frameGeometry().topRight() + QPoint(20, 0));
      QTest::mouseMove(help, help->rect().center());
      QTRY_COMPARE(hints.currentHint(), QString());
      checked = true;
    });
    QCOMPARE(dlg_->prepareAndShow(), 2);
    QVERIFY(checked);
  }

  void loadMainSettings_data() {
    QTest::addColumn<QByteArray>("file");  // "<missing>" for no file
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("noQsl");
    QTest::addColumn<int>("yesQsl");
    QTest::newRow("missing file") << QByteArray("<missing>") << "100 kHz" << -16777199
                                  << -16777208;
    QTest::newRow("written by Save") << kFirstSave << "100 kHz" << -16777199 << -16777208;
    // Both $ and 0x introduce hexadecimal colours: $FF0000 here and 0x0000ff, which is 255, in the
    // row below.
    QTest::newRow("hand-edited")
        << QByteArray("[CAT]\r\nDOWN/UPStep=1 MHz\r\n[INTERFACE]\r\nNoQSLColor=255\r\n"
                      "YesQSLColor=$FF0000\r\n")
        << "1 MHz" << 255 << 0xFF0000;
    QTest::newRow("names in any case")
        << QByteArray("[interface]\r\nnoqslcolor=0x0000ff\r\n[cat]\r\ndown/upSTEP=1 MHz\r\n")
        << "1 MHz" << 255 << -16777208;
    // The two kinds of value treat garbage differently: colours that are no numbers fall back to
    // the defaults, while the step is text and is taken as it stands.
    QTest::newRow("garbage")
        << QByteArray("[CAT]\r\nDOWN/UPStep=fast\r\n[INTERFACE]\r\nNoQSLColor=red\r\n"
                      "YesQSLColor=\r\n")
        << "fast" << -16777199 << -16777208;
    QTest::newRow("empty step stays empty") << QByteArray("[CAT]\r\nDOWN/UPStep=\r\n") << ""
                                            << -16777199 << -16777208;
  }
  void loadMainSettings() {
    QFETCH(QByteArray, file);
    QFETCH(QString, step);
    QFETCH(int, noQsl);
    QFETCH(int, yesQsl);
    if (file != "<missing>") PutBytes(file);
    // Several rows expect the defaults. Starting from other values proves that loading really
    // assigned them.
    SetSentinelSettings();
    LoadMainSettings();
    QCOMPARE(MainSettings.DownUpStep, step);
    QCOMPARE(MainSettings.NoQSLColor, noQsl);
    QCOMPARE(MainSettings.YesQSLColor, yesQsl);
    // Reading the settings must not create the file.
    QVERIFY(file != "<missing>" || !QFile::exists(IniPath()));
  }

  // The low byte is the key; 0x2000 adds Shift, 0x4000 Ctrl and 0x8000 Alt. Thus 0x605A is Ctrl
  // and Shift with 0x5A, the letter Z. The keypad minus 0x6D and the ordinary minus 0xBD need
  // different sequences, or the way back could not tell them apart.
  void shortcutNumbers_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("Ctrl+F1") << 16496 << QKeySequence(Qt::CTRL | Qt::Key_F1);
    QTest::newRow("F1") << 0x70 << QKeySequence(Qt::Key_F1);
    QTest::newRow("F24") << 0x87 << QKeySequence(Qt::Key_F24);
    QTest::newRow("Shift+A") << 0x2041 << QKeySequence(Qt::SHIFT | Qt::Key_A);
    QTest::newRow("Ctrl+Shift+Z") << 0x605A << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    QTest::newRow("Ctrl+Alt+1") << 0xC031 << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_1);
    QTest::newRow("9") << 0x39 << QKeySequence(Qt::Key_9);
    QTest::newRow("keypad 0") << 0x60 << QKeySequence(Qt::KeypadModifier | Qt::Key_0);
    QTest::newRow("keypad minus") << 0x6D << QKeySequence(Qt::KeypadModifier | Qt::Key_Minus);
    QTest::newRow("minus") << 0xBD << QKeySequence(Qt::Key_Minus);
    QTest::newRow("Alt+Return") << 0x800D << QKeySequence(Qt::ALT | Qt::Key_Return);
    QTest::newRow("Space") << 0x20 << QKeySequence(Qt::Key_Space);
    QTest::newRow("Delete") << 0x2E << QKeySequence(Qt::Key_Delete);
    QTest::newRow("none") << 0 << QKeySequence();
  }
  void shortcutNumbers() {
    QFETCH(int, number);
    QFETCH(QKeySequence, keys);
    QCOMPARE(ShortcutToKeySequence(quint16(number)), keys);
    const std::optional<quint16> back = KeySequenceToShortcut(keys);
    // An empty sequence converts to the number 0, which is a result; a sequence that cannot be
    // expressed gives no value at all.
    QVERIFY(back);
    QCOMPARE(int(*back), number);
  }

  void shortcutsWithoutEquivalent() {
    // When the key has no equivalent the whole sequence is empty; the Ctrl bit alone does not
    // survive.
    QCOMPARE(ShortcutToKeySequence(0x4007), QKeySequence());  // no key 7
    QCOMPARE(ShortcutToKeySequence(16496).toString(), QString("Ctrl+F1"));
    // Neither the Meta modifier nor the volume key can be turned into a number, so no value comes
    // back rather than 0, which would mean "no hot key".
    QVERIFY(!KeySequenceToShortcut(QKeySequence(Qt::META | Qt::Key_A)));
    QVERIFY(!KeySequenceToShortcut(QKeySequence(Qt::Key_VolumeUp)));
  }
};

QTEST_MAIN(TestOptions)
#include "test_options.moc"
