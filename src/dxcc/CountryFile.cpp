/*
 * Reads the country list from cty.dat, adds DXCC numbers from cty.csv, and finds the entity a
 * callsign belongs to. The loader picks the paths, reads both files whole and parses each into its
 * own table, with the same helpers checking entities and their entries. The numbers are then
 * joined to the main table by primary prefix. An entity must be added before its entries, which
 * hold its index, and linkCountries must run again whenever numbers change. A bad cty.dat leaves
 * an empty table and an error; a bad cty.csv costs only the numbers.
 */
#include "dxcc/CountryFile.h"

#include "dxcc/Callsign.h"
#include "platform/AppDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The position in this array is the Continent value: code casts between the two in both
// directions, so the order must follow the enum.
constexpr std::array<std::string_view, kContinents> kContinentCodes = {"",   "AF", "AN", "AS",
                                                                       "EU", "NA", "OC", "SA"};

Continent ContinentFromCode(std::string_view code) {
  // Starts at 1 so the empty text in slot 0 is no match; empty and unknown codes both end as None.
  for (size_t i = 1; i < kContinentCodes.size(); ++i)
    if (code == kContinentCodes[i]) return Continent(i);
  return Continent::None;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Accepts only a text that is a number as a whole: "14x" fails because parsing stops before the
// end. The '+' is cut first since from_chars takes none. `*value` is written only on success, so a
// refused text leaves the old value.
bool ReadInt(std::string_view s, int low, int high, int* value) {
  s = Trimmed(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < low || v > high)
    return false;
  *value = v;
  return true;
}

bool ReadDouble(std::string_view s, double low, double high, double* value) {
  s = Trimmed(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars also reads "nan" and "inf"; a NaN would slip through both range comparisons, hence
  // the isfinite test.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) ||
      v < low || v > high)
    return false;
  *value = v;
  return true;
}

// Lower case is left out on purpose of the entry syntax: a lower-case letter in a prefix or exact
// call makes AddEntry refuse the entry.
bool IsCallChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/'; }

// The values of an entity's header (cty.dat) or line (cty.csv), as texts.
struct EntityTexts {
  // Views into the file's bytes, valid only while those live. The longitude is still as the files
  // give it, west positive. `dxcc` stays 0 for cty.dat, whose header has no number.
  std::string_view name, cq, itu, continent, latitude, longitude, utcOffset, prefix;
  int dxcc = 0;
};

// On failure `e` may be partly filled, so callers must drop it.
bool MakeEntity(const EntityTexts& t, CountryEntity* e) {
  std::string_view name = Trimmed(t.name), prefix = Trimmed(t.prefix);
  e->dxccEntity = !prefix.starts_with('*');
  if (!e->dxccEntity) prefix.remove_prefix(1);
  if (name.empty() || prefix.empty()) return false;
  for (char c : prefix)
    if (!IsCallChar(c) && !(c >= 'a' && c <= 'z')) return false;  // "3D2/c" names a part
  double lat = 0, westLon = 0;
  e->continent = ContinentFromCode(Trimmed(t.continent));
  if (e->continent == Continent::None || !ReadInt(t.cq, 1, 40, &e->cqZone) ||
      !ReadInt(t.itu, 1, 90, &e->ituZone) || !ReadDouble(t.latitude, -90, 90, &lat) ||
      !ReadDouble(t.longitude, -180, 180, &westLon) ||
      !ReadDouble(t.utcOffset, -24, 24, &e->utcOffset))
    return false;
  e->name = QString::fromLatin1(name.data(), qsizetype(name.size()));
  e->prefix = QString::fromLatin1(prefix.data(), qsizetype(prefix.size()));
  // The files count west longitudes as positive, the table as negative: 75 becomes -75. The test
  // for zero avoids a negative zero.
  e->position = {lat, westLon == 0 ? 0 : -westLon};
  e->dxcc = t.dxcc;
  return true;
}

// One prefix or exact call with its overrides: "UA9", "=RA9XYZ", "R0(19)[33]",
// "=KC4AAA<-77.8/-166.7>{AN}~-12~" (the time-zone override is read and not kept).
bool AddEntry(std::string_view token, const CountryEntity& e, int entityIndex, CountryTable* table) {
  token = Trimmed(token);
  if (token.empty()) return true;  // a stray comma
  const bool exact = token.front() == '=';
  if (exact) token.remove_prefix(1);
  size_t at = 0;
  while (at < token.size() && IsCallChar(token[at])) ++at;
  const std::string_view call = token.substr(0, at);
  if (call.empty()) return false;
  // Begins with the entity's own values, and each override below replaces one of them:
  // "R0(19)[33]" gets CQ zone 19 and ITU zone 33 but keeps the entity's continent and position.
  CountryMatch m{entityIndex, e.cqZone, e.ituZone, e.continent, e.position};
  while (at < token.size()) {
    const char open = token[at];
    const char close = open == '(' ? ')' : open == '[' ? ']' : open == '<' ? '>'
                     : open == '{' ? '}' : open == '~' ? '~' : 0;
    if (close == 0) return false;
    // The search starts after the opening character because '~' closes itself and would otherwise
    // be found at once.
    const size_t end = token.find(close, at + 1);
    if (end == std::string_view::npos) return false;
    const std::string_view inner = token.substr(at + 1, end - at - 1);
    at = end + 1;
    double unused = 0;
    switch (open) {
      case '(':
        if (!ReadInt(inner, 1, 40, &m.cqZone)) return false;
        break;
      case '[':
        if (!ReadInt(inner, 1, 90, &m.ituZone)) return false;
        break;
      case '<': {
        const size_t slash = inner.find('/');
        double lat = 0, westLon = 0;
        if (slash == std::string_view::npos || !ReadDouble(inner.substr(0, slash), -90, 90, &lat) ||
            !ReadDouble(inner.substr(slash + 1), -180, 180, &westLon))
          return false;
        m.position = {lat, westLon == 0 ? 0 : -westLon};
        break;
      }
      case '{':
        m.continent = ContinentFromCode(inner);
        if (m.continent == Continent::None) return false;
        break;
      case '~':
        // Parsed just to check it: a malformed offset refuses the entry like any other bad
        // override.
        if (!ReadDouble(inner, -24, 24, &unused)) return false;
        break;
    }
  }
  // "=VER20230502" is no call: it dates the list.
  if (exact && call.starts_with("VER") && call.size() > 3 &&
      call.find_first_not_of("0123456789", 3) == std::string_view::npos) {
    // Returns before the insert, so the version mark does not become an exact call.
    table->setVersion(QString::fromLatin1(call.data() + 3, qsizetype(call.size() - 3)));
    return true;
  }
  if (exact)
    table->addExactCall(call, m);
  else
    table->addPrefix(call, m);
  return true;
}

// Reads `text` line by line with a position that tells the line number of any offset.
struct Cursor {
  std::string_view text;
  size_t at = 0;
  int line = 1;
  // Moves forward only; a smaller `to` does nothing. Moves have to go through here, or `line`
  // falls behind `at`. `to` must not exceed the text's size.
  void advanceTo(size_t to) {
    for (; at < to; ++at)
      if (text[at] == '\n') ++line;
  }
  void skipBlanks() {
    while (at < text.size() && IsBlank(text[at])) advanceTo(at + 1);
  }
};

bool Fail(int line, int* badLine, CountryTable* table) {
  *badLine = line;
  *table = CountryTable();
  return false;
}

// A NUL byte or other control character outside line ends marks a file that is no text.
int FirstBinaryLine(std::string_view text) {
  int line = 1;
  // Bytes from 0x80 up pass as letters of an 8-bit text; without the cast a signed char would make
  // them look like control characters.
  for (char c : text) {
    if (c == '\n') ++line;
    else if (static_cast<unsigned char>(c) < 0x20 && c != '\r' && c != '\t') return line;
  }
  // Lines count from 1, so 0 is free to mean that nothing was found, and callers use it as false.
  return 0;
}

}  // namespace

