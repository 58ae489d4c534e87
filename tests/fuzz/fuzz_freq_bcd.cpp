// A stored frequency text of any bytes to the SetFrequency block: a text of digits gives
// eight packed BCD digits that read back as its value, anything else sends nothing.
#include "FuzzSupport.h"
#include "rig/ft840/StatusDecode.h"
#include "freqdb/FreqTuning.h"
#include "platform/CodePage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString text = FromCp1251(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  bool bad = false;
  const std::optional<quint32> units = FrequencyFromText(text, &bad);
  const TuningPlan plan = PlanTuning(text, QStringLiteral("USB"));
  if (bad) {
    FUZZ_CHECK(!units);
    FUZZ_CHECK(plan.outcome == TuningPlan::BadDigits && plan.commands.empty());
    FUZZ_CHECK(plan.error.contains(text));
    return 0;
  }
  if (!units) {
    FUZZ_CHECK(plan.outcome == TuningPlan::Nothing && plan.commands.empty());
    return 0;
  }
  FUZZ_CHECK(*units <= 99999999u);
  FUZZ_CHECK(plan.outcome == TuningPlan::Send && plan.commands.size() == 2);
  const CatCommand& c = plan.commands[0];
  FUZZ_CHECK(c.kind == CatCommandKind::SetFrequency);
  quint32 back = 0;
  for (std::uint8_t b : {c.first, c.second, c.third, c.fourth}) {
    FUZZ_CHECK((b >> 4) <= 9 && (b & 0x0F) <= 9);
    back = back * 100 + quint32(b >> 4) * 10 + quint32(b & 0x0F);
  }
  FUZZ_CHECK(back == *units);
  // The display's own text of a frequency reads back as that frequency.
  if (*units <= 0xFFFFFFu) {
    bool badAgain = false;
    const QString shown = FormatFreqText(*units);
    const std::optional<quint32> again = FrequencyFromText(shown, &badAgain);
    if (again) FUZZ_CHECK(*again == *units);
  }
  return 0;
}
