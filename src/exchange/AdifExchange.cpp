/*
 * Turns the counters of a finished ADIF import or export into the text shown to the user, and
 * supplies the filter for the file dialog. Each summary collects its lines in a list and joins
 * them at the end, so a line that does not apply is left out without a gap. The functions work
 * only from the struct they are given and the installed translation; they touch no files and keep
 * no state.
 */
#include "exchange/AdifExchange.h"

#include "platform/CountText.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

// The summaries' texts, for Qt's translation tools.
struct AdifExchange {
  Q_DECLARE_TR_FUNCTIONS(AdifExchange)
};

}  // namespace

QString AdifFileFilter() {
  return AdifExchange::tr("Файлы ADIF (*.adi *.adx);;ADI (*.adi);;ADX (*.adx);;Все файлы (*)");
}

// ---- Summaries ----

namespace {

// Looked up in the context "AdifExchange" where a summary names them.
const char* const kColumnTitles[kJournalColumns] = {
    QT_TRANSLATE_NOOP("AdifExchange", "дата"),     QT_TRANSLATE_NOOP("AdifExchange", "время"),
    QT_TRANSLATE_NOOP("AdifExchange", "частота"),  QT_TRANSLATE_NOOP("AdifExchange", "позывной"),
    QT_TRANSLATE_NOOP("AdifExchange", "имя"),      QT_TRANSLATE_NOOP("AdifExchange", "RST 1"),
    QT_TRANSLATE_NOOP("AdifExchange", "RST 2"),    QT_TRANSLATE_NOOP("AdifExchange", "QTH"),
    QT_TRANSLATE_NOOP("AdifExchange", "QSL"),      QT_TRANSLATE_NOOP("AdifExchange", "примечание")};

}  // namespace

// Some lines stand even at zero, such as the skipped duplicates; others, such as unread times,
// appear only when there is something to report.
QString ImportSummaryText(const AdifImportSummary& s) {
  QStringList lines;
  lines << AdifExchange::tr("Прочитано QSO из файла: %1").arg(CountText(s.read));
  lines << AdifExchange::tr("Импортировано: %1").arg(CountText(s.imported));
  if (s.duplicatesImported > 0)
    lines << AdifExchange::tr("  из них дубликатов: %1").arg(CountText(s.duplicatesImported));
  lines << AdifExchange::tr("Пропущено дубликатов: %1").arg(CountText(s.duplicatesSkipped));
  lines << AdifExchange::tr("Пропущено без позывного: %1, без даты: %2")
      .arg(CountText(s.skippedNoCall), CountText(s.skippedNoDate));
  QStringList cuts;
  // `cut` and kColumnTitles share the journal's column index, so the titles must stay in column
  // order. Untranslated, 3 cuts in column 4 and 1 in column 9 read "имя 3, примечание 1"; with no
  // cuts the line says "нет".
  for (int c = 0; c < kJournalColumns; ++c)
    if (s.cut[size_t(c)] > 0)
      cuts << u"%1 %2"_s.arg(AdifExchange::tr(kColumnTitles[c]), CountText(s.cut[size_t(c)]));
  lines << AdifExchange::tr("Обрезано текстов по полю журнала: %1")
      .arg(cuts.isEmpty() ? AdifExchange::tr("нет") : cuts.join(u", "));
  lines << AdifExchange::tr("Заменено символов на «?»: %1").arg(CountText(s.charactersReplaced));
  if (s.timeUnread > 0)
    lines << AdifExchange::tr("Без времени (TIME_ON нет или не читается): %1").arg(CountText(s.timeUnread));
  if (s.frequencyUnread > 0)
    lines << AdifExchange::tr("Без частоты (FREQ не число): %1").arg(CountText(s.frequencyUnread));
  lines << AdifExchange::tr("Предупреждений: %1").arg(CountText(s.warningCount));
  for (const QString& w : s.warnings) lines << u"  "_s + w;
  // The count can exceed the number of texts kept: a count of 250 with 100 texts gives 100
  // indented lines and then the dots.
  if (s.warningCount > s.warnings.size()) lines << u"  ..."_s;
  if (!s.companionProblem.isEmpty())
    lines << AdifExchange::tr("Остальные поля не сохранены (файл-спутник): %1").arg(s.companionProblem);
  return lines.join(u'\n');
}

QString ExportSummaryText(const AdifExportSummary& s) {
  QStringList lines;
  lines << AdifExchange::tr("Экспортировано QSO: %1").arg(CountText(s.exported));
  lines << AdifExchange::tr("Без читаемой даты или времени: %1").arg(CountText(s.dateOrTimeUnread));
  lines << AdifExchange::tr("С полями из файла-спутника: %1").arg(CountText(s.withCompanion));
  if (s.transliterated > 0)
    lines << AdifExchange::tr("Символов записано латиницей: %1").arg(CountText(s.transliterated));
  if (!s.companionProblem.isEmpty())
    lines << AdifExchange::tr("Файл-спутник: %1; поля взяты только из журнала").arg(s.companionProblem);
  return lines.join(u'\n');
}
