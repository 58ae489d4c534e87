/*
 * Keeps a journal's QSOs as parallel columns (call id, base call id, time, band, confirmed)
 * together with running counters per country, band and year. A record passes through rowOf, which
 * parses it, then setRow, which fills the columns, and count, which moves the counters; the two
 * must stay in step, so a change takes the old row out of the counters before it is overwritten or
 * erased. query scans the base call column for earlier QSOs and reads the counters for new
 * countries and bands, while statistics works from the counters alone. Row numbers are record
 * numbers in the journal.
 */
#include "dxcc/WorkedIndex.h"

#include "dxcc/Callsign.h"
#include "logbook/JournalRecord.h"
#include "platform/CodePage.h"
#include "platform/RecordFile.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The text starts one byte after the field's offset. The view points into the record and lives no
// longer than it does.
std::string_view Field(const char* record, int column) {
  const JournalField& f = kJournalLayout[size_t(column)];
  return {record + f.offset + 1, size_t(TextFieldLength(record + f.offset, f.capacity))};
}

// Numbers separated by one of `separators`; false when a part is empty, too long or no number.
template <size_t N>
bool ReadParts(std::string_view text, std::string_view separators, std::array<int, N>* parts,
               std::array<int, N>* digits) {
  size_t i = 0;
  for (size_t p = 0; p < N; ++p) {
    int value = 0, n = 0;
    // Five digits at most keep the value far from overflow; a sixth digit then fails as a
    // separator, or is left unread after the last part. Text after the last part is ignored:
    // "12:30:45" read as two parts gives 12 and 30.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && n < 5) {
      value = value * 10 + (text[i++] - '0');
      ++n;
    }
    if (n == 0) return false;
    (*parts)[p] = value;
    (*digits)[p] = n;
    if (p + 1 < N) {
      if (i >= text.size() || separators.find(text[i]) == std::string_view::npos) return false;
      ++i;
    }
  }
  return true;
}

}  // namespace

// Packs the time so that comparing two numbers compares the moments: year from bit 20, month from
// 16, day from 11, hour from 6, minute from 0. For 14:30 the low bits hold 14 * 64 + 30 = 926. 0
// means that the date could not be read.
quint32 QsoWhen(const char* record) {
  std::array<int, 3> date{}, dateDigits{};
  std::string_view d = Field(record, colDate);
  while (!d.empty() && d.front() == ' ') d.remove_prefix(1);
  if (!ReadParts(d, ".", &date, &dateDigits)) return 0;
  int year = date[2];
  // Two-digit years split at 50: 49 is 2049 and 50 is 1950. Three digits, or one, are refused.
  if (dateDigits[2] == 2)
    year += year >= 50 ? 1900 : 2000;
  else if (dateDigits[2] != 4)
    return 0;
  const int day = date[0], month = date[1];
  // 4095 is the largest year that fits the 12 bits above bit 20.
  if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1 || year > 4095) return 0;
  quint32 when = quint32(year) << 20 | quint32(month) << 16 | quint32(day) << 11;
  std::array<int, 2> time{}, timeDigits{};
  std::string_view t = Field(record, colTime);
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  // A time that cannot be read leaves the date standing, which then sorts as 00:00.
  if (ReadParts(t, ":", &time, &timeDigits) && time[0] < 24 && time[1] < 60)
    when |= quint32(time[0]) << 6 | quint32(time[1]);
  return when;
}

// `records` must be the journal whose row numbers info.lastRecords holds, as they are used here as
// offsets. An empty base call gives no lines at all.
QStringList WorkedBeforeLines(const WorkedInfo& info, const char* records) {
  QStringList lines;
  if (info.baseCall.isEmpty()) return lines;
  if (info.newCountry)
    lines << u"Новая страна!"_s;
  else if (info.newBand)
    lines << u"Новый диапазон!"_s;
  lines << (info.qsos == 0 ? u"Связей не было"_s : u"Связей: %1"_s.arg(info.qsos));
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
  // Gives the counters their size, so that append works on an index that was never built from a
  // journal.
  build(nullptr, 0);
}

// The slot after the last entity collects the calls without a country.
int WorkedIndex::slotOf(qint32 country) const {
  return country >= 0 ? country : m_countries->entityCount();
}

// Gives each distinct normalized call a small id. The base call and the country are worked out at
// its first appearance; later rows with the same call cost one hash lookup.
quint32 WorkedIndex::callId(const char* normalized, int length) {
  const auto it = m_callIds.constFind(QByteArray::fromRawData(normalized, length));
  if (it != m_callIds.cend()) return *it;
  const std::string_view call(normalized, size_t(length));
  const std::string_view base = BaseCallOf(call);
  const QByteArray baseKey(base.data(), qsizetype(base.size()));
  auto b = m_baseIds.constFind(baseKey);
  if (b == m_baseIds.cend()) b = m_baseIds.insert(baseKey, quint32(m_baseIds.size()));
  const CountryMatch match = m_countries->lookupNormalized(call);
  const qint32 country = match.found() ? m_countries->entity(match.entity).country : -1;
  const quint32 id = quint32(m_calls.size());
  m_calls.push_back({*b, country});
  // Stored as a real copy: the lookup key above merely borrows the caller's buffer.
  m_callIds.insert(QByteArray(normalized, length), id);
  return id;
}

