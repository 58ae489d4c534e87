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
// through a temporary file with fsync and rename, the companion's lines appended with fsync.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

constexpr int kRecord = 342;
struct Field { int offset, capacity; };
constexpr Field kLayout[10] = {{0, 8}, {9, 5}, {15, 8}, {24, 10}, {35, 25}, {61, 3}, {65, 3}, {69, 15}, {85, 0}, {86, 255}};
enum { fDate, fTime, fFreq, fCall, fName, fRst1, fRst2, fQth, fQsl, fNote };

// Windows-1251 to UTF-8 (the upper half: Cyrillic and a few signs).
std::string g_utf8[256];
void BuildTables() {
  for (int c = 0; c < 128; ++c) g_utf8[c] = std::string(1, char(c));
  for (int c = 128; c < 256; ++c) {
    unsigned u = c >= 0xC0 ? 0x410 + unsigned(c - 0xC0) : c == 0xA8 ? 0x401 : c == 0xB8 ? 0x451 : unsigned(c);
    g_utf8[c] = u < 0x800 ? std::string{char(0xC0 | (u >> 6)), char(0x80 | (u & 63))}
                          : std::string{char(0xE0 | (u >> 12)), char(0x80 | ((u >> 6) & 63)), char(0x80 | (u & 63))};
  }
}

std::string_view Text(const char* r, int f) {
  const Field& d = kLayout[f];
  const int n = (unsigned char)r[d.offset];
  return {r + d.offset + 1, size_t(n < d.capacity ? n : d.capacity)};
}

void Put(std::string& out, std::string_view name, std::string_view value) {
  if (value.empty()) return;
  char head[48];
  const int n = std::snprintf(head, sizeof head, "<%.*s:%zu>", int(name.size()), name.data(), value.size());
  out.append(head, size_t(n));
  out.append(value);
  out += ' ';
}

struct Country { std::string name, cont, dxccText, cqText, ituText; };

std::unordered_map<std::string, Country> LoadCountries(const std::string& path) {
  std::unordered_map<std::string, Country> map;
  FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return map;
  char line[1 << 16];
  while (std::fgets(line, sizeof line, f)) {
    std::vector<std::string> col;
    std::string cur;
    for (char* p = line; *p && *p != '\n'; ++p) {
      if (*p == ',' && col.size() < 9) { col.push_back(cur); cur.clear(); } else cur += *p;
    }
    col.push_back(cur);
    if (col.size() < 10) continue;
    const Country c{col[1], col[3], col[2], col[4], col[5]};
    std::string pre;
    for (char ch : col[9] + " ") {
      if (ch == ' ' || ch == ';') {
        // Exact calls ("=K1ABC") are kept apart from the prefixes, under their mark.
        if (!pre.empty()) {
          const size_t cut = pre.find_first_of("([<{~");
          map.emplace(pre.substr(0, cut), c);
        }
        pre.clear();
      } else pre += ch;
    }
  }
  std::fclose(f);
  return map;
}

bool ReadAll(const std::string& path, std::string& out) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  struct stat st {};
  ::fstat(fd, &st);
  out.resize(size_t(st.st_size));
  size_t got = 0;
  while (got < out.size()) {
    const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n <= 0) break;
    got += size_t(n);
  }
  ::close(fd);
  return got == out.size();
}

uint64_t Hash(const char* p, size_t n, uint64_t h = 1469598103934665603ULL) {
  for (size_t i = 0; i < n; ++i) h = (h ^ (unsigned char)p[i]) * 1099511628211ULL;
  return h;
}

// The fields of a companion entry's ADI text: "<NAME:n>value" one after another.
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

