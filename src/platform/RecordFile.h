#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

// Files of equal fixed-size records without a header, and the length-prefixed text fields
// inside them. Shared by the journal and the frequency database.

// ---- Text fields: one length byte, then up to `capacity` Windows-1251 characters ----

// Stores `text` cut to `capacity` characters into `field` (capacity + 1 bytes); the bytes
// after the characters become 0.
void PackTextField(char* field, int capacity, const QString& text);

// The field's characters, decoded by table.
QString UnpackTextField(const char* field, int capacity);

int PaddedTextLength(const char* field, int capacity);

// The number of characters a reader takes from the field: the length byte; one larger than the
// capacity (never written by this program) is taken as the text up to the capacity, ending at the
// first NUL, since the bytes beyond a text are the field's padding.
inline int TextFieldLength(const char* field, int capacity) {
  const int len = static_cast<unsigned char>(field[0]);
  return len <= capacity ? len : PaddedTextLength(field, capacity);
}

// ---- Steps of a record file, each of which can fail on its own ----

enum class FileStep { Open, Create, Count, Seek, Read, Write, Truncate, Close, Sync, Rename,
                      SyncFolder };

// Tests: called before every step; a false answer makes the step fail as if the system had
// refused it (nothing of it is done). An empty function removes the hook.
using FileStepHook = std::function<bool(FileStep)>;
void SetFileStepHook(FileStepHook hook);
// The `nth` run of `step` from now on fails (1 = the next); every other step runs.
void SetFileStepFault(FileStep step, int nth);
void ClearFileStepFaults();

// The file and errno of the last step that failed on this thread, for a message that names
// them (empty path: none yet).
struct FileFailure {
  QString path;
  int err = 0;
};
const FileFailure& LastFileFailure();

// One open record file. Every call is one step; false when it failed (errno tells why).
// The handle is closed by close(); the destructor only releases a handle left open after a
// failure, without checking.
class RecordFile {
 public:
  explicit RecordFile(int recordSize) : m_size(recordSize) {}
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  int recordSize() const { return m_size; }
  bool isOpen() const { return m_fd >= 0; }

  // An existing file, for reading and writing.
  bool open(const QString& path);
  // Creates the file, or cuts an existing one to 0 bytes, for reading and writing.
  // `mode` is used for a new file.
  bool create(const QString& path, int mode = 0644);
  // Whole records in the file; an incomplete tail is not counted.
  bool count(qint64* records);
  // Moves to record `index`.
  bool seek(qint64 index);
  // Reads or writes `n` whole records at the current position; a short transfer fails.
  bool read(char* out, qint64 n = 1);
  bool write(const char* data, qint64 n = 1);
  // Cuts the file to `records` whole records.
  bool truncate(qint64 records);
  // Flushes the file's data to the disk.
  bool sync();
  bool close();

  int handle() const { return m_fd; }

 private:
  int m_size;
  int m_fd = -1;
  QString m_path;
};

// Renames `from` over `to` in one step, and flushes a folder's entries to the disk.
bool RenameFileStep(const QString& from, const QString& to);
bool SyncFolderStep(const QString& folder);

// The file a data path stands for: a symbolic link is followed (link by link, so a link to a
// file not yet made still names where it will be); any other path as it is.
QString ResolvedDataPath(const QString& path);

// Gives the file `to` the owner, group, mode and access list of the file `from`, as far as the
// process may set them (a plain user cannot give a file away). Nothing when `from` is missing.
void KeepOwnerAndMode(const QString& from, const QString& to);

// Puts new content in place of `path` so that a failure or a crash leaves either the old file
// or the new one: creates `temp` with `mode`, lets `writeRecords` fill it (false: a write
// failed), flushes and closes it, renames it over `path` and flushes `folder`. On a failure
// before the rename `temp` is removed and `path` is as before. A `path` that is a symbolic
// link stays one: the file it points to is replaced, through a temporary file of `temp`'s
// name beside it, and keeps its owner, group and mode (`mode` is for a new file). Returns the step that failed,
// if any; errno still tells why.
std::optional<FileStep> ReplaceThroughTemp(const QString& path, const QString& temp,
                                           const QString& folder, int recordSize, int mode,
                                           const std::function<bool(RecordFile&)>& writeRecords);

// The same in two halves, for a change of several files made as one: the new content complete
// on the disk in the temporary file (nothing renamed yet), then the rename. `out` names the
// file the rename will replace (its link followed), the temporary file and its folder.
struct PreparedReplacement {
  QString path, temp, folder;
};
std::optional<FileStep> PrepareReplacement(const QString& path, const QString& temp,
                                           const QString& folder, int recordSize, int mode,
                                           const std::function<bool(RecordFile&)>& writeRecords,
                                           PreparedReplacement* out);
// Renames the prepared file over its file and flushes the folder; a failed rename removes it.
std::optional<FileStep> CommitReplacement(const PreparedReplacement& prepared);

// Whether `path` names an existing file.
bool FileExists(const QString& path);
