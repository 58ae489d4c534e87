/*
 * Compiles the search text once into folded byte parts and a regular expression, then runs it over
 * the journal's records. SearchJournal gives slices of the range to threads that share the pattern
 * and fill separate result vectors, and joins these in file order. Rows with shown texts are then
 * decided again with the regular expression. The record bytes must stay in place and unchanged
 * until it returns.
 */
#include "logbook/JournalSearch.h"

#include "platform/CodePage.h"
#include "platform/RecordFile.h"

#include <algorithm>
#include <thread>

namespace {

// Folded bytes are held as 0 to 255, so -1 cannot equal a character.
constexpr short kAnyOne = -1;

// Below this many records one thread searches; above, the machine's cores share the work.
constexpr qint64 kRecordsPerThread = 200000;

QString ShownPattern(const QString& text) {
  QString re;
  for (const QChar c : text) {
    if (c == u'*') re += QStringLiteral(".*");
    else if (c == u'?') re += u'.';
    else re += QRegularExpression::escape(QString(c));
  }
  return re;
}

bool QslMatches(const char* record, QslFilter qsl) {
  switch (qsl) {
    case QslFilter::Confirmed: return RecordConfirmed(record);
    case QslFilter::Unconfirmed: return !RecordConfirmed(record);
    case QslFilter::All: break;
  }
  return true;
}

// The callsign must stay first: a search that is not wide tests just the first entry.
constexpr JournalColumn kWideFields[] = {colCallsign, colName, colQth, colNote};

}  // namespace

TextPattern::TextPattern(const QString& text)
    : m_fold(Cp1251FoldTable()),
      m_shown(ShownPattern(text), QRegularExpression::CaseInsensitiveOption |
                                      QRegularExpression::DotMatchesEverythingOption) {
  // For `*R?3*` the leading star finds this part still empty and opens no other; the part becomes
  // r, any, 3, and the empty one opened by the last star is removed below. A lone `*` leaves no
  // parts, which matches even an empty field.
  m_segments.emplace_back();
  for (const char32_t c : text.toUcs4()) {
    if (c == U'*') {
      if (!m_segments.back().empty()) m_segments.emplace_back();
      m_empty = false;
    } else if (c == U'?') {
      m_segments.back().push_back(kAnyOne);
      m_empty = false;
    } else {
      unsigned char b = 0;
      // A character without a code still adds a filler element; matchesField refuses the pattern
      // before comparing it.
      if (!EncodeCp1251Char(c, &b)) m_storable = false;
      m_segments.back().push_back(short(m_fold[b]));
      m_empty = false;
    }
  }
  // A field contains the text: a `*` at either end adds nothing.
  if (m_segments.back().empty()) m_segments.pop_back();
}

// Returns the position just past the first match at or after `from`, or -1. `seg` must not be
// empty, as seg[0] is read; the constructor sees to that.
int TextPattern::findSegment(const std::vector<short>& seg, const unsigned char* s, int n,
                             int from) const {
  const int m = int(seg.size());
  const short first = seg[0];
  for (int i = from; i + m <= n; ++i) {
    if (first != kAnyOne && m_fold[s[i]] != first) continue;
    int j = 1;
    while (j < m && (seg[size_t(j)] == kAnyOne || m_fold[s[i + j]] == seg[size_t(j)])) ++j;
    if (j == m) return i + m;
  }
  return -1;
}

bool TextPattern::matchesBytes(const unsigned char* s, int n) const {
  // Each part at its first place after the part before: taking the first place never loses a
  // match, since what follows a part may be anywhere after it.
  int at = 0;
  for (const std::vector<short>& seg : m_segments) {
    // Going on from the end keeps parts from overlapping: `aa*a` fails on "aa", where the second
    // part starts at 2.
    at = findSegment(seg, s, n, at);
    if (at < 0) return false;
  }
  return true;
}

bool TextPattern::matchesField(const char* field, int capacity) const {
  if (m_empty) return true;
  if (!m_storable) return false;
  return matchesBytes(reinterpret_cast<const unsigned char*>(field + 1),
                      TextFieldLength(field, capacity));
}

bool TextPattern::matchesText(const QString& shown) const {
  if (m_empty) return true;
  return m_shown.match(shown).hasMatch();
}

bool RecordMatches(const char* record, const TextPattern& pattern, const JournalQuery& query) {
  if (!QslMatches(record, query.qsl)) return false;
  if (pattern.empty()) return true;
  const int fields = query.wide ? 4 : 1;
  for (int i = 0; i < fields; ++i) {
    const JournalField& f = kJournalLayout[size_t(kWideFields[i])];
    if (pattern.matchesField(record + f.offset, f.capacity)) return true;
  }
  return false;
}

std::vector<int> SearchJournal(const char* records, qint64 count, const JournalQuery& query,
                               const std::map<qint64, JournalTexts>& shown) {
  const TextPattern pattern(query.text);
  auto scan = [&](qint64 from, qint64 to, std::vector<int>* out) {
    for (qint64 r = from; r < to; ++r) {
      // The records are far apart for the caches: ask for the ones a few steps ahead.
      if (r + 16 < to) __builtin_prefetch(records + (r + 16) * kJournalRecordSize + 24);
      if (RecordMatches(records + r * kJournalRecordSize, pattern, query)) out->push_back(int(r));
    }
  };

  // 450000 records give 2 threads if the cores allow; 100000 give 0, raised to 1. An unknown core
  // count is reported as 0, hence qMax.
  const int threads = int(std::clamp<qint64>(count / kRecordsPerThread, 1,
                                             qMax(1u, std::thread::hardware_concurrency())));
  std::vector<std::vector<int>> parts(static_cast<size_t>(threads));
  std::vector<std::thread> workers;
  // Neighbouring slices compute their common edge alike, so rounding neither skips nor repeats a
  // record.
  for (int i = 1; i < threads; ++i)
    workers.emplace_back(scan, count * i / threads, count * (i + 1) / threads, &parts[size_t(i)]);
  scan(0, count / threads, &parts[0]);
  for (std::thread& w : workers) w.join();
  std::vector<int> found;
  // Joined in slice order, the numbers ascend, as lower_bound below requires.
  for (const auto& p : parts) found.insert(found.end(), p.begin(), p.end());

  // Rows changed in this session are matched by the texts they show.
  for (const auto& [r, texts] : shown) {
    if (r < 0 || r >= count) continue;
    // The QSL state still comes from the stored bytes; just the text test uses what is shown.
    bool match = QslMatches(records + r * kJournalRecordSize, query.qsl);
    if (match && !pattern.empty()) {
      match = false;
      for (int i = 0; i < (query.wide ? 4 : 1); ++i)
        match = match || pattern.matchesText(texts[size_t(kWideFields[i])]);
    }
    // The position serves both changes and keeps the order: with 2 and 7 found, a matching row 5
    // goes in before 7.
    const auto at = std::lower_bound(found.begin(), found.end(), int(r));
    const bool listed = at != found.end() && *at == int(r);
    if (match && !listed) found.insert(at, int(r));
    if (!match && listed) found.erase(at);
  }
  return found;
}
