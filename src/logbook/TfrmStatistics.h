#pragma once
#include "store/WorkedIndex.h"

#include <QDialog>

class QBarSet;
class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QTableWidget;
class QTimer;
class QsoStore;

// The statistics' choice of what confirms a QSO, as options.ini keeps it ([STATISTICS]
// Confirmed= Paper, LoTW or Both; absent: paper). Written only when the choice is made.
ConfirmedBy StatisticsConfirmedBy();
bool SetStatisticsConfirmedBy(ConfirmedBy by);

// "Журнал" -> "Статистика": QSOs per year and per band as bar charts, and the DXCC countries
// worked and confirmed (by paper QSL, LoTW or either: a choice, remembered), overall and per
// band, as a table. It shows what the worked-before index counts, so opening it costs no pass
// over the journal; while shown it follows the store (an add, edit, delete, import or
// confirmation), once for all the changes of one turn of the event loop.
class TfrmStatistics : public QDialog {
  Q_OBJECT
 public:
  // `store`: the journal whose index the window shows and follows; none: it shows what it is
  // given (setStatistics).
  explicit TfrmStatistics(QWidget* parent = nullptr, const QsoStore* store = nullptr);

  // Shows `s`; `countryListRead` false: the table says that countries are not known.
  void setStatistics(const JournalStatistics& s, bool countryListRead);
  // The index is still being built.
  void setWaiting();
  // Shows what the store's index counts now, with the choice made (or waits for the index).
  void refresh();
  // How often refresh() has run (tests: the window follows once per turn, not per change).
  int refreshes() const { return m_refreshes; }

  QLabel* Summary = nullptr;
  QComboBox* cmbConfirmedBy = nullptr;  // paper QSL, LoTW, both
  QChartView* YearChart = nullptr;
  QChartView* BandChart = nullptr;
  QTableWidget* CountryTable = nullptr;

 private:
  // What a chart shows, kept to fit its labels again when its plot area changes size.
  struct Bars {
    QStringList labels;  // one a bar: the year ("без даты") or band
    QList<qreal> values;
    bool timeline = false;  // the years: labels on every few bars only
    int yearStep = 0;       // the labelled years' step as last fitted (0: not yet)
    int angle = 1;          // the band labels' angle as last fitted (1: not yet)
    int valuesShown = -1;   // whether the values stand on the bars, as last fitted
  };
  void showBars(QChartView* view, Bars* bars, const QString& title);
  static void FitLabels(QChart* chart, Bars* bars);
  void showToolTip(const Bars& bars, bool hovered, int index);

  Bars m_years, m_bands;
  const QsoStore* m_store = nullptr;
  QTimer* m_follow = nullptr;  // a refresh due after the store's changes
  int m_refreshes = 0;
};

// The years of the chart, one bar each: every year from the first to the last of `perYear`
// (those without QSOs as empty bars), after year 0 (no date) when there is one.
QList<int> YearBars(const std::vector<std::pair<int, qint64>>& perYear);

// The smallest step of 1, 2, 5, 10, 20, 50, ... years at which each labelled year of `years` (as
// YearBars gives them) has room for a label `labelWidth` pixels wide, the bars `barSpacing`
// pixels apart: room beside the next label, and within the share of the axis's width that the
// chart gives each label.
int YearLabelStep(const QList<int>& years, qreal barSpacing, qreal labelWidth, int clearBars = 0);

// The bars of `years` (as YearBars gives them) that carry a label at `step`: the years divisible
// by it, and the bar without a date, which keeps the bars beside it clear for its longer text
// (`clearBars` of them).
QList<int> LabelledYearBars(const QList<int>& years, int step, int clearBars = 0);

// The text of a bar's tooltip: "2019: 143 087 QSO".
QString BarToolTip(const QString& label, qint64 value);

// The table's rows: "Всего", then each band slot with QSOs (out of band and "без частоты"
// last); columns: QSOs, countries worked, countries confirmed.
struct StatisticsRow {
  QString band;
  qint64 qsos = 0;
  int worked = 0;
  int confirmed = 0;
};
QList<StatisticsRow> StatisticsRows(const JournalStatistics& s);
