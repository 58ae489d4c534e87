#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <sys/mman.h>
#include <vector>

// An allocator for the worked-before index's big arrays (columns of a million rows, hash
// tables of hundreds of thousands of calls). On these machines touching fresh memory page by
// page costs about 6 ms per MB; asked for as huge pages and backed in one step it costs a small
// part of that. Small arrays come from the ordinary heap.
template <typename T>
struct PopulatedAllocator {
  using value_type = T;
  static constexpr std::size_t kHuge = std::size_t(2) << 20;
  static constexpr std::size_t kLarge = std::size_t(1) << 20;

  PopulatedAllocator() = default;
  template <typename U>
  PopulatedAllocator(const PopulatedAllocator<U>&) {}

  static std::size_t MappedBytes(std::size_t n) { return (n * sizeof(T) + kHuge - 1) / kHuge * kHuge; }

  T* allocate(std::size_t n) {
    if (n * sizeof(T) < kLarge) return std::allocator<T>().allocate(n);
    const std::size_t bytes = MappedBytes(n);
    // Map one huge page more, then give back what lies outside the aligned part.
    void* map = ::mmap(nullptr, bytes + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(map);
    const std::uintptr_t aligned = (start + kHuge - 1) & ~std::uintptr_t(kHuge - 1);
    if (aligned > start) ::munmap(map, aligned - start);
    if (const std::size_t tail = start + bytes + kHuge - (aligned + bytes))
      ::munmap(reinterpret_cast<void*>(aligned + bytes), tail);
    void* data = reinterpret_cast<void*>(aligned);
    ::madvise(data, bytes, MADV_HUGEPAGE);        // a hint; ignored where huge pages are off
    ::madvise(data, bytes, MADV_POPULATE_WRITE);  // fails harmlessly on kernels before 5.14
    return static_cast<T*>(data);
  }
  void deallocate(T* p, std::size_t n) {
    if (n * sizeof(T) < kLarge)
      std::allocator<T>().deallocate(p, n);
    else
      ::munmap(p, MappedBytes(n));
  }
  template <typename U>
  bool operator==(const PopulatedAllocator<U>&) const { return true; }
};

template <typename T>
using BigVector = std::vector<T, PopulatedAllocator<T>>;
