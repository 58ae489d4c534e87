#pragma once
#include <cstddef>

// Writes all `size` bytes to the non-blocking descriptor `fd`, waiting for room as needed, but
// for no longer than `limitMs` in all. False when the time runs out, the line hangs up or a
// write fails; some of the bytes may have been written then.
bool WriteAllWithin(int fd, const void* data, std::size_t size, int limitMs);
