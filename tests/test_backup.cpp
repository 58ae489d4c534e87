// Backups of the data files through the real main window and the backup core: the backup at a
// confirmed close, the keep limit, the restore dialog and a BakUp the program may not write.
#include "app/TfrmMain.h"
#include "backup/Backup.h"
#include "backup/BackupControl.h"
#include "backup/TfrmRestore.h"
#include "fixtures/FileBytes.h"
#include "fixtures/ModalHelper.h"
#include "fixtures/ReadOnlyFile.h"
#include "fixtures/TempAppDir.h"
#include "logbook/JournalModel.h"
#include "logbook/Logbook.h"
#include "platform/Clock.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// A 342-byte journal record whose callsign field holds `call`; the rest stays zero, which the
// files keep as they are.
QByteArray Record(const QByteArray& call) {
  QByteArray r(342, '\0');
  const QByteArray date = "1.2.24";
  r[0] = char(date.size());
  r.replace(1, date.size(), date);
  r[24] = char(call.size());
  r.replace(25, call.size(), call);
  return r;
}

QByteArray Journal(int n, const QByteArray& prefix = "UA") {
  QByteArray all;
  for (int i = 0; i < n; ++i) all += Record(prefix + QByteArray::number(i));
  return all;
}

// The complete backups, oldest first, and what an unfinished one would be called.
QStringList Backups(const QString& app) {
  QStringList names = QDir(app + "/BakUp").entryList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                      QDir::Name);
  return names;
}
QStringList Hidden(const QString& app) {
  return QDir(app + "/BakUp").entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)
      .filter(QRegularExpression("^\\."));
}

// A clock the test sets; the window's own clock reads it too.
struct TestClock {
  std::shared_ptr<QDateTime> at;
  explicit TestClock(QDateTime start) : at(std::make_shared<QDateTime>(start)) {
    SetUtcNowOverride([at = at] { return *at; });
  }
  ~TestClock() { SetUtcNowOverride({}); }
  void advance(int secs) { *at = at->addSecs(secs); }
};

// A main window in `dir`, its journal loaded.
std::unique_ptr<TfrmMain> Started() {
  auto w = std::make_unique<TfrmMain>();
  w->TimerTimer();
  const auto loaded = [&] { return w->logbook()->loaded(); };
  if (!QTest::qWaitFor(loaded, 5000)) qWarning("the journal did not load");
  return w;
}

// Closes the window with Yes to the question; true when the close went through.
bool CloseConfirmed(TfrmMain* w) {
  QSignalSpy closed(w, &TfrmMain::closed);
  PressInNextModal("Yes");
  w->close();
  return closed.count() == 1;
}

}  // namespace

class BackupTest : public QObject {
  Q_OBJECT

 private slots:
  void closeBacksUpOnlyAfterAChange();
  void keepLimitRemovesTheOldest();
  void backupOnRequestIsReported();
  void restoreBringsBackTheFilesAndBacksUpTheCurrentOnes();
  void restoreDialogWithoutBackups();
  void readOnlyBakUpIsReportedAndTheCloseGoesOn();
};

