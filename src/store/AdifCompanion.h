#pragma once
#include "adif/AdifRecord.h"
#include "platform/FileUnit.h"
#include "qso/Qso.h"
#include "store/JournalRecord.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <array>
#include <functional>

// The companion store, Data/journal.companion: what journal.dat cannot hold of a QSO (mode,
// grid square, seconds, exact frequency, full texts, the fields of other programs), kept so
// that an exported QSO goes out as it came in.
//
// A row belongs to one journal record, found by the record's stored date, time and callsign
// and its occurrence number (how many records before it have the same three texts). It keeps
// the ADIF fields that the record alone does not give back, and a fingerprint of each of the
// record's fields as they were when the row was written: a field the row keeps for a journal
// column (NAME for the name, FREQ and BAND for the frequency, ...) is used only while that
// column is unchanged, so an edited QSO exports what the journal now says. Fields that belong
// to no column (MODE, GRIDSQUARE, ...) are always used.
//
// The file: a header line, then self-checking entries (a mark, a length and a 64-bit check
// of the content), one per row, in journal order. Rows are appended (import, add) and flushed
// to the disk; a change to rows already there (edit, delete) rewrites the file through a
// temporary file, flush and rename. A damaged entry is skipped, and reading goes on at the
// next good one. Nothing here ever touches journal.dat, and every failure is reported as
// text, never as a stop: the journal is the record of the QSOs, the companion only adds to it.

// The most the fields of one row may hold (ADI text bytes): a longer entry would not be read
// back, so none is written.
inline constexpr qsizetype kMaxCompanionFields = (qsizetype(16) << 20) - 1024;

// 64-bit check of bytes, the same on every machine (it is stored).
quint64 StableHash(QByteArrayView bytes, quint64 seed = 0);

// Fingerprints of a record's ten fields (the characters each holds, the QSL flag).
using ColumnPrints = std::array<quint32, kJournalColumns>;
ColumnPrints RecordPrints(const char* record);
// One of them.
quint32 ColumnPrint(const char* record, int column);

struct CompanionRow {
  QByteArray date, time, call;  // the record's stored texts, Windows-1251
  quint32 occurrence = 0;
  quint32 hint = 0;  // the record's index when the row was written; never below its index now
  ColumnPrints prints{};
  // ADI text, UTF-8, lengths in bytes; a field of length 0 means "write no such field".
  QByteArray fields;
};

// A row for `record` (at `index`, its `occurrence`) keeping `fields`.
CompanionRow MakeCompanionRow(const char* record, qint64 index, quint32 occurrence, const QByteArray& fields);
// Whether the row belongs to a record with these stored texts.
bool RowMatches(const CompanionRow& row, const char* record);
// Hash of a record's date, time and callsign, for finding its row.
quint64 RecordKey(const char* record);
quint64 RowKey(const CompanionRow& row);

// ---- The fields ----

// The fields of `qso` that `derived` (the fields its journal record gives) lacks or has
// otherwise, and an empty field for each field of `derived` that `qso` does not have; into
// `out`, which is emptied first.
void CompanionFields(const AdifRecord& qso, const AdifRecord& derived, QByteArray& out);
QByteArray CompanionFields(const AdifRecord& qso, const AdifRecord& derived);

// The first non-empty value of `name` among a row's fields (what an export takes of a field
// that belongs to no journal column); empty for none.
QByteArrayView CompanionFieldValue(QByteArrayView fields, QByteArrayView name);

// A row's fields with `name` (capitals) set to `value`: in place where the row has it, else
// at the end.
QByteArray WithCompanionField(QByteArrayView fields, QByteArrayView name, QByteArrayView value);

// `out` becomes the fields to export: `derived` with the row's fields put in (see above);
// `now` are the fingerprints of the record as it is.
void MergeCompanion(const AdifRecord& derived, const CompanionRow& row, const ColumnPrints& now, AdifRecord& out);
// The same for the stored `record`, whose fingerprints are made only for the columns the row
// keeps a field of (most rows keep a few).
void MergeCompanion(const AdifRecord& derived, const CompanionRow& row, const char* record, AdifRecord& out);

// ---- The file ----

QString CompanionFilePath();  // AppDir + "/Data/journal.companion"
QString CompanionTempPath();

