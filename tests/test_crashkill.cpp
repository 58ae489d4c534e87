// SIGKILL at random moments while another process adds, edits and deletes records of a
// 10,000-record journal and a 1,000-record freq.dat as the program does. After every kill the
// file's whole records are every operation confirmed before the kill, and the one under way
// either wholly or not at all; only an add under way may leave part of its record after them. MARLOX_CRASH_RUNS sets the runs per file (10 by default;
// 100 for the full run of docs/RELIABILITY.md).
#include "fixtures/TempAppDir.h"
#include "freqdb/FreqFile.h"
#include "store/JournalFile.h"
#include "tools/CrashPlan.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>
#include <csignal>

namespace {

QByteArray Bytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  return f.readAll();
}

QByteArray Initial(CrashFile f, int records) {
  QByteArray all;
  for (int i = 0; i < records; ++i) all += CrashRecord(f, i);
  return all;
}

int RunsPerFile() {
  const int n = qEnvironmentVariableIntValue("MARLOX_CRASH_RUNS");
  return n > 0 ? n : 10;
}

}  // namespace

class CrashKillTest : public QObject {
  Q_OBJECT

 private slots:
  void killedAtRandom_data() {
    QTest::addColumn<int>("file");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("maxDelayMs");
    QTest::newRow("journal.dat, 10000 records") << int(CrashFile::Journal) << 10000 << 60;
    QTest::newRow("freq.dat, 1000 records") << int(CrashFile::Freq) << 1000 << 20;
  }
  void killedAtRandom() {
    QFETCH(int, file);
    QFETCH(int, records);
    QFETCH(int, maxDelayMs);
    const CrashFile f = CrashFile(file);
    const int size = CrashRecordSize(f);
    const QByteArray initial = Initial(f, records);
    const int runs = RunsPerFile();
    std::mt19937 timing(20261216u + quint32(file));
    int killedIn[3] = {0, 0, 0}, between = 0, confirmedOps = 0, tails = 0;
    for (int run = 0; run < runs; ++run) {
      TempAppDir dir;
      QVERIFY(QDir(dir.path()).mkdir("Data"));
      const QString path = f == CrashFile::Journal ? JournalFilePath() : FreqFilePath();
      {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(initial), initial.size());
      }
      const quint32 seed = 1000u + quint32(run);
      // Each kind of operation alone in turn, then all mixed; the kill comes at a random
      // moment of the work.
      static const char* const kMixes[] = {"add", "edit", "delete", "all"};
      const int mixIndex = f == CrashFile::Journal ? run % 4 : (run % 3 == 0 ? 0 : run % 3 + 1);
      const CrashMix mix = CrashMix(mixIndex);
      const quint32 delayUs = timing() % quint32(maxDelayMs * 1000 + 1);
      QProcess p;
      p.start(QStringLiteral(CRASHWORKER_PATH),
              {dir.path(), f == CrashFile::Journal ? "journal" : "freq", QString::number(seed),
               kMixes[mixIndex], QString::number(delayUs)});
      QVERIFY(p.waitForFinished(60000));
      const QByteArray said = p.readAllStandardOutput();
      QVERIFY2(p.exitStatus() == QProcess::CrashExit, "the worker stopped before the kill");

      int confirmed = 0, begun = 0;
      for (const QByteArray& line : said.split('\n')) {
        if (line.startsWith("C ")) confirmed = line.mid(2).toInt() + 1;
        if (line.startsWith("B ")) begun = line.mid(2).toInt() + 1;
      }
      // The same operations from the same seed: the records after the confirmed ones, and
      // after the one under way.
      std::mt19937 rng(seed);
      QByteArray done = initial;
      for (int n = 0; n < confirmed; ++n)
        ApplyCrashOp(f, &done, NextCrashOp(rng, f, mix, done.size() / size, 1000000 + n));
      QByteArray next = done;
      CrashOp inFlight{};
      if (begun > confirmed) {
        inFlight = NextCrashOp(rng, f, mix, done.size() / size, 1000000 + confirmed);
        ApplyCrashOp(f, &next, inFlight);
        ++killedIn[inFlight.kind];
      } else {
        ++between;
      }
      confirmedOps += confirmed;
      const QByteArray now = Bytes(path);
      if (now.size() % size != 0) ++tails;
      const QByteArray msg = "run " + QByteArray::number(run) + ": " +
                             QByteArray::number(confirmed) + " operations confirmed, file of " +
                             QByteArray::number(now.size()) + " bytes";
      // Linux may stop a write between two pages for a fatal signal, so an add under way can
      // leave the first part of its record after the whole ones. Readers take whole records
      // only and the next add writes over the part, so that part is allowed, and only there.
      if (now.size() % size != 0)
        QVERIFY2(begun > confirmed && inFlight.kind == CrashOp::Add && now.size() > done.size() &&
                     next.startsWith(now), msg.constData());
      const QByteArray whole = now.left(now.size() / size * size);
      QVERIFY2(whole == done || whole == next, msg.constData());
    }
    qInfo("%d runs, %d operations confirmed in all; killed during add %d, edit %d, delete %d, "
          "between operations %d; files with a partial record %d; records lost 0",
          runs, confirmedOps, killedIn[CrashOp::Add], killedIn[CrashOp::Edit],
          killedIn[CrashOp::Delete], between, tails);
  }
};

QTEST_GUILESS_MAIN(CrashKillTest)
#include "test_crashkill.moc"
