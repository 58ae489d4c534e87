/*
 * Keeps running QSO counts by country, band, confirmation and year beside per-record columns of
 * callsign word, packed time and QSL states. A record's callsign leads through its column entry to
 * a base call id and a country slot; storedRow joins these with the other columns, and count adds
 * the row to the tables or takes it off. Every change must take a row's old values off before its
 * data change and add the new ones after, or the tables drift from the records. A query scans the
 * callsign words for the base call and reads the tables for the country; the statistics only sum
 * the tables.
 */
#include "store/WorkedIndex.h"

#include "dxcc/Callsign.h"
#include "store/JournalRecord.h"
#include "store/QslStates.h"
#include "platform/CodePage.h"
#include "platform/RecordFile.h"
#include "qso/TwoDigitYear.h"

#include <QCoreApplication>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

std::string_view Field(const char* record, int column) {
  const QByteArrayView v = JournalFieldChars(record, column);
  return {v.data(), size_t(v.size())};
}

// Numbers separated by one of `separators`; false when a part is empty, too long or no number.
template <size_t N>
bool ReadParts(std::string_view text, std::string_view separators, std::array<int, N>* parts,
               std::array<int, N>* digits) {
  // Text after the last part is not looked at, so "14:07:30" read as two parts gives 14 and 7.
  // Five digits at most keep the value far from overflow.
  size_t i = 0;
  for (size_t p = 0; p < N; ++p) {
    int value = 0, n = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && n < 5) {
      value = value * 10 + (text[i++] - '0');
      ++n;
    }
    if (n == 0) return false;
    (*parts)[p] = value;
    (*digits)[p] = n;
    // The last part needs no separator after it; a sixth digit in an earlier part stands where the
    // separator should be and fails here.
    if (p + 1 < N) {
      if (i >= text.size() || separators.find(text[i]) == std::string_view::npos) return false;
      ++i;
    }
  }
  return true;
}

}  // namespace

quint32 QsoWhen(const char* record) {
  std::array<int, 3> date{}, dateDigits{};
  std::string_view d = Field(record, colDate);
  while (!d.empty() && d.front() == ' ') d.remove_prefix(1);
  if (!ReadParts(d, ".", &date, &dateDigits)) return 0;
  int year = date[2];
  // The digit count, not the value, tells the two forms apart: "24" is completed to a full year,
  // while "0024" is taken as the year 24.
  if (dateDigits[2] == 2)
    year = FullYearNow(year);
  else if (dateDigits[2] != 4)
    return 0;
  const int day = date[0], month = date[1];
  // 4095 is the largest year that fits the 12 bits above the month. The day is not checked against
  // the month, so 31.2 passes; the value only has to sort.
  if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1 || year > 4095) return 0;
  // Minute takes bits 0 to 5, hour 6 to 10, day 11 to 15, month 16 to 19, year 20 and up. 5.3.2024
  // 14:07 gives 2122317824 + 196608 + 10240 + 896 + 7 = 2122525575.
  quint32 when = quint32(year) << 20 | quint32(month) << 16 | quint32(day) << 11;
  std::array<int, 2> time{}, timeDigits{};
  std::string_view t = Field(record, colTime);
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  // An unreadable time leaves the low 11 bits zero, so such a QSO sorts as one made at 00:00 of
  // its day.
  if (ReadParts(t, ":", &time, &timeDigits) && time[0] < 24 && time[1] < 60)
    when |= quint32(time[0]) << 6 | quint32(time[1]);
  return when;
}

QStringList WorkedBeforeLines(const WorkedInfo& info, const char* records) {
  QStringList lines;
  if (info.baseCall.isEmpty()) return lines;
  if (info.newCountry)
    lines << QCoreApplication::translate("WorkedIndex", "Новая страна!");
  else if (info.newBand)
    lines << QCoreApplication::translate("WorkedIndex", "Новый диапазон!");
  lines << (info.qsos == 0 ? QCoreApplication::translate("WorkedIndex", "Связей не было")
                           : QCoreApplication::translate("WorkedIndex", "Связей: %1").arg(info.qsos));
  // The numbers are positions in the journal, so `records` must be the same bytes, unchanged since
  // the query that filled `info`.
  for (qint64 r : info.lastRecords) {
    const char* record = records + r * kJournalRecordSize;
    lines << UnpackField(record, colDate) + u"  "_s + UnpackField(record, colTime) + u"  "_s +
                 UnpackField(record, colFrequency);
  }
  return lines;
}

