// The backup of a journal of a million QSOs (342 MB) against a plain copy of the same file with
// a flush: the copy that Marlox makes (reflink, else copy_file_range, else read and write), its
// temporary folder, rename and folder flushes, and the check at a close whether anything
// changed since the newest backup.
//
//   bench_backup [RECORDS] [RUNS]   (defaults 1000000 and 5), in a folder under /var/tmp
#include "backup/Backup.h"
#include "store/JournalRecord.h"
#include "platform/AppDir.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

double Ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The naive way: read and write 1 MiB at a time, then fsync.
bool PlainCopy(const QByteArray& from, const QByteArray& to) {
  const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
  const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (in < 0 || out < 0) return false;
  std::vector<char> buf(size_t(1) << 20);
  for (;;) {
    const ssize_t r = ::read(in, buf.data(), buf.size());
    if (r <= 0) break;
    if (::write(out, buf.data(), size_t(r)) != r) return false;
  }
  const bool ok = ::fsync(out) == 0;
  ::close(in);
  ::close(out);
  return ok;
}

// Drops the file's pages from the cache, so that both ways read from the disk alike.
void Uncache(const QByteArray& path) {
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::fdatasync(fd);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const qint64 records = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
  const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 5;
  QTemporaryDir dir(QStringLiteral("/var/tmp/bench_backup-XXXXXX"));
  AppDir = dir.path();
  QDir(dir.path()).mkpath(QStringLiteral("Data"));
  const QByteArray journal = QFile::encodeName(dir.path() + QStringLiteral("/Data/journal.dat"));
  {
    QFile f(QString::fromLocal8Bit(journal));
    if (!f.open(QIODevice::WriteOnly)) return 1;
    QByteArray chunk(kJournalRecordSize * 1000, '\0');
    for (qint64 i = 0; i < chunk.size(); ++i) chunk[i] = char('A' + i % 26);
    for (qint64 n = 0; n < records; n += 1000) f.write(chunk);
  }
  std::printf("journal: %lld records, %.1f MB, file system of %s\n", records,
              double(records) * kJournalRecordSize / 1e6, qPrintable(dir.path()));

  qint64 second = 0;
  SetUtcNowOverride([&second] {
    return QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC).addSecs(second++);
  });
  std::vector<double> plain, backup, check;
  const QByteArray copy = QFile::encodeName(dir.path() + QStringLiteral("/plain.dat"));
  for (int r = 0; r < runs; ++r) {
    Uncache(journal);
    QElapsedTimer t;
    t.start();
    if (!PlainCopy(journal, copy)) return 1;
    plain.push_back(Ms(t));
    ::unlink(copy.constData());

    Uncache(journal);
    t.start();
    const BackupOutcome out = MakeBackup();
    backup.push_back(Ms(t));
    if (!out.ok) {
      std::printf("backup failed: %s\n", qPrintable(out.reason));
      return 1;
    }
    t.start();
    const bool changed = DataChangedSinceBackup();
    check.push_back(Ms(t));
    if (changed) std::printf("the check saw a change where there was none\n");
    PruneBackups(1);
  }
  const double p = Median(plain), b = Median(backup);
  std::printf("plain copy + fsync: median %.0f ms (min %.0f)\n", p,
              *std::min_element(plain.begin(), plain.end()));
  std::printf("backup:             median %.0f ms (min %.0f), %.2fx the plain copy\n", b,
              *std::min_element(backup.begin(), backup.end()), b / p);
  std::printf("change check:       median %.3f ms\n", Median(check));
  return 0;
}
