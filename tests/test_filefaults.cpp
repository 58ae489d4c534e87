// Every checked step of every journal and frequency-file operation made to fail, one at a time,
// through the real windows: the fatal stop names the step's code, the process ends with 0,
// CAT control goes off when it was on, and the files hold either the old content or the
// finished change, never less. Then the same with real faults: a read-only file, a file
// replaced by a folder, a file-size limit and a full file system.
#include "app/Forms.h"
#include "app/TfrmMain.h"
#include "rig/CatControl.h"
#include "fixtures/PanelView.h"
#include "fixtures/ExitWatch.h"
#include "fixtures/FileSizeLimit.h"
#include "fixtures/ModalHelper.h"
#include "fixtures/ReadOnlyFile.h"
#include "fixtures/SimRadio.h"
#include "fixtures/TempAppDir.h"
#include "freqdb/FreqFile.h"
#include "freqdb/FreqRecord.h"
#include "freqdb/TfrmBaseFreq.h"
#include "store/JournalFile.h"
#include "logbook/JournalModel.h"
#include "logbook/Logbook.h"
#include "logbook/TfrmEditRecord.h"
#include "platform/AppDir.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Fatal.h"
#include "platform/RecordFile.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <map>
#include <memory>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }
QByteArray Cp(const char* utf8) { return ToCp1251(U(utf8)); }

QByteArray Bytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  return f.readAll();
}

bool PutBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray JournalRec(int i) {
  JournalTexts t;
  t[colDate] = "5.3.08";
  t[colTime] = "9:05";
  t[colFrequency] = "7 040.00";
  t[colCallsign] = "UA" + QString::number(i);
  t[colName] = U("Иван");
  t[colRst1] = "599";
  t[colRst2] = "579";
  t[colQth] = U("Москва");
  t[colQsl] = kNoQsl;
  t[colNote] = "n" + QString::number(i);
  const JournalRecord r = PackRecord(t, false);
  return QByteArray(r.bytes.data(), kJournalRecordSize);
}

QByteArray FreqRec(const char* category, const char* freq, const char* mode, const char* text) {
  const FreqRecord r = PackFreqRecord(U(category), {U(freq), U(mode), U(text)});
  return QByteArray(r.bytes.data(), kFreqRecordSize);
}

const QByteArray kJournal = JournalRec(0) + JournalRec(1) + JournalRec(2);
const QByteArray kFreq = FreqRec("DX", "7 040.00", "LSB", "net") +
                         FreqRec("Без категории", "3 650.00", "LSB", "local") +
                         FreqRec("DX", "14 195.00", "USB", "DXpedition");
const QByteArray kCats = Cp("Без категории") + "\r\nDX\r\n";

enum class Op {
  JournalLoad, JournalLoadRead, JournalCreate, JournalAdd, JournalEdit, JournalDelete,
  FreqCheck, FreqCreate, FreqList, FreqAdd, FreqDelete,
};

// One checked step of an operation and the code its failure gives.
struct Step {
  FileStep step;
  const char* code;
};

struct OpTable {
  Op op;
  const char* name;
  bool startUp;  // runs while the windows start, before CAT control can be on
  std::vector<Step> steps;
  // The step whose success makes the change (the rename of a rewrite, the write of an add or
  // edit, the creation of a new file); -1 for an operation that only reads. A step that fails
  // does nothing, so a failure up to this step leaves the old file, one after it the new.
  int commit;
};