// ---- WorkedIndex ----

WorkedIndex::WorkedIndex(std::shared_ptr<const CountryTable> countries)
    : m_countries(countries ? std::move(countries) : std::make_shared<CountryTable>()) {
  // Building over no records still gives the tables their country and year slots, which append,
  // query and statistics index without checking.
  build(nullptr, 0);
}

int WorkedIndex::slotOf(qint32 country) const {
  return country >= 0 ? country : m_countries->entityCount();
}

// The entry is a length byte followed by the callsign's characters. Different spellings that
// normalize alike get the same base and slot, though each keeps its own place in m_entries.
WorkedIndex::CallEntry WorkedIndex::callEntry(const char* entry) {
  char normalized[kMaxCallLength];
  // A negative result is taken as an empty callsign, which gets an entry like any other, so that
  // entry numbers stay in step with the column.
  const int n = std::max(0, NormalizeCallBytes(entry + 1, int(quint8(entry[0])), normalized));
  const std::string_view call(normalized, size_t(n));
  if (const quint32 known = m_callIds.find(call); known != CallKeyMap::kNone) return m_entries[known];
  const quint32 base = m_baseIds.insert(BaseCallOf(call), quint32(m_baseIds.size()));
  const CountryMatch match = m_countries->lookupNormalized(call);
  const qint32 country = match.found() ? m_countries->entity(match.entity).country : -1;
  // The number stored is the place addEntries is about to fill with the returned entry; it must
  // push the result before the next call.
  m_callIds.insert(call, quint32(m_entries.size()));
  return {base, quint16(slotOf(country))};
}

void WorkedIndex::addEntries() {
  // Distinct callsigns are few beside the records: each is normalized and looked up once.
  while (qint64(m_entries.size()) < m_column.entries())
    m_entries.push_back(callEntry(m_column.entry(qint64(m_entries.size()))));
}

// Needs the column, the entries, the times and the QSL states all up to date for `index`; callers
// fill them before asking for the row.
WorkedIndex::Row WorkedIndex::storedRow(qint64 index) const {
  const size_t i = size_t(index);
  const quint32 row = m_column.rows()[i];
  return {m_rowWhen[i], m_entries[CallColumn::EntryOf(row)].slot, Band(CallColumn::BandOf(row)),
          CallColumn::ConfirmedOf(row), m_qsl[i]};
}

void WorkedIndex::count(const Row& row, int sign) {
  const size_t band = size_t(row.band);
  m_worked[row.slot][band] += sign;
  const bool lotw = (row.qsl & QslState::LotwReceived) != 0;
  if (row.confirmed) m_confirmed[row.slot][band] += sign;
  if (lotw) m_lotw[row.slot][band] += sign;
  // A QSO confirmed both ways counts once here, so this table cannot be had by adding the paper
  // and LoTW ones.
  if (row.confirmed || lotw) m_either[row.slot][band] += sign;
  const int year = YearOfWhen(row.when);
  // Slot 0 takes unread dates and every year outside 1901 to 2199; 2024 goes to slot 124.
  const int yearSlot = year > kFirstYear && year < kFirstYear + int(m_years.size()) ? year - kFirstYear : 0;
  m_years[size_t(yearSlot)] += sign;
}

void WorkedIndex::build(const char* records, qint64 count, SystemBlockVector<quint8> qsl) {
  m_callIds.clear();
  m_baseIds.clear();
  // Assigned anew together with the two maps, because the ids they hold are positions in this
  // vector and in the old set of base calls.
  m_entries = {};
  const size_t slotCount = size_t(m_countries->entityCount()) + 1;
  m_worked.assign(slotCount, {});
  m_confirmed.assign(slotCount, {});
  m_lotw.assign(slotCount, {});
  m_either.assign(slotCount, {});
  m_years.assign(300, 0);  // 1900 to 2199
  m_column.build(records, count);
  addEntries();
  // Room for the adds of a session, so that adding does not move the column. The room is
  // backed at once: a quarter more of a million rows would be 1 MB held for nothing.
  const size_t rows = size_t(count);
  {
    // A fresh vector reserved before it is sized gets the exact room wanted, and the swap lets the
    // old storage go at the end of the block.
    BigVector<quint32> fresh;
    fresh.reserve(rows + 4096);
    fresh.resize(rows);
    m_rowWhen.swap(fresh);
  }
  qsl.resize(rows);  // none known: zeros
  m_qsl = std::move(qsl);
  for (qint64 i = 0; i < count; ++i) {
    if (i + 16 < count) __builtin_prefetch(records + (i + 16) * kJournalRecordSize);
    m_rowWhen[size_t(i)] = QsoWhen(records + i * kJournalRecordSize);
    // The time is stored first because storedRow reads it back. `this->` is needed as the
    // parameter `count` hides the method.
    this->count(storedRow(i), +1);
  }
}

