// Bytes from the radio in bursts of any size, through the reader's framing and the decoder.
// Input: a header byte per burst (low six bits + 1: its length; high bit: the poll's discard
// comes first), then the burst's bytes.
#include "FuzzSupport.h"
#include "rig/ft840/StatusDecode.h"
#include "rig/ft840/StatusFramer.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StatusFramer framer;
  std::size_t at = 0, blocks = 0, partial = 0;
  while (at < size) {
    const std::uint8_t header = data[at++];
    if (header & 0x80) {
      framer.dropPartial();
      partial = 0;
    }
    const std::size_t burst = std::min<std::size_t>((header & 0x3F) + 1u, size - at);
    // One read as the reader makes it: at most the room left in the block.
    const std::size_t want = std::min(framer.room(), burst);
    FUZZ_CHECK(want >= 1 || burst == 0);
    std::copy(data + at, data + at + want, framer.tail());
    partial += want;
    if (framer.commit(want)) {
      FUZZ_CHECK(partial == std::size_t(kStatusBlockSize));
      // The block is exactly the last 29 bytes taken since the block began.
      FUZZ_CHECK(std::equal(framer.block().end() - std::ptrdiff_t(want), framer.block().end(),
                            data + at));
      partial = 0;
      ++blocks;
      const DecodedStatus d = DecodeStatusBlock(framer.block());
      FUZZ_CHECK(d.frequency <= 0xFFFFFFu);
      FUZZ_CHECK(d.meter == framer.block()[0]);
      const QString text = FormatFreqText(d.frequency);
      FUZZ_CHECK(!text.isEmpty() && text.size() <= 12);
      for (Visibility v : d.indicators) FUZZ_CHECK(v <= Visibility::Unchanged);
      // The rest of the burst is flushed.
    } else {
      FUZZ_CHECK(want == burst);
      FUZZ_CHECK(framer.room() == std::size_t(kStatusBlockSize) - partial);
    }
    at += burst;
  }
  (void)blocks;
  return 0;
}
