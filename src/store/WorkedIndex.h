#pragma once
#include "dxcc/Band.h"
#include "dxcc/CallKeyMap.h"
#include "dxcc/CountryFile.h"
#include "store/JournalSearch.h"

#include <QStringList>
#include <array>
#include <memory>
#include <vector>

// Worked-before and the statistics over the journal's records (342 stored bytes each, in file
// order). The index is built once over the whole journal and then kept in step with every add,
// edit and delete; a query while the callsign is typed and the statistics then cost no pass
// over the journal's bytes.

// When a QSO was made, packed so that later is larger: year, month, day, hour, minute. The date
// is "day.month.year" with a year of four digits or of two (the latest such year not after
// next year, see TwoDigitYear.h), the
// time "hour:minute"; 0 when the date cannot be read, the time part 0 when the time cannot.
quint32 QsoWhen(const char* record);
inline int YearOfWhen(quint32 when) { return int(when >> 20); }

struct WorkedInfo {
  QString baseCall;                 // empty when no callsign was given
  CountryInfo country;              // of the callsign as typed
  Band band = kNoFrequency;    // of the frequency given
  qint64 qsos = 0;                  // QSOs with this callsign or one of the same base call
  std::vector<qint64> lastRecords;  // record numbers of up to three of them, the latest first
  bool newCountry = false;          // the country is known and no QSO has it
  bool newBand = false;             // the country is worked, but not on this band
};

// The lines the record editor shows for `info`: "Новая страна!" or "Новый диапазон!" when
// it applies, the number of QSOs, then date, time and frequency of each of the last ones,
// read from `records` (the journal's stored bytes).
QStringList WorkedBeforeLines(const WorkedInfo& info, const char* records);

// One worked DXCC country in the statistics.
struct CountryCount {
  int country = -1;  // entity index in the country table
  qint64 qsos = 0;
  qint64 confirmedQsos = 0;
  quint64 bandsWorked = 0;     // bit (1 << Band) per band slot with a QSO
  quint64 bandsConfirmed = 0;  // the same for confirmed QSOs
};
static_assert(kBandSlots <= 64, "band masks hold one bit per band slot");

// What confirms a QSO for the statistics: the paper QSL (the journal's "Yes QSL"), LoTW (its
// received state), or either of the two.
enum class ConfirmedBy { Paper, Lotw, PaperOrLotw };

struct JournalStatistics {
  qint64 qsos = 0;
  qint64 confirmedQsos = 0;          // as the statistics were asked (paper: QSL "Yes")
  qint64 withoutCountry = 0;         // callsigns that lead to no entity
  std::vector<std::pair<int, qint64>> perYear;  // ascending; year 0: the date cannot be read
  std::array<qint64, kBandSlots> perBand{};     // the last two: out of band, without frequency
  std::array<qint64, kContinents> perContinent{};  // Continent::None: no country
  // DXCC countries (entities of the same DXCC number count once); a country is confirmed
  // when at least one of its QSOs is.
  int countriesWorked = 0;
  int countriesConfirmed = 0;
  std::array<int, kBandSlots> countriesWorkedPerBand{};
  std::array<int, kBandSlots> countriesConfirmedPerBand{};
  std::vector<CountryCount> countries;  // the worked ones, most QSOs first
};

class WorkedIndex {
 public:
  // `countries` may be empty (no list read): callsigns then lead to no country.
  explicit WorkedIndex(std::shared_ptr<const CountryTable> countries);

  // The whole journal: `count` records of kJournalRecordSize bytes, with the QSL routes'
  // states of each (QslStates.h; `qsl` holds `count` bytes, or is empty: none known).
  void build(const char* records, qint64 count, SystemBlockVector<quint8> qsl = {});
  // After the journal changed: a record added at the end (with its routes' states), record
  // `index` edited (its states stay), record `index` deleted (the records after it move down
  // by one), the routes' states of record `index` changed.
  void append(const char* record, quint8 qsl = 0);
  void replace(qint64 index, const char* record);
  void remove(qint64 index);
  void setQslStates(qint64 index, quint8 qsl);
  qint64 count() const { return m_column.count(); }

  // The QSL routes' states of record `index` (QslState bits).
  quint8 qslStates(qint64 index) const { return m_qsl[size_t(index)]; }

  // The callsign, band and QSL state per record, shared with the callsign search.
  const CallColumn& column() const { return m_column; }

  // The callsign and frequency being typed. `exclude` is the record being edited (-1 for a new
  // one): it is not counted, so that editing a QSO does not find the QSO itself.
  WorkedInfo query(QStringView call, QStringView frequency, qint64 exclude = -1) const;

  JournalStatistics statistics(ConfirmedBy by = ConfirmedBy::Paper) const;

  // The QSOs with DXCC country `country` (an entity index, as CountryEntity::country gives it):
  // on every band, on `band` and confirmed on `band`. No pass over the records: a spot list
  // asks this for every spot.
  struct CountryQsos {
    qint64 all = 0, onBand = 0, confirmedOnBand = 0;
  };
  CountryQsos countryQsos(int country, Band band) const;

  const CountryTable& countries() const { return *m_countries; }

 private:
  // What a callsign leads to: its base call and its country slot (entity index of its DXCC
  // country, or the last slot for no country).
  struct CallEntry {
    quint32 base;
    quint16 slot;
  };
  struct Row {
    quint32 when;
    quint16 slot;
    Band band;
    bool confirmed;  // paper
    quint8 qsl;      // the routes' states
  };
  Row storedRow(qint64 index) const;
  CallEntry callEntry(const char* entry);
  void addEntries();
  void count(const Row& row, int sign);
  int slotOf(qint32 country) const;

  std::shared_ptr<const CountryTable> m_countries;
  // Per record 9 bytes: its word in the column, when it was made, its QSL routes' states.
  CallColumn m_column;
  BigVector<quint32> m_rowWhen;
  SystemBlockVector<quint8> m_qsl;
  // Per entry of the column: what its callsign leads to.
  BigVector<CallEntry> m_entries;
  // Every callsign met (as the index keys it: its entry's number), and every base call.
  CallKeyMap m_callIds;
  CallKeyMap m_baseIds;
  // QSOs per country slot (entity index; the last slot: no country) and band slot: all, and
  // those confirmed by paper, by LoTW, by either.
  std::vector<std::array<qint64, kBandSlots>> m_worked, m_confirmed, m_lotw, m_either;
  std::vector<qint64> m_years;  // index: year - kFirstYear; 0: date not read
  static constexpr int kFirstYear = 1900;
};

// The statistics of `count` records without keeping an index (paper QSLs).
JournalStatistics ComputeStatistics(std::shared_ptr<const CountryTable> countries,
                                    const char* records, qint64 count);