void WorkedIndex::append(const char* record, quint8 qsl) {
  m_column.append(record);
  addEntries();
  m_rowWhen.push_back(QsoWhen(record));
  m_qsl.push_back(qsl);
  // Counted last: count() already includes the new record, and its row is complete only after the
  // pushes above.
  count(storedRow(count() - 1), +1);
}

void WorkedIndex::replace(qint64 index, const char* record) {
  if (index < 0 || index >= count()) return;
  // Taken off while the column and the time still describe the old record; afterwards its old
  // country, band and year could not be found.
  count(storedRow(index), -1);
  m_column.replace(index, record);
  // The edit may have brought a callsign the column had not met, and storedRow below looks its
  // entry up.
  addEntries();
  m_rowWhen[size_t(index)] = QsoWhen(record);
  count(storedRow(index), +1);
}

void WorkedIndex::remove(qint64 index) {
  if (index < 0 || index >= count()) return;
  count(storedRow(index), -1);
  m_column.remove(index);
  // Both vectors close the gap just as the column does, so one index keeps meaning the same record
  // in all three.
  m_rowWhen.erase(m_rowWhen.begin() + qptrdiff(index));
  m_qsl.erase(m_qsl.begin() + qptrdiff(index));
}

void WorkedIndex::setQslStates(qint64 index, quint8 qsl) {
  if (index < 0 || index >= count() || m_qsl[size_t(index)] == qsl) return;
  count(storedRow(index), -1);
  m_qsl[size_t(index)] = qsl;
  count(storedRow(index), +1);
}

WorkedInfo WorkedIndex::query(QStringView call, QStringView frequency, qint64 exclude) const {
  WorkedInfo info;
  const QByteArray normalized = NormalizedCall(call);
  const std::string_view typed(normalized.constData(), size_t(normalized.size()));
  // The country is looked up from the whole callsign, but earlier QSOs are matched by base call,
  // so a call with a prefix or suffix finds its other forms too.
  const std::string_view base = BaseCallOf(typed);
  if (base.empty()) return info;
  info.baseCall = FromCp1251(QByteArray(base.data(), qsizetype(base.size())));
  info.band = BandFromFrequencyText(frequency);
  info.country = m_countries->describe(m_countries->lookupNormalized(typed));

  if (const quint32 id = m_baseIds.find(base); id != CallKeyMap::kNone) {
    // Which callsigns have this base, then one pass over the column's 4-byte words: a few
    // milliseconds for a million QSOs.
    std::vector<unsigned char> hit(m_entries.size());
    // One flag per distinct callsign spares the scan any string comparison: each record costs a
    // table look-up by its entry number.
    for (size_t e = 0; e < m_entries.size(); ++e) hit[e] = m_entries[e].base == id;
    const quint32* rows = m_column.rows();
    const qint64 n = count();
    std::array<qint64, 3> last{-1, -1, -1};
    auto later = [this](qint64 a, qint64 c) {  // a later than c; the later record on equal times
      return c < 0 || m_rowWhen[size_t(a)] > m_rowWhen[size_t(c)] ||
             (m_rowWhen[size_t(a)] == m_rowWhen[size_t(c)] && a > c);
    };
    for (qint64 i = 0; i < n; ++i) {
      if (!hit[CallColumn::EntryOf(rows[i])] || i == exclude) continue;
      ++info.qsos;
      // last[2] is the oldest of the three kept, so a record not later than it cannot belong among
      // them.
      if (!later(i, last[2])) continue;
      last[2] = i;
      // The new record moves up past earlier ones: with times 30, 20, 10 kept, 25 replaces 10 and
      // then changes places with 20, giving 30, 25, 20.
      for (int k = 2; k > 0 && later(last[size_t(k)], last[size_t(k - 1)]); --k)
        std::swap(last[size_t(k)], last[size_t(k - 1)]);
    }
    for (qint64 r : last)
      if (r >= 0) info.lastRecords.push_back(r);
  }

  if (info.country.found) {
    const size_t slot = size_t(info.country.country);
    qint64 onBand = 0, total = 0;
    for (int band = 0; band < kBandSlots; ++band) total += m_worked[slot][size_t(band)];
    if (int(info.band) < kHamBands) onBand = m_worked[slot][size_t(info.band)];
    // The tables include the record being edited, so its share comes off here. If it is the
    // country's only QSO, the total drops from 1 to 0 and the country shows as new again.
    if (exclude >= 0 && exclude < count()) {
      const Row excluded = storedRow(exclude);
      if (excluded.slot == slot) {
        --total;
        if (excluded.band == info.band) --onBand;
      }
    }
    info.newCountry = total == 0;
    // A frequency outside the ham bands, or none, never makes a new band, and a new country is not
    // reported as a new band as well.
    info.newBand = !info.newCountry && int(info.band) < kHamBands && onBand == 0;
  }
  return info;
}

