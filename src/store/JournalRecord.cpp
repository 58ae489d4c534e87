/*
 * Converts between the fixed 342-byte stored record and the ten grid texts, with kJournalLayout
 * giving every offset and capacity. Unpacking goes column by column through UnpackField, and
 * PackRecord walks the same columns the other way, shortening the date first. The QSL column is a
 * bare flag byte, so each loop treats it apart.
 */
#include "store/JournalRecord.h"

#include "platform/RecordFile.h"

#include <QRegularExpression>
#include <cstring>

JournalTexts UnpackRecord(const char* record) {
  JournalTexts t;
  for (int c = 0; c < kJournalColumns; ++c) t[size_t(c)] = UnpackField(record, c);
  return t;
}

QString UnpackField(const char* record, int column) {
  const JournalField& f = kJournalLayout[size_t(column)];
  if (column == colQsl) return RecordConfirmed(record) ? kYesQsl : kNoQsl;
  return UnpackTextField(record + f.offset, f.capacity);
}

QString DateForField(const QString& date) {
  const int capacity = kJournalLayout[colDate].capacity;
  if (date.size() <= capacity) return date;
  // At most six characters are kept before the year's last two digits, so a rewritten date fits
  // the field's 8.
  static const QRegularExpression dayMonthYear(QStringLiteral("^(\\d{1,2}\\.\\d{1,2}\\.)\\d*(\\d\\d)$"));
  const QRegularExpressionMatch m = dayMonthYear.match(date);
  if (!m.hasMatch()) return date;
  return m.captured(1) + m.captured(2);
}

JournalRecord PackRecord(const JournalTexts& texts, bool confirmed) {
  JournalRecord r;
  for (int c = 0; c < kJournalColumns; ++c) {
    const JournalField& f = kJournalLayout[size_t(c)];
    char* at = r.bytes.data() + f.offset;
    // The flag comes from `confirmed` alone; the text in texts[colQsl] is ignored.
    if (c == colQsl)
      *at = confirmed ? 1 : 0;
    else
      PackTextField(at, f.capacity, c == colDate ? DateForField(texts[size_t(c)]) : texts[size_t(c)]);
  }
  return r;
}

void NormalizeRecord(char* record) {
  // Only what a reader looks at: the bytes after a field's characters are left as they are.
  for (int c = 0; c < kJournalColumns; ++c) {
    const JournalField& f = kJournalLayout[size_t(c)];
    char* at = record + f.offset;
    if (c == colQsl)
      *at = *at != 0 ? 1 : 0;
    else
      *at = char(TextFieldLength(at, f.capacity));
  }
}

// Returns a position in kEntryChecks, not a column: an empty name gives 3, though colName is 4.
int FirstMissingEntry(const JournalTexts& texts, const JournalTexts* before) {
  for (size_t i = 0; i < kEntryChecks.size(); ++i) {
    const size_t c = size_t(kEntryChecks[i].column);
    if (texts[c].isEmpty() && !(before && (*before)[c].isEmpty())) return int(i);
  }
  return -1;
}