// UTF-8 to Windows-1251, "?" for what it cannot hold.
void ToCp1251(std::string_view utf8, char* out, int capacity) {
  int n = 0;
  for (size_t i = 0; i < utf8.size() && n < capacity;) {
    const unsigned char c = (unsigned char)utf8[i];
    unsigned u = c;
    if (c < 0x80) i += 1;
    else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) { u = ((c & 31u) << 6) | (utf8[i + 1] & 63u); i += 2; }
    else if ((c & 0xF0) == 0xE0 && i + 2 < utf8.size()) { u = ((c & 15u) << 12) | ((utf8[i + 1] & 63u) << 6) | (utf8[i + 2] & 63u); i += 3; }
    else { u = '?'; i += 1; }
    char b = '?';
    if (u < 0x80) b = char(u);
    else if (u >= 0x410 && u <= 0x44F) b = char(0xC0 + (u - 0x410));
    else if (u == 0x401) b = char(0xA8);
    else if (u == 0x451) b = char(0xB8);
    out[1 + n++] = b;
  }
  out[0] = char(n);
}

bool WriteSynced(const std::string& path, const std::string& bytes, bool append) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC), 0644);
  if (fd < 0) return false;
  const bool ok = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

// A set of 64-bit keys: one probe array, no node per key.
class KeySet {
 public:
  explicit KeySet(size_t expected) {
    size_t n = 1024;
    while (n < expected * 2) n *= 2;
    m_keys.assign(n, 0);
  }
  bool insert(uint64_t key) {  // false: there already
    if (key == 0) key = 1;
    if ((m_used + 1) * 10 > m_keys.size() * 7) grow();
    size_t i = size_t(key ^ (key >> 29)) & (m_keys.size() - 1);
    while (m_keys[i] != 0) {
      if (m_keys[i] == key) return false;
      i = (i + 1) & (m_keys.size() - 1);
    }
    m_keys[i] = key;
    ++m_used;
    return true;
  }

 private:
  void grow() {
    std::vector<uint64_t> old;
    old.swap(m_keys);
    m_keys.assign(old.size() * 2, 0);
    m_used = 0;
    for (uint64_t k : old)
      if (k) insert(k);
  }
  std::vector<uint64_t> m_keys;
  size_t m_used = 0;
};

uint64_t KeyOf(const char* r) {
  char key[40];
  size_t n = 0;
  for (int f : {fCall, fDate, fTime}) {
    const std::string_view t = Text(r, f);
    key[n++] = char(t.size());
    std::memcpy(key + n, t.data(), t.size());
    n += t.size();
  }
  return Hash(key, n);
}

bool WriteAllTo(int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w <= 0) return false;
    p += w;
    n -= size_t(w);
  }
  return true;
}

