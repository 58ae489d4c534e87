#pragma once
#include <QString>

// Copies the file `from` to the new file `to` (which must not exist), with the source's mode
// and modification time, and flushes the copy to the disk. Shares the data blocks (reflink)
// where the file system can, else lets the kernel copy them (copy_file_range), else reads and
// writes. False with `*reason` on a failure; a partial `to` is removed then.
bool CopyFileFlushed(const QString& from, const QString& to, QString* reason);

// The system's text for errno `err`.
QString ErrnoText(int err);
