#pragma once
#include "platform/RecordFile.h"

#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstddef>

// One QSO as stored in journal.dat: 342 bytes, nine length-prefixed Windows-1251 texts and the
// QSL flag. The grid's ten columns follow the fields in file order.

enum JournalColumn : int {
  colDate, colTime, colFrequency, colCallsign, colName, colRst1, colRst2, colQth, colQsl, colNote,
  kJournalColumns
};

struct JournalField {
  int offset;
  int capacity;  // characters of a text field; 0 for the QSL flag byte
  constexpr int size() const { return capacity == 0 ? 1 : capacity + 1; }
};

inline constexpr int kJournalRecordSize = 342;

inline constexpr std::array<JournalField, kJournalColumns> kJournalLayout = {{
    {0, 8},     // Date
    {9, 5},     // Time
    {15, 8},    // Frequency
    {24, 10},   // Callsign
    {35, 25},   // Name
    {61, 3},    // Rst1
    {65, 3},    // Rst2
    {69, 15},   // Qth
    {85, 0},    // QslConfirmed
    {86, 255},  // Note
}};

constexpr bool JournalLayoutIsTight() {
  int at = 0;
  for (const JournalField& f : kJournalLayout) {
    if (f.offset != at) return false;
    at += f.size();
  }
  return at == kJournalRecordSize;
}
static_assert(JournalLayoutIsTight(), "journal fields must follow each other and fill 342 bytes");

// Room for records kept beyond a journal of `count` records when it is loaded, so that adding
// does not move the whole journal.
constexpr qint64 JournalSpareRecords(qint64 count) { return count / 4 + 1024; }

struct JournalRecord {
  std::array<char, kJournalRecordSize> bytes{};
};

// The characters a text field of a stored record holds (Windows-1251, as stored).
inline QByteArrayView JournalFieldChars(const char* record, int column) {
  const JournalField& f = kJournalLayout[size_t(column)];
  return QByteArrayView(record + f.offset + 1, TextFieldLength(record + f.offset, f.capacity));
}

// The ten texts of a grid row.
using JournalTexts = std::array<QString, kJournalColumns>;

inline const QString kYesQsl = QStringLiteral("Yes QSL");
inline const QString kNoQsl = QStringLiteral("No QSL");

// Record to the texts of a grid row. Any QSL byte but 0 reads as confirmed.
JournalTexts UnpackRecord(const char* record);
// One column of it, for a grid that decodes only the cells it shows.
QString UnpackField(const char* record, int column);
inline bool RecordConfirmed(const char* record) { return record[kJournalLayout[colQsl].offset] != 0; }

// Texts to a record: each text cut to its field (a day.month.year date that does not fit keeps
// the year's last two digits), the unused bytes 0, the QSL byte 1 or 0.
JournalRecord PackRecord(const JournalTexts& texts, bool confirmed);

// The date text as the Date field keeps it: "14.12.2024" becomes "14.12.24"; a date that
// fits, or any other text, is left for the ordinary cut.
QString DateForField(const QString& date);

// Rewrites `record` in place so that it holds what a reader takes from it, as PackRecord would
// store it: length bytes larger than their field become the capacity, the QSL byte 0 or 1. The
// bytes after each text, which nothing reads, are kept.
void NormalizeRecord(char* record);

// The entry checks of the record editor, in their order: the field that must not be empty and
// the message shown when it is.
struct EntryCheck {
  JournalColumn column;
  const char* message;  // UTF-8, translated in the context "EntryCheck" at use
};
inline constexpr std::array<EntryCheck, 5> kEntryChecks = {{
    {colCallsign, QT_TRANSLATE_NOOP("EntryCheck", "Не указан позывной корреспондента!")},
    {colRst1, QT_TRANSLATE_NOOP("EntryCheck", "Не указан рапорт корреспондента!")},
    {colRst2, QT_TRANSLATE_NOOP("EntryCheck", "Не указан рапорт оператора!")},
    {colName, QT_TRANSLATE_NOOP("EntryCheck", "Не указано имя корреспондента!")},
    {colQth, QT_TRANSLATE_NOOP("EntryCheck", "Не указан QTH корреспондента!")},
}};
// Index into kEntryChecks of the first empty field; -1 when all five hold text (blanks count).
// For a QSO being edited, `before` is what it held: a field that came empty (an imported QSO
// without a name or QTH) may stay empty; one that held text must not be emptied.
int FirstMissingEntry(const JournalTexts& texts, const JournalTexts* before = nullptr);
