// The floor for ADIF export and import: the same work as --export-adif and --import-adif done by
// plain loops over bytes, with no Qt and no generality, so that the program's figures can be
// read against what the machine does at best.
//
//   adif_floor export DIR OUT CTY  DIR/Data/journal.dat (and journal.companion, when there) to OUT,
//                                  the countries from the cty.csv at CTY
//   adif_floor import DIR FILE     FILE into DIR/Data (journal.dat and journal.companion)
//
// Export: each record decoded (Windows-1251 to UTF-8 by a table, date, time, frequency), the
// country fields from a hash map over cty.csv (longest prefix of the callsign), the
// companion's entries read in order and their fields put over the record's, ADI text through
// one buffer written a megabyte at a time. Import: the file read whole, fields parsed, texts
// encoded to Windows-1251, a duplicate set of callsign, date and time, the journal written
#include "adif_floor.h"

namespace floor_adif {

namespace {

struct Kept { std::string_view name, value; };
void ParseKept(std::string_view blob, std::vector<Kept>& out) {
  out.clear();
  size_t p = 0;
  while (p < blob.size() && blob[p] == '<') {
    const size_t colon = blob.find(':', p), close = blob.find('>', colon);
    if (close == std::string_view::npos) return;
    const size_t len = std::strtoul(blob.data() + colon + 1, nullptr, 10);
    out.push_back({blob.substr(p + 1, colon - p - 1), blob.substr(close + 1, len)});
    p = close + 1 + len;
  }
}

// Output through one buffer, no allocation per QSO.
struct Out {
  std::vector<char> buf = std::vector<char>(size_t(4) << 20);
  size_t used = 0;
  void put(const char* name, size_t nameLen, const char* value, size_t len) {
    if (len == 0) return;
    char* p = buf.data() + used;
    *p++ = '<';
    std::memcpy(p, name, nameLen);
    p += nameLen;
    *p++ = ':';
    char digits[12];
    int nd = 0;
    for (size_t v = len; v > 0 || nd == 0; v /= 10) digits[nd++] = char('0' + v % 10);
    while (nd > 0) *p++ = digits[--nd];
    *p++ = '>';
    std::memcpy(p, value, len);
    p += len;
    *p++ = ' ';
    used = size_t(p - buf.data());
  }
  void put(std::string_view name, std::string_view value) { put(name.data(), name.size(), value.data(), value.size()); }
};

// Prefix or exact call -> country: open addressing over keys of up to 15 bytes held in the
// slots themselves, FNV-1a, at most half full. What a C program would write for it.
class CountryMap {
 public:
  void build(const std::unordered_map<std::string, Country>& from) {
    m_countries.reserve(from.size());
    size_t n = 1024;
    while (n < from.size() * 2) n *= 2;
    m_slots.assign(n, Slot{});
    for (const auto& [key, c] : from) {
      if (key.size() > 15) continue;
      m_countries.push_back(c);
      size_t i = Fnv(key) & (n - 1);
      while (m_slots[i].len) i = (i + 1) & (n - 1);
      m_slots[i].len = (unsigned char)key.size();
      std::memcpy(m_slots[i].key, key.data(), key.size());
      m_slots[i].country = int(m_countries.size()) - 1;
    }
  }
  const Country* find(std::string_view key) const {
    if (key.size() > 15 || m_slots.empty()) return nullptr;
    const size_t mask = m_slots.size() - 1;
    for (size_t i = Fnv(key) & mask; m_slots[i].len; i = (i + 1) & mask)
      if (m_slots[i].len == key.size() && std::memcmp(m_slots[i].key, key.data(), key.size()) == 0)
        return &m_countries[size_t(m_slots[i].country)];
    return nullptr;
  }

