/*
 * Presents the book as a table with the newest spot on top. The model holds only the serials that
 * pass the filter, in ascending order, and data fetches the row from the book on each request.
 * After the book changes, refresh must be called to bring the serials into line and tell the
 * views; setFilter rebuilds the whole list instead. m_seen marks the first serial not yet
 * examined, so refresh looks at new rows only.
 */
#include "cluster/SpotModel.h"

#include "dxcc/CountryFile.h"
#include "qso/FrequencyText.h"

#include <QFont>
#include <QPalette>
#include <algorithm>

namespace {
QColor Mix(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(float(a.redF() * (1 - t) + b.redF() * t),
                          float(a.greenF() * (1 - t) + b.greenF() * t),
                          float(a.blueF() * (1 - t) + b.blueF() * t));
}
}  // namespace

SpotModel::SpotModel(const SpotBook* book, QObject* parent)
    : QAbstractTableModel(parent), m_book(book), m_seen(book->firstSerial()) {
  setPalette(QPalette());
  rebuild();
}

// Only the country column is announced, since the table supplies nothing but names here. The
// entity numbers stay as they are in the spots.
void SpotModel::setCountries(std::shared_ptr<const CountryTable> countries) {
  m_countries = std::move(countries);
  if (!m_serials.empty())
    emit dataChanged(index(0, colCountry), index(rowCount() - 1, colCountry));
}

void SpotModel::setPalette(const QPalette& p) {
  // Tints of the grid's own base colour, so a dark style keeps dark rows.
  const QColor base = p.color(QPalette::Base);
  m_newCountry = Mix(base, QColor(230, 40, 40), 0.35);
  m_newBand = Mix(base, QColor(240, 180, 0), 0.35);
  m_confirmedText = Mix(p.color(QPalette::Text), base, 0.45);
}

void SpotModel::setFilter(const SpotFilter& filter) {
  m_filter = filter;
  beginResetModel();
  rebuild();
  endResetModel();
}

void SpotModel::rebuild() {
  m_serials.clear();
  for (const SpotRow& r : m_book->rows())
    if (passes(r)) m_serials.push_back(r.serial);
  m_seen = m_book->nextSerial();
}

// Works in the order replaced, dropped, new. Each step changes m_serials between its begin and end
// calls, so views see matching row numbers throughout.
void SpotModel::refresh(const std::vector<qint64>& replaced, bool remarked) {
  if (remarked && m_filter.onlyNeeded) {
    setFilter(m_filter);  // which rows pass may have changed everywhere
    return;
  }
  // Rows a repeat moved up: out of their places (they come back as new rows).
  for (qint64 s : replaced) {
    const auto it = std::lower_bound(m_serials.begin(), m_serials.end(), s);
    // Not held when the filter kept the row out, or when it was added and replaced again between
    // two refreshes.
    if (it == m_serials.end() || *it != s) continue;
    // Rows run against the vector: with serials 3, 5, 9, serial 3 is at position 0 and in row 3 -
    // 1 - 0 = 2.
    const int row = rowCount() - 1 - int(it - m_serials.begin());
    beginRemoveRows({}, row, row);
    m_serials.erase(it);
    endRemoveRows();
  }
  // Rows the book let go: at the bottom (the oldest).
  const qint64 first = m_book->firstSerial();
  // For an emptied book firstSerial equals nextSerial, so this takes out every serial held.
  const auto gone = std::lower_bound(m_serials.begin(), m_serials.end(), first);
  if (const int n = int(gone - m_serials.begin()); n > 0) {
    beginRemoveRows({}, rowCount() - n, rowCount() - 1);
    m_serials.erase(m_serials.begin(), gone);
    endRemoveRows();
  }
  // New rows: at the top, in one step.
  std::vector<qint64> added;
  const auto& rows = m_book->rows();
  auto it = std::lower_bound(rows.begin(), rows.end(), m_seen,
                             [](const SpotRow& r, qint64 s) { return r.serial < s; });
  for (; it != rows.end(); ++it)
    if (passes(*it)) added.push_back(it->serial);
  // Moves past the rows that failed the filter too, so they are not tested again until a rebuild.
  m_seen = m_book->nextSerial();
  if (!added.empty()) {
    beginInsertRows({}, 0, int(added.size()) - 1);
    // The end of the vector is the top of the table: adding 7 and 8 to 3, 5 puts 8 in row 0 and 7
    // in row 1, the range announced above.
    m_serials.insert(m_serials.end(), added.begin(), added.end());
    endInsertRows();
  }
  if (remarked && !m_serials.empty())
    emit dataChanged(index(0, 0), index(rowCount() - 1, kColumns - 1));
}

