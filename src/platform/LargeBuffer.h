#pragma once
#include <cstddef>

// A growable run of bytes for record sets of hundreds of megabytes (a whole journal held in
// memory). Its memory is aligned to 2 MiB and asked for as huge pages, and the part about to be
// filled is committed in one step: touching such a buffer page by page costs far more than
// filling it. Growing moves the bytes to a larger run; erasing shifts the tail down.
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

  // Room for `bytes` in all, of which the first `commit` (beyond the current size) are backed at
  // once. Throws std::bad_alloc when the system has no memory for it.
  void reserve(std::size_t bytes, std::size_t commit = 0);
  // Appends `n` bytes; grows by a quarter (at least 2 MiB) when full.
  void append(const char* bytes, std::size_t n);
  // Removes `n` bytes at `at`.
  void erase(std::size_t at, std::size_t n);
  // Keeps the first `n` bytes (n <= size()).
  void truncate(std::size_t n);

 private:
  void release();

  char* m_data = nullptr;
  std::size_t m_size = 0;
  std::size_t m_capacity = 0;
  void* m_map = nullptr;  // the mapping, which starts before m_data to align it
  std::size_t m_mapSize = 0;
};
