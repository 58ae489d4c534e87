#include "freqdb/FreqTuning.h"

#include "rig/ft840/Ft840Commands.h"

using namespace Qt::StringLiterals;

std::optional<quint32> FrequencyFromText(const QString& text, bool* badDigit) {
  *badDigit = false;
  QString t;
  switch (text.size()) {
    case 6: t = QStringLiteral("000 ") + text; break;
    case 8: t = QStringLiteral("00") + text; break;
    case 9: t = QStringLiteral("0") + text; break;
    default: return std::nullopt;
  }
  // Places of the ten characters (from 0): 100 MHz, 10 MHz, 1 MHz, blank, 100 kHz, 10 kHz,
  // 1 kHz, point, 100 Hz, 10 Hz.
  static constexpr int kDigitPlaces[] = {0, 1, 2, 4, 5, 6, 8, 9};
  quint32 units = 0;
  for (int place : kDigitPlaces) {
    const char16_t c = t[place].unicode();
    if (c < u'0' || c > u'9') {
      *badDigit = true;
      return std::nullopt;
    }
    units = units * 10 + quint32(c - u'0');
  }
  return units;
}

std::optional<CatMode> ModeFromText(const QString& text) {
  struct Named {
    const char16_t* text;
    CatMode mode;
  };
  static constexpr Named kModes[] = {{u"LSB", CatMode::Lsb}, {u"USB", CatMode::Usb},
                                     {u"CW", CatMode::Cw},   {u"AM", CatMode::Am},
                                     {u"FM", CatMode::Fm}};
  for (const Named& m : kModes)
    if (text == QStringView(m.text)) return m.mode;
  return std::nullopt;
}

TuningPlan PlanTuning(const QString& frequency, const QString& mode) {
  TuningPlan plan;
  bool bad = false;
  const std::optional<quint32> units = FrequencyFromText(frequency, &bad);
  if (bad) {
    plan.outcome = TuningPlan::BadDigits;
    plan.error = u"'%1' - неверное значение частоты."_s.arg(frequency);
    return plan;
  }
  if (!units) return plan;
  plan.outcome = TuningPlan::Send;
  const std::optional<CatMode> m = ModeFromText(mode);
  plan.request = RigRequest::TuneTo(qint64(*units) * 10,
                                    m ? std::optional<RigMode>(RigModeOf(*m)) : std::nullopt);
  plan.commands = Ft840Commands(plan.request);
  return plan;
}