using S = FileStep;
// The steps each operation runs, in order, when nothing fails.
const std::vector<OpTable> kOps = {
    // The file mapped as it stands.
    {Op::JournalLoad, "journal load", true, {{S::Open, "J1"}, {S::Count, "J7"}, {S::Close, "J2"}}, -1},
    // Read into memory, where the system cannot map the file.
    {Op::JournalLoadRead, "journal load by reading", true,
     {{S::Open, "J1"}, {S::Count, "J7"}, {S::Seek, "J6"}, {S::Read, "J7"}, {S::Close, "J2"}}, -1},
    {Op::JournalCreate, "journal create", true, {{S::Create, "J4"}, {S::Close, "J5"}}, 0},
    {Op::JournalAdd, "journal add", false,
     {{S::Open, "J1"}, {S::Count, "J8"}, {S::Seek, "J8"}, {S::Write, "J9"}, {S::Sync, "J9"},
      {S::Close, "J2"}}, 3},
    {Op::JournalEdit, "journal edit", false,
     {{S::Open, "J10"}, {S::Seek, "J11"}, {S::Write, "J9"}, {S::Sync, "J9"}, {S::Close, "J2"}}, 2},
    {Op::JournalDelete, "journal delete", false,
     {{S::Open, "J1"}, {S::Close, "J2"}, {S::Create, "J1"}, {S::Write, "J12"}, {S::Sync, "J12"},
      {S::Close, "J2"}, {S::Rename, "J12"}, {S::SyncFolder, "J12"}}, 6},
    {Op::FreqCheck, "freq check", true, {{S::Open, "F1"}, {S::Close, "F2"}}, -1},
    {Op::FreqCreate, "freq create", true, {{S::Create, "F4"}, {S::Close, "F5"}}, 0},
    {Op::FreqList, "freq list", false,
     {{S::Open, "F1"}, {S::Count, "F7"}, {S::Seek, "F6"}, {S::Read, "F7"}, {S::Close, "F2"}}, -1},
    // After the addition the window lists the first category again.
    {Op::FreqAdd, "freq add", false,
     {{S::Open, "F1"}, {S::Count, "F8"}, {S::Seek, "F8"}, {S::Write, "F9"}, {S::Sync, "F9"}, {S::Close, "F2"},
      {S::Open, "F1"}, {S::Count, "F7"}, {S::Seek, "F6"}, {S::Read, "F7"}, {S::Close, "F2"}}, 3},
    {Op::FreqDelete, "freq delete", false,
     {{S::Open, "F1"}, {S::Count, "F7"}, {S::Seek, "F6"}, {S::Read, "F7"}, {S::Close, "F2"},
      {S::Create, "F10"}, {S::Write, "F11"}, {S::Sync, "F11"}, {S::Close, "F2"},
      {S::Rename, "F12"}, {S::SyncFolder, "F12"}}, 9},
};

const OpTable& Table(Op op) {
  for (const OpTable& s : kOps)
    if (s.op == op) return s;
  qFatal("unknown operation");
}

bool IsJournal(Op op) { return op <= Op::JournalDelete; }

const char* StepName(FileStep s) {
  static const char* const names[] = {"Open",  "Create", "Count", "Seek", "Read",  "Write",
                                      "Truncate", "Close", "Sync", "Rename", "SyncFolder"};
  return names[int(s)];
}

// The fatal stop's first line for a code such as "J7" or "F12".
QString CodeText(const QString& code) {
  const int n = code.mid(1).toInt();
  return code[0] == 'J' ? JournalFailureText(JournalFailure(n)) : FreqFailureText(FreqFailure(n));
}

// A journal operation's stop names, after the code's text, the file whose step failed and the
// system's reason (`reason`, or any for null); a folder's flush names the folder: that line of
// `text`, or a mark of its absence.
// The frequency database's stops have no such line.
QString Cause(Op op, const QString& text, const char* reason) {
  if (!IsJournal(op)) return QString();
  const QString line = QStringLiteral("\n") + text.section(u'\n', -2, -2);
  const bool named = line.startsWith(QStringLiteral("\n/")) && (line.contains(QStringLiteral("/Data/journal.")) || line.contains(QStringLiteral("/Data: "))) && line.contains(QStringLiteral(": ")) &&
                     (!reason || line.endsWith(QStringLiteral(": ") + QString::fromLatin1(reason)));
  return named ? line : QStringLiteral("\n<no file and reason>");
}

// What one run of an operation left behind.
struct Outcome {
  QList<FileStep> steps;  // the checked steps it ran
  ModalSeen fatal;
  int exitCalls = 0;
  int exitCode = -1;
  bool catWasOn = false;
  bool catIsOn = false;
  QByteArray journal, freq;  // the files' bytes afterwards ("<missing>" when absent)
  bool journalIsFolder = false, freqIsFolder = false;
  bool tempLeft = false;  // a rewrite's temporary file left in Data
  bool noTmpfs = false;   // the full-disk case could not mount its file system
};

// Called once the station runs, just before the operation; what it returns lives until the
// operation's results are taken.
using Fault = std::function<std::shared_ptr<void>()>;