// The inverse of rowOfSerial; -1 is never a serial of the book, as those start at 1.
qint64 SpotModel::serialAt(int row) const {
  if (row < 0 || row >= rowCount()) return -1;
  return m_serials[m_serials.size() - 1 - size_t(row)];
}

int SpotModel::rowOfSerial(qint64 serial) const {
  const auto it = std::lower_bound(m_serials.begin(), m_serials.end(), serial);
  if (it == m_serials.end() || *it != serial) return -1;
  return rowCount() - 1 - int(it - m_serials.begin());
}

int SpotModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_serials.size());
}

int SpotModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant SpotModel::data(const QModelIndex& index, int role) const {
  // The book may already have dropped or replaced this row before refresh runs. The cell is then
  // blank until the row is removed.
  const SpotRow* r = m_book->row(serialAt(index.row()));
  if (!r) return {};
  const Spot& s = r->spot;
  switch (role) {
    case SerialRole: return r->serial;
    case MarkRole: return int(r->mark);
    case Qt::BackgroundRole:
      if (r->mark == SpotMark::NewCountry) return m_newCountry;
      if (r->mark == SpotMark::NewBand) return m_newBand;
      return {};
    case Qt::ForegroundRole:
      return r->mark == SpotMark::Confirmed ? QVariant(m_confirmedText) : QVariant();
    case Qt::FontRole:
      if (r->mark == SpotMark::NewCountry && index.column() == colCall) {
        QFont f;
        f.setBold(true);
        return f;
      }
      return {};
    case Qt::TextAlignmentRole:
      if (index.column() == colFrequency || index.column() == colSpotters)
        return int(Qt::AlignRight | Qt::AlignVCenter);
      return {};
    case Qt::ToolTipRole:
      if (index.column() == colSpotters) {
        QStringList calls;
        // Lists the spotters kept, at most kMaxSpottersKept, so the number in the cell can be
        // higher.
        for (const QByteArray& c : r->spotters) calls << QString::fromLatin1(c);
        return calls.join(u", ");
      }
      if (index.column() == colComment) return s.comment;
      return {};
    case Qt::DisplayRole: break;
    default: return {};
  }
  switch (index.column()) {
    case colTime:
      if (s.minuteOfDay < 0) return {};
      // Both parts are padded to two digits: minute 65 gives "0105Z", minute 754 gives "1234Z".
      return QStringLiteral("%1%2Z").arg(s.minuteOfDay / 60, 2, 10, QChar(u'0'))
                                     .arg(s.minuteOfDay % 60, 2, 10, QChar(u'0'));
    case colFrequency: return FrequencyDisplayText(s.hz);
    case colCall: return QString::fromLatin1(s.call);
    case colCountry:
      // The bounds check matters because the table can be exchanged while spots keep their entity
      // numbers.
      if (!m_countries || s.entity < 0 || s.entity >= m_countries->entityCount()) return {};
      return m_countries->entity(s.entity).name;
    case colContinent: return ContinentCode(s.continent);
    case colSpotters: return r->spotterCount;
    case colComment: return s.comment;
    case colSpotter: return QString::fromLatin1(s.spotter);
  }
  return {};
}

QVariant SpotModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
  // Indexed by section, so the order must match the column constants used in data. The macro only
  // marks the texts; tr looks them up at each call.
  static const char* const kTitles[kColumns] = {
      QT_TR_NOOP("Время"),  QT_TR_NOOP("Частота"), QT_TR_NOOP("Позывной"),
      QT_TR_NOOP("Страна"), QT_TR_NOOP("Конт."),   QT_TR_NOOP("Спотов"),
      QT_TR_NOOP("Комментарий"), QT_TR_NOOP("Спотер")};
  return (section >= 0 && section < kColumns) ? tr(kTitles[section]) : QVariant();
}
