#include "platform/FileUnit.h"

#include "platform/AppDir.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr char kMagic[] = "MARLOXINTENT1";
constexpr int kCheckSize = 20;  // SHA-1 of what comes before it

QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }
QString SystemText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }
QByteArray Native(const QString& path) { return QFile::encodeName(path); }

QString DataFolder() { return AppPath(u"/Data"_s); }
QString IntentTemp() { return FileUnitIntentPath() + u".tmp"_s; }

qint64 SizeOf(const QString& path) {
  struct stat st {};
  if (::stat(Native(path).constData(), &st) != 0) return -1;
  return qint64(st.st_size);
}

// Writes `bytes` at `offset` of `path`, creating it when missing, and flushes it.
std::optional<FileStep> WriteAt(const QString& path, qint64 offset, const QByteArray& bytes) {
  RecordFile f(1);
  if (FileExists(path) ? !f.open(path) : !f.create(path)) return FileStep::Open;
  if (!f.seek(offset)) return FileStep::Seek;
  if (!bytes.isEmpty() && !f.write(bytes.constData(), bytes.size())) return FileStep::Write;
  if (!f.sync()) return FileStep::Sync;
  if (!f.close()) return FileStep::Close;
  return std::nullopt;
}

// Gives a file back its old size and the old bytes at `offset`; a file that did not exist goes.
std::optional<FileStep> UndoWrite(const QString& path, qint64 offset, qint64 oldSize,
                                  const QByteArray& oldBytes) {
  if (oldSize < 0) {
    if (::unlink(Native(path).constData()) != 0 && errno != ENOENT) return FileStep::Write;
    return std::nullopt;
  }
  RecordFile f(1);
  if (!f.open(path)) return FileStep::Open;
  if (!f.truncate(oldSize)) return FileStep::Truncate;
  if (!oldBytes.isEmpty() && (!f.seek(offset) || !f.write(oldBytes.constData(), oldBytes.size())))
    return FileStep::Write;
  if (!f.sync()) return FileStep::Sync;
  if (!f.close()) return FileStep::Close;
  return std::nullopt;
}

// The intent as stored: the steps, then a check of them.
struct Stored {
  qint8 kind;
  QString path, temp;
  qint64 offset, oldSize;
  QByteArray oldBytes;
};

QByteArray Encode(const std::vector<Stored>& steps) {
  QByteArray body;
  {
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out.writeRawData(kMagic, int(sizeof kMagic - 1));
    out << quint32(steps.size());
    for (const Stored& s : steps) out << s.kind << s.path << s.temp << s.offset << s.oldSize << s.oldBytes;
  }
  return body + QCryptographicHash::hash(body, QCryptographicHash::Sha1);
}

std::optional<std::vector<Stored>> Decode(const QByteArray& bytes) {
  if (bytes.size() < kCheckSize) return std::nullopt;
  const QByteArray body = bytes.chopped(kCheckSize);
  if (QCryptographicHash::hash(body, QCryptographicHash::Sha1) != bytes.right(kCheckSize) ||
      !body.startsWith(kMagic))
    return std::nullopt;
  QDataStream in(body.mid(int(sizeof kMagic - 1)));
  in.setVersion(QDataStream::Qt_6_0);
  quint32 n = 0;
  in >> n;
  std::vector<Stored> steps;
  for (quint32 i = 0; i < n && in.status() == QDataStream::Ok; ++i) {
    Stored s{};
    in >> s.kind >> s.path >> s.temp >> s.offset >> s.oldSize >> s.oldBytes;
    steps.push_back(s);
  }
  if (in.status() != QDataStream::Ok) return std::nullopt;
  return steps;
}