void Fail(const char* what) { QTest::qFail(what, __FILE__, __LINE__); }

// Starts a station in a fresh AppDir (journal, freq.dat, freq.cat, the simulated radio's port
// in the settings), switches CAT control on for the operations that run later, runs `op` with
// the checked step number `failAt` (from 0; -1: none) failing and `fault` in place, and ends the
// station again.
Outcome Run(Op op, int failAt, const Fault& fault = {}, bool tmpfs = false) {
  Outcome out;
  TempAppDir dir;
  SimRadio radio;
  if (!radio.isOk()) {
    Fail("no simulated radio");
    return out;
  }
  const QString data = dir.path() + "/Data";
  QDir().mkdir(data);
  bool mounted = false;
  if (tmpfs) {
    mounted = ::mount("tmpfs", QFile::encodeName(data).constData(), "tmpfs", 0, "size=64k") == 0;
    if (!mounted) {
      out.noTmpfs = true;
      return out;
    }
  }
  if (op != Op::JournalCreate) PutBytes(JournalFilePath(), kJournal);
  if (op != Op::FreqCreate) PutBytes(FreqFilePath(), kFreq);
  PutBytes(FreqCatPath(), kCats);
  PutBytes(dir.path() + "/options.ini", "[CAT]\r\nComPort=" + radio.portName().toUtf8() + "\r\n");

  ExitWatch exit;
  auto steps = std::make_shared<QList<FileStep>>();
  auto hook = [steps, failAt](FileStep s) {
    steps->append(s);
    return steps->size() - 1 != failAt;
  };
  // Queues the recording of the fatal stop's box; with no failure no box is expected.
  auto expectStop = [&out, failAt, &fault] {
    if (failAt >= 0 || fault) RecordAndPressInNextModal(&out.fatal, "OK");
  };
  auto answer = [&](const char* button) {
    WhenModalShows([=](QWidget* q) {
      expectStop();
      if (auto* b = q->findChild<QAbstractButton*>(button)) b->click();
    });
  };
  std::shared_ptr<void> held;

  auto startTimerStop = [] {
    if (auto* t = frmMain->findChild<QTimer*>("Timer")) t->stop();
  };
  if (op == Op::FreqCheck || op == Op::FreqCreate) {
    if (fault) held = fault();
    SetFileStepHook(hook);
    if (op == Op::FreqCreate)
      answer("Yes");
    else
      expectStop();
    CreateForms();
  } else {
    CreateForms();
    startTimerStop();
    if (op == Op::JournalLoad || op == Op::JournalLoadRead || op == Op::JournalCreate) {
      if (fault) held = fault();
      SetFileStepHook(hook);
      if (op == Op::JournalCreate)
        answer("Yes");
      else
        expectStop();
      Logbook::SetMappingAllowed(op != Op::JournalLoadRead);
      frmMain->TimerTimer();
      Logbook::SetMappingAllowed(true);
    } else {
      frmMain->TimerTimer();
      frmMain->show();
      frmMain->findChild<QToolButton*>("btnCAT")->click();
      // An addition to the frequency database takes the display's frequency.
      if (op == Op::FreqAdd &&
          !QTest::qWaitFor([] { return ShownFreqText(frmMain) == "7 040.00"; }, 5000))
        Fail("the radio's frequency did not show");
      out.catWasOn = frmMain->cat()->isCatOn();
      TfrmBaseFreq* fw = frmBaseFreq;
      if (!IsJournal(op)) {
        fw->show();
        if (!QTest::qWaitForWindowExposed(fw)) Fail("the frequency window did not show");
      }
      auto* categories = fw->findChild<QListWidget*>("FreqCategory");
      auto* grid = fw->findChild<QTableWidget*>("ListFreq");
      if (op == Op::FreqDelete) {
        categories->setCurrentRow(1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(1, 0)).center());
      }
      if (op == Op::JournalEdit || op == Op::JournalDelete)
        frmMain->listRecord()->setCurrentIndex(frmMain->journal()->index(1, 3));
      if (fault) held = fault();
      SetFileStepHook(hook);
      switch (op) {
        case Op::JournalAdd:
          WhenModalShows([&](QWidget* w) {
            auto* ed = qobject_cast<TfrmEditRecord*>(w);
            for (QLineEdit* e : {ed->Data3, ed->Data4, ed->Data5, ed->Data6, ed->Data7})
              e->setText("new");
            expectStop();
            ed->btnOk->click();
          });
          frmMain->mnuAddRecordClick();
          break;
        case Op::JournalEdit:
          WhenModalShows([&](QWidget* w) {
            auto* ed = qobject_cast<TfrmEditRecord*>(w);
            ed->Data2->setText("14 200.00");
            answer("Yes");
            ed->btnOk->click();
          });
          frmMain->findChild<QAction*>("mnuEditRecord")->trigger();
          break;
        case Op::JournalDelete:
          answer("Yes");
          frmMain->findChild<QAction*>("mnuDelRecord")->trigger();
          break;
        case Op::FreqList:
          expectStop();
          categories->setCurrentRow(1);
          break;
        case Op::FreqAdd:
          fw->findChild<QLineEdit*>("Op3")->setText("beacon");
          expectStop();
          fw->findChild<QPushButton*>("btnAdd")->click();
          break;
        case Op::FreqDelete:
          answer("Yes");
          fw->findChild<QAction*>("mnuDelFreqFromList")->trigger();
          break;
        default: break;
      }
    }
  }
  // The fatal box is answered from a timer; let a pending one come and go.
  if (failAt >= 0 || fault) (void)QTest::qWaitFor([&] { return out.fatal.seen; }, 5000);
  ClearFileStepFaults();

  out.steps = *steps;
  out.exitCalls = exit.calls;
  out.exitCode = exit.code;
  out.catIsOn = frmMain && frmMain->cat()->isCatOn();
  held.reset();
  out.journal = Bytes(JournalFilePath());
  out.freq = Bytes(FreqFilePath());
  out.journalIsFolder = QFileInfo(JournalFilePath()).isDir();
  out.freqIsFolder = QFileInfo(FreqFilePath()).isDir();
  out.tempLeft = FileExists(JournalTempPath()) || FileExists(FreqTempPath());

  if (frmBaseFreq) frmBaseFreq->hide();
  if (frmMain) {
    if (frmMain->cat()->isCatOn()) frmMain->cat()->btnCATClick();
    frmMain->hide();
  }
  DestroyForms();
  if (mounted) ::umount2(QFile::encodeName(data).constData(), MNT_DETACH);
  return out;
}