// The first bytes of every companion file.
QByteArray CompanionFileHeader();

// Rows in file order.
class CompanionReader {
 public:
  // False, with problem() saying why, when the file is missing (problem() empty then) or is
  // not a companion file.
  bool open(const QString& path = CompanionFilePath());
  bool next(CompanionRow& row);
  qint64 damaged() const { return m_damaged; }  // entries skipped
  const QString& problem() const { return m_problem; }

 private:
  bool fill(qint64 want);
  void release();
  // The entries after the header: mapped, or the part read so far.
  QByteArrayView bytes() const { return m_mapped.isNull() ? QByteArrayView(m_buf) : m_mapped; }
  QFile m_file;
  QByteArray m_buf;
  QByteArrayView m_mapped;
  qint64 m_released = 0;  // the pages before it are given back (mapped)
  qint64 m_pos = 0;
  bool m_eof = false;
  qint64 m_damaged = 0;
  QString m_problem;
};

// The bytes of one entry.
QByteArray CompanionEntry(const CompanionRow& row);
// The same appended to `out`, with `hint` in place of the row's own where it is not -1.
void AppendCompanionEntry(QByteArray& out, const CompanionRow& row, qint64 hint = -1);
// The same for MakeCompanionRow(record, index, occurrence, fields), appended to `out` at once.
void AppendCompanionEntry(QByteArray& out, const char* record, qint64 index, quint32 occurrence,
                          QByteArrayView fields);
// The same with the record's fingerprints already known.
void AppendCompanionEntry(QByteArray& out, const char* record, const ColumnPrints& prints, qint64 index,
                          quint32 occurrence, QByteArrayView fields);

// Appends entries (CompanionEntry bytes) and flushes them to the disk. A file that is not a
// companion file is moved aside to "journal.companion.damaged" first. Empty on success, else
// what went wrong.
QString AppendCompanionEntries(const QByteArray& entries);
// The same as a step of `unit` (the file moved aside now, the entries written at its commit).
QString AddCompanionEntries(FileUnit& unit, const QByteArray& entries);
// The same for `entries` that begin with kCompanionHeaderRoom bytes of room: a new file gets
// its header there and is written in one step, with one flush. The bytes are used where they
// are, so `entries` must stay unchanged until the unit is done.
inline constexpr qsizetype kCompanionHeaderRoom = 16;
QString AddCompanionEntriesAfterRoom(FileUnit& unit, QByteArray& entries);

// ---- Keeping it in step with the journal (called by the window after each change) ----

// The journal as the window holds it: its number of records and the stored bytes of each.
struct JournalView {
  qint64 count = 0;
  std::function<const char*(qint64 index)> recordAt;
};

// Records before `index` with the same stored date, time and callsign as `record`.
quint32 OccurrenceBefore(const JournalView& journal, qint64 index, const char* record);

// Each returns an empty text, or what went wrong, and changes the companion alone.
//
// After a record was added as the journal's last (journal.count - 1): keeps the radio's mode
// for it. An empty mode keeps nothing.
QString CompanionAfterAdd(const JournalView& journal, const AdifMode& mode);
// The same keeping `fields` (ADI text, as CompanionFields gives it); none keeps nothing.
QString CompanionAfterAdd(const JournalView& journal, const QByteArray& fields);
// After record `index` was edited; `before` is its stored bytes before the change. Only a
// change of date, time or callsign touches the store (the row follows its record).
QString CompanionAfterEdit(const JournalView& journal, qint64 index, const char* before);
// After record `index` was deleted; `journal` is the journal without it, `deleted` its bytes.
QString CompanionAfterDelete(const JournalView& journal, qint64 index, const char* deleted);

// The same as steps of `unit`, which also carries the journal's change: the companion's new
// content is prepared now and takes effect with the journal's at the unit's commit. An empty
// text when the companion could be prepared (or has nothing to change), else why not.
QString CompanionAfterAdd(FileUnit& unit, const JournalView& journal, const AdifMode& mode);
QString CompanionAfterAdd(FileUnit& unit, const JournalView& journal, const QByteArray& fields);
QString CompanionAfterEdit(FileUnit& unit, const JournalView& journal, qint64 index, const char* before);
QString CompanionAfterDelete(FileUnit& unit, const JournalView& journal, qint64 index, const char* deleted);