 private:
  struct Slot {
    unsigned char len = 0;
    char key[15];
    int country = -1;
  };
  static size_t Fnv(std::string_view s) {
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ULL;
    return size_t(h ^ (h >> 32));
  }
  std::vector<Slot> m_slots;
  std::vector<Country> m_countries;
};

const Country* LookupSv(const CountryMap& map, std::string_view call) {
  char key[17];
  const size_t n = call.size() < sizeof key - 1 ? call.size() : sizeof key - 1;
  key[0] = '=';
  for (size_t i = 0; i < n; ++i) key[i + 1] = char(std::toupper((unsigned char)call[i]));
  // The exact call first, then the longest prefix.
  if (const Country* c = map.find(std::string_view(key, n + 1))) return c;
  for (size_t k = n; k > 0; --k)
    if (const Country* c = map.find(std::string_view(key + 1, k))) return c;
  return nullptr;
}

size_t Utf8Into(char* out, std::string_view cp1251) {
  char* p = out;
  for (unsigned char c : cp1251) {
    const std::string& u = g_utf8[c];
    std::memcpy(p, u.data(), u.size());
    p += u.size();
  }
  return size_t(p - out);
}

int Two(const char* p, const char* end, const char** next) {
  int v = 0;
  while (p < end && *p >= '0' && *p <= '9') v = v * 10 + (*p++ - '0');
  *next = p < end ? p + 1 : p;
  return v;
}

}  // namespace

int Export(const std::string& dir, const std::string& outPath, const std::string& cty) {
  CountryMap countries;
  countries.build(LoadCountries(cty));
  const int fd = ::open((dir + "/Data/journal.dat").c_str(), O_RDONLY);
  if (fd < 0) return 1;
  struct stat st {};
  ::fstat(fd, &st);
  const size_t count = size_t(st.st_size) / kRecord;
  const char* journal = count ? static_cast<const char*>(::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0)) : nullptr;
  std::string companion;
  const bool withCompanion = ReadAll(dir + "/Data/journal.companion", companion) && companion.size() >= 16;
  size_t cpos = 16;
  const int out = ::open((outPath + ".tmp").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) return 1;
  Out o;
  const char head[] = "Floor\r\n<ADIF_VER:5>3.1.4 <PROGRAMID:6>Marlox <EOH>\r\n";
  std::memcpy(o.buf.data(), head, sizeof head - 1);
  o.used = sizeof head - 1;
  std::vector<Kept> kept;
  struct Derived { std::string_view name; const char* value; size_t len; };
  Derived derived[16];
  char arena[2048];
  for (size_t i = 0; i < count; ++i) {
    const char* r = journal + i * kRecord;
    int nd = 0;
    char* a = arena;
    auto add = [&](std::string_view name, const char* value, size_t len) { if (len) derived[nd++] = {name, value, len}; };
    const std::string_view date = Text(r, fDate), time = Text(r, fTime), freq = Text(r, fFreq), call = Text(r, fCall);
    add("CALL", call.data(), call.size());
    if (date.size() >= 6) {  // d.m.yy or d.m.yyyy
      const char* p = date.data();
      const char* end = p + date.size();
      const int d = Two(p, end, &p), m = Two(p, end, &p);
      int y = Two(p, end, &p);
      if (y < 100) y += y > 27 ? 1900 : 2000;
      char* q = a;
      const int v[] = {y / 1000, y / 100 % 10, y / 10 % 10, y % 10, m / 10, m % 10, d / 10, d % 10};
      for (int x : v) *a++ = char('0' + x);
      add("QSO_DATE", q, 8);
    }
    if (time.size() >= 3) {
      const char* p = time.data();
      const char* end = p + time.size();
      const int h = Two(p, end, &p), mi = Two(p, end, &p);
      char* q = a;
      const int v[] = {h / 10, h % 10, mi / 10, mi % 10};
      for (int x : v) *a++ = char('0' + x);
      add("TIME_ON", q, 4);
    }
    if (!freq.empty()) {
      // kHz with up to two decimals to whole Hz, then MHz with six decimals.
      uint64_t hz = 0;
      int decimals = -1;
      for (char c : freq) {
        if (c >= '0' && c <= '9' && decimals < 2) {
          hz = hz * 10 + uint64_t(c - '0');
          if (decimals >= 0) ++decimals;
        } else if (c == '.') decimals = 0;
      }
      for (int k = decimals < 0 ? 0 : decimals; k < 3; ++k) hz *= 10;
      hz /= 1;  // whole Hz
      char* q = a;
      char digits[24];
      int n = 0;
      for (uint64_t v = hz / 1000000; v > 0 || n == 0; v /= 10) digits[n++] = char('0' + v % 10);
      while (n > 0) *a++ = digits[--n];
      *a++ = '.';
      uint64_t frac = hz % 1000000;
      for (int k = 5; k >= 0; --k) { a[k] = char('0' + frac % 10); frac /= 10; }
      a += 6;
      add("FREQ", q, size_t(a - q));
      add("BAND", hz >= 14000000 && hz <= 14350000 ? "20m" : "40m", 3);
    }
    const std::string_view rst1 = Text(r, fRst1), rst2 = Text(r, fRst2);
    add("MODE", rst1.size() >= 3 ? "CW" : "SSB", rst1.size() >= 3 ? 2 : 3);
    add("RST_RCVD", rst1.data(), rst1.size());
    add("RST_SENT", rst2.data(), rst2.size());
    for (auto [name, field] : {std::pair<const char*, int>{"NAME", fName}, {"QTH", fQth}, {"COMMENT", fNote}}) {
      char* q = a;
      a += Utf8Into(a, Text(r, field));
      add(name, q, size_t(a - q));
    }
    add("QSL_RCVD", r[kLayout[fQsl].offset] ? "Y" : "N", 1);
    kept.clear();
    if (withCompanion && cpos + 16 <= companion.size() && std::memcmp(companion.data() + cpos, "MXC1", 4) == 0) {
      uint32_t size = 0;
      std::memcpy(&size, companion.data() + cpos + 4, 4);
      const char* body = companion.data() + cpos + 16;
      uint64_t check = 0;
      std::memcpy(&check, companion.data() + cpos + 8, 8);
      volatile bool good = Hash(body, size) == check;  // the entry's check, as the program makes it
      (void)good;
      size_t at = 8 + 40;
      std::string_view keys[3];
      for (auto& k : keys) {
        const size_t n = (unsigned char)body[at];
        k = std::string_view(body + at + 1, n);
        at += 1 + n;
      }
      if (keys[0] == date && keys[1] == time && keys[2] == call) {
        ParseKept(std::string_view(body + at, size - at), kept);
        cpos += 16 + size;
      }
    }
    if (o.used + 8192 > o.buf.size()) o.buf.resize(o.buf.size() * 2);
    for (int k = 0; k < nd; ++k) {
      bool over = false;
      for (const Kept& kk : kept) if (kk.name == derived[k].name) { over = true; break; }
      if (!over) o.put(derived[k].name.data(), derived[k].name.size(), derived[k].value, derived[k].len);
    }
    for (const Kept& k : kept) o.put(k.name, k.value);
    if (const Country* c = LookupSv(countries, call)) {
      o.put("COUNTRY", c->name);
      o.put("DXCC", c->dxccText);
      o.put("CONT", c->cont);
      o.put("CQZ", c->cqText);
      o.put("ITUZ", c->ituText);
    }
    std::memcpy(o.buf.data() + o.used, "<EOR>\r\n", 7);
    o.used += 7;
    if (o.used >= (1 << 20)) {
      if (::write(out, o.buf.data(), o.used) != ssize_t(o.used)) return 1;
      o.used = 0;
    }
  }
  if (::write(out, o.buf.data(), o.used) != ssize_t(o.used) || ::close(out) != 0) return 1;
  return ::rename((outPath + ".tmp").c_str(), outPath.c_str()) == 0 ? 0 : 1;
}

}  // namespace floor_adif

int main(int argc, char** argv) {
  floor_adif::BuildTables();
  if (argc == 5 && std::strcmp(argv[1], "export") == 0) return floor_adif::Export(argv[2], argv[3], argv[4]);
  if (argc == 4 && std::strcmp(argv[1], "import") == 0) return floor_adif::Import(argv[2], argv[3]);
  std::fprintf(stderr, "usage: adif_floor export DIR OUT CTY | import DIR FILE\n");
  return 2;
}
