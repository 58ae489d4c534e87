#pragma once
#include "store/AdifCompanion.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <deque>
#include <vector>

// Companion rows beside the journal, matched to records as they come (see AdifCompanion.h):
// rows are in journal order, so the row of record j, if it has one, is among the next few.
// How many rows are looked at ahead of the record (rows of deleted records may lie between).
inline constexpr size_t kRowWindow = 256;

class CompanionRows {
 public:
  // `problem` (if given) receives why the companion could not be read; empty when it is
  // missing. Then no record has a row.
  explicit CompanionRows(QString* problem = nullptr) {
    if (!m_reader.open()) {
      if (problem) *problem = m_reader.problem();
      return;
    }
    // Occurrence numbers above 0 are rare: only their texts need counting along the journal.
    CompanionReader scan;
    if (scan.open()) {
      CompanionRow row;
      while (scan.next(row))
        if (row.occurrence > 0) m_repeated.insert(RowKey(row));
    }
    m_open = true;
  }

  // The row of record `index` (`record`, its stored bytes); null for none. Asked for every
  // record in journal order, from the first.
  const CompanionRow* match(qint64 index, const char* record) {
    if (!m_open) return nullptr;
    const quint64 key = RecordKey(record);
    quint32 occ = 0;
    if (m_repeated.contains(key)) occ = m_seen[key]++;
    refill();
    // A row whose hint is below the index belonged to a record that is gone.
    while (!m_window.empty() && m_window.front().row.hint < index) {
      drop();
      refill();
    }
    for (size_t p = 0; p < m_window.size(); ++p) {
      const Held& h = m_window[p];
      if (h.key == key && h.row.occurrence == occ && RowMatches(h.row, record)) {
        // Rows before it belonged to records that are gone.
        for (size_t q = 0; q < p; ++q) drop();
        std::swap(m_current, m_window.front().row);
        drop();
        return &m_current;
      }
    }
    return nullptr;
  }

  // Trades the row match() last gave for `other`, whose buffers are used again for the rows to
  // come: for a caller that keeps rows a while.
  void trade(CompanionRow& other) { std::swap(m_current, other); }

  qint64 damaged() const { return m_reader.damaged(); }
  // Whether the companion could be opened.
  bool open() const { return m_open; }

 private:
  struct Held {
    CompanionRow row;
    quint64 key;
  };
  void refill() {
    while (!m_end && m_window.size() < kRowWindow) {
      // Rows that went are used again, with their buffers.
      Held h;
      if (!m_spare.empty()) {
        h = std::move(m_spare.back());
        m_spare.pop_back();
      }
      if (!m_reader.next(h.row)) {
        m_end = true;
        break;
      }
      h.key = RowKey(h.row);
      m_window.push_back(std::move(h));
    }
  }
  void drop() {
    m_spare.push_back(std::move(m_window.front()));
    m_window.pop_front();
  }
  CompanionReader m_reader;
  bool m_open = false, m_end = false;
  std::deque<Held> m_window;
  std::vector<Held> m_spare;
  QSet<quint64> m_repeated;
  QHash<quint64, quint32> m_seen;
  CompanionRow m_current;
};

