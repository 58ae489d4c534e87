#pragma once
#include "store/WorkedIndex.h"

#include <QDialog>

class QChart;
class QChartView;
class QLabel;
class QTableWidget;

// "Журнал" -> "Статистика": QSOs per year and per band as bar charts, and the DXCC countries
// worked and confirmed, overall and per band, as a table. It shows what the worked-before
// index counts, so opening it costs no pass over the journal.
class TfrmStatistics : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmStatistics(QWidget* parent = nullptr);

  // Shows `s`; `countryListRead` false: the table says that countries are not known.
  void setStatistics(const JournalStatistics& s, bool countryListRead);
  // The index is still being built.
  void setWaiting();

  QLabel* Summary = nullptr;
  QChartView* YearChart = nullptr;
  QChartView* BandChart = nullptr;
  QTableWidget* CountryTable = nullptr;

 private:
  static void ShowBars(QChart* chart, const QString& title, const QStringList& categories,
                       const QList<qreal>& values);
};

// The table's rows: "Всего", then each band slot with QSOs (out of band and "без частоты"
// last); columns: QSOs, countries worked, countries confirmed.
struct StatisticsRow {
  QString band;
  qint64 qsos = 0;
  int worked = 0;
  int confirmed = 0;
};
QList<StatisticsRow> StatisticsRows(const JournalStatistics& s);
