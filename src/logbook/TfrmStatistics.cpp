/*
 * Shows the journal's contacts by year and by band, and the DXCC countries worked and confirmed,
 * as two bar charts and a table. refresh() takes the numbers from the store's worked index, or
 * shows a waiting text while the index lags behind the store, and setStatistics spreads them over
 * the summary, charts and table. Each chart has a Bars record, m_years or m_bands, with its
 * values, its labels and the label layout last applied: showBars rebuilds the chart from it, and
 * FitLabels adapts the labels when the plot area changes. What counts as confirmed is chosen in
 * the window and kept in the options file.
 */
#include "logbook/TfrmStatistics.h"

#include "platform/AppDir.h"
#include "platform/ProfileFile.h"
#include "platform/Settings.h"
#include "store/QsoStore.h"
#include "ui/Dialogs.h"
#include "ui/Messages.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCursor>
#include <QFontMetricsF>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QTimer>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Clears the option that omits separators, so thousands are grouped even where the default locale
// was set up without them; the separator itself remains the locale's.
QString Grouped(qint64 n) {
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  return locale.toString(n);
}

// Around an axis label, as the chart lays them out; between two labels and beside a value.
constexpr qreal kAxisLabelPadding = 5;
constexpr qreal kLabelGap = 8;

// The view takes ownership of the chart. The legend is hidden because each chart has a single set
// of bars, named by the title.
QChartView* MakeChartView(QWidget* parent, const char* name) {
  auto* chart = new QChart;
  chart->legend()->hide();
  chart->setMargins(QMargins(2, 2, 2, 2));
  chart->setBackgroundRoundness(0);
  auto* view = new QChartView(chart, parent);
  view->setObjectName(name);
  view->setRenderHint(QPainter::Antialiasing);
  view->setMinimumSize(340, 240);
  return view;
}

const QString kSection = u"STATISTICS"_s;
const QString kKey = u"Confirmed"_s;
// As options.ini writes them, in the order of ConfirmedBy and of the window's choice.
const QString kValues[] = {u"Paper"_s, u"LoTW"_s, u"Both"_s};

}  // namespace

// The position in kValues is the enum's number, so the two must keep the same order. Case and
// surrounding spaces don't matter; a missing key or an unknown word gives Paper.
ConfirmedBy StatisticsConfirmedBy() {
  const QString v = ProfileFile(OptionsIniPath()).ReadString(kSection, kKey, kValues[0]).trimmed();
  for (int i = 0; i < 3; ++i)
    if (v.compare(kValues[i], Qt::CaseInsensitive) == 0) return ConfirmedBy(i);
  return ConfirmedBy::Paper;
}

bool SetStatisticsConfirmedBy(ConfirmedBy by) {
  return ProfileFile(OptionsIniPath()).WriteString(kSection, kKey, kValues[int(by)]);
}

// Row 0 is always the total, even for an empty journal, and setStatistics relies on that when it
// skips it for the band chart. Bands without contacts get no row.
QList<StatisticsRow> StatisticsRows(const JournalStatistics& s) {
  QList<StatisticsRow> rows;
  rows.append({TfrmStatistics::tr("Всего"), s.qsos, s.countriesWorked, s.countriesConfirmed});
  for (int b = 0; b < kBandSlots; ++b) {
    if (s.perBand[size_t(b)] == 0) continue;
    rows.append({BandName(Band(b)), s.perBand[size_t(b)], s.countriesWorkedPerBand[size_t(b)],
                 s.countriesConfirmedPerBand[size_t(b)]});
  }
  return rows;
}

