#pragma once
#include "platform/RecordFile.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

// One change of several data files made as one (journal.dat and journal.companion; a restore:
// every data file), so that after a crash at any moment the files are all old or all new once
// RecoverFileUnit has run (the window's start and every command-line job run it first).
//
// The order of a commit: every new content is complete on the disk where it does not count yet
// (a temporary file beside its file, written by replace(); an append or an in-place write needs
// nothing); then Data/journal.intent names each step with what undoing it takes (a file's old
// size and the old bytes a write covers) and is flushed; then the writes, each flushed; then the
// renames, in order; then the removals; then the intent goes. The first rename is the point of
// no return. Recovery finds the intent and
// - while every temporary file it names is still there (no rename made), undoes the writes and
//   removes the temporary files: all old;
// - once one of them is gone, makes the remaining renames and removals: all new (the writes
//   were on the disk before the first rename).
// A unit of a single step needs no intent: a rename or one write is made as it stands.
class FileUnit {
 public:
  FileUnit() = default;
  ~FileUnit();  // a unit not committed removes its temporary files
  FileUnit(const FileUnit&) = delete;
  FileUnit& operator=(const FileUnit&) = delete;

  // `path` to be replaced by what `writeRecords` writes into `temp`, which is written now (see
  // PrepareReplacement). On a failure the temporary file is gone and the unit says why.
  bool replace(const QString& path, const QString& temp, const QString& folder, int recordSize,
               int mode, const std::function<bool(RecordFile&)>& writeRecords);
  // `path` to be replaced by `temp`, a file already complete on the disk (a restore's copy).
  void replacePrepared(const QString& path, const QString& temp);
  // `path` to be removed.
  void remove(const QString& path);
  // `bytes` to be written at `offset` of `path` (created when missing).
  void write(const QString& path, qint64 offset, const QByteArray& bytes);

  bool empty() const { return m_steps.empty(); }
  // Makes the change. False when it could not: nothing is changed then (or, where even the
  // undoing failed, the intent stays for the next start to finish), the temporary files are
  // gone, and failedStep(), failedPath() and reason() say what failed.
  bool commit();

  std::optional<FileStep> failedStep() const { return m_failed; }
  const QString& failedPath() const { return m_failedPath; }  // as the system writes it
  const QString& reason() const { return m_reason; }          // the system's words
  QString errorText() const { return m_failedPath + QStringLiteral(": ") + m_reason; }
  // After a commit: a folder could not be flushed after its rename (the change is made).
  bool folderUnflushed() const { return m_unflushed; }

 private:
  struct Step {
    enum Kind : qint8 { Replace, Remove, Write } kind;
    QString path, temp;
    qint64 offset = 0;
    QByteArray bytes;         // what a write puts there
    qint64 oldSize = -1;      // the file's size before a write; -1: it did not exist
    QByteArray oldBytes;      // what the write covers of the old file
  };
  bool fail(FileStep step, const QString& path);
  bool readOld(Step& s);
  void undo(size_t writesDone);
  void removeTemps();

  std::vector<Step> m_steps;
  bool m_committed = false;
  bool m_unflushed = false;
  std::optional<FileStep> m_failed;
  QString m_failedPath, m_reason;
};

QString FileUnitIntentPath();  // AppDir + "/Data/journal.intent"

// Finishes or undoes a change that a crash cut short, and removes the temporary files such a
// change may have left. Empty when there was nothing to do or it went well; else what failed
// (the intent then stays for the next try).
QString RecoverFileUnit();