QString ContinentCode(Continent continent) {
  const std::string_view code = kContinentCodes[size_t(continent)];
  return QString::fromLatin1(code.data(), qsizetype(code.size()));
}

// ---- CountryTable ----

bool CountryTable::hasDxccNumbers() const {
  for (const CountryEntity& e : m_entities)
    if (e.dxcc > 0) return true;
  return false;
}

// Overwrites `country` with the entity's own index: until linkCountries finds a shared number,
// each entity is its own country.
int CountryTable::addEntity(const CountryEntity& entity) {
  m_entities.push_back(entity);
  m_entities.back().country = int(m_entities.size()) - 1;
  return int(m_entities.size()) - 1;
}

// The key is stored with the index its match is about to take, so the insert must come before the
// push_back. A refused duplicate adds no match, which keeps the indexes in step.
void CountryTable::addPrefix(std::string_view prefix, const CountryMatch& match) {
  if (!m_prefixes.insert(prefix, int(m_matches.size()))) return;  // the first of equal ones is kept
  m_matches.push_back(match);
  m_longestPrefix = std::max(m_longestPrefix, int(prefix.size()));
}

// Exact calls share m_matches with the prefixes but have their own key set, so "=RA9" and "RA9"
// can both exist with different matches.
void CountryTable::addExactCall(std::string_view call, const CountryMatch& match) {
  if (m_exact.insert(call, int(m_matches.size()))) m_matches.push_back(match);
}