// The store may be null: the window is then built without the timer and the connections, and
// refresh() does nothing.
TfrmStatistics::TfrmStatistics(QWidget* parent, const QsoStore* store) : QDialog(parent), m_store(store) {
  setObjectName("frmStatistics");
  setWindowTitle(tr("Статистика"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFont(DialogFont());
  resize(760, 560);

  auto* column = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  Summary = new QLabel(this);
  Summary->setObjectName("Summary");
  top->addWidget(Summary, 1);
  auto* choiceLabel = new QLabel(tr("Подтверждения:"), this);
  cmbConfirmedBy = new QComboBox(this);
  cmbConfirmedBy->setObjectName("cmbConfirmedBy");
  cmbConfirmedBy->addItems({tr("бумажные QSL"), u"LoTW"_s, tr("бумажные QSL и LoTW")});
  cmbConfirmedBy->setToolTip(tr("Какие подтверждения засчитывают QSO и страну"));
  // Set before the signal is connected, so that showing the stored choice neither triggers a
  // refresh nor writes the setting back.
  cmbConfirmedBy->setCurrentIndex(int(StatisticsConfirmedBy()));
  choiceLabel->setBuddy(cmbConfirmedBy);
  top->addWidget(choiceLabel);
  top->addWidget(cmbConfirmedBy);
  column->addLayout(top);
  connect(cmbConfirmedBy, &QComboBox::currentIndexChanged, this, [this](int index) {
    refresh();
    // The window counts as chosen; only the next start would not know it.
    if (!SetStatisticsConfirmedBy(ConfirmedBy(index)))
      ShowMessageBox(this, QMessageBox::Warning, QString::fromLatin1(kAppTitle),
                     ProfileFile::WriteErrorText(OptionsIniPath()), QMessageBox::Ok, "StatisticsErrorBox");
  });

  auto* charts = new QHBoxLayout;
  YearChart = MakeChartView(this, "YearChart");
  BandChart = MakeChartView(this, "BandChart");
  charts->addWidget(YearChart, 1);
  charts->addWidget(BandChart, 1);
  // The labels that fit depend on the room the charts have.
  connect(YearChart->chart(), &QChart::plotAreaChanged, this,
          [this] { FitLabels(YearChart->chart(), &m_years); });
  connect(BandChart->chart(), &QChart::plotAreaChanged, this,
          [this] { FitLabels(BandChart->chart(), &m_bands); });
  column->addLayout(charts, 3);

  CountryTable = new QTableWidget(0, 4, this);
  CountryTable->setObjectName("CountryTable");
  CountryTable->setHorizontalHeaderLabels(
      {tr("Диапазон"), u"QSO"_s, tr("Стран DXCC сработано"), tr("Стран DXCC подтверждено")});
  CountryTable->verticalHeader()->hide();
  CountryTable->verticalHeader()->setDefaultSectionSize(19);
  CountryTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  CountryTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  CountryTable->setSelectionMode(QAbstractItemView::NoSelection);
  column->addWidget(CountryTable, 2);

  if (!m_store) return;
  // The index has followed a change (or been built): one refresh for the changes of a turn.
  m_follow = new QTimer(this);
  m_follow->setSingleShot(true);
  // An interval of 0 fires once control is back in the event loop. Starting the timer again while
  // it waits only restarts it, so several signals in a row end in a single refresh. A hidden
  // window doesn't follow at all, so it needs a refresh() when it is shown.
  m_follow->setInterval(0);
  connect(m_follow, &QTimer::timeout, this, &TfrmStatistics::refresh);
  connect(m_store, &QsoStore::workedChanged, this, [this] {
    if (isVisible()) m_follow->start();
  });
  connect(m_store, &QsoStore::wasReset, this, [this] {
    if (isVisible()) m_follow->start();
  });
}

void TfrmStatistics::refresh() {
  if (!m_store) return;
  ++m_refreshes;
  const WorkedIndex* worked = m_store->worked();
  // A count that differs from the store's means the index hasn't taken in all contacts yet, and
  // its totals would be too low.
  if (!worked || worked->count() != m_store->count()) {
    setWaiting();
    return;
  }
  // A combo box without a selection has the index -1; the bound turns that into 0, so the cast
  // stays within the three choices.
  setStatistics(worked->statistics(ConfirmedBy(qBound(0, cmbConfirmedBy->currentIndex(), 2))),
                !worked->countries().isEmpty());
}

// Fills the gaps between years so that the chart is a true time line: entries for 0, 2019 and 2021
// give 0, 2019, 2020, 2021. Year 0 stands for contacts without a date and comes first. The dated
// entries have to be in ascending order, because the first and the last one met set the range.
// Without dated entries last stays below first and the loop adds nothing.
QList<int> YearBars(const std::vector<std::pair<int, qint64>>& perYear) {
  QList<int> years;
  int first = 0, last = -1;
  for (const auto& [year, qsos] : perYear) {
    if (year == 0) {
      years << 0;
      continue;
    }
    if (last < first) first = year;
    last = year;
  }
  for (int y = first; y <= last; ++y) years << y;
  return years;
}

// Tries 1, 2, 5, 10, 20 and so on until the labels fit both by the distance between them and by
// the share the axis gives each. For 1996 to 2025 with bars 12 wide and labels of 28, step 2 gives
// 24, less than the 36 needed. Step 5 gives 60, and its six labels get 360 / 7 - 10, about 41
// each, so 5 is returned. The limit on step ends the search at 2000 at the latest.
int YearLabelStep(const QList<int>& years, qreal barSpacing, qreal labelWidth, int clearBars) {
  const qreal plotWidth = barSpacing * qreal(years.size());
  for (int step = 1;; step *= 10)
    for (int m : {1, 2, 5}) {
      // The axis gives each of its labels an equal share of its width, less a padding each side.
      const qsizetype labels = LabelledYearBars(years, m * step, clearBars).size();
      const qreal share = plotWidth / qreal(labels + 1) - 2 * kAxisLabelPadding;
      if ((m * step * barSpacing >= labelWidth + kLabelGap && share >= labelWidth) || step > 1000)
        return m * step;
    }
}

// Returns positions in the list, not years. The undated bar is always labelled and blocks the
// clearBars bars after it. Years are chosen by divisibility, so the labels are round whatever the
// first year is. With 0, 2019, 2020, 2021, step 1 and clearBars 1 the result is 0, 2, 3: 2019 is
// too close to the undated bar.
QList<int> LabelledYearBars(const QList<int>& years, int step, int clearBars) {
  QList<int> bars;
  int free = 0;  // the first bar that may carry a year
  for (int i = 0; i < int(years.size()); ++i) {
    if (years[i] == 0) {
      bars << i;
      free = i + clearBars + 1;
    } else if (i >= free && years[i] % step == 0) {
      bars << i;
    }
  }
  return bars;
}

QString BarToolTip(const QString& label, qint64 value) {
  return u"%1: %2 QSO"_s.arg(label, Grouped(value));
}

// The hover handler keeps the bars pointer for as long as the set lives, so it must point to
// something that outlasts the chart's contents, as the members m_years and m_bands do.
void TfrmStatistics::showBars(QChartView* view, Bars* bars, const QString& title) {
  QChart* chart = view->chart();
  // Deletes the old series together with its bar set, which also ends the set's hover connection.
  // The axes have to go separately: removeAxis hands ownership back, hence the delete.
  chart->removeAllSeries();
  for (QAbstractAxis* axis : chart->axes()) {
    chart->removeAxis(axis);
    delete axis;
  }
  chart->setTitle(title);
  auto* set = new QBarSet(title);
  set->append(bars->values);
  set->setLabelColor(palette().color(QPalette::WindowText));
  connect(set, &QBarSet::hovered, this,
          [this, bars](bool on, int index) { showToolTip(*bars, on, index); });
  auto* series = new QBarSeries;
  series->append(set);
  if (bars->timeline) series->setBarWidth(0.8);  // many bars: less space between them
  // Whole numbers, above the bars; shown only where they fit (FitLabels).
  series->setLabelsFormat(u"@value"_s);
  // Enough digits for whole counts; with the default precision a large count would be shown
  // rounded or with an exponent.
  series->setLabelsPrecision(15);
  series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
  chart->addSeries(series);
  if (bars->timeline) {
    // Years on a line of their own: labels on every few bars, placed on the bars they name.
    auto* x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    x->setGridLineVisible(false);
    // Bar i is centred on the value i, so half a unit is added at each end: four bars need -0.5 to
    // 3.5, or the outer ones would be cut.
    x->setRange(-0.5, qreal(bars->values.size()) - 0.5);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
  } else {
    auto* x = new QBarCategoryAxis;
    x->append(bars->labels);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
  }
  auto* y = new QValueAxis;
  qreal top = 0;
  for (qreal v : bars->values) top = std::max(top, v);
  top *= 1.1;  // room for the value above the highest bar
  // Whole-number ticks 1, 2 or 5 times a power of ten apart, about five of them.
  qreal step = 1;
  while (top / step > 5) step *= (QString::number(step).startsWith(u'2') ? 2.5 : 2);
  y->setTickType(QValueAxis::TicksDynamic);
  y->setTickAnchor(0);
  y->setTickInterval(step);
  // The axis ends on a whole tick. A highest bar of 1234 gives a top of 1357.4; the step grows 1,
  // 2, 5, 10 and on to 500, where fewer than five ticks fit, and the axis ends at 1500. With no
  // values or only zeros it runs from 0 to 1 and so never has an empty range.
  y->setRange(0, std::max<qreal>(step, std::ceil(top / step) * step));
  y->setLabelFormat(u"%.0f"_s);
  chart->addAxis(y, Qt::AlignLeft);
  series->attachAxis(y);
  // Values that FitLabels can't compute, since a step is at least 1, an angle 0 or -90 and the
  // shown flag 0 or 1. They force it to set up the new axes and series in full.
  bars->yearStep = 0;
  bars->angle = 1;
  bars->valuesShown = -1;
  // Called directly because a rebuilt chart may keep the same plot area, and then plotAreaChanged
  // wouldn't come.
  FitLabels(chart, bars);
}

// Decides which labels the present width allows, and touches the chart only where the decision
// differs from the one stored in bars. Changing labels can alter the plot area and so lead back
// here; the stored state lets that end.
void TfrmStatistics::FitLabels(QChart* chart, Bars* bars) {
  auto* series = qobject_cast<QBarSeries*>(chart->series().value(0));
  const QList<QAbstractAxis*> xs = chart->axes(Qt::Horizontal);
  const int n = int(bars->values.size());
  // The signal can arrive before showBars has filled the chart or while it has no width; spacing
  // below would then divide by zero or be useless.
  if (!series || xs.isEmpty() || n == 0 || chart->plotArea().width() <= 0) return;
  const qreal spacing = chart->plotArea().width() / n;
  const QFontMetricsF labelFont(xs[0]->labelsFont());
  qreal widest = 0, yearWidth = 0;
  for (const QString& l : bars->labels) {
    widest = std::max(widest, labelFont.horizontalAdvance(l));
    // front() needs a non-empty label. The year width leaves out the undated bar's text, which is
    // wider and is weighed separately for the clear space.
    if (l.front().isDigit()) yearWidth = std::max(yearWidth, labelFont.horizontalAdvance(l));
  }
  if (auto* x = qobject_cast<QCategoryAxis*>(xs[0])) {
    QList<int> years;
    for (const QString& l : bars->labels) years << l.toInt();  // "без даты": 0
    // The bars beside the one without a date stay clear of years for its longer text.
    const int clear = std::max(0, int(std::ceil(((widest + yearWidth) / 2 + kLabelGap) / spacing)) - 1);
    // With an undated label 60 wide, years 28 wide and bars 12 apart, the centres must be (60 +
    // 28) / 2 + 8 = 52 apart. That is five bars rounded up, so four bars stay clear in between.
    const int step = YearLabelStep(years, spacing, widest, clear);
    if (step != bars->yearStep) {
      bars->yearStep = step;
      for (const QString& l : x->categoriesLabels()) x->remove(l);
      // A category axis accepts only labels it doesn't have yet, at rising values; the positions
      // come in ascending order and each year occurs once.
      for (int i : LabelledYearBars(years, step, clear)) x->append(bars->labels[i], qreal(i));
    }
  } else {
    // Band names stand upright when they do not fit side by side.
    const qreal share = chart->plotArea().width() / (n + 1) - 2 * kAxisLabelPadding;
    // Nine bands on a plot 300 wide get 300 / 10 - 10 = 20 each, so a name 32 wide turns all of
    // them upright.
    const int angle = share >= widest ? 0 : -90;
    if (angle != bars->angle) {
      bars->angle = angle;
      xs[0]->setLabelsAngle(angle);
    }
  }
  const QFontMetricsF valueFont(series->barSets().value(0)->labelFont());
  qreal widestValue = 0;
  for (qreal v : bars->values)
    widestValue = std::max(widestValue, valueFont.horizontalAdvance(QString::number(qint64(v))));
  // A value stands above its bar, centred, and may reach into the space beside it.
  const int shown = widestValue + kLabelGap <= spacing ? 1 : 0;
  if (shown != bars->valuesShown) {
    bars->valuesShown = shown;
    series->setLabelsVisible(shown == 1);
  }
}

// The index is checked against the current values, since bars is refilled in place while the old
// bar set can still exist.
void TfrmStatistics::showToolTip(const Bars& bars, bool hovered, int index) {
  if (hovered && index >= 0 && index < int(bars.values.size()))
    QToolTip::showText(QCursor::pos(), BarToolTip(bars.labels[index], qint64(bars.values[index])),
                       this);
  else
    QToolTip::hideText();
}

void TfrmStatistics::setStatistics(const JournalStatistics& s, bool countryListRead) {
  QString summary = tr("QSO: %1, подтверждено: %2.  Стран DXCC сработано: %3, подтверждено: %4.")
                        .arg(Grouped(s.qsos), Grouped(s.confirmedQsos))
                        .arg(s.countriesWorked)
                        .arg(s.countriesConfirmed);
  // When the country list couldn't be read, the count of contacts without a country says nothing
  // about them, so the notice takes its place.
  if (!countryListRead)
    summary += tr("  Список стран не прочитан: страны не определяются.");
  else if (s.withoutCountry > 0)
    summary += tr("  Без страны: %1.").arg(Grouped(s.withoutCountry));
  Summary->setText(summary);

  m_years = Bars();
  m_years.timeline = true;
  QHash<int, qint64> qsosOfYear;
  for (const auto& [year, qsos] : s.perYear) qsosOfYear.insert(year, qsos);
  for (int year : YearBars(s.perYear)) {
    m_years.labels << (year == 0 ? tr("без даты") : QString::number(year));
    // A year that YearBars added to fill a gap isn't in the hash; value() gives 0 and the bar
    // stays empty.
    m_years.values << qreal(qsosOfYear.value(year));
  }
  showBars(YearChart, &m_years, tr("QSO по годам"));

  m_bands = Bars();
  const QList<StatisticsRow> rows = StatisticsRows(s);
  // Starts at 1 to leave out the total, which would dwarf the bands.
  for (qsizetype i = 1; i < rows.size(); ++i) {
    m_bands.labels << rows[i].band;
    m_bands.values << qreal(rows[i].qsos);
  }
  showBars(BandChart, &m_bands, tr("QSO по диапазонам"));

  CountryTable->setRowCount(int(rows.size()));
  for (int r = 0; r < int(rows.size()); ++r) {
    const StatisticsRow& row = rows[r];
    const QString cells[4] = {row.band, Grouped(row.qsos), QString::number(row.worked),
                              QString::number(row.confirmed)};
    for (int c = 0; c < 4; ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
      // The table takes ownership of the item and deletes the one that was in the cell, so
      // repeated refreshes don't pile up items.
      CountryTable->setItem(r, c, item);
    }
  }
}

// Replaces the summary and empties the table but leaves the charts as they are. A visible window
// gets its numbers through the workedChanged signal, which starts the next refresh.
void TfrmStatistics::setWaiting() {
  Summary->setText(tr("Журнал ещё просматривается, статистика появится через мгновение..."));
  CountryTable->setRowCount(0);
}