void BackupTest::closeBacksUpOnlyAfterAChange() {
  TempAppDir dir;
  TestClock clock(QDateTime(QDate(2024, 5, 1), QTime(12, 3, 1), Qt::UTC));
  const QString app = dir.path();
  QDir(app).mkdir("Data");
  PutBytes(app + "/Data/journal.dat", Journal(3));
  PutBytes(app + "/Data/freq.cat", "\x05" "Hello");

  // The first close: no backup yet, so one is made, complete, with the files as they were.
  {
    auto w = Started();
    QVERIFY(CloseConfirmed(w.get()));
  }
  QCOMPARE(Backups(app), QStringList{"2024-05-01_120301"});
  QVERIFY(Hidden(app).isEmpty());
  const QString first = app + "/BakUp/2024-05-01_120301";
  QCOMPARE(Bytes(first + "/journal.dat"), Journal(3));
  QCOMPARE(Bytes(first + "/freq.cat"), QByteArray("\x05" "Hello"));
  QVERIFY(!QFile::exists(first + "/freq.dat"));  // no frequency database yet

  // A session that changes nothing leaves no backup behind.
  {
    auto w = Started();
    QVERIFY(CloseConfirmed(w.get()));
  }
  QCOMPARE(Backups(app).size(), 1);
  clock.advance(60);

  // A record added: the close makes exactly one more.
  {
    auto w = Started();
    QFile f(app + "/Data/journal.dat");
    QVERIFY(f.open(QIODevice::Append));
    f.write(Record("RA9"));
    f.close();
    QVERIFY(CloseConfirmed(w.get()));
  }
  const QStringList after = Backups(app);
  QCOMPARE(after.size(), 2);
  QCOMPARE(Bytes(app + "/BakUp/" + after.last() + "/journal.dat"), Journal(3) + Record("RA9"));

  // A close answered No changes nothing at all.
  {
    auto w = Started();
    PutBytes(app + "/Data/freq.cat", "\x02" "Hi");
    PressInNextModal("No");
    w->close();
    QCOMPARE(Backups(app).size(), 2);
    QVERIFY(CloseConfirmed(w.get()));
    QCOMPARE(Backups(app).size(), 3);
  }
}

void BackupTest::keepLimitRemovesTheOldest() {
  TempAppDir dir;
  TestClock clock(QDateTime(QDate(2024, 1, 31), QTime(23, 59, 58), Qt::UTC));
  const QString app = dir.path();
  QDir(app).mkpath("Data");
  QDir(app).mkpath("BakUp/.partial-2020-01-01_000000");  // left by a backup cut short
  PutBytes(app + "/Data/journal.dat", Journal(1));
  PutBytes(app + "/options.ini", "[BACKUP]\r\nKeep=3\r\n");
  QCOMPARE(BackupKeepSetting(), 3);

  for (int i = 0; i < 5; ++i) {
    const BackupOutcome out = MakeBackup();
    QVERIFY2(out.ok, qPrintable(out.reason));
    PruneBackups(BackupKeepSetting());
    clock.advance(1);
  }
  QCOMPARE(Backups(app), (QStringList{"2024-02-01_000000", "2024-02-01_000001",
                                      "2024-02-01_000002"}));
  QVERIFY(Hidden(app).isEmpty());

  // Two backups within one second are both kept, the second under its own name.
  *clock.at = QDateTime(QDate(2024, 3, 1), QTime(8, 0), Qt::UTC);
  QVERIFY(MakeBackup().ok);
  QVERIFY(MakeBackup().ok);
  PruneBackups(10);
  QCOMPARE(Backups(app).mid(3), (QStringList{"2024-03-01_080000", "2024-03-01_080000_2"}));
  QCOMPARE(ListBackups().first().folder, app + "/BakUp/2024-03-01_080000_2");

  // Without the setting, ten; a value below one keeps one.
  PutBytes(app + "/options.ini", "");
  QCOMPARE(BackupKeepSetting(), kDefaultBackupKeep);
  PutBytes(app + "/options.ini", "[backup]\nkeep=0\n");
  QCOMPARE(BackupKeepSetting(), 1);
}

void BackupTest::backupOnRequestIsReported() {
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  TestClock clock(QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC));
  auto w = Started();
  // Every data file goes into the backup byte for byte, the companion too.
  const QString data = dir.path() + "/Data/";
  const QMap<QString, QByteArray> files{{"freq.dat", QByteArray(44, 'f')},
                                        {"freq.cat", "\x03" "Cat"},
                                        {"journal.companion", "companion bytes\n"}};
  for (auto it = files.cbegin(); it != files.cend(); ++it) PutBytes(data + it.key(), it.value());
  ModalSeen seen;
  RecordAndPressInNextModal(&seen, "OK");
  w->findChild<QAction*>("mnuBackup")->trigger();
  QVERIFY(seen.seen);
  const QString folder = QDir::toNativeSeparators(dir.path() + "/BakUp/2024-05-01_120000");
  QCOMPARE(seen.text, u"Резервная копия сохранена в папке\n"_s + folder);
  QVERIFY(QFile::exists(folder + "/journal.dat"));
  for (auto it = files.cbegin(); it != files.cend(); ++it)
    QCOMPARE(Bytes(folder + "/" + it.key()), it.value());
}

