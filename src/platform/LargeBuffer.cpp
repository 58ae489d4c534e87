#include "platform/LargeBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <utility>

namespace {
constexpr std::size_t kHuge = std::size_t(2) << 20;
}

LargeBuffer::~LargeBuffer() { release(); }

LargeBuffer::LargeBuffer(LargeBuffer&& other) noexcept { *this = std::move(other); }

LargeBuffer& LargeBuffer::operator=(LargeBuffer&& other) noexcept {
  if (this != &other) {
    release();
    std::swap(m_data, other.m_data);
    std::swap(m_size, other.m_size);
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_map, other.m_map);
    std::swap(m_mapSize, other.m_mapSize);
  }
  return *this;
}

void LargeBuffer::release() {
  if (m_map) ::munmap(m_map, m_mapSize);
  m_map = nullptr;
  m_mapSize = 0;
  m_data = nullptr;
  m_size = m_capacity = 0;
}

void LargeBuffer::reserve(std::size_t bytes, std::size_t commit) {
  if (bytes > m_capacity) {
    const std::size_t capacity = (bytes + kHuge - 1) / kHuge * kHuge;
    const std::size_t mapSize = capacity + kHuge;
    void* map = ::mmap(nullptr, mapSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) throw std::bad_alloc();
    char* data = reinterpret_cast<char*>(
        (reinterpret_cast<std::uintptr_t>(map) + kHuge - 1) & ~std::uintptr_t(kHuge - 1));
    ::madvise(data, capacity, MADV_HUGEPAGE);  // a hint; ignored where huge pages are off
    // The bytes kept are backed in the same step as the room for what comes next.
    const std::size_t keep = m_size;
    ::madvise(data, std::min(capacity, keep + commit + kHuge - 1) / kHuge * kHuge,
              MADV_POPULATE_WRITE);
    if (keep) std::memcpy(data, m_data, keep);
    release();
    m_map = map;
    m_mapSize = mapSize;
    m_data = data;
    m_size = keep;
    m_capacity = capacity;
    return;
  }
  if (commit) {
    const std::size_t from = m_size / kHuge * kHuge;
    const std::size_t to = std::min(m_capacity, (m_size + commit + kHuge - 1) / kHuge * kHuge);
    if (to > from) ::madvise(m_data + from, to - from, MADV_POPULATE_WRITE);
  }
}

void LargeBuffer::append(const char* bytes, std::size_t n) {
  if (m_size + n > m_capacity) reserve(m_size + n + std::max(m_size / 4, kHuge), n);
  std::memcpy(m_data + m_size, bytes, n);
  m_size += n;
}

void LargeBuffer::erase(std::size_t at, std::size_t n) {
  std::memmove(m_data + at, m_data + at + n, m_size - at - n);
  m_size -= n;
}

void LargeBuffer::truncate(std::size_t n) { m_size = std::min(n, m_size); }
