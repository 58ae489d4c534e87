#pragma once
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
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

// The same threads for many rounds of slices: a pass in batches starts each batch's slices
// with start() and takes their end with wait(), doing other work between the two; no thread
// is made or ended per batch.
class SliceWorkers {
 public:
  explicit SliceWorkers(size_t workers) {
    for (size_t w = 0; w < workers; ++w) m_threads.emplace_back([this, w] { loop(w); });
  }
  ~SliceWorkers() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads) t.join();
  }
  SliceWorkers(const SliceWorkers&) = delete;
  SliceWorkers& operator=(const SliceWorkers&) = delete;

  size_t size() const { return m_threads.size(); }
  // Runs job(worker) on each of the first `workers` threads (at most size()); returns at once.
  void start(size_t workers, std::function<void(size_t worker)> job) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_job = std::move(job);
      m_active = std::min(workers, m_threads.size());
      m_left = m_active;
      ++m_round;
    }
    m_wake.notify_all();
  }
  // Waits until every worker of the round started last is through its job.
  void wait() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [this] { return m_left == 0; });
  }

 private:
  void loop(size_t worker) {
    size_t seen = 0;
    for (;;) {
      std::function<void(size_t)> job;
      {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait(lock, [&] { return m_stop || m_round != seen; });
        if (m_stop) return;
        seen = m_round;
        if (worker >= m_active) continue;
        job = m_job;
      }
      job(worker);
      std::lock_guard<std::mutex> lock(m_mutex);
      if (--m_left == 0) m_done.notify_all();
    }
  }
  std::vector<std::thread> m_threads;
  std::mutex m_mutex;
  std::condition_variable m_wake, m_done;
  std::function<void(size_t)> m_job;
  size_t m_active = 0, m_left = 0, m_round = 0;
  bool m_stop = false;
};