WorkedIndex::Row WorkedIndex::rowOf(const char* record) {
  const std::string_view call = Field(record, colCallsign);
  char normalized[kMaxCallLength];
  const int n = NormalizeCallBytes(call.data(), int(call.size()), normalized);
  const std::string_view freq = Field(record, colFrequency);
  // A negative length is taken as an empty call, so the record still gets a row and row numbers
  // keep matching the journal.
  return {callId(normalized, std::max(n, 0)), QsoWhen(record),
          BandFromFrequencyBytes(freq.data(), int(freq.size())), RecordConfirmed(record)};
}

// Adds (+1) or takes back (-1) one row. Taking back must use the values the row was added with, or
// the counters drift.
void WorkedIndex::count(const Row& row, int sign) {
  const int slot = slotOf(m_calls[row.call].country);
  m_worked[size_t(slot)][size_t(row.band)] += sign;
  if (row.confirmed) m_confirmed[size_t(slot)][size_t(row.band)] += sign;
  const int year = YearOfWhen(row.when);
  // Slot 0 gathers the rows without a usable date and the years outside the table; other years sit
  // at their distance from kFirstYear.
  const int yearSlot = year > kFirstYear && year < kFirstYear + int(m_years.size()) ? year - kFirstYear : 0;
  m_years[size_t(yearSlot)] += sign;
}

void WorkedIndex::setRow(qint64 index, const Row& row) {
  m_rowCall[size_t(index)] = row.call;
  m_rowBase[size_t(index)] = m_calls[row.call].base;
  m_rowWhen[size_t(index)] = row.when;
  m_rowBand[size_t(index)] = row.band;
  m_rowConfirmed[size_t(index)] = row.confirmed;
}

// Starts afresh: the ids in the columns point into m_calls, so the id maps, the calls and the
// columns are replaced together.
void WorkedIndex::build(const char* records, qint64 count) {
  m_callIds.clear();
  m_calls.clear();
  m_baseIds.clear();
  const size_t slotCount = size_t(m_countries->entityCount()) + 1;
  m_worked.assign(slotCount, {});
  m_confirmed.assign(slotCount, {});
  m_years.assign(300, 0);  // 1900 to 2199
  for (auto* column : {&m_rowCall, &m_rowBase, &m_rowWhen}) column->assign(size_t(count), 0);
  m_rowBand.assign(size_t(count), Band::NoFrequency);
  m_rowConfirmed.assign(size_t(count), 0);
  for (qint64 i = 0; i < count; ++i) {
    const Row row = rowOf(records + i * kJournalRecordSize);
    setRow(i, row);
    // `this->` is needed because the parameter hides the method of the same name.
    this->count(row, +1);
  }
}

void WorkedIndex::append(const char* record) {
  const Row row = rowOf(record);
  // Placeholders first, since setRow writes to a row that must already exist.
  m_rowCall.push_back(0);
  m_rowBase.push_back(0);
  m_rowWhen.push_back(0);
  m_rowBand.push_back(Band::NoFrequency);
  m_rowConfirmed.push_back(0);
  setRow(count() - 1, row);
  this->count(row, +1);
}

void WorkedIndex::replace(qint64 index, const char* record) {
  if (index < 0 || index >= count()) return;
  const size_t i = size_t(index);
  // Uses the stored columns, not the record: the old text may be gone by now.
  count({m_rowCall[i], m_rowWhen[i], m_rowBand[i], m_rowConfirmed[i] != 0}, -1);
  const Row row = rowOf(record);
  setRow(index, row);
  count(row, +1);
}

// The rows behind move down by one, so row numbers taken earlier no longer fit. Call and base ids
// stay; a base call with no rows left simply yields no QSOs in query.
void WorkedIndex::remove(qint64 index) {
  if (index < 0 || index >= count()) return;
  const size_t i = size_t(index);
  count({m_rowCall[i], m_rowWhen[i], m_rowBand[i], m_rowConfirmed[i] != 0}, -1);
  m_rowCall.erase(m_rowCall.begin() + qptrdiff(i));
  m_rowBase.erase(m_rowBase.begin() + qptrdiff(i));
  m_rowWhen.erase(m_rowWhen.begin() + qptrdiff(i));
  m_rowBand.erase(m_rowBand.begin() + qptrdiff(i));
  m_rowConfirmed.erase(m_rowConfirmed.begin() + qptrdiff(i));
}