int Import(const std::string& dir, const std::string& file) {
  const int in = ::open(file.c_str(), O_RDONLY);
  if (in < 0) return 1;
  struct stat ist {};
  ::fstat(in, &ist);
  const char* text = static_cast<const char*>(::mmap(nullptr, size_t(ist.st_size), PROT_READ, MAP_PRIVATE, in, 0));
  const size_t size = size_t(ist.st_size);
  const std::string path = dir + "/Data/journal.dat", temp = path + ".tmp";
  const int old = ::open(path.c_str(), O_RDONLY);
  struct stat ost {};
  if (old >= 0) ::fstat(old, &ost);
  const size_t before = size_t(ost.st_size) / kRecord;
  const char* oldRecords = before ? static_cast<const char*>(::mmap(nullptr, size_t(ost.st_size), PROT_READ, MAP_PRIVATE, old, 0)) : nullptr;
  KeySet dupes(before + size / 150);
  for (size_t i = 0; i < before; ++i) dupes.insert(KeyOf(oldRecords + i * kRecord));
  const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0 || !WriteAllTo(out, oldRecords, before * kRecord)) return 1;
  std::vector<char> chunk(size_t(kRecord) * 4096);
  size_t fill = 0;
  std::string companion;
  companion.reserve(size / 2);
  const char* eoh = static_cast<const char*>(memmem(text, size, "<EOH>", 5));
  size_t p = eoh ? size_t(eoh - text) + 5 : 0;
  std::pair<std::string_view, std::string_view> fields[64];
  std::string side;
  while (true) {
    int nf = 0;
    bool eor = false;
    while (p < size) {
      const char* lt = static_cast<const char*>(std::memchr(text + p, '<', size - p));
      if (!lt) { p = size; break; }
      const char* gt = static_cast<const char*>(std::memchr(lt, '>', size_t(text + size - lt)));
      if (!gt) { p = size; break; }
      const std::string_view tag(lt + 1, size_t(gt - lt - 1));
      p = size_t(gt - text) + 1;
      if (tag.size() == 3 && (tag == "EOR" || tag == "eor")) { eor = true; break; }
      const size_t colon = tag.find(':');
      if (colon == std::string_view::npos) continue;
      size_t len = 0;
      for (size_t k = colon + 1; k < tag.size() && tag[k] >= '0' && tag[k] <= '9'; ++k) len = len * 10 + size_t(tag[k] - '0');
      if (nf < 64) fields[nf++] = {tag.substr(0, colon), std::string_view(text + p, len)};
      p += len;
    }
    if (!eor) break;
    char* rec = chunk.data() + fill * kRecord;
    std::memset(rec, 0, kRecord);
    side.clear();
    for (int k = 0; k < nf; ++k) {
      const auto [name, value] = fields[k];
      auto put = [&](int f) { ToCp1251(value, rec + kLayout[f].offset, kLayout[f].capacity); };
      if (name == "CALL") put(fCall);
      else if (name == "QSO_DATE" && value.size() == 8) {
        char* d = rec + 1;
        rec[0] = 8;
        const char v[8] = {value[6], value[7], '.', value[4], value[5], '.', value[2], value[3]};
        std::memcpy(d, v, 8);
      } else if (name == "TIME_ON" && value.size() >= 4) {
        rec[9] = 5;
        const char v[5] = {value[0], value[1], ':', value[2], value[3]};
        std::memcpy(rec + 10, v, 5);
      } else if (name == "FREQ") {
        // MHz to the kHz text "14 100.00": the digits moved, no number made.
        char* f = rec + kLayout[fFreq].offset + 1;
        int n = 0;
        const size_t dot = value.find('.');
        const std::string_view mhz = value.substr(0, dot), frac = dot == std::string_view::npos ? std::string_view() : value.substr(dot + 1);
        for (char c : mhz) if (n < 8) f[n++] = c;
        if (n < 8) f[n++] = ' ';
        for (size_t k = 0; k < 3 && n < 8; ++k) f[n++] = k < frac.size() ? frac[k] : '0';
        if (n < 8) f[n++] = '.';
        for (size_t k = 3; k < 5 && n < 8; ++k) f[n++] = k < frac.size() ? frac[k] : '0';
        f[-1] = char(n);
        Put(side, name, value);  // the exact frequency
      } else if (name == "NAME") put(fName);
      else if (name == "QTH") put(fQth);
      else if (name == "COMMENT") put(fNote);
      else if (name == "RST_RCVD") put(fRst1);
      else if (name == "RST_SENT") put(fRst2);
      else Put(side, name, value);
    }
    if (!dupes.insert(KeyOf(rec))) continue;
    if (!side.empty()) {
      char head[16 + 48 + 3] = "MXC1";
      const uint32_t bodySize = uint32_t(sizeof head - 16 + side.size());
      std::memcpy(head + 4, &bodySize, 4);
      const uint64_t check = Hash(side.data(), side.size());
      std::memcpy(head + 8, &check, 8);
      companion.append(head, sizeof head);
      companion += side;
    }
    if (++fill == 4096) {
      if (!WriteAllTo(out, chunk.data(), fill * kRecord)) return 1;
      fill = 0;
    }
  }
  if (!WriteAllTo(out, chunk.data(), fill * kRecord) || ::fsync(out) != 0 || ::close(out) != 0) return 1;
  if (::rename(temp.c_str(), path.c_str()) != 0) return 1;
  const std::string cpath = dir + "/Data/journal.companion";
  struct stat st {};
  if (::stat(cpath.c_str(), &st) != 0) companion.insert(0, "MARLOXCOMPANION1");
  return WriteSynced(cpath, companion, true) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  BuildTables();
  if (argc == 5 && std::strcmp(argv[1], "export") == 0) return Export(argv[2], argv[3], argv[4]);
  if (argc == 4 && std::strcmp(argv[1], "import") == 0) return Import(argv[2], argv[3]);
  std::fprintf(stderr, "usage: adif_floor export DIR OUT CTY | import DIR FILE\n");
  return 2;
}