// Joins the two lists by primary prefix, with the '*' put back so that a marked entity is not
// confused with a DXCC entity of the same prefix. An entity the other list lacks gets 0, even if
// it had a number before.
void CountryTable::takeDxccNumbers(const CountryTable& numbers) {
  QHash<QString, int> byPrefix;
  for (const CountryEntity& e : numbers.m_entities)
    byPrefix.insert((e.dxccEntity ? QString() : u"*"_s) + e.prefix, e.dxcc);
  for (CountryEntity& e : m_entities)
    e.dxcc = byPrefix.value((e.dxccEntity ? QString() : u"*"_s) + e.prefix, 0);
  linkCountries();
}

void CountryTable::linkCountries() {
  // Entries marked '*' share the number of the DXCC entity they lie in (Sicily: Italy's).
  QHash<int, int> countryOfNumber;
  // The first pass registers the DXCC entities, the second the marked ones, and only for numbers
  // still free. If Sicily (marked) is at index 3 and Italy at 5 with the same number, 5 is
  // registered and both get country 5, whatever their order in the file.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < entityCount(); ++i) {
      const CountryEntity& e = m_entities[size_t(i)];
      if (e.dxcc > 0 && e.dxccEntity == (pass == 0) && !countryOfNumber.contains(e.dxcc))
        countryOfNumber.insert(e.dxcc, i);
    }
  for (int i = 0; i < entityCount(); ++i) {
    CountryEntity& e = m_entities[size_t(i)];
    // The lookup cannot miss: the two passes together have registered every positive number.
    // Without a number the entity stands for itself.
    e.country = e.dxcc > 0 ? countryOfNumber.value(e.dxcc) : i;
  }
}

CountryMatch CountryTable::exactCall(std::string_view call) const {
  const int i = m_exact.find(call);
  return i < 0 ? CountryMatch() : m_matches[size_t(i)];
}

CountryMatch CountryTable::longestPrefix(std::string_view call) const {
  // No stored prefix is longer than m_longestPrefix, so longer beginnings of the call need no
  // test.
  const int i = m_prefixes.findLongestPrefix(call, size_t(m_longestPrefix));
  return i < 0 ? CountryMatch() : m_matches[size_t(i)];
}

