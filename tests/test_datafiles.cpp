// Data files that stay where the user put them: every operation that replaces a data file
// (a journal delete, a frequency delete, a category save, a restore) on a data file that is a
// symbolic link to a file in another folder. The link stays a link, the file it points to gets
// the new content and keeps its owner, group and mode, and no temporary file is left.
#include "backup/Backup.h"
#include "fixtures/FileBytes.h"
#include "fixtures/TempAppDir.h"
#include "freqdb/FreqFile.h"
#include "store/JournalFile.h"
#include "platform/Clock.h"
#include "platform/RecordFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

enum class Operation { JournalDelete, FreqDelete, CategorySave, Restore };

struct Case {
  Operation op;
  const char* file;  // in Data/
};

// Journal records as the program stores them (a one-letter callsign, every other byte 0), so
// that a rewrite keeps their bytes.
QByteArray JournalRecords(int n, char base) {
  QByteArray all;
  for (int i = 0; i < n; ++i) {
    QByteArray r(kJournalRecordSize, '\0');
    r[24] = 1;
    r[25] = char(base + i);
    all += r;
  }
  return all;
}

struct FileMeta {
  uid_t uid;
  gid_t gid;
  mode_t mode;
};
FileMeta MetaOf(const QString& path) {
  struct stat st {};
  ::stat(QFile::encodeName(path).constData(), &st);
  return {st.st_uid, st.st_gid, mode_t(st.st_mode & 07777)};
}

}  // namespace

class DataFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void replaceKeepsTheLink_data();
  void replaceKeepsTheLink();
  void linkChainAndDanglingLink();
};

void DataFilesTest::replaceKeepsTheLink_data() {
  QTest::addColumn<int>("op");
  QTest::addColumn<QString>("file");
  QTest::addColumn<bool>("relative");
  const Case cases[] = {
      {Operation::JournalDelete, "journal.dat"},
      {Operation::FreqDelete, "freq.dat"},
      {Operation::CategorySave, "freq.cat"},
      {Operation::Restore, "journal.dat"},
      {Operation::Restore, "freq.cat"},
  };
  const char* names[] = {"journal delete", "freq delete", "category save", "restore"};
  for (const Case& c : cases)
    for (bool relative : {false, true})
      QTest::addRow("%s, %s, %s link", names[int(c.op)], c.file, relative ? "relative" : "absolute")
          << int(c.op) << QString::fromLatin1(c.file) << relative;
}

void DataFilesTest::replaceKeepsTheLink() {
  QFETCH(int, op);
  QFETCH(QString, file);
  QFETCH(bool, relative);
  TempAppDir dir;
  QTemporaryDir elsewhere;  // a synced folder, another disk
  const QString app = dir.path();
  QDir(app).mkpath("Data");
  const QString link = app + "/Data/" + file;
  const QString target = elsewhere.path() + "/my-" + file;
  const QString linkText =
      relative ? QDir(app + "/Data").relativeFilePath(target) : target;

  // The file the link points to holds what the operation starts from.
  QByteArray before, expected;
  switch (Operation(op)) {
    case Operation::JournalDelete:
      before = JournalRecords(3, 'a');
      expected = JournalRecords(2, 'a');
      break;
    case Operation::FreqDelete:
    case Operation::CategorySave:
    case Operation::Restore:
      break;
  }
  PutBytes(target, before);
  QVERIFY(QFile::link(linkText, link));

  const bool root = ::geteuid() == 0;
  if (root) QCOMPARE(::chown(QFile::encodeName(target).constData(), 1234, 2345), 0);
  QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0640), 0);
  const FileMeta meta = MetaOf(target);

  switch (Operation(op)) {
    case Operation::JournalDelete:
      QCOMPARE(RewriteJournal(before.constData(), 2), JournalFailure::None);
      break;
    case Operation::FreqDelete: {
      // Three records added through the link, the middle one deleted.
      for (const char* f : {"7 000.000", "7 040.000", "7 100.000"})
        QCOMPARE(AppendFreqRecord(u"CW"_s, FreqRow{QString::fromLatin1(f), u"CW"_s, u"x"_s}),
                 FreqFailure::None);
      const QByteArray all = Bytes(target);
      expected = all.left(kFreqRecordSize) + all.mid(2 * kFreqRecordSize);
      bool removed = false;
      QCOMPARE(DeleteFreqRecord(u"CW"_s, FreqRow{u"7 040.000"_s, u"CW"_s, u"x"_s}, nullptr,
                                &removed),
               FreqFailure::None);
      QVERIFY(removed);
      break;
    }
    case Operation::CategorySave: {
      QString error;
      QVERIFY2(SaveFreqCategories({u"DX"_s, u"Местные"_s}, &error), qPrintable(error));
      expected = "DX\r\n" + ToCp1251(u"Местные"_s) + "\r\n";
      break;
    }
    case Operation::Restore: {
      SetUtcNowOverride([] { return QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC); });
      expected = "restored bytes";
      PutBytes(target, expected);
      QVERIFY(MakeBackup().ok);
      PutBytes(target, "later bytes");
      SetUtcNowOverride([] { return QDateTime(QDate(2024, 5, 1), QTime(9, 5), Qt::UTC); });
      const BackupOutcome out = RestoreBackup(app + "/BakUp/2024-05-01_090000");
      SetUtcNowOverride({});
      QVERIFY2(out.ok, qPrintable(out.reason));
      break;
    }
  }

  const QFileInfo info(link);
  QVERIFY2(info.isSymLink(), "the link was replaced by a file");
  QCOMPARE(QFile::symLinkTarget(link), QFileInfo(target).absoluteFilePath());
  QCOMPARE(Bytes(target), expected);
  const FileMeta after = MetaOf(target);
  QCOMPARE(after.mode, meta.mode);
  QCOMPARE(after.uid, meta.uid);
  QCOMPARE(after.gid, meta.gid);
  // Nothing of the replace is left, neither beside the file nor in Data.
  QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden),
           QStringList{"my-" + file});
  QCOMPARE(QDir(app + "/Data").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot |
                                          QDir::System),
           QStringList{file});
}

void DataFilesTest::linkChainAndDanglingLink() {
  TempAppDir dir;
  QTemporaryDir elsewhere;
  QDir(dir.path()).mkpath("Data");
  const QString link = dir.path() + "/Data/journal.dat";
  const QString middle = elsewhere.path() + "/middle.dat";
  const QString target = elsewhere.path() + "/sub/journal.dat";
  QDir(elsewhere.path()).mkpath("sub");
  QVERIFY(QFile::link("sub/journal.dat", middle));
  QVERIFY(QFile::link(middle, link));
  // A chain of links ends at the file; a link to a file not yet made names where it will be.
  QCOMPARE(ResolvedDataPath(link), target);
  const QByteArray rec = JournalRecords(1, 'q');
  QCOMPARE(RewriteJournal(rec.constData(), 1), JournalFailure::None);
  QVERIFY(QFileInfo(link).isSymLink());
  QVERIFY(QFileInfo(middle).isSymLink());
  QCOMPARE(Bytes(target), rec);
  // A plain path is itself.
  QCOMPARE(ResolvedDataPath(target), target);
}

QTEST_MAIN(DataFilesTest)
#include "test_datafiles.moc"
