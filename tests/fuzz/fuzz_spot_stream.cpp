// Bytes from a cluster node, any of them, through the telnet decoder, the line splitter and the
// spot parser: nothing crashes, no line outgrows its bound, and every spot is a plain value
// (a frequency, a callsign of letters, digits and strokes, a short comment without control
// characters). The first byte picks the piece size, so lines and commands are cut anywhere.
#include "FuzzSupport.h"
#include "cluster/NodeStream.h"
#include "cluster/SpotBook.h"
#include "cluster/SpotParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 64;
  const QByteArrayView bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  TelnetDecoder telnet;
  LineSplitter splitter;
  SpotBook book(16);
  qint64 at = 0;
  for (qsizetype i = 0; i < bytes.size(); i += qsizetype(piece)) {
    QByteArray text, replies;
    telnet.feed(bytes.sliced(i, qMin(qsizetype(piece), bytes.size() - i)), &text, &replies);
    FUZZ_CHECK(replies.size() % 3 == 0 && replies.size() <= 3 * 512);
    QList<QByteArray> lines;
    splitter.feed(text, &lines);
    FUZZ_CHECK(splitter.pending().size() <= kMaxNodeLine);
    for (const QByteArray& line : lines) {
      FUZZ_CHECK(line.size() <= kMaxNodeLine && !line.contains('\n'));
      (void)PromptOf(line);
      const SpotLine parsed = ParseSpotLine(line);
      if (parsed.kind == SpotLine::Refused) FUZZ_CHECK(!parsed.reason.isEmpty());
      if (parsed.kind != SpotLine::Spot) {
        FUZZ_CHECK(parsed.text.size() <= kMaxNoticeChars);
        continue;
      }
      const Spot& s = parsed.spot;
      FUZZ_CHECK(s.hz > 0 && LooksLikeCall(s.call) && !s.spotter.isEmpty());
      FUZZ_CHECK(s.comment.size() <= kMaxSpotComment);
      for (QChar c : s.comment) FUZZ_CHECK(c.unicode() >= 0x20);
      FUZZ_CHECK(s.minuteOfDay >= -1 && s.minuteOfDay < 24 * 60);
      book.add(s, at += 1000, SpotMark::Unknown);
      FUZZ_CHECK(book.size() <= 16);
    }
  }
  return 0;
}