// Goes from the most specific answer to the least: exact calls, no entity, a prefix given with a
// stroke, a moved call area, then the home call's own prefix. `call` must be normalized and at
// most kMaxCallLength long, because the area case copies its home part into a buffer of that size.
CountryMatch CountryTable::lookupNormalized(std::string_view call) const {
  if (call.empty() || isEmpty()) return {};
  // The list's exact calls win: the whole call, then what is left as each operating suffix is
  // dropped ("SV2ASP/Q" is "=SV2ASP").
  if (const CountryMatch m = exactCall(call); m.found()) return m;
  const CallParts p = SplitCall(call);
  // The shortened calls come longest first, so the entry closest to the call as given wins.
  for (int i = 0; i < p.shortenedCount; ++i)
    if (const CountryMatch m = exactCall(p.shortened[size_t(i)]); m.found()) return m;
  // Stands after the exact calls, so a call listed together with its /MM still gets its entity.
  if (p.noEntity || p.home.empty()) return {};
  if (!p.prefix.empty()) {
    const CountryMatch m = longestPrefix(p.prefix);
    // A part after the call that begins no prefix of the list is a suffix the table does not
    // know ("UA3ABC/A1"): the station is at home. Before the call it can only be a prefix.
    if (m.found() || !p.prefixAfterCall) return m;
    // So far the exact calls were tried only with the unknown part attached, so the bare home call
    // needs its own test before its prefix.
    if (const CountryMatch home = exactCall(p.home); home.found()) return home;
    return longestPrefix(p.home);
  }
  if (p.area != 0) {
    // The call's area is its last digit: UA3ABC/9 is looked up as UA9ABC.
    char moved[kMaxCallLength];
    std::copy(p.home.begin(), p.home.end(), moved);
    // The last digit counts, not the first: "R120A/9" becomes "R129A". A home call without a digit
    // is looked up unchanged.
    const size_t digit = p.home.find_last_of("0123456789");
    if (digit != std::string_view::npos) moved[digit] = p.area;
    // Prefixes only: SplitCall stops shortening at the digit, so an exact entry for "UA3ABC" does
    // not decide "UA3ABC/9".
    return longestPrefix(std::string_view(moved, p.home.size()));
  }
  // A home call equal to the whole call was tried at the start. This also covers more suffixes
  // than SplitCall keeps shortened forms for: five times "/P" gives four forms, none of them the
  // bare call.
  if (p.home.size() != call.size())  // "RA9XYZ/": empty parts
    if (const CountryMatch m = exactCall(p.home); m.found()) return m;
  return longestPrefix(p.home);
}

CountryMatch CountryTable::lookup(QStringView call) const {
  // A call that is too long comes back empty and so finds nothing, which keeps the length rule of
  // lookupNormalized.
  const QByteArray n = NormalizedCall(call);
  return lookupNormalized(std::string_view(n.constData(), size_t(n.size())));
}

// Zones, continent and position come from the match, since an entry may override them; name,
// prefix and number come from the entity. For Sicily linked to Italy, `name` is Sicily and
// `countryName` is Italy.
CountryInfo CountryTable::describe(const CountryMatch& m) const {
  CountryInfo info;
  if (!m.found()) return info;
  const CountryEntity& e = entity(m.entity);
  info.found = true;
  info.entity = m.entity;
  info.country = e.country;
  info.name = e.name;
  info.countryName = entity(e.country).name;
  info.prefix = e.prefix;
  info.dxcc = e.dxcc;
  info.continent = ContinentCode(m.continent);
  info.cqZone = m.cqZone;
  info.ituZone = m.ituZone;
  info.position = m.position;
  return info;
}

CountryInfo CountryTable::describe(QStringView call) const { return describe(lookup(call)); }

// ---- Readers ----