void BackupTest::restoreBringsBackTheFilesAndBacksUpTheCurrentOnes() {
  TempAppDir dir;
  TestClock clock(QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC));
  const QString app = dir.path();
  QDir(app).mkdir("Data");
  const QByteArray oldJournal = Journal(4, "OLD");
  const QByteArray oldFreq(44 * 2, 'f');
  PutBytes(app + "/Data/journal.dat", oldJournal);
  PutBytes(app + "/Data/freq.dat", oldFreq);
  QVERIFY(MakeBackup().ok);  // 2024-05-01_100000: four QSOs, no categories
  clock.advance(1);

  // Later: more QSOs, a new category file, the frequency file gone.
  const QByteArray newJournal = Journal(7, "NEW");
  PutBytes(app + "/Data/journal.dat", newJournal);
  PutBytes(app + "/Data/freq.cat", "\x03" "Cat");
  QFile::remove(app + "/Data/freq.dat");
  QVERIFY(MakeBackup().ok);  // 2024-05-01_100001: seven QSOs
  clock.advance(3600);
  ::chmod(QFile::encodeName(app + "/Data/journal.dat").constData(), 0640);

  auto w = Started();
  QCOMPARE(w->journal()->recordCount(), 7);

  // The dialog lists both, newest first, with date and QSO count; the older one is chosen.
  TfrmRestore* dlg = w->backup()->restoreDialog();
  QStringList shown;
  ModalSeen question;
  WhenModalShows([&](QWidget* m) {
    QCOMPARE(m, static_cast<QWidget*>(dlg));
    for (int r = 0; r < dlg->lstBackups->rowCount(); ++r)
      shown << dlg->lstBackups->item(r, 0)->text() + " | " + dlg->lstBackups->item(r, 1)->text();
    dlg->lstBackups->selectRow(1);
    RecordAndPressInNextModal(&question, "Yes");
    dlg->btnRestore->click();
  });
  w->findChild<QAction*>("mnuRestore")->trigger();
  QCOMPARE(shown, (QStringList{"01.05.2024  10:00:01 | 7", "01.05.2024  10:00:00 | 4"}));
  QVERIFY(question.seen);
  QVERIFY2(question.text.contains(u"01.05.2024  10:00:00"_s), qPrintable(question.text));

  // The files are the old ones byte for byte, the one the backup did not hold is gone, and the
  // journal keeps the mode it had.
  QCOMPARE(Bytes(app + "/Data/journal.dat"), oldJournal);
  QCOMPARE(Bytes(app + "/Data/freq.dat"), oldFreq);
  QVERIFY(!QFile::exists(app + "/Data/freq.cat"));
  QCOMPARE(QFile::permissions(app + "/Data/journal.dat") & 0x7777,
           QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
               QFile::ReadGroup);
  // The current files equal the newest backup (a mode is no content): no third backup of them.
  const QStringList names = Backups(app);
  QCOMPARE(names.size(), 2);
  const QString before = app + "/BakUp/" + names.last();
  QCOMPARE(Bytes(before + "/journal.dat"), newJournal);
  QCOMPARE(Bytes(before + "/freq.cat"), QByteArray("\x03" "Cat"));
  QVERIFY(Hidden(app).isEmpty());
  QVERIFY(QDir(app + "/Data").entryList(QDir::Files | QDir::Hidden).filter(".restore").isEmpty());

  // The grid shows the restored journal.
  QCOMPARE(w->journal()->recordCount(), 4);
  QCOMPARE(w->journal()->text(0, colCallsign), u"OLD0"_s);
  QCOMPARE(w->statusPanel(1)->text(), u"QSO - 4"_s);

  // Back to the newest: the files now differ from it, so they are backed up before they go.
  WhenModalShows([&](QWidget*) {
    dlg->lstBackups->selectRow(0);
    PressInNextModal("Yes");
    dlg->btnRestore->click();
  });
  w->findChild<QAction*>("mnuRestore")->trigger();
  QCOMPARE(Bytes(app + "/Data/journal.dat"), newJournal);
  QCOMPARE(Bytes(app + "/Data/freq.cat"), QByteArray("\x03" "Cat"));
  QVERIFY(!QFile::exists(app + "/Data/freq.dat"));
  const QStringList third = Backups(app);
  QCOMPARE(third.size(), 3);
  QCOMPARE(Bytes(app + "/BakUp/" + third.last() + "/journal.dat"), oldJournal);
  QCOMPARE(Bytes(app + "/BakUp/" + third.last() + "/freq.dat"), oldFreq);
  QCOMPARE(w->journal()->recordCount(), 7);
}

