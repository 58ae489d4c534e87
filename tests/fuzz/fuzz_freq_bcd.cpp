// A stored frequency text of any bytes to a tuning request and the FT-840's SetFrequency block:
// a text that reads as a frequency tunes to exactly that, the block's packed BCD digits read
// back as it, anything else sends nothing.
#include "FuzzSupport.h"
#include "freqdb/FreqTuning.h"
#include "platform/CodePage.h"
#include "qso/FrequencyText.h"
#include "rig/ft840/Ft840Commands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString text = FromCp1251(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  const TuningPlan plan = PlanTuning(text, QStringLiteral("USB"));
  if (plan.outcome != TuningPlan::Send) {
    FUZZ_CHECK(plan.request == RigRequest{});
    FUZZ_CHECK(plan.outcome == TuningPlan::BadDigits ? plan.error.contains(text) : plan.error.isEmpty());
    return 0;
  }
  const std::optional<quint64> hz = HzFromFrequencyText(text);
  FUZZ_CHECK(hz && plan.request.hz == qint64(*hz));
  // The display's own text of a frequency reads back as that frequency (to its 10 Hz); below
  // 100 kHz, where no radio of the program tunes, "50.00" is taken for 6 m.
  const std::optional<quint64> again = HzFromFrequencyText(FrequencyDisplayText(*hz));
  FUZZ_CHECK(!again || *again / 10 == *hz / 10 || *hz < 100'000);
  const std::vector<CatCommand> commands = Ft840Commands(plan.request);
  if (*hz / 10 > 99'999'999u || commands.empty()) return 0;
  const CatCommand& c = commands[0];
  FUZZ_CHECK(c.kind == CatCommandKind::SetFrequency);
  quint32 back = 0;
  for (std::uint8_t b : {c.first, c.second, c.third, c.fourth}) {
    FUZZ_CHECK((b >> 4) <= 9 && (b & 0x0F) <= 9);
    back = back * 100 + quint32(b >> 4) * 10 + quint32(b & 0x0F);
  }
  FUZZ_CHECK(back == *hz / 10);
  return 0;
}