bool ReadCtyDat(const QByteArray& bytes, CountryTable* table, int* badLine) {
  *table = CountryTable();
  const std::string_view text(bytes.constData(), size_t(bytes.size()));
  if (const int line = FirstBinaryLine(text)) return Fail(line, badLine, table);
  // Each entity: a header line "Name: CQ: ITU: Cont: Lat: Lon: TZ: Prefix:", then its prefixes
  // and exact calls, separated by commas over as many lines as they need, ended by ';'.
  Cursor c{text};
  // Skipping blanks before the test lets blank lines at the end of the file finish the loop
  // instead of being read as a header.
  for (c.skipBlanks(); c.at < text.size(); c.skipBlanks()) {
    const size_t eol = std::min(text.find('\n', c.at), text.size());
    // One slot more than the eight fields, so that a ninth colon makes n 9 and the header is
    // refused.
    std::array<std::string_view, 9> f;
    size_t n = 0, from = c.at;
    for (; n < f.size(); ++n) {
      const size_t colon = text.find(':', from);
      // A colon past the line end belongs to a later header; taking it would hide a header that is
      // too short.
      if (colon == std::string_view::npos || colon > eol) break;
      f[n] = text.substr(from, colon - from);
      from = colon + 1;
    }
    if (n != 8 || !Trimmed(text.substr(from, eol - from)).empty())
      return Fail(c.line, badLine, table);
    CountryEntity e;
    if (!MakeEntity({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]}, &e) ||
        table->entityCount() >= kMaxCountryEntities)
      return Fail(c.line, badLine, table);
    const int index = table->addEntity(e);
    c.advanceTo(eol);
    const size_t semicolon = text.find(';', c.at);
    // The cursor stands on the line break that ends the header and has not counted it yet, so the
    // entries begin one line further.
    if (semicolon == std::string_view::npos) return Fail(c.line + 1, badLine, table);
    while (c.at < semicolon) {
      const size_t comma = std::min(text.find(',', c.at), semicolon);
      c.skipBlanks();
      // Taken after the blanks are skipped, so an error names the line the entry is on, not the
      // one where the previous entry ended.
      const int line = c.line;
      if (c.at < comma && !AddEntry(text.substr(c.at, comma - c.at), e, index, table))
        return Fail(line, badLine, table);
      // Stops on the semicolon rather than behind it, which ends the loop; the step over it
      // follows.
      c.advanceTo(comma == semicolon ? comma : comma + 1);
    }
    c.advanceTo(semicolon + 1);
  }
  if (table->isEmpty()) return Fail(0, badLine, table);
  table->linkCountries();
  return true;
}

bool ReadCtyCsv(const QByteArray& bytes, CountryTable* table, int* badLine) {
  *table = CountryTable();
  const std::string_view text(bytes.constData(), size_t(bytes.size()));
  if (const int line = FirstBinaryLine(text)) return Fail(line, badLine, table);
  // One entity a line: primary prefix, name, DXCC number, continent, CQ, ITU, latitude,
  // longitude, UTC offset, then the prefixes and exact calls separated by blanks, ended by ';'.
  int line = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t eol = std::min(text.find('\n', at), text.size());
    std::string_view row = Trimmed(text.substr(at, eol - at));
    at = eol + 1;
    // Counted before blank rows are skipped, so the reported number is the line's place in the
    // file.
    ++line;
    if (row.empty()) continue;
    if (!row.ends_with(';')) return Fail(line, badLine, table);
    row.remove_suffix(1);
    std::array<std::string_view, 10> f;
    size_t n = 0, from = 0;
    for (; n < f.size(); ++n) {
      // The tenth field takes the rest of the row without looking for a comma. A complete row thus
      // leaves the loop with n at 9, a row with too few commas with less.
      const size_t comma = n + 1 < f.size() ? row.find(',', from) : std::string_view::npos;
      f[n] = row.substr(from, comma == std::string_view::npos ? row.size() - from : comma - from);
      if (comma == std::string_view::npos) break;
      from = comma + 1;
    }
    EntityTexts t{f[1], f[4], f[5], f[3], f[6], f[7], f[8], f[0]};
    CountryEntity e;
    // The number must be read before MakeEntity runs, which copies t.dxcc into the entity. A comma
    // in the last field means a surplus column.
    if (n != 9 || f[9].find(',') != std::string_view::npos || !ReadInt(f[2], 1, 9999, &t.dxcc) ||
        !MakeEntity(t, &e) || table->entityCount() >= kMaxCountryEntities)
      return Fail(line, badLine, table);
    const int index = table->addEntity(e);
    std::string_view list = f[9];
    while (!list.empty()) {
      const size_t blank = std::min(list.find(' '), list.size());
      if (!AddEntry(list.substr(0, blank), e, index, table)) return Fail(line, badLine, table);
      // The min keeps the last entry, which has no blank after it, from cutting more than is left.
      // Two blanks in a row give an empty entry, which AddEntry accepts.
      list.remove_prefix(std::min(blank + 1, list.size()));
    }
  }
  if (table->isEmpty()) return Fail(0, badLine, table);
  table->linkCountries();
  return true;
}

// ---- Where the list comes from ----