void BackupTest::restoreDialogWithoutBackups() {
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  auto w = Started();
  TfrmRestore* dlg = w->backup()->restoreDialog();
  bool restoreEnabled = true, noneShown = false;
  WhenModalShows([&](QWidget*) {
    restoreEnabled = dlg->btnRestore->isEnabled();
    noneShown = dlg->lblNone->isVisible();
    dlg->btnCancel->click();
  });
  w->findChild<QAction*>("mnuRestore")->trigger();
  QVERIFY(!restoreEnabled);
  QVERIFY(noneShown);
  QVERIFY(Backups(dir.path()).isEmpty());  // a cancelled restore backs nothing up
}

void BackupTest::readOnlyBakUpIsReportedAndTheCloseGoesOn() {
  TempAppDir dir;
  const QString app = dir.path();
  QDir(app).mkpath("Data");
  QDir(app).mkpath("BakUp");
  PutBytes(app + "/Data/journal.dat", Journal(2));
  auto w = Started();
  ReadOnlyFile locked(app + "/BakUp");
  auto unlock = qScopeGuard([&] { ::chmod(QFile::encodeName(app + "/BakUp").constData(), 0755); });
  if (!locked.isReadOnly()) QSKIP("this file system cannot make a folder read-only");

  // A backup asked for from the menu says that it failed, where and why.
  ModalSeen asked;
  RecordAndPressInNextModal(&asked, "OK");
  w->findChild<QAction*>("mnuBackup")->trigger();
  QVERIFY(asked.seen);
  QCOMPARE(asked.icon, int(QMessageBox::Warning));
  QVERIFY2(asked.text.startsWith(u"Не удалось создать резервную копию в папке\n"_s +
                                 QDir::toNativeSeparators(app + "/BakUp") + "\n"),
           qPrintable(asked.text));

  // Yes to the question, then the failure box is read and closed.
  ModalSeen seen;
  WhenModalShows([&](QWidget* question) {
    RecordAndPressInNextModal(&seen, "OK");
    question->findChild<QAbstractButton*>("Yes")->click();
  });
  QSignalSpy closed(w.get(), &TfrmMain::closed);
  w->close();
  QCOMPARE(closed.count(), 1);
  QVERIFY(seen.seen);
  QCOMPARE(seen.icon, int(QMessageBox::Warning));
  QVERIFY2(seen.text.startsWith(u"Не удалось создать резервную копию в папке\n"_s +
                                QDir::toNativeSeparators(app + "/BakUp") + "\n"),
           qPrintable(seen.text));
  QVERIFY(seen.text.size() > 60);  // and the reason
  QCOMPARE(Bytes(app + "/Data/journal.dat"), Journal(2));
  QVERIFY(QDir(app + "/BakUp").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
              .isEmpty());
}

QTEST_MAIN(BackupTest)
#include "test_backup.moc"
