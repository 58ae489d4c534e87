#pragma once
#include "dxcc/CountryKeyMap.h"
#include "dxcc/Locator.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>
#include <memory>
#include <string_view>
#include <vector>

// The country list that logging programs share: cty.dat (and its CSV form cty.csv, which also
// carries each country's ADIF DXCC number). Entities with their zones, continent and position,
// the prefixes that lead to them and the exact calls kept apart from the prefixes; a prefix or
// exact call may override the zones, the position and the continent.

enum class Continent : quint8 { None, AF, AN, AS, EU, NA, OC, SA };
inline constexpr int kContinents = 8;
QString ContinentCode(Continent continent);  // "EU"; empty for None

struct CountryEntity {
  QString name;
  QString prefix;           // the primary prefix, without the mark of a non-DXCC entry
  bool dxccEntity = true;   // false for entries marked '*' (counted apart for other awards)
  int dxcc = 0;             // ADIF DXCC number; 0 when not known
  int cqZone = 0;
  int ituZone = 0;
  Continent continent = Continent::None;
  GeoPoint position;        // north and east positive (the file counts west positive)
  double utcOffset = 0;     // hours
  int country = -1;         // the entity that counts as its DXCC country: itself, or the DXCC
                            // entity that shares its number
};

// What a callsign leads to: the entity and the values the matching prefix or exact call gives.
struct CountryMatch {
  int entity = -1;  // -1: no entity
  int cqZone = 0;
  int ituZone = 0;
  Continent continent = Continent::None;
  GeoPoint position;
  bool found() const { return entity >= 0; }
};

// The same with the entity's texts, for showing.
struct CountryInfo {
  bool found = false;
  int entity = -1;
  int country = -1;  // see CountryEntity::country
  QString name;         // the entity's ("Sicily")
  QString countryName;  // its DXCC country's ("Italy"): the one to count and to export
  QString prefix;
  int dxcc = 0;
  QString continent;
  int cqZone = 0;
  int ituZone = 0;
  GeoPoint position;
};

class CountryTable {
 public:
  bool isEmpty() const { return m_entities.empty(); }
  // The date of the list as its "=VER" pseudo-call gives it ("20230502"); empty when it has none.
  const QString& version() const { return m_version; }
  int entityCount() const { return int(m_entities.size()); }
  const CountryEntity& entity(int index) const { return m_entities[size_t(index)]; }
  int prefixCount() const { return int(m_prefixes.size()); }
  int exactCallCount() const { return int(m_exact.size()); }
  // Whether any entity has its DXCC number.
  bool hasDxccNumbers() const;

  // The exact call first, then the exact call left as each operating suffix is dropped, then
  // the longest prefix; a call with strokes as SplitCall reads it (kOperatingSuffixes). Any
  // case, blanks at the ends ignored.
  CountryMatch lookup(QStringView call) const;
  // `call` as NormalizedCall gives it.
  CountryMatch lookupNormalized(std::string_view call) const;
  CountryInfo describe(QStringView call) const;
  CountryInfo describe(const CountryMatch& match) const;

  // ---- Filling, for the readers ----
  // Adds an entity; returns its index.
  int addEntity(const CountryEntity& entity);
  // A prefix or exact call of the last entity added; the first of equal ones is kept.
  void addPrefix(std::string_view prefix, const CountryMatch& match);
  void addExactCall(std::string_view call, const CountryMatch& match);
  void setVersion(const QString& version) { m_version = version; }
  // DXCC numbers by primary prefix from another table (cty.csv read beside a cty.dat).
  void takeDxccNumbers(const CountryTable& numbers);
  // Sets each entity's country from the DXCC numbers; called when the table is complete.
  void linkCountries();

 private:
  CountryMatch longestPrefix(std::string_view call) const;
  CountryMatch exactCall(std::string_view call) const;

  std::vector<CountryEntity> m_entities;
  std::vector<CountryMatch> m_matches;  // one per prefix and exact call
  CountryKeyMap m_exact;     // call -> index into m_matches
  CountryKeyMap m_prefixes;  // prefix -> index into m_matches
  int m_longestPrefix = 0;
  QString m_version;
};

// ---- Reading the files ----

// Reads the text of cty.dat or cty.csv into `table` (left empty on failure). False when the
// text does not follow the format; `badLine` then tells the first line that does not (0 when the
// text holds no entity at all).
bool ReadCtyDat(const QByteArray& text, CountryTable* table, int* badLine);
bool ReadCtyCsv(const QByteArray& text, CountryTable* table, int* badLine);

// The list has some 350 entities; a file with many more is no country list (and the index
// numbers countries in 16 bits).
inline constexpr int kMaxCountryEntities = 10000;

inline const char* const kSystemCountryDir = "/usr/share/hamradio-files";
inline constexpr qint64 kMaxCountryFileBytes = 16 * 1024 * 1024;

// Which files the program reads: cty.dat in the Data folder under AppDir when present (a user
// drops a newer list there), else the system's copy. The DXCC numbers come from the cty.csv
// beside the chosen cty.dat, else from the system's cty.csv.
struct CountrySource {
  QString datPath;  // empty when neither folder has cty.dat
  QString csvPath;  // empty when no cty.csv is found
};
CountrySource FindCountryFiles(const QString& dataDir, const QString& systemDir);
CountrySource FindCountryFiles();  // AppDir + "/Data" and kSystemCountryDir

struct CountryLoad {
  std::shared_ptr<const CountryTable> table;  // never null; empty when the list was not read
  QString path;    // the cty.dat read (or looked for)
  QString error;   // why the table is empty, for the status bar; empty when it was read
  QString note;    // why the DXCC numbers are missing, when the table was read without them
};
CountryLoad LoadCountryFile(const CountrySource& source);
CountryLoad LoadCountryFile();  // from FindCountryFiles()
