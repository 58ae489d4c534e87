/*
 * Pushes a whole buffer into a descriptor by alternating write() with poll() until everything is
 * out, an error shows or the time is up.
 */
#include "platform/FdWrite.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <unistd.h>

bool WriteAllWithin(int fd, const void* data, std::size_t size, int limitMs) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(limitMs);
  const char* bytes = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t w = ::write(fd, bytes + done, size - done);
    if (w > 0) {
      done += static_cast<std::size_t>(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    // The deadline is fixed once, so waits share it: with a limit of 500 ms, a first wait of 200
    // leaves 300 for the next. A remainder under 1 ms counts as none.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, POLLOUT, 0};
    const int n = poll(&p, 1, static_cast<int>(left));
    if (n < 0 && errno != EINTR) return false;
    if (n > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) return false;
  }
  return true;
}
