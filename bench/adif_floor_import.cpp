// adif_floor's import: see adif_floor.cpp.
#include "adif_floor.h"

namespace floor_adif {

namespace {

// UTF-8 to Windows-1251, "?" for what it cannot hold.
void ToCp1251(std::string_view utf8, char* out, int capacity) {
  // Counts characters written, not bytes read, so a two-byte Cyrillic letter uses one place of the
  // capacity. Text beyond the capacity is cut at a whole character.
  int n = 0;
  for (size_t i = 0; i < utf8.size() && n < capacity;) {
    const unsigned char c = (unsigned char)utf8[i];
    unsigned u = c;
    if (c < 0x80) i += 1;
    else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) { u = ((c & 31u) << 6) | (utf8[i + 1] & 63u); i += 2; }
    else if ((c & 0xF0) == 0xE0 && i + 2 < utf8.size()) { u = ((c & 15u) << 12) | ((utf8[i + 1] & 63u) << 6) | (utf8[i + 2] & 63u); i += 3; }
    else { u = '?'; i += 1; }
    char b = '?';
    // The Cyrillic block maps by a plain shift: U+0416 is 6 past U+0410, so it becomes 0xC6. The
    // two letters outside that block have their own lines.
    if (u < 0x80) b = char(u);
    else if (u >= 0x410 && u <= 0x44F) b = char(0xC0 + (u - 0x410));
    else if (u == 0x401) b = char(0xA8);
    else if (u == 0x451) b = char(0xB8);
    out[1 + n++] = b;
  }
  // The length goes in the byte before the text, where Text() looks for it.
  out[0] = char(n);
}

bool WriteSynced(const std::string& path, const std::string& bytes, bool append) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC), 0644);
  if (fd < 0) return false;
  const bool ok = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && ::fsync(fd) == 0;
  // The close comes first in the condition so that the descriptor is released even when the write
  // or fsync failed.
  return ::close(fd) == 0 && ok;
}

// A set of 64-bit keys: one probe array, no node per key.
class KeySet {
 public:
  explicit KeySet(size_t expected) {
    // The size stays a power of two, because the probe wraps with a mask of size minus one.
    size_t n = 1024;
    while (n < expected * 2) n *= 2;
    m_keys.assign(n, 0);
  }
  bool insert(uint64_t key) {  // false: there already
    // Zero marks an empty slot, so a key of zero is stored as 1.
    if (key == 0) key = 1;
    // Growing before the table passes seven tenths keeps empty slots in it, and the probe loop
    // needs one to stop. With 1024 slots, the call that would store the 717th key doubles it
    // first.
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
    // insert() counts the keys again as they move over, so the count has to start from zero.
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
    // The length before each text keeps the field boundaries in the key, so characters moved from
    // one field to the next give different bytes.
    key[n++] = char(t.size());
    std::memcpy(key + n, t.data(), t.size());
    n += t.size();
  }
  return Hash(key, n);
}

// A write may take fewer bytes than asked, so it goes on from where the last one stopped. With n
// at zero it touches nothing, which lets Import pass a null pointer for an empty journal.
bool WriteAllTo(int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w <= 0) return false;
    p += w;
    n -= size_t(w);
  }
  return true;
}

}  // namespace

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
  // Without an old journal the size stays zero, and so does the count. A partial record at the end
  // is not counted.
  const size_t before = size_t(ost.st_size) / kRecord;
  const char* oldRecords = before ? static_cast<const char*>(::mmap(nullptr, size_t(ost.st_size), PROT_READ, MAP_PRIVATE, old, 0)) : nullptr;
  KeySet dupes(before + size / 150);
  // The old records go in first, so a QSO is skipped whether it repeats the journal or an earlier
  // one in the file.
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
      // The views point into the mapped file, with no copy made. Fields past the 64th are dropped,
      // but their values are still stepped over.
      if (nf < 64) fields[nf++] = {tag.substr(0, colon), std::string_view(text + p, len)};
      // Stepping by the stated length keeps a '<' inside a value from being taken for a tag.
      p += len;
    }
    // Fields after the last end-of-record tag are not imported.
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
        // 20250317 becomes 17.03.25.
        const char v[8] = {value[6], value[7], '.', value[4], value[5], '.', value[2], value[3]};
        std::memcpy(d, v, 8);
      } else if (name == "TIME_ON" && value.size() >= 4) {
        rec[9] = 5;
        const char v[5] = {value[0], value[1], ':', value[2], value[3]};
        std::memcpy(rec + 10, v, 5);
      } else if (name == "FREQ") {
        // MHz to the kHz text "14 100.00": the digits moved, no number made.
        char* f = rec + kLayout[fFreq].offset + 1;
        // n stops at the field's eight characters: 7.0305 gives "7 030.50", and 14.074 gives "14
        // 074.0".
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
    // The key is read from the finished record, so this must follow the field loop. A duplicate
    // leaves fill alone, and the next QSO clears and reuses its slot.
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
  // The fsync comes before the rename, so the journal's name does not pass to data still
  // unwritten. Until the rename the old journal is untouched, whichever step fails.
  if (!WriteAllTo(out, chunk.data(), fill * kRecord) || ::fsync(out) != 0 || ::close(out) != 0) return 1;
  if (::rename(temp.c_str(), path.c_str()) != 0) return 1;
  const std::string cpath = dir + "/Data/journal.companion";
  struct stat st {};
  // The 16-byte mark goes only at the head of a new companion; Export starts reading entries after
  // it.
  if (::stat(cpath.c_str(), &st) != 0) companion.insert(0, "MARLOXCOMPANION1");
  return WriteSynced(cpath, companion, true) ? 0 : 1;
}

}  // namespace floor_adif