CountrySource FindCountryFiles(const QString& dataDir, const QString& systemDir) {
  CountrySource s;
  const QString ownDat = dataDir + u"/cty.dat"_s, systemDat = systemDir + u"/cty.dat"_s;
  const QString ownCsv = dataDir + u"/cty.csv"_s, systemCsv = systemDir + u"/cty.csv"_s;
  const bool own = QFileInfo::exists(ownDat);
  if (own)
    s.datPath = ownDat;
  else if (QFileInfo::exists(systemDat))
    s.datPath = systemDat;
  // The user's cty.csv counts only beside the user's cty.dat. With an own cty.dat alone, the
  // numbers still come from the system's cty.csv.
  if (own && QFileInfo::exists(ownCsv))
    s.csvPath = ownCsv;
  else if (QFileInfo::exists(systemCsv))
    s.csvPath = systemCsv;
  return s;
}

CountrySource FindCountryFiles() {
  return FindCountryFiles(AppPath(u"/Data"_s), QString::fromLatin1(kSystemCountryDir));
}

namespace {

enum class FileRead { Ok, Missing, Unreadable };

FileRead ReadSmallFile(const QString& path, QByteArray* bytes) {
  QFile f(path);
  if (!f.exists()) return FileRead::Missing;
  if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxCountryFileBytes) return FileRead::Unreadable;
  *bytes = f.read(kMaxCountryFileBytes + 1);
  // One byte more than the limit was asked for, so a file holding more than size() reported is
  // refused here instead of being cut short unnoticed.
  if (f.error() != QFileDevice::NoError || bytes->size() > kMaxCountryFileBytes)
    return FileRead::Unreadable;
  return FileRead::Ok;
}

QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

CountryLoad LoadCountryFile(const CountrySource& source) {
  CountryLoad load;
  // `load.table` shares this object, so what is parsed below shows there, and each early return
  // still hands out a table, if an empty one.
  auto table = std::make_shared<CountryTable>();
  load.table = table;
  load.path = source.datPath;
  if (source.datPath.isEmpty()) {
    load.error = QCoreApplication::translate("CountryFile",
        "Файл стран cty.dat не найден: страны не определяются.");
    return load;
  }
  QByteArray bytes;
  switch (ReadSmallFile(source.datPath, &bytes)) {
    case FileRead::Ok: break;
    case FileRead::Missing:
      load.error = QCoreApplication::translate("CountryFile",
          "Файл стран %1 не найден: страны не определяются.").arg(Shown(load.path));
      return load;
    case FileRead::Unreadable:
      load.error = QCoreApplication::translate("CountryFile",
          "Не могу прочитать файл стран %1: страны не определяются.").arg(Shown(load.path));
      return load;
  }
  int badLine = 0;
  if (!ReadCtyDat(bytes, table.get(), &badLine)) {
    load.error = badLine > 0
        ? QCoreApplication::translate("CountryFile",
            "Файл стран %1 повреждён (строка %2): страны не определяются.").arg(Shown(load.path))
              .arg(badLine)
        : QCoreApplication::translate("CountryFile",
            "Файл стран %1 пуст: страны не определяются.").arg(Shown(load.path));
    return load;
  }
  if (source.csvPath.isEmpty()) {
    // From here on a failure is a note, not an error: the countries are already usable. Without
    // numbers each entity stays its own country, so Sicily is not counted under Italy.
    load.note = QCoreApplication::translate("CountryFile",
        "Файл cty.csv не найден: номера DXCC не известны.");
    return load;
  }
  QByteArray csv;
  CountryTable numbers;
  // Parsed into a table of its own, so a damaged cty.csv cannot disturb the countries already
  // read.
  if (ReadSmallFile(source.csvPath, &csv) != FileRead::Ok || !ReadCtyCsv(csv, &numbers, &badLine)) {
    load.note = QCoreApplication::translate("CountryFile",
        "Файл %1 не прочитан: номера DXCC не известны.").arg(Shown(source.csvPath));
    return load;
  }
  table->takeDxccNumbers(numbers);
  return load;
}

CountryLoad LoadCountryFile() { return LoadCountryFile(FindCountryFiles()); }