// The intent in place and on the disk, with the folders of the temporary files it names (their
// names must be there before anything counts on them).
std::optional<FileStep> WriteIntent(const QByteArray& bytes, const QSet<QString>& folders) {
  {
    RecordFile f(1);
    if (!f.create(IntentTemp(), 0644)) return FileStep::Create;
    if (!f.write(bytes.constData(), bytes.size())) {
      QFile::remove(IntentTemp());
      return FileStep::Write;
    }
    if (!f.sync() || !f.close()) {
      QFile::remove(IntentTemp());
      return FileStep::Sync;
    }
  }
  for (const QString& folder : folders)
    if (folder != DataFolder() && !SyncFolderStep(folder)) return FileStep::SyncFolder;
  if (!RenameFileStep(IntentTemp(), FileUnitIntentPath())) {
    QFile::remove(IntentTemp());
    return FileStep::Rename;
  }
  if (!SyncFolderStep(DataFolder())) return FileStep::SyncFolder;
  return std::nullopt;
}

bool RemoveIntent() {
  if (::unlink(Native(FileUnitIntentPath()).constData()) != 0 && errno != ENOENT) return false;
  return SyncFolderStep(DataFolder());
}

}  // namespace

QString FileUnitIntentPath() { return AppPath(u"/Data/journal.intent"_s); }

FileUnit::~FileUnit() {
  if (!m_committed) removeTemps();
}

void FileUnit::removeTemps() {
  const int saved = errno;
  for (const Step& s : m_steps)
    if (s.kind == Step::Replace) QFile::remove(s.temp);
  errno = saved;
}

bool FileUnit::fail(FileStep step, const QString& path) {
  m_failed = step;
  m_reason = SystemText(errno);
  m_failedPath = Shown(path);
  return false;
}

bool FileUnit::replace(const QString& path, const QString& temp, const QString& folder,
                       int recordSize, int mode,
                       const std::function<bool(RecordFile&)>& writeRecords) {
  PreparedReplacement p;
  if (const auto failed = PrepareReplacement(path, temp, folder, recordSize, mode, writeRecords, &p))
    return fail(*failed, p.temp.isEmpty() ? temp : p.temp);
  m_steps.push_back({Step::Replace, p.path, p.temp});
  return true;
}

void FileUnit::replacePrepared(const QString& path, const QString& temp) {
  m_steps.push_back({Step::Replace, path, temp});
}

void FileUnit::remove(const QString& path) { m_steps.push_back({Step::Remove, path, {}}); }

void FileUnit::write(const QString& path, qint64 offset, const QByteArray& bytes) {
  Step s{Step::Write, path, {}};
  s.offset = offset;
  s.bytes = bytes;
  m_steps.push_back(s);
}

bool FileUnit::readOld(Step& s) {
  s.oldSize = SizeOf(s.path);
  s.oldBytes.clear();
  if (s.oldSize < 0 || s.offset >= s.oldSize) return true;
  const qint64 n = qMin<qint64>(s.bytes.size(), s.oldSize - s.offset);
  if (n <= 0) return true;
  RecordFile f(1);
  s.oldBytes.resize(n);
  if (!f.open(s.path)) return fail(FileStep::Open, s.path);
  if (!f.seek(s.offset) || !f.read(s.oldBytes.data(), n)) return fail(FileStep::Read, s.path);
  if (!f.close()) return fail(FileStep::Close, s.path);
  return true;
}

void FileUnit::undo(size_t writesDone) {
  // Writes in the reverse order, then the intent, and only then the temporary files: with the
  // intent still there, a missing temporary file would read as a rename made.
  const int saved = errno;
  bool undone = true;
  size_t seen = 0;
  std::vector<const Step*> writes;
  for (const Step& s : m_steps)
    if (s.kind == Step::Write && seen++ < writesDone) writes.push_back(&s);
  for (auto it = writes.rbegin(); it != writes.rend(); ++it)
    if (UndoWrite((*it)->path, (*it)->offset, (*it)->oldSize, (*it)->oldBytes)) undone = false;
  if (undone && RemoveIntent()) removeTemps();
  else m_committed = true;  // the intent and the temporary files stay for the next start
  errno = saved;
}

