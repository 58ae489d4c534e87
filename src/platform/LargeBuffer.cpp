/*
 * Holds a run of bytes in one mmap range, either anonymous memory aligned to 2 MiB or a private
 * file mapping with anonymous room behind it. mapFile() and reserve() build the new range before
 * release() drops the old one, so a refused mapping leaves the buffer as it was. File parts are
 * entered in a global slot table that the SIGBUS handler searches; on a hit it puts zero pages
 * there, sets a flag and signals an eventfd. Pointers taken from data() go stale once reserve() or
 * append() moves the bytes.
 */
#include "platform/LargeBuffer.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

#ifndef MADV_POPULATE_READ
#define MADV_POPULATE_READ 22
#endif

namespace {
constexpr std::size_t kHuge = std::size_t(2) << 20;

std::size_t PageSize() {
  static const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
  return page;
}

// ---- The guard against a mapped file cut short ----

// The file parts of live mappings. A fixed table, read by the signal handler without locks.
constexpr int kGuardSlots = 16;
// A zero `begin` marks a free slot. Guard() claims a slot through `begin` and sets `end`
// afterwards; while `end` is still 0 no address matches, so the handler skips a half-filled slot.
struct GuardSlot {
  std::atomic<std::uintptr_t> begin{0};
  std::atomic<std::uintptr_t> end{0};
};
GuardSlot g_slots[kGuardSlots];
std::atomic<bool> g_cutShort{false};
int g_notifier = -1;
struct sigaction g_previous {};

void OnBusError(int sig, siginfo_t* info, void* context) {
  const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (GuardSlot& s : g_slots) {
    const std::uintptr_t b = s.begin.load(std::memory_order_acquire);
    const std::uintptr_t e = s.end.load(std::memory_order_acquire);
    if (b == 0 || at < b || at >= e) continue;
    // Zero pages in place of the whole file part; the read that failed is then repeated.
    ::mmap(reinterpret_cast<void*>(b), e - b, PROT_READ | PROT_WRITE,
           MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    g_cutShort.store(true);
    if (g_notifier >= 0) {
      const std::uint64_t one = 1;
      [[maybe_unused]] const ssize_t n = ::write(g_notifier, &one, sizeof one);
    }
    return;
  }
  // Not ours: whatever handled it before, or the default end.
  if (g_previous.sa_flags & SA_SIGINFO) {
    if (g_previous.sa_sigaction) return g_previous.sa_sigaction(sig, info, context);
  } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
    return g_previous.sa_handler(sig);
  }
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void InstallGuard() {
  static std::once_flag once;
  std::call_once(once, [] {
    g_notifier = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    struct sigaction sa {};
    sa.sa_sigaction = OnBusError;
    // SA_NODEFER leaves SIGBUS unblocked inside the handler, so the final raise() there takes
    // effect at once.
    sa.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGBUS, &sa, &g_previous);
  });
}

void Guard(char* begin, std::size_t bytes) {
  InstallGuard();
  for (GuardSlot& s : g_slots) {
    // Reset for every slot, because a failed exchange overwrites it with the address found there.
    std::uintptr_t free = 0;
    if (s.begin.compare_exchange_strong(free, reinterpret_cast<std::uintptr_t>(begin))) {
      s.end.store(reinterpret_cast<std::uintptr_t>(begin) + bytes, std::memory_order_release);
      return;
    }
  }
}

void Unguard(char* begin) {
  for (GuardSlot& s : g_slots)
    if (s.begin.load() == reinterpret_cast<std::uintptr_t>(begin)) {
      s.end.store(0);
      s.begin.store(0);
      return;
    }
}

}  // namespace

bool MappedFileCutShort() { return g_cutShort.load(); }
int MappedFileCutNotifier() {
  InstallGuard();
  return g_notifier;
}
void ResetMappedFileCutShort() {
  g_cutShort.store(false);
  std::uint64_t n = 0;
  // Reading sets the eventfd's counter back to zero, so the descriptor is no longer readable;
  // being non-blocking, the read returns at once when there was no notice.
  if (g_notifier >= 0) [[maybe_unused]] const ssize_t r = ::read(g_notifier, &n, sizeof n);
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
    std::swap(m_fileBytes, other.m_fileBytes);
  }
  return *this;
}

