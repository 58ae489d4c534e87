#include "platform/RecordFile.h"

#include "platform/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

// ---- Text fields ----

void PackTextField(char* field, int capacity, const QString& text) {
  // One byte per character, so cutting the bytes cuts the characters.
  const QByteArray bytes = ToCp1251(text);
  const int len = int(qMin<qsizetype>(bytes.size(), capacity));
  field[0] = char(static_cast<unsigned char>(len));
  std::memcpy(field + 1, bytes.constData(), size_t(len));
  std::memset(field + 1 + len, 0, size_t(capacity - len));
}

int PaddedTextLength(const char* field, int capacity) {
  const void* nul = std::memchr(field + 1, 0, size_t(capacity));
  return nul ? int(static_cast<const char*>(nul) - (field + 1)) : capacity;
}

QString UnpackTextField(const char* field, int capacity) {
  const int len = TextFieldLength(field, capacity);
  if (len == 0) return QString();
  QString text(len, Qt::Uninitialized);
  DecodeCp1251(field + 1, len, text.data());
  return text;
}

// ---- The test hook ----

namespace {

FileStepHook g_hook;

bool Allowed(FileStep step) {
  if (g_hook && !g_hook(step)) {
    errno = EIO;
    return false;
  }
  return true;
}

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

thread_local FileFailure g_lastFailure;

// A step's outcome; a failure is kept with its file and errno for the message.
bool Noted(bool ok, const QString& path) {
  if (!ok) g_lastFailure = {path, errno};
  return ok;
}

}  // namespace

const FileFailure& LastFileFailure() { return g_lastFailure; }

void SetFileStepHook(FileStepHook hook) { g_hook = std::move(hook); }

void SetFileStepFault(FileStep step, int nth) {
  auto seen = std::make_shared<int>(0);
  SetFileStepHook([step, nth, seen](FileStep s) { return s != step || ++*seen != nth; });
}

void ClearFileStepFaults() { SetFileStepHook({}); }

// ---- The record file ----

RecordFile::~RecordFile() {
  if (m_fd >= 0) ::close(m_fd);
}

bool RecordFile::open(const QString& path) {
  m_path = path;
  if (!Allowed(FileStep::Open)) return Noted(false, m_path);
  m_fd = ::open(Native(path).constData(), O_RDWR | O_CLOEXEC);
  return Noted(m_fd >= 0, m_path);
}

bool RecordFile::create(const QString& path, int mode) {
  m_path = path;
  if (!Allowed(FileStep::Create)) return Noted(false, m_path);
  m_fd = ::open(Native(path).constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  return Noted(m_fd >= 0, m_path);
}

bool RecordFile::count(qint64* records) {
  if (!Allowed(FileStep::Count)) return Noted(false, m_path);
  struct stat st {};
  if (::fstat(m_fd, &st) != 0) return Noted(false, m_path);
  *records = qint64(st.st_size) / m_size;
  return true;
}

bool RecordFile::seek(qint64 index) {
  if (!Allowed(FileStep::Seek)) return Noted(false, m_path);
  return Noted(::lseek(m_fd, off_t(index) * m_size, SEEK_SET) >= 0, m_path);
}

bool RecordFile::read(char* out, qint64 n) {
  if (!Allowed(FileStep::Read)) return Noted(false, m_path);
  size_t want = size_t(n) * size_t(m_size);
  while (want > 0) {
    const ssize_t r = ::read(m_fd, out, want);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return Noted(false, m_path);
    if (r == 0) {  // the file ended inside the records asked for
      errno = EIO;
      return Noted(false, m_path);
    }
    out += r;
    want -= size_t(r);
  }
  return true;
}

bool RecordFile::write(const char* data, qint64 n) {
  if (!Allowed(FileStep::Write)) return Noted(false, m_path);
  size_t left = size_t(n) * size_t(m_size);
  while (left > 0) {
    const ssize_t w = ::write(m_fd, data, left);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return Noted(false, m_path);  // a full disk or a file-size limit ends here
    data += w;
    left -= size_t(w);
  }
  return true;
}

bool RecordFile::truncate(qint64 records) {
  if (!Allowed(FileStep::Truncate)) return Noted(false, m_path);
  return Noted(::ftruncate(m_fd, off_t(records) * m_size) == 0, m_path);
}

bool RecordFile::sync() {
  if (!Allowed(FileStep::Sync)) return Noted(false, m_path);
  return Noted(::fsync(m_fd) == 0, m_path);
}

bool RecordFile::close() {
  if (!Allowed(FileStep::Close)) return Noted(false, m_path);
  const int fd = m_fd;
  m_fd = -1;
  // The descriptor is gone even when close reports an error.
  return Noted(::close(fd) == 0, m_path);
}

bool RenameFileStep(const QString& from, const QString& to) {
  if (!Allowed(FileStep::Rename)) return Noted(false, to);
  return Noted(::rename(Native(from).constData(), Native(to).constData()) == 0, to);
}

bool SyncFolderStep(const QString& folder) {
  if (!Allowed(FileStep::SyncFolder)) return Noted(false, folder);
  const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Noted(false, folder);
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return Noted(ok, folder);
}

namespace {

// Removes `path` without letting the removal change errno, which the caller still reports.
void RemoveKeepingErrno(const QString& path) {
  const int saved = errno;
  QFile::remove(path);
  errno = saved;
}

// Owner, group, mode and access list of the file `st` (read from `from`) onto `fd`; each
// part the process may not set is left as it is.
void CopyOwnership(const QByteArray& from, const struct stat& st, int fd) {
  const int saved = errno;
  if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
    (void)::fchown(fd, uid_t(-1), st.st_gid);  // a member of the group may still keep it
  }
  ::fchmod(fd, st.st_mode & 07777);
  char acl[4096];
  const ssize_t n = ::getxattr(from.constData(), "system.posix_acl_access", acl, sizeof acl);
  if (n > 0) ::fsetxattr(fd, "system.posix_acl_access", acl, size_t(n), 0);
  errno = saved;
}

}  // namespace

