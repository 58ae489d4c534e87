// The journal and its companion as one unit under SIGKILL: a child process makes one change
// (an import, an add, an edit, a delete, a restore) and is killed just before each run of each
// file step in turn. After the recovery the next start runs, the data files are all as before
// the change or all as after it, nothing of the change is left lying about, and an export finds
// a companion entry for every QSO.
#include "store/AdifCompanion.h"
#include "exchange/AdifExchange.h"
#include "backup/Backup.h"
#include "fixtures/FileBytes.h"
#include "fixtures/TempAppDir.h"
#include "store/JournalFile.h"
#include "platform/AppDir.h"
#include "platform/FileUnit.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

namespace {

// `n` QSOs with fields the journal cannot hold, so that each has a companion entry.
QByteArray Qsos(int n, int first) {
  QByteArray out = "made for a test\n<EOH>\n";
  for (int i = first; i < first + n; ++i) {
    const QByteArray call = "R" + QByteArray::number(i) + "X";
    out += "<CALL:" + QByteArray::number(call.size()) + ">" + call +
           "<QSO_DATE:8>20240105<TIME_ON:6>120000<FREQ:9>14.074000<MODE:3>FT8<GRIDSQUARE:4>KO85<EOR>\n";
  }
  return out;
}

const char* const kFiles[] = {"journal.dat", "journal.companion", "freq.dat", "freq.cat"};

// The data files' bytes, one after the other.
QByteArray State(const QString& app) {
  QByteArray all;
  for (const char* f : kFiles) all += QByteArray(f) + ":" + Bytes(app + "/Data/" + f) + "\n";
  return all;
}

// A data directory with 40 imported QSOs and a backup of them, then 10 more QSOs, and a file
// of 30 more waiting to be imported.
void Prepare(const QString& app) {
  QDir(app).mkpath("Data");
  AppDir = app;
  PutBytes(JournalFilePath(), {});
  PutBytes(app + "/Data/freq.cat", "\x03" "Cat");
  PutBytes(app + "/first.adi", Qsos(40, 0));
  QVERIFY(ImportAdif(app + "/first.adi").ok);
  QVERIFY(MakeBackup().ok);
  PutBytes(app + "/second.adi", Qsos(10, 100));
  QVERIFY(ImportAdif(app + "/second.adi").ok);
  PutBytes(app + "/Data/freq.cat", "\x03" "New");
  PutBytes(app + "/more.adi", Qsos(30, 200));
}

struct Run {
  bool killed = false;
  int exitCode = -1;
  QString err;
};

Run Child(const QString& app, const QString& op, const QString& step, int nth) {
  QProcess p;
  p.start(QStringLiteral(UNITCRASH_PATH), {app, op, step, QString::number(nth)});
  Run r;
  if (!p.waitForFinished(60000)) return r;
  r.killed = p.exitStatus() == QProcess::CrashExit;
  r.exitCode = p.exitCode();
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

}  // namespace

class UnitCrashTest : public QObject {
  Q_OBJECT

 private slots:
  void killedAtEveryStep_data() {
    QTest::addColumn<QString>("op");
    for (const char* op : {"import", "add", "edit", "delete", "restore"}) QTest::newRow(op) << QString(op);
  }
  void killedAtEveryStep() {
    QFETCH(QString, op);
    // What the change makes when nothing stops it.
    QByteArray before, after;
    {
      TempAppDir dir;
      Prepare(dir.path());
      before = State(dir.path());
      const Run clean = Child(dir.path(), op, "none", 0);
      QVERIFY2(!clean.killed && clean.exitCode == 0, qPrintable(clean.err));
      after = State(dir.path());
      QVERIFY(after != before);
    }
    int kills = 0, asBefore = 0, asAfter = 0;
    for (const char* step : {"open", "create", "seek", "read", "write", "truncate", "sync", "close", "rename",
                             "syncfolder"}) {
      for (int nth = 1;; ++nth) {
        TempAppDir dir;
        Prepare(dir.path());
        const Run r = Child(dir.path(), op, step, nth);
        if (!r.killed) {
          QVERIFY2(r.exitCode == 0, qPrintable(r.err));
          break;  // the change ran past this step's last run
        }
        ++kills;
        // The next start (or command-line job) finishes or undoes the change first: every other
        // kill, the program's own export job does it.
        AppDir = dir.path();
        if (kills % 2) {
          QCOMPARE(RecoverFileUnit(), QString());
        } else {
          QProcess job;
          QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
          env.remove("DISPLAY");
          env.insert("XDG_DATA_HOME", dir.path() + "/xdg");
          job.setProcessEnvironment(env);
          job.setWorkingDirectory(dir.path());
          job.start(QStringLiteral(MARLOX_PATH), {"--export-adif", dir.path() + "/job.adi"});
          QVERIFY(job.waitForFinished(60000));
          QVERIFY2(job.exitStatus() == QProcess::NormalExit && job.exitCode() == 0,
                   job.readAllStandardError().constData());
        }
        const QByteArray now = State(dir.path());
        const QByteArray where = QStringLiteral("%1 killed before %2 #%3").arg(op, step).arg(nth).toUtf8();
        QVERIFY2(now == before || now == after, where.constData());
        (now == before ? asBefore : asAfter) += 1;
        QVERIFY2(!QFile::exists(FileUnitIntentPath()), where.constData());
        // A temporary file of a change killed before its intent may stay: it was never part of
        // the data, and the next change of its file writes it anew.
        for (const QString& left : QDir(dir.path() + "/Data").entryList(QDir::Files | QDir::Hidden))
          QVERIFY2(left == "journal.dat" || left == "journal.companion" || left == "freq.cat" ||
                       left == "journal.tmp" || left == "journal.companion.tmp" || left.endsWith(".restore"),
                   qPrintable(where + ": " + left));
        // Every QSO goes out with its companion entry (the added one with the radio's mode).
        const AdifExportResult e = ExportAdif(dir.path() + "/out.adi");
        QVERIFY2(e.ok, qPrintable(e.error));
        QCOMPARE(e.summary.withCompanion, e.summary.exported);
        QVERIFY2(e.summary.companionProblem.isEmpty(), qPrintable(e.summary.companionProblem));
      }
    }
    QVERIFY(kills > 0);
    // Both outcomes happen: a kill before the point of no return and one after it.
    QVERIFY(asBefore > 0 && asAfter > 0);
    qInfo("%s: %d kills, %d left as before, %d as after", qPrintable(op), kills, asBefore, asAfter);
  }
};

QTEST_GUILESS_MAIN(UnitCrashTest)
#include "test_unitcrash.moc"