void LargeBuffer::release() {
  // Must come before munmap: a slot left behind could match addresses since given to another
  // mapping, and the handler would then replace that memory with zeros.
  if (m_fileBytes) Unguard(m_data);
  if (m_map) ::munmap(m_map, m_mapSize);
  m_map = nullptr;
  m_mapSize = 0;
  m_data = nullptr;
  m_size = m_capacity = 0;
  m_fileBytes = 0;
}

bool LargeBuffer::mapFile(int fd, std::size_t bytes, std::size_t spare) {
  const std::size_t page = PageSize();
  // Both parts are rounded up to whole pages. With 4096-byte pages, 5000 file bytes take 8192 and
  // 100 spare bytes take 4096, 12288 in all.
  const std::size_t filePart = (bytes + page - 1) / page * page;
  const std::size_t total = filePart + (spare + page - 1) / page * page;
  if (total == 0) return false;
  // One range for both parts: fresh room first, then the file over its start.
  void* map = ::mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map == MAP_FAILED) return false;
  if (bytes && ::mmap(map, filePart, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, 0) ==
                   MAP_FAILED) {
    // munmap may change errno, which the caller reads for the reason of the refusal.
    const int e = errno;
    ::munmap(map, total);
    errno = e;
    return false;
  }
  release();
  m_map = map;
  m_mapSize = total;
  m_data = static_cast<char*>(map);
  m_size = bytes;
  m_capacity = total;
  m_fileBytes = filePart;
  if (m_fileBytes) Guard(m_data, m_fileBytes);
  return true;
}

void LargeBuffer::reserve(std::size_t bytes, std::size_t commit) {
  if (bytes > m_capacity) {
    // The extra 2 MiB leaves room to move the start up to a 2 MiB boundary. A request for 5 MiB
    // gives a capacity of 6 MiB in a mapping of 8 MiB.
    const std::size_t capacity = (bytes + kHuge - 1) / kHuge * kHuge;
    const std::size_t mapSize = capacity + kHuge;
    void* map = ::mmap(nullptr, mapSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) throw std::bad_alloc();
    char* data = reinterpret_cast<char*>(
        (reinterpret_cast<std::uintptr_t>(map) + kHuge - 1) & ~std::uintptr_t(kHuge - 1));
    ::madvise(data, capacity, MADV_HUGEPAGE);  // a hint; ignored where huge pages are off
    const std::size_t keep = m_size;
    if (commit)  // the room about to be filled, backed in one step
      ::madvise(data + keep / kHuge * kHuge,
                std::min(capacity, keep + commit + kHuge - 1) / kHuge * kHuge - keep / kHuge * kHuge,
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
  // File mappings are left out: the range is rounded down and could start on file pages, which a
  // populating write would turn into private copies.
  if (commit && !m_fileBytes) {
    const std::size_t from = m_size / kHuge * kHuge;
    const std::size_t to = std::min(m_capacity, (m_size + commit + kHuge - 1) / kHuge * kHuge);
    if (to > from) ::madvise(m_data + from, to - from, MADV_POPULATE_WRITE);
  }
}

void LargeBuffer::append(const char* bytes, std::size_t n) {
  // Growing by a share of the size keeps the moves rare: a full buffer of 40 MiB asks for 50 MiB
  // plus `n`. `bytes` must not point into this buffer, since growing unmaps the old range before
  // the copy below.
  if (m_size + n > m_capacity) reserve(m_size + n + std::max(m_size / 4, kHuge));
  std::memcpy(m_data + m_size, bytes, n);
  m_size += n;
}

void LargeBuffer::erase(std::size_t at, std::size_t n) {
  // The caller keeps `at + n` within size(); beyond it the unsigned tail length would wrap around.
  std::memmove(m_data + at, m_data + at + n, m_size - at - n);
  m_size -= n;
}

void LargeBuffer::truncate(std::size_t n) { m_size = std::min(n, m_size); }

void LargeBuffer::setSize(std::size_t n) { m_size = std::min(n, m_capacity); }

void PrefetchPages(const char* begin, std::size_t n) {
  const std::size_t page = PageSize();
  // Widened to whole pages, as madvise needs an aligned start: with 4096-byte pages, 100 bytes at
  // address 5000 become the range 4096 to 8192.
  const auto from = reinterpret_cast<std::uintptr_t>(begin) / page * page;
  const auto to = (reinterpret_cast<std::uintptr_t>(begin) + n + page - 1) / page * page;
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_READ);
}