QString ResolvedDataPath(const QString& path) {
  QString at = path;
  // A loop of links ends after the system's own limit of steps.
  for (int i = 0; i < 40; ++i) {
    const QFileInfo info(at);
    if (!info.isSymLink()) return at;
    char target[4096];
    const ssize_t n = ::readlink(Native(at).constData(), target, sizeof target - 1);
    if (n <= 0) return at;
    const QString next = QFile::decodeName(QByteArray(target, n));
    at = QDir::isAbsolutePath(next) ? next : QDir::cleanPath(info.absolutePath() + u'/' + next);
  }
  return at;
}

void KeepOwnerAndMode(const QString& from, const QString& to) {
  const QByteArray src = Native(from);
  struct stat st {};
  if (::stat(src.constData(), &st) != 0) return;
  const int fd = ::open(Native(to).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  CopyOwnership(src, st, fd);
  ::close(fd);
}

std::optional<FileStep> PrepareReplacement(const QString& linkPath, const QString& linkTemp,
                                           const QString& linkFolder, int recordSize, int mode,
                                           const std::function<bool(RecordFile&)>& writeRecords,
                                           PreparedReplacement* out) {
  // A symlinked data file: the new content goes beside the file the link points to.
  const QString path = ResolvedDataPath(linkPath);
  QString temp = linkTemp;
  QString folder = linkFolder;
  if (path != linkPath) {
    folder = QFileInfo(path).absolutePath();
    temp = folder + u'/' + QFileInfo(linkTemp).fileName();
  }
  *out = {path, temp, folder};
  std::optional<FileStep> failed;
  {
    RecordFile f(recordSize);
    if (!f.create(temp, mode)) {
      RemoveKeepingErrno(temp);
      return FileStep::Create;
    }
    struct stat old {};
    if (::stat(Native(path).constData(), &old) == 0)
      CopyOwnership(Native(path), old, f.handle());
    else
      ::fchmod(f.handle(), mode_t(mode));  // create's mode passes through the umask
    if (!writeRecords(f)) failed = FileStep::Write;
    else if (!f.sync()) failed = FileStep::Sync;
    else if (!f.close()) failed = FileStep::Close;
  }
  if (failed) RemoveKeepingErrno(temp);  // `path` is still the old file
  return failed;
}

std::optional<FileStep> CommitReplacement(const PreparedReplacement& prepared) {
  if (!RenameFileStep(prepared.temp, prepared.path)) {
    RemoveKeepingErrno(prepared.temp);
    return FileStep::Rename;
  }
  // The rename itself must reach the disk before the change counts as done.
  if (!SyncFolderStep(prepared.folder)) return FileStep::SyncFolder;
  return std::nullopt;
}

std::optional<FileStep> ReplaceThroughTemp(const QString& linkPath, const QString& linkTemp,
                                           const QString& linkFolder, int recordSize, int mode,
                                           const std::function<bool(RecordFile&)>& writeRecords) {
  PreparedReplacement prepared;
  if (const auto failed = PrepareReplacement(linkPath, linkTemp, linkFolder, recordSize, mode,
                                             writeRecords, &prepared))
    return failed;
  return CommitReplacement(prepared);
}

bool FileExists(const QString& path) {
  struct stat st {};
  return ::stat(Native(path).constData(), &st) == 0;
}