bool FileUnit::commit() {
  if (m_steps.empty()) return true;
  const bool needIntent = m_steps.size() > 1;
  std::vector<Stored> stored;
  QSet<QString> folders;
  for (Step& s : m_steps) {
    if (s.kind == Step::Write && needIntent && !readOld(s)) return false;
    if (s.kind == Step::Replace) folders.insert(QFileInfo(s.temp).absolutePath());
    stored.push_back({s.kind, s.path, s.temp, s.offset, s.oldSize, s.oldBytes});
  }
  if (needIntent) {
    if (const auto failed = WriteIntent(Encode(stored), folders))
      return fail(*failed, FileUnitIntentPath());
  }
  size_t writes = 0;
  for (const Step& s : m_steps) {
    if (s.kind != Step::Write) continue;
    if (const auto failed = WriteAt(s.path, s.offset, s.bytes)) {
      fail(*failed, s.path);
      // A write that failed once its file was open may have changed part of it: undone with
      // the others. One that could not open or create its file left it as it was.
      const bool touched = *failed != FileStep::Open;
      if (needIntent) undo(writes + (touched ? 1 : 0));
      return false;
    }
    ++writes;
  }
  bool renamed = false;
  for (const Step& s : m_steps) {
    if (s.kind != Step::Replace) continue;
    if (!RenameFileStep(s.temp, s.path)) {
      fail(FileStep::Rename, s.path);
      if (!renamed) undo(writes);
      else m_committed = true;  // the next start makes the remaining renames
      return false;
    }
    renamed = true;
    // A folder that cannot be flushed leaves the change made, as far as this process sees it.
    if (!SyncFolderStep(QFileInfo(s.path).absolutePath())) m_unflushed = true;
  }
  m_committed = true;
  for (const Step& s : m_steps) {
    if (s.kind != Step::Remove) continue;
    if (::unlink(Native(s.path).constData()) != 0 && errno != ENOENT) return fail(FileStep::Write, s.path);
    SyncFolderStep(QFileInfo(s.path).absolutePath());
  }
  if (needIntent && !RemoveIntent()) {
    // A unit of writes alone would be undone by the next start: it counts as not made.
    fail(FileStep::SyncFolder, FileUnitIntentPath());
    if (!renamed) {
      m_committed = false;
      undo(writes);
    }
    return false;
  }
  return true;
}

QString RecoverFileUnit() {
  QFile::remove(IntentTemp());  // never in place: nothing had begun
  const QString path = FileUnitIntentPath();
  if (!FileExists(path)) return QString();
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return u"%1: %2"_s.arg(Shown(path), f.errorString());
  const std::optional<std::vector<Stored>> steps = Decode(f.readAll());
  f.close();
  if (!steps) {
    const QString aside = path + u".damaged"_s;
    QFile::remove(aside);
    QFile::rename(path, aside);
    return QCoreApplication::translate("FileUnit",
        "%1: испорчен, отложен в %2").arg(Shown(path), Shown(aside));
  }
  bool hasReplace = false, renamed = false, hasWrite = false;
  for (const Stored& s : *steps) {
    if (s.kind == 0) {
      hasReplace = true;
      renamed |= !FileExists(s.temp);
    }
    hasWrite |= s.kind == 2;
  }
  const bool forward = hasReplace ? renamed : !hasWrite;
  auto problem = [](const QString& p) { return u"%1: %2"_s.arg(Shown(p), SystemText(errno)); };
  if (forward) {
    for (const Stored& s : *steps) {
      if (s.kind == 0 && FileExists(s.temp)) {
        if (!RenameFileStep(s.temp, s.path)) return problem(s.path);
        SyncFolderStep(QFileInfo(s.path).absolutePath());
      } else if (s.kind == 1) {
        if (::unlink(Native(s.path).constData()) != 0 && errno != ENOENT) return problem(s.path);
      }
    }
  } else {
    for (auto it = steps->rbegin(); it != steps->rend(); ++it)
      if (it->kind == 2 && UndoWrite(it->path, it->offset, it->oldSize, it->oldBytes))
        return problem(it->path);
  }
  if (!RemoveIntent()) return problem(path);
  if (!forward)
    for (const Stored& s : *steps)
      if (s.kind == 0) QFile::remove(s.temp);
  return QString();
}
