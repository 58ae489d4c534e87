#include "exchange/AdifExchange.h"

#include "platform/CountText.h"

using namespace Qt::StringLiterals;

QString AdifFileFilter() {
  return u"Файлы ADIF (*.adi *.adx);;ADI (*.adi);;ADX (*.adx);;Все файлы (*)"_s;
}

// ---- Summaries ----

namespace {

const char* const kColumnTitles[kJournalColumns] = {"дата", "время", "частота", "позывной", "имя", "RST 1",
                                                    "RST 2", "QTH", "QSL", "примечание"};

}  // namespace

QString ImportSummaryText(const AdifImportSummary& s) {
  QStringList lines;
  lines << u"Прочитано QSO из файла: %1"_s.arg(CountText(s.read));
  lines << u"Импортировано: %1"_s.arg(CountText(s.imported));
  if (s.duplicatesImported > 0) lines << u"  из них дубликатов: %1"_s.arg(CountText(s.duplicatesImported));
  lines << u"Пропущено дубликатов: %1"_s.arg(CountText(s.duplicatesSkipped));
  lines << u"Пропущено без позывного: %1, без даты: %2"_s.arg(CountText(s.skippedNoCall)).arg(CountText(s.skippedNoDate));
  QStringList cuts;
  for (int c = 0; c < kJournalColumns; ++c)
    if (s.cut[size_t(c)] > 0)
      cuts << u"%1 %2"_s.arg(QString::fromUtf8(kColumnTitles[c])).arg(CountText(s.cut[size_t(c)]));
  lines << u"Обрезано текстов по полю журнала: %1"_s.arg(cuts.isEmpty() ? u"нет"_s : cuts.join(u", "));
  lines << u"Заменено символов на «?»: %1"_s.arg(CountText(s.charactersReplaced));
  if (s.timeUnread > 0) lines << u"Без времени (TIME_ON нет или не читается): %1"_s.arg(CountText(s.timeUnread));
  if (s.frequencyUnread > 0) lines << u"Без частоты (FREQ не число): %1"_s.arg(CountText(s.frequencyUnread));
  lines << u"Предупреждений: %1"_s.arg(CountText(s.warningCount));
  for (const QString& w : s.warnings) lines << u"  "_s + w;
  if (s.warningCount > s.warnings.size()) lines << u"  ..."_s;
  if (!s.companionProblem.isEmpty())
    lines << u"Остальные поля не сохранены (файл-спутник): %1"_s.arg(s.companionProblem);
  return lines.join(u'\n');
}

QString ExportSummaryText(const AdifExportSummary& s) {
  QStringList lines;
  lines << u"Экспортировано QSO: %1"_s.arg(CountText(s.exported));
  lines << u"Без читаемой даты или времени: %1"_s.arg(CountText(s.dateOrTimeUnread));
  lines << u"С полями из файла-спутника: %1"_s.arg(CountText(s.withCompanion));
  if (s.transliterated > 0) lines << u"Символов записано латиницей: %1"_s.arg(CountText(s.transliterated));
  if (!s.companionProblem.isEmpty())
    lines << u"Файл-спутник: %1; поля взяты только из журнала"_s.arg(s.companionProblem);
  return lines.join(u'\n');
}
