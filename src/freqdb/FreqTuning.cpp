#include "freqdb/FreqTuning.h"

#include "qso/FrequencyText.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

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
  // The display writes 6 characters below 1 MHz, 8 below 10 MHz and 9 (cut there by the
  // field) above: another length is no text of the list.
  const qsizetype n = frequency.size();
  if (n != 6 && n != 8 && n != 9) return plan;
  // The display's text starts and ends with a digit; a blank there is not a stored text.
  const bool blankAtEnd = frequency.front().isSpace() || frequency.back().isSpace();
  const std::optional<quint64> hz = blankAtEnd ? std::nullopt : HzFromFrequencyText(frequency);
  if (!hz) {
    plan.outcome = TuningPlan::BadDigits;
    plan.error = QCoreApplication::translate("TfrmBaseFreq", "'%1' - неверное значение частоты.")
                     .arg(frequency);
    return plan;
  }
  plan.outcome = TuningPlan::Send;
  const std::optional<CatMode> m = ModeFromText(mode);
  plan.request = RigRequest::TuneTo(qint64(*hz),
                                    m ? std::optional<RigMode>(RigModeOf(*m)) : std::nullopt);
  return plan;
}
