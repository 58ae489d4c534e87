/*
 * Turns the counts of a JournalStatistics into a summary line, two bar charts and a table. The
 * constructor lays out empty widgets; setStatistics fills them and can be called again, because
 * ShowBars discards the former bars and axes and the table's items are replaced. StatisticsRows
 * supplies both the band chart and the table, with the total as its first row.
 */
#include "logbook/TfrmStatistics.h"

#include "ui/Dialogs.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QString Grouped(qint64 n) {
  QLocale locale;
  // Groups the digits even where the locale's default leaves separators out, as the C locale does.
  // The option changes in this local copy only.
  locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  return locale.toString(n);
}

QChartView* MakeChartView(QWidget* parent, const char* name) {
  auto* chart = new QChart;
  chart->legend()->hide();
  chart->setMargins(QMargins(2, 2, 2, 2));
  chart->setBackgroundRoundness(0);
  // The view takes ownership of the chart, so deleting the view is enough.
  auto* view = new QChartView(chart, parent);
  view->setObjectName(name);
  view->setRenderHint(QPainter::Antialiasing);
  view->setMinimumSize(340, 240);
  return view;
}

}  // namespace

QList<StatisticsRow> StatisticsRows(const JournalStatistics& s) {
  QList<StatisticsRow> rows;
  // Present even for an empty journal; setStatistics relies on row 0 being the total.
  rows.append({u"Всего"_s, s.qsos, s.countriesWorked, s.countriesConfirmed});
  for (int b = 0; b < kBandSlots; ++b) {
    // Bands without QSOs get no row, so a row's index is not its band slot: with QSOs in slots 3
    // and 5 only, they become rows 1 and 2.
    if (s.perBand[size_t(b)] == 0) continue;
    rows.append({BandName(Band(b)), s.perBand[size_t(b)], s.countriesWorkedPerBand[size_t(b)],
                 s.countriesConfirmedPerBand[size_t(b)]});
  }
  return rows;
}

TfrmStatistics::TfrmStatistics(QWidget* parent) : QDialog(parent) {
  setObjectName("frmStatistics");
  setWindowTitle(u"Статистика"_s);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFont(DialogFont());
  resize(760, 560);

  auto* column = new QVBoxLayout(this);
  Summary = new QLabel(this);
  Summary->setObjectName("Summary");
  column->addWidget(Summary);

  auto* charts = new QHBoxLayout;
  YearChart = MakeChartView(this, "YearChart");
  BandChart = MakeChartView(this, "BandChart");
  charts->addWidget(YearChart, 1);
  charts->addWidget(BandChart, 1);
  // Charts and table share the height 3 to 2; the summary has no stretch of its own.
  column->addLayout(charts, 3);

  CountryTable = new QTableWidget(0, 4, this);
  CountryTable->setObjectName("CountryTable");
  CountryTable->setHorizontalHeaderLabels(
      {u"Диапазон"_s, u"QSO"_s, u"Стран DXCC сработано"_s, u"Стран DXCC подтверждено"_s});
  CountryTable->verticalHeader()->hide();
  CountryTable->verticalHeader()->setDefaultSectionSize(19);
  CountryTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  CountryTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  CountryTable->setSelectionMode(QAbstractItemView::NoSelection);
  column->addWidget(CountryTable, 2);
}

void TfrmStatistics::ShowBars(QChart* chart, const QString& title, const QStringList& categories,
                              const QList<qreal>& values) {
  chart->removeAllSeries();
  for (QAbstractAxis* axis : chart->axes()) {
    // removeAxis hands the axis back to the caller, hence the delete; removeAllSeries deletes the
    // series itself.
    chart->removeAxis(axis);
    delete axis;
  }
  chart->setTitle(title);
  auto* set = new QBarSet(title);
  set->append(values);
  auto* series = new QBarSeries;
  series->append(set);
  series->setLabelsVisible(true);
  series->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
  set->setLabelColor(Qt::white);
  // The series and each axis must belong to the chart before attachAxis can join them. The chart
  // then owns all three.
  chart->addSeries(series);
  auto* x = new QBarCategoryAxis;
  // Bars and categories are matched by position, so both lists need the same length and order.
  x->append(categories);
  chart->addAxis(x, Qt::AlignBottom);
  series->attachAxis(x);
  auto* y = new QValueAxis;
  qreal top = 0;
  for (qreal v : values) top = std::max(top, v);
  // Whole-number ticks 1, 2 or 5 times a power of ten apart, about five of them.
  qreal step = 1;
  while (top / step > 5) step *= (QString::number(step).startsWith(u'2') ? 2.5 : 2);
  // Ticks are counted from the anchor in whole steps, so they fall on multiples of the step
  // whatever the range.
  y->setTickType(QValueAxis::TicksDynamic);
  y->setTickAnchor(0);
  y->setTickInterval(step);
  // Rounds the top up to a whole step. For a largest value of 37 the step grows 1, 2, 5, 10, stops
  // as 3.7 is not above 5, and the axis ends at 40. With no values, or only zeros, it runs from 0
  // to 1.
  y->setRange(0, std::max<qreal>(step, std::ceil(top / step) * step));
  y->setLabelFormat(u"%.0f"_s);
  chart->addAxis(y, Qt::AlignLeft);
  series->attachAxis(y);
}

void TfrmStatistics::setStatistics(const JournalStatistics& s, bool countryListRead) {
  // The two-argument arg() fills %1 and %2 together; each later arg() fills the lowest number
  // left, so their order matters.
  QString summary = u"QSO: %1, подтверждено: %2.  Стран DXCC сработано: %3, подтверждено: %4."_s
                        .arg(Grouped(s.qsos), Grouped(s.confirmedQsos))
                        .arg(s.countriesWorked)
                        .arg(s.countriesConfirmed);
  // At most one note is added, and an unread country list takes precedence.
  if (!countryListRead)
    summary += u"  Список стран не прочитан: страны не определяются."_s;
  else if (s.withoutCountry > 0)
    summary += u"  Без страны: %1."_s.arg(Grouped(s.withoutCountry));
  Summary->setText(summary);

  QStringList years;
  QList<qreal> perYear;
  for (const auto& [year, qsos] : s.perYear) {
    // Year 0 collects the QSOs without a date.
    years << (year == 0 ? u"без даты"_s : QString::number(year));
    perYear << qreal(qsos);
  }
  ShowBars(YearChart->chart(), u"QSO по годам"_s, years, perYear);

  QStringList bands;
  QList<qreal> perBand;
  const QList<StatisticsRow> rows = StatisticsRows(s);
  // Starts at 1 to leave out the total, which the table below does show.
  for (qsizetype i = 1; i < rows.size(); ++i) {
    bands << rows[i].band;
    perBand << qreal(rows[i].qsos);
  }
  ShowBars(BandChart->chart(), u"QSO по диапазонам"_s, bands, perBand);

  CountryTable->setRowCount(int(rows.size()));
  for (int r = 0; r < int(rows.size()); ++r) {
    const StatisticsRow& row = rows[r];
    const QString cells[4] = {row.band, Grouped(row.qsos), QString::number(row.worked),
                              QString::number(row.confirmed)};
    for (int c = 0; c < 4; ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
      // The table owns the item and deletes the one it replaces.
      CountryTable->setItem(r, c, item);
    }
  }
}

void TfrmStatistics::setWaiting() {
  Summary->setText(u"Журнал ещё просматривается, статистика появится через мгновение..."_s);
  // Removes the rows with their items but keeps the headers; the charts are not touched.
  CountryTable->setRowCount(0);
}