// `exclude` is a row to be treated as absent, such as a QSO compared with the rest of the journal;
// a negative value excludes nothing.
WorkedInfo WorkedIndex::query(QStringView call, QStringView frequency, qint64 exclude) const {
  WorkedInfo info;
  const QByteArray normalized = NormalizedCall(call);
  const std::string_view typed(normalized.constData(), size_t(normalized.size()));
  const std::string_view base = BaseCallOf(typed);
  if (base.empty()) return info;
  info.baseCall = FromCp1251(QByteArray(base.data(), qsizetype(base.size())));
  info.band = BandFromFrequencyText(frequency);
  info.country = m_countries->describe(m_countries->lookupNormalized(typed));

  const auto b = m_baseIds.constFind(QByteArray::fromRawData(base.data(), qsizetype(base.size())));
  if (b != m_baseIds.cend()) {
    // One pass over a column of 4-byte ids: about a millisecond for a million QSOs.
    const quint32 id = *b;
    const quint32* rows = m_rowBase.data();
    const qint64 n = count();
    // The three latest rows, latest first; -1 marks a free place.
    std::array<qint64, 3> last{-1, -1, -1};
    auto later = [this](qint64 a, qint64 c) {  // a later than c; the later record on equal times
      return c < 0 || m_rowWhen[size_t(a)] > m_rowWhen[size_t(c)] ||
             (m_rowWhen[size_t(a)] == m_rowWhen[size_t(c)] && a > c);
    };
    for (qint64 i = 0; i < n; ++i) {
      if (rows[i] != id || i == exclude) continue;
      ++info.qsos;
      // A row that does not beat the third place is dropped at once; another enters there and
      // climbs. Rows 0, 1, 2 at times 10, 30, 20 end as 1, 2, 0.
      if (!later(i, last[2])) continue;
      last[2] = i;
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
    // The counters still include the excluded row, so it is subtracted here. If it is the
    // country's sole QSO, total falls from 1 to 0 and the country is new again.
    if (exclude >= 0 && exclude < count() &&
        m_calls[m_rowCall[size_t(exclude)]].country == info.country.country) {
      --total;
      if (m_rowBand[size_t(exclude)] == info.band) --onBand;
    }
    info.newCountry = total == 0;
    // A new country is not also reported as a new band, and a frequency outside the ham bands
    // never is.
    info.newBand = !info.newCountry && int(info.band) < kHamBands && onBand == 0;
  }
  return info;
}

JournalStatistics WorkedIndex::statistics() const {
  JournalStatistics s;
  const int noCountry = m_countries->entityCount();
  for (int slot = 0; slot <= noCountry; ++slot) {
    const auto& worked = m_worked[size_t(slot)];
    const auto& confirmed = m_confirmed[size_t(slot)];
    CountryCount c;
    c.country = slot;
    for (int band = 0; band < kBandSlots; ++band) {
      c.qsos += worked[size_t(band)];
      c.confirmedQsos += confirmed[size_t(band)];
      s.perBand[size_t(band)] += worked[size_t(band)];
      if (worked[size_t(band)] > 0) c.bandsWorked |= 1u << band;
      if (confirmed[size_t(band)] > 0) c.bandsConfirmed |= 1u << band;
    }
    s.qsos += c.qsos;
    s.confirmedQsos += c.confirmedQsos;
    // QSOs without a country enter the totals and the bands, but no count of countries.
    if (slot == noCountry) {
      s.withoutCountry = c.qsos;
      s.perContinent[size_t(Continent::None)] += c.qsos;
      continue;
    }
    if (c.qsos == 0) continue;
    s.perContinent[size_t(m_countries->entity(slot).continent)] += c.qsos;
    ++s.countriesWorked;
    if (c.confirmedQsos > 0) ++s.countriesConfirmed;
    for (int band = 0; band < kBandSlots; ++band) {
      if (c.bandsWorked & (1u << band)) ++s.countriesWorkedPerBand[size_t(band)];
      if (c.bandsConfirmed & (1u << band)) ++s.countriesConfirmedPerBand[size_t(band)];
    }
    s.countries.push_back(c);
  }
  // Stable, so countries with equal counts keep the order of the table.
  std::stable_sort(s.countries.begin(), s.countries.end(),
                   [](const CountryCount& a, const CountryCount& b) { return a.qsos > b.qsos; });
  // Slot 0 is reported as year 0, and years without QSOs are left out.
  for (size_t i = 0; i < m_years.size(); ++i)
    if (m_years[i] > 0) s.perYear.push_back({i == 0 ? 0 : int(i) + kFirstYear, m_years[i]});
  return s;
}

JournalStatistics ComputeStatistics(std::shared_ptr<const CountryTable> countries,
                                    const char* records, qint64 count) {
  WorkedIndex index(std::move(countries));
  index.build(records, count);
  return index.statistics();
}