JournalStatistics WorkedIndex::statistics(ConfirmedBy by) const {
  JournalStatistics s;
  const int noCountry = m_countries->entityCount();
  const auto& confirmedBy = by == ConfirmedBy::Lotw ? m_lotw : by == ConfirmedBy::PaperOrLotw ? m_either : m_confirmed;
  // The loop runs one past the entities to take in the slot for no country, whose QSOs count in
  // the totals and per band but not among the countries.
  for (int slot = 0; slot <= noCountry; ++slot) {
    const auto& worked = m_worked[size_t(slot)];
    const auto& confirmed = confirmedBy[size_t(slot)];
    CountryCount c;
    c.country = slot;
    for (int band = 0; band < kBandSlots; ++band) {
      c.qsos += worked[size_t(band)];
      c.confirmedQsos += confirmed[size_t(band)];
      s.perBand[size_t(band)] += worked[size_t(band)];
      if (worked[size_t(band)] > 0) c.bandsWorked |= quint64(1) << band;
      if (confirmed[size_t(band)] > 0) c.bandsConfirmed |= quint64(1) << band;
    }
    s.qsos += c.qsos;
    s.confirmedQsos += c.confirmedQsos;
    if (slot == noCountry) {
      s.withoutCountry = c.qsos;
      s.perContinent[size_t(Continent::None)] += c.qsos;
      continue;
    }
    // Also passes over entities whose QSOs are counted under another entity of the same DXCC
    // country, as callEntry files them by the country's index.
    if (c.qsos == 0) continue;
    s.perContinent[size_t(m_countries->entity(slot).continent)] += c.qsos;
    ++s.countriesWorked;
    if (c.confirmedQsos > 0) ++s.countriesConfirmed;
    for (int band = 0; band < kBandSlots; ++band) {
      if (c.bandsWorked & (quint64(1) << band)) ++s.countriesWorkedPerBand[size_t(band)];
      if (c.bandsConfirmed & (quint64(1) << band)) ++s.countriesConfirmedPerBand[size_t(band)];
    }
    s.countries.push_back(c);
  }
  // Stable, so countries with equal counts stay in the order of their entity index.
  std::stable_sort(s.countries.begin(), s.countries.end(),
                   [](const CountryCount& a, const CountryCount& b) { return a.qsos > b.qsos; });
  for (size_t i = 0; i < m_years.size(); ++i)
    if (m_years[i] > 0) s.perYear.push_back({i == 0 ? 0 : int(i) + kFirstYear, m_years[i]});
  return s;
}

JournalStatistics ComputeStatistics(std::shared_ptr<const CountryTable> countries,
                                    const char* records, qint64 count) {
  WorkedIndex index(std::move(countries));
  // No QSL states are given, so only the paper confirmations read from the records count; the
  // index goes when the function returns.
  index.build(records, count);
  return index.statistics();
}

WorkedIndex::CountryQsos WorkedIndex::countryQsos(int country, Band band) const {
  CountryQsos out;
  // The slot for no country is within the range, so passing entityCount() gives the QSOs that lead
  // to none; anything beyond gives zeros.
  if (country < 0 || size_t(country) >= m_worked.size()) return out;
  const auto& worked = m_worked[size_t(country)];
  for (const qint64 n : worked) out.all += n;
  if (size_t(band) < worked.size()) {
    out.onBand = worked[size_t(band)];
    out.confirmedOnBand = m_confirmed[size_t(country)][size_t(band)];
  }
  return out;
}