// The files after each operation ran without a fault: the finished change.
const Outcome& Clean(Op op) {
  static std::map<Op, Outcome> done;
  auto it = done.find(op);
  if (it == done.end()) it = done.emplace(op, Run(op, -1)).first;
  return it->second;
}

// The files hold the old content or, when `changed`, the finished change.
void CheckOutcome(Op op, const Outcome& got, bool changed) {
  const Outcome& clean = Clean(op);
  const QByteArray oldJournal = op == Op::JournalCreate ? QByteArray("<missing>") : kJournal;
  const QByteArray oldFreq = op == Op::FreqCreate ? QByteArray("<missing>") : kFreq;
  QCOMPARE(got.journal, changed ? clean.journal : oldJournal);
  QCOMPARE(got.freq, changed ? clean.freq : oldFreq);
  QVERIFY(!got.tempLeft);
}

}  // namespace

class FileFaultsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    SetUtcNowOverride([] { return QDateTime(QDate(2024, 12, 14), QTime(14, 30, 15), Qt::UTC); });
  }
  void cleanup() {
    SetUtcNowOverride(nullptr);
    ClearFileStepFaults();
    SetExitHook(nullptr);
  }

  // Each operation runs exactly the steps of the table, and its finished change is the one
  // intended: so the walk below covers every step and knows what a whole file looks like.
  void stepsOfEachOperation_data() {
    QTest::addColumn<int>("op");
    for (const OpTable& s : kOps) QTest::newRow(s.name) << int(s.op);
  }
  void stepsOfEachOperation() {
    QFETCH(int, op);
    const Op o = Op(op);
    const Outcome& got = Clean(o);
    QStringList ran, table;
    for (FileStep s : got.steps) ran << StepName(s);
    for (const Step& s : Table(o).steps) table << StepName(s.step);
    QCOMPARE(ran, table);
    QCOMPARE(got.exitCalls, 0);
    QVERIFY(!got.fatal.seen);
    QCOMPARE(got.catWasOn, !Table(o).startUp);
    const QByteArray j0 = kJournal.left(kJournalRecordSize);
    const QByteArray j2 = kJournal.mid(2 * kJournalRecordSize);
    switch (o) {
      case Op::JournalCreate: QCOMPARE(got.journal, QByteArray()); break;
      case Op::JournalAdd:
        QCOMPARE(got.journal.size(), 4 * kJournalRecordSize);
        QVERIFY(got.journal.startsWith(kJournal));
        break;
      case Op::JournalEdit:
        QCOMPARE(got.journal.size(), kJournal.size());
        QVERIFY(got.journal.startsWith(j0) && got.journal.endsWith(j2));
        QVERIFY(got.journal != kJournal);
        break;
      case Op::JournalDelete: QCOMPARE(got.journal, j0 + j2); break;
      default: QCOMPARE(got.journal, kJournal);
    }
    switch (o) {
      case Op::FreqCreate: QCOMPARE(got.freq, QByteArray()); break;
      case Op::FreqAdd:
        QCOMPARE(got.freq, kFreq + FreqRec("Без категории", "7 040.00", "LSB", "beacon"));
        break;
      case Op::FreqDelete:
        QCOMPARE(got.freq, kFreq.left(2 * kFreqRecordSize));  // the second DX record went
        break;
      default: QCOMPARE(got.freq, kFreq);
    }
  }

  // The walk: every step of every operation fails once.
  void everyStepFails_data() {
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("at");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("changed");  // the finished change, not the old file
    for (const OpTable& s : kOps) {
      std::map<FileStep, int> seen;
      for (size_t i = 0; i < s.steps.size(); ++i) {
        const Step& st = s.steps[i];
        const int nth = ++seen[st.step];
        QTest::addRow("%s: %s #%d -> %s", s.name, StepName(st.step), nth, st.code)
            << int(s.op) << int(i) << QString(st.code) << (s.commit >= 0 && int(i) > s.commit);
      }
    }
  }
  void everyStepFails() {
    QFETCH(int, op);
    QFETCH(int, at);
    QFETCH(QString, code);
    QFETCH(bool, changed);
    const Op o = Op(op);
    const Outcome got = Run(o, at);
    // The failing step was the operation's last.
    QCOMPARE(got.steps.size(), at + 1);
    QVERIFY(got.fatal.seen);
    QCOMPARE(got.fatal.title, U("Внимание"));
    QCOMPARE(got.fatal.text, CodeText(code) + Cause(o, got.fatal.text, "Input/output error") +
                                 U("\nПриложение будет закрыто."));
    QCOMPARE(LastFatalMessage(), CodeText(code) + Cause(o, got.fatal.text, "Input/output error"));
    QCOMPARE(got.exitCalls, 1);
    QCOMPARE(got.exitCode, 0);
    QCOMPARE(got.catWasOn, !Table(o).startUp);
    QVERIFY(!got.catIsOn);
    CheckOutcome(o, got, changed);
  }

  // Faults the system itself gives, where this machine can make them.
  void realFaults_data() {
    QTest::addColumn<int>("op");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("code");
    const struct {
      Op op;
      const char* fault;
      const char* code;
    } rows[] = {
        {Op::JournalAdd, "read-only", "J1"},     {Op::JournalEdit, "read-only", "J10"},
        {Op::JournalDelete, "read-only", "J1"},  {Op::FreqList, "read-only", "F1"},
        {Op::FreqAdd, "read-only", "F1"},        {Op::FreqDelete, "read-only", "F1"},
        {Op::JournalAdd, "folder", "J1"},        {Op::JournalEdit, "folder", "J10"},
        {Op::JournalDelete, "folder", "J1"},     {Op::FreqList, "folder", "F1"},
        {Op::FreqAdd, "folder", "F1"},           {Op::FreqDelete, "folder", "F1"},
        {Op::JournalAdd, "size limit", "J9"},    {Op::JournalDelete, "size limit", "J12"},
        {Op::FreqAdd, "size limit", "F9"},       {Op::FreqDelete, "size limit", "F11"},
        {Op::JournalDelete, "full disk", "J12"}, {Op::FreqDelete, "full disk", "F11"},
        // A read-only Data folder: the stop names the file and the system's reason.
        {Op::JournalDelete, "read-only folder", "J1"},
    };
    for (const auto& r : rows)
      QTest::addRow("%s: %s", Table(r.op).name, r.fault) << int(r.op) << QString(r.fault)
                                                         << QString(r.code);
  }
  void realFaults() {
    QFETCH(int, op);
    QFETCH(QString, fault);
    QFETCH(QString, code);
    const Op o = Op(op);
    const QString path = IsJournal(o) ? JournalFilePath() : FreqFilePath();
    bool readOnly = true;
    Fault make;
    if (fault == "read-only") {
      make = [&]() -> std::shared_ptr<void> {
        auto ro = std::make_shared<ReadOnlyFile>(IsJournal(o) ? JournalFilePath() : FreqFilePath());
        readOnly = ro->isReadOnly();
        return ro;
      };
    } else if (fault == "folder") {
      make = [o]() -> std::shared_ptr<void> {
        const QString p = IsJournal(o) ? JournalFilePath() : FreqFilePath();
        QFile::remove(p);
        QDir().mkdir(p);
        return nullptr;
      };
    } else if (fault == "size limit") {
      // An addition finds no room at all; a rewrite has room for one record of two.
      make = [o]() -> std::shared_ptr<void> {
        const bool del = o == Op::JournalDelete || o == Op::FreqDelete;
        const rlim_t size = IsJournal(o) ? (del ? kJournalRecordSize : kJournal.size())
                                         : (del ? kFreqRecordSize : kFreq.size());
        return std::make_shared<FileSizeLimit>(size);
      };
    } else if (fault == "read-only folder") {
      // No new file can be made in Data, root included (the folder marked immutable too).
      make = [&readOnly]() -> std::shared_ptr<void> {
        const QByteArray data = QFile::encodeName(AppPath("/Data"));
        ::chmod(data.constData(), 0555);
        const int fd = ::open(data.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
          flags |= FS_IMMUTABLE_FL;
          ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0) ::close(fd);
        const QByteArray probe = data + "/probe";
        const int p = ::open(probe.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        readOnly = p < 0;
        if (p >= 0) {
          ::close(p);
          ::unlink(probe.constData());
        }
        return std::shared_ptr<void>(nullptr, [data](void*) {
          const int fd = ::open(data.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
          int flags = 0;
          if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
          }
          if (fd >= 0) ::close(fd);
          ::chmod(data.constData(), 0755);
        });
      };
    } else {
      // Fills the small file system to the last byte.
      make = []() -> std::shared_ptr<void> {
        QFile filler(AppPath("/Data/filler"));
        if (filler.open(QIODevice::WriteOnly)) {
          const QByteArray block(4096, 'x');
          while (filler.write(block) > 0 && filler.flush()) {
          }
          while (filler.write("x", 1) == 1 && filler.flush()) {
          }
        }
        return nullptr;
      };
    }
    const Outcome got = Run(o, -1, make, fault == "full disk");
    if (got.noTmpfs) QSKIP("no tmpfs can be mounted here");
    if (!readOnly) QSKIP("the file system cannot make a file read-only");
    QVERIFY(got.fatal.seen);
    QCOMPARE(got.fatal.text, CodeText(code) + Cause(o, got.fatal.text, nullptr) + U("\nПриложение будет закрыто."));
    if (fault == "read-only folder")
      QCOMPARE(Cause(o, got.fatal.text, nullptr).section(u'/', -2),
               QString(::geteuid() == 0 ? "Data/journal.tmp: Operation not permitted" : "Data/journal.tmp: Permission denied"));
    QCOMPARE(got.exitCalls, 1);
    QCOMPARE(got.exitCode, 0);
    QVERIFY(got.catWasOn);
    QVERIFY(!got.catIsOn);
    QVERIFY(!got.tempLeft);
    if (fault == "folder") {
      // The folder in the file's place is left alone, the other file untouched.
      QVERIFY(IsJournal(o) ? got.journalIsFolder : got.freqIsFolder);
      if (IsJournal(o))
        QCOMPARE(got.freq, kFreq);
      else
        QCOMPARE(got.journal, kJournal);
      return;
    }
    QCOMPARE(got.journal, kJournal);
    QCOMPARE(got.freq, kFreq);
  }
};

QTEST_MAIN(FileFaultsTest)
#include "test_filefaults.moc"
