#pragma once
#include "rig/ft840/CommCAT.h"

#include <cstddef>
#include <cstdint>

// Collects the radio's answers into status blocks of kStatusBlockSize bytes as they arrive.
// The reader reads at most room() bytes to tail() and counts them in with commit(); once a
// block is full the rest of that burst is not wanted (the reader flushes it from the port).
// Kept apart from the reader thread so that tests and the fuzz targets drive the same framing.
class StatusFramer {
 public:
  std::size_t room() const { return kStatusBlockSize - m_have; }
  std::uint8_t* tail() { return m_block.data() + m_have; }
  // Counts `n` (at most room()) bytes written at tail(). True when that completed the block,
  // which block() then holds until the next commit; the next block starts empty.
  bool commit(std::size_t n) {
    m_have += n < room() ? n : room();
    if (m_have < std::size_t(kStatusBlockSize)) return false;
    m_have = 0;
    return true;
  }
  // Forgets a partial block (input discarded before a poll).
  void dropPartial() { m_have = 0; }
  const StatusBlock& block() const { return m_block; }

 private:
  StatusBlock m_block{};
  std::size_t m_have = 0;
};
