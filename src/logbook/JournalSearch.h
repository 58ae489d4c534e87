#pragma once
#include "store/JournalRecord.h"

#include <QRegularExpression>
#include <QString>
#include <map>
#include <vector>

// Finding QSOs in the journal's stored records: the search line's text against the callsign (or
// also name, QTH and note), and the QSL state. The stored Windows-1251 bytes are compared as
// they are, folded to lower case by table, so a million records are searched without decoding.

enum class QslFilter { All, Confirmed, Unconfirmed };

struct JournalQuery {
  QString text;        // as typed; `*` any run of characters, `?` any one character
  bool wide = false;   // name, QTH and note as well as the callsign
  QslFilter qsl = QslFilter::All;
  bool active() const { return !text.isEmpty() || qsl != QslFilter::All; }
};

// The text of a query compiled for matching: a field matches when it contains the text, without
// regard to case (Cyrillic too), wildcards as above.
class TextPattern {
 public:
  explicit TextPattern(const QString& text);
  // A stored text field (length byte, then its characters).
  bool matchesField(const char* field, int capacity) const;
  // A text as shown.
  bool matchesText(const QString& shown) const;
  bool empty() const { return m_empty; }

 private:
  bool matchesBytes(const unsigned char* s, int n) const;
  int findSegment(const std::vector<short>& seg, const unsigned char* s, int n, int from) const;

  // The text split at its `*`: each part must follow the one before, anywhere in the field.
  // A part holds folded bytes and kAnyOne for `?`.
  std::vector<std::vector<short>> m_segments;
  bool m_empty = true;
  bool m_storable = true;  // false: a character no stored field can hold
  const unsigned char* m_fold;
  QRegularExpression m_shown;
};

// Whether record `record` (342 stored bytes) matches.
bool RecordMatches(const char* record, const TextPattern& pattern, const JournalQuery& query);

// The numbers of the matching records among the `count` at `records`, in file order. Rows
// changed in this session keep the texts they show (longer than the file holds) in `shown`;
// those are matched by what they show.
std::vector<int> SearchJournal(const char* records, qint64 count, const JournalQuery& query,
                               const std::map<qint64, JournalTexts>& shown = {});
