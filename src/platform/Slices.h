#pragma once
#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

// Work over a large range split into slices that run at once, one thread each: for passes over
// the whole journal where each item costs the same and depends on no other.

// How many slices `n` items are worth: one per processor (at most 8), none under 2048 items.
inline size_t SliceCount(size_t n) {
  const size_t cores = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
  return std::clamp<size_t>(n / 2048, 1, cores);
}

// Calls work(slice, begin, end) for each of `slices` contiguous parts of [0, n), in order of
// their start, and waits for all. The first part runs on the calling thread.
template <typename Work>
void ForEachSlice(size_t n, size_t slices, Work work) {
  if (slices <= 1) {
    work(size_t(0), size_t(0), n);
    return;
  }
  std::vector<std::thread> threads;
  threads.reserve(slices - 1);
  for (size_t s = 1; s < slices; ++s) threads.emplace_back([&work, s, n, slices] { work(s, n * s / slices, n * (s + 1) / slices); });
  work(size_t(0), size_t(0), n / slices);
  for (std::thread& t : threads) t.join();
}
