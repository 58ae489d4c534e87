#pragma once
// What both halves of adif_floor share: the record layout, the code-page table, the country
// list read from cty.csv, reading a file whole, a hash.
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


namespace floor_adif {


inline constexpr int kRecord = 342;
struct Field { int offset, capacity; };
inline constexpr Field kLayout[10] = {{0, 8}, {9, 5}, {15, 8}, {24, 10}, {35, 25}, {61, 3}, {65, 3}, {69, 15}, {85, 0}, {86, 255}};
enum { fDate, fTime, fFreq, fCall, fName, fRst1, fRst2, fQth, fQsl, fNote };

// Windows-1251 to UTF-8 (the upper half: Cyrillic and a few signs).
inline std::string g_utf8[256];
inline void BuildTables() {
  for (int c = 0; c < 128; ++c) g_utf8[c] = std::string(1, char(c));
  for (int c = 128; c < 256; ++c) {
    unsigned u = c >= 0xC0 ? 0x410 + unsigned(c - 0xC0) : c == 0xA8 ? 0x401 : c == 0xB8 ? 0x451 : unsigned(c);
    g_utf8[c] = u < 0x800 ? std::string{char(0xC0 | (u >> 6)), char(0x80 | (u & 63))}
                          : std::string{char(0xE0 | (u >> 12)), char(0x80 | ((u >> 6) & 63)), char(0x80 | (u & 63))};
  }
}

inline std::string_view Text(const char* r, int f) {
  const Field& d = kLayout[f];
  const int n = (unsigned char)r[d.offset];
  return {r + d.offset + 1, size_t(n < d.capacity ? n : d.capacity)};
}

inline void Put(std::string& out, std::string_view name, std::string_view value) {
  if (value.empty()) return;
  char head[48];
  const int n = std::snprintf(head, sizeof head, "<%.*s:%zu>", int(name.size()), name.data(), value.size());
  out.append(head, size_t(n));
  out.append(value);
  out += ' ';
}

struct Country { std::string name, cont, dxccText, cqText, ituText; };

inline std::unordered_map<std::string, Country> LoadCountries(const std::string& path) {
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

inline bool ReadAll(const std::string& path, std::string& out) {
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

inline uint64_t Hash(const char* p, size_t n, uint64_t h = 1469598103934665603ULL) {
  for (size_t i = 0; i < n; ++i) h = (h ^ (unsigned char)p[i]) * 1099511628211ULL;
  return h;
}

// The fields of a companion entry's ADI text: "<NAME:n>value" one after another.

int Export(const std::string& dir, const std::string& outPath, const std::string& cty);
int Import(const std::string& dir, const std::string& file);

}  // namespace floor_adif
