#pragma once
#include "freqdb/FreqRecord.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The two files of the frequency database in AppDir/Data: freq.dat, the records, and freq.cat,
// the category names. Each operation opens its file, does its work and closes it before it
// returns. A failed step of a freq.dat operation ends it with its own code, which the window
// side turns into the fatal stop; freq.cat failures come back as a text for the general error
// report.

enum class FreqFailure { None, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12 };

// The message of a code (F3's has its own line break); empty for None.
QString FreqFailureText(FreqFailure code);

QString FreqFilePath();      // AppDir + "/Data/freq.dat"
QString FreqTempPath();      // the rewrite of freq.dat is built here
QString FreqCatPath();       // AppDir + "/Data/freq.cat"
QString FreqCatTempPath();   // and the new category list here

// The built-in category, the only entry of the list while no freq.cat exists.
inline const QString kNoCategory = QString::fromUtf8("Без категории");

// Start-up check: an existing freq.dat must open; a missing one is created empty when
// `agreeToCreate` (the question to the user) says yes, otherwise F3.
FreqFailure CheckFreqFile(const std::function<bool()>& agreeToCreate);

// The rows of every record of `category` (exact, byte for byte), in file order.
FreqFailure ListFreqRecords(const QString& category, std::vector<FreqRow>* rows);

// Writes the record just after the last whole record (over an incomplete tail).
FreqFailure AppendFreqRecord(const QString& category, const FreqRow& row);

// Removes the first record whose category and three texts all equal the given ones; nothing
// when none does. The rest keep their order and their bytes. The new content is written to a
// temporary file that replaces freq.dat only once it is on the disk, so a failure or a crash
// leaves either the old file or the new one. `recordsBefore` gets the number of whole records
// the file held, `removed` whether one went.
FreqFailure DeleteFreqRecord(const QString& category, const FreqRow& row,
                             qint64* recordsBefore = nullptr, bool* removed = nullptr);

// Replaces `list` by the lines of freq.cat (ended by CR, LF or CR LF); leaves it as it is when
// there is no freq.cat. False with the reason in `error` when the file cannot be read.
bool LoadFreqCategories(QStringList* list, QString* error);

// Writes `list` to freq.cat, one name a line, each ended by CR LF, through a temporary file.
bool SaveFreqCategories(const QStringList& list, QString* error);

// The file's text to the list's entries, and back.
QStringList SplitCategoryLines(const QByteArray& bytes);
QByteArray JoinCategoryLines(const QStringList& list);
