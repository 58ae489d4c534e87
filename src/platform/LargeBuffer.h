#pragma once
#include <cstddef>

// A growable run of bytes for record sets of hundreds of megabytes (a whole journal held in
// memory). Either fresh memory, aligned to 2 MiB and asked for as huge pages, or a private
// mapping of a file followed by fresh room: mapping copies and zeroes nothing, so a journal of
// a million records is there at once, its pages coming from the system's file cache as they are
// read. Changes never reach the file (the mapping is private). Growing beyond the room moves the
// bytes to fresh memory; erasing shifts the tail down.
class LargeBuffer {
 public:
  LargeBuffer() = default;
  ~LargeBuffer();
  LargeBuffer(LargeBuffer&& other) noexcept;
  LargeBuffer& operator=(LargeBuffer&& other) noexcept;
  LargeBuffer(const LargeBuffer&) = delete;
  LargeBuffer& operator=(const LargeBuffer&) = delete;

  char* data() { return m_data; }
  const char* data() const { return m_data; }
  std::size_t size() const { return m_size; }
  std::size_t capacity() const { return m_capacity; }
  // Whether the first bytes are a mapping of a file.
  bool mapsFile() const { return m_fileBytes != 0; }

  // Maps the first `bytes` bytes of the open file `fd` (the fd may be closed afterwards), with
  // `spare` bytes of fresh room after them. False when the system refuses the mapping (errno
  // tells why: ENOMEM when it does not fit); the buffer is then unchanged.
  bool mapFile(int fd, std::size_t bytes, std::size_t spare);

  // Room for `bytes` in all, of which the first `commit` (beyond the current size) are backed at
  // once. Throws std::bad_alloc when the system has no memory for it.
  void reserve(std::size_t bytes, std::size_t commit = 0);
  // Appends `n` bytes; grows by a quarter (at least 2 MiB) when full.
  void append(const char* bytes, std::size_t n);
  // Removes `n` bytes at `at`.
  void erase(std::size_t at, std::size_t n);
  // Keeps the first `n` bytes (n <= size()); or takes `n` bytes up to the capacity, for bytes
  // written straight into data().
  void truncate(std::size_t n);
  void setSize(std::size_t n);


 private:
  void release();

  char* m_data = nullptr;
  std::size_t m_size = 0;
  std::size_t m_capacity = 0;
  void* m_map = nullptr;  // the mapping, which starts before m_data to align it
  std::size_t m_mapSize = 0;
  std::size_t m_fileBytes = 0;  // mapped from a file, at the start
};

// Asks the system to bring the pages of `n` bytes at `begin` in (a mapped file's pages from its
// cache), without touching the bytes: another thread may do it while the owner reads and writes
// them, and a range no longer mapped is only refused.
void PrefetchPages(const char* begin, std::size_t n);

// A file mapping reads the file's pages as they are touched; another program that cuts the file
// short would make those reads fail (SIGBUS). The guard turns that into zero bytes and a notice:
// the mapped part of the buffer then reads as zeros, and MappedFileCutShort() tells the window,
// which stops the program with a message before anything acts on the zeros.
// Installed once by the first mapping; the descriptor becomes readable once a cut is noticed.
bool MappedFileCutShort();
int MappedFileCutNotifier();
// Tests: forget a notice.
void ResetMappedFileCutShort();
