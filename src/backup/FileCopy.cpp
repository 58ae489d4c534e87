/*
 * Makes a flushed copy of one file, trying the cheapest method first: shared blocks, then a copy
 * inside the kernel, then plain reads and writes. The source's mode and times are applied after
 * the content, and the fsync comes last so that it covers them too. The steps pass failures along
 * in errno, so nothing may disturb it between a failing call and its test.
 */
#include "backup/FileCopy.h"

#include <QFile>
#include <cerrno>
#include <memory>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The kernel's in-place copy, as far as it goes; false with errno when it cannot be used.
bool KernelCopy(int in, int out, off_t size) {
  off_t done = 0;
  while (done < size) {
    const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(size - done), 0);
    // A signal interrupted the call before it copied anything; the same range is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;  // the file got shorter
    done += n;
  }
  return true;
}

bool PlainCopy(int in, int out) {
  // KernelCopy() may have moved both file positions and written part of the data before failing,
  // so the copy starts over from an empty file.
  if (::lseek(in, 0, SEEK_SET) < 0 || ::lseek(out, 0, SEEK_SET) < 0 || ::ftruncate(out, 0) != 0)
    return false;
  static constexpr size_t kChunk = size_t(1) << 20;
  std::unique_ptr<char[]> buf(new char[kChunk]);
  for (;;) {
    const ssize_t r = ::read(in, buf.get(), kChunk);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    if (r == 0) return true;
    // write() may take less than asked: with r = 1000 and a first write of 600, the next pass
    // writes 400 bytes from offset 600.
    for (ssize_t at = 0; at < r;) {
      const ssize_t w = ::write(out, buf.get() + at, size_t(r - at));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      at += w;
    }
  }
}

bool CopyContent(int in, int out, off_t size) {
  // A refusal for whatever reason just leads on to the next method.
  if (::ioctl(out, FICLONE, in) == 0) return true;
  if (KernelCopy(in, out, size)) return true;
  // Across file systems, or where the call is missing: the bytes themselves.
  if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return false;
  return PlainCopy(in, out);
}

}  // namespace

QString ErrnoText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

bool CopyFileFlushed(const QString& from, const QString& to, QString* reason) {
  const QByteArray src = QFile::encodeName(from);
  const QByteArray dst = QFile::encodeName(to);
  const int in = ::open(src.constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    *reason = from + u": "_s + ErrnoText(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(in, &st) != 0) {
    *reason = from + u": "_s + ErrnoText(errno);
    ::close(in);
    return false;
  }
  // O_EXCL makes an existing destination an error instead of overwriting it. It also means that
  // the unlink on failure removes a file created here.
  const int out = ::open(dst.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    *reason = to + u": "_s + ErrnoText(errno);
    ::close(in);
    return false;
  }
  int err = 0;
  if (!CopyContent(in, out, st.st_size) || ::fchmod(out, st.st_mode & 07777) != 0) err = errno;
  // The copy carries the source's time, which tells later whether the source has changed.
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  // The times are set after the writing, which would otherwise move the modification time again.
  if (!err && (::futimens(out, times) != 0 || ::fsync(out) != 0)) err = errno;
  ::close(in);
  // close() can report a delayed write error; an earlier error is kept, being nearer the cause.
  if (::close(out) != 0 && !err) err = errno;
  const bool ok = err == 0;
  if (!ok) {
    *reason = to + u": "_s + ErrnoText(err);
    ::unlink(dst.constData());
  }
  return ok;
}
