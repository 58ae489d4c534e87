/*
 * Runs the spot window: lines from the client go through takeLines, which parses, locates and
 * marks each spot and adds it to the book, while other text goes to the node's list. The grid does
 * not follow at once; takeLines starts a single-shot timer and refreshNow then moves the model on
 * in one step. Between steps m_replaced, m_movedTo and m_remarked collect what the model has yet
 * to learn, and refreshNow hands it over and clears it. A new country table, a new standing or a
 * changed log marks the book again and refreshes without waiting for the timer.
 */
#include "cluster/TfrmCluster.h"

#include "cluster/ClusterSettings.h"
#include "cluster/SpotModel.h"
#include "cluster/SpotParser.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "qso/BandPlan.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The grid follows the book at most this often: a flood costs one step per interval.
constexpr int kRefreshMs = 100;
// Serves twice: as the limit of the node's list and as the cut takeLines makes before appending.
constexpr int kNodeLinesKept = 500;
}  // namespace

TfrmCluster::TfrmCluster(ClusterServices services, QWidget* parent)
    : QWidget(parent, Qt::Window), m_services(std::move(services)) {
  setObjectName("frmCluster");
  setWindowTitle(tr("DX-кластер"));
  resize(820, 560);
  // The client and the model come before buildControls, which attaches the grid to the model, and
  // before showState, which reads the client's state.
  m_client = new ClusterClient(this);
  m_model = new SpotModel(&m_book, this);
  m_refresh = new QTimer(this);
  m_refresh->setSingleShot(true);
  m_refresh->setInterval(kRefreshMs);
  connect(m_refresh, &QTimer::timeout, this, &TfrmCluster::refreshNow);
  buildControls();
  connect(m_client, &ClusterClient::linesReceived, this, &TfrmCluster::takeLines);
  connect(m_client, &ClusterClient::stateChanged, this, &TfrmCluster::showState);
  // The reason is stored first, because showState quotes it.
  connect(m_client, &ClusterClient::problem, this, [this](const QString& why) {
    m_lastProblem = why;
    showState();
  });
  showState();
}

TfrmCluster::~TfrmCluster() = default;

void TfrmCluster::buildControls() {
  auto* top = new QHBoxLayout;
  lblState = new QLabel(this);
  lblState->setObjectName("lblState");
  lblState->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* lblPassword = new QLabel(tr("Пароль:"), this);
  edtPassword = new QLineEdit(this);
  edtPassword->setObjectName("edtPassword");
  edtPassword->setEchoMode(QLineEdit::Password);
  edtPassword->setToolTip(tr("Только если узел его спрашивает; нигде не сохраняется"));
  edtPassword->setMaximumWidth(120);
  lblPassword->setBuddy(edtPassword);
  btnConnect = new QPushButton(this);
  btnConnect->setObjectName("btnConnect");
  connect(btnConnect, &QPushButton::clicked, this, &TfrmCluster::btnConnectClick);
  top->addWidget(lblState, 1);
  top->addWidget(lblPassword);
  top->addWidget(edtPassword);
  top->addWidget(btnConnect);

  auto* filters = new QHBoxLayout;
  cmbBand = new QComboBox(this);
  cmbBand->setObjectName("cmbBand");
  // Each item carries its filter value as data, so filterChange never depends on an item's
  // position; -1 lets everything through.
  cmbBand->addItem(tr("Все диапазоны"), -1);
  for (int i = 0; i < kBandCountInPlan; ++i)
    cmbBand->addItem(QString::fromLatin1(kBandPlan[size_t(i)].name), i);
  cmbMode = new QComboBox(this);
  cmbMode->setObjectName("cmbMode");
  cmbMode->addItem(tr("Все виды"), -1);
  cmbMode->addItem(tr("CW"), int(SegmentUse::Cw));
  cmbMode->addItem(tr("Цифровые"), int(SegmentUse::Data));
  cmbMode->addItem(tr("Телефон"), int(SegmentUse::Phone));
  cmbContinent = new QComboBox(this);
  cmbContinent->setObjectName("cmbContinent");
  cmbContinent->addItem(tr("Все континенты"), int(Continent::None));
  for (int c = 1; c < kContinents; ++c) cmbContinent->addItem(ContinentCode(Continent(c)), c);
  chkNeeded = new QCheckBox(tr("Только нужные"), this);
  chkNeeded->setObjectName("chkNeeded");
  chkNeeded->setToolTip(tr("Новые страны и новые диапазоны"));
  // Connected only after the boxes are filled: the first addItem already changes the current
  // index, and filterChange would then use gridSpots before it exists.
  for (QComboBox* box : {cmbBand, cmbMode, cmbContinent})
    connect(box, &QComboBox::currentIndexChanged, this, &TfrmCluster::filterChange);
  connect(chkNeeded, &QCheckBox::toggled, this, &TfrmCluster::filterChange);
  filters->addWidget(cmbBand);
  filters->addWidget(cmbMode);
  filters->addWidget(cmbContinent);
  filters->addWidget(chkNeeded);
  filters->addStretch(1);

  gridSpots = new QTableView(this);
  gridSpots->setObjectName("gridSpots");
  gridSpots->setModel(m_model);
  gridSpots->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridSpots->setSelectionMode(QAbstractItemView::SingleSelection);
  gridSpots->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridSpots->verticalHeader()->hide();
  gridSpots->verticalHeader()->setDefaultSectionSize(gridSpots->fontMetrics().height() + 6);
  gridSpots->horizontalHeader()->setStretchLastSection(true);
  gridSpots->setWordWrap(false);
  // One width per column in the order of SpotModel::Column, so a change there must be repeated
  // here. The last column stretches, and its width gives way to the space left.
  const int widths[SpotModel::kColumns] = {56, 84, 96, 130, 44, 52, 220, 90};
  for (int c = 0; c < SpotModel::kColumns; ++c) gridSpots->setColumnWidth(c, widths[c]);
  // Lets eventFilter take Enter and Ctrl+Home before the table handles them itself.
  gridSpots->installEventFilter(this);
  connect(gridSpots, &QTableView::doubleClicked, this,
          [this](const QModelIndex& index) { tuneToRow(index.row()); });
  // The mark colours need the grid's palette, so this waits until the grid exists; changeEvent
  // repeats it later.
  m_model->setPalette(gridSpots->palette());

  memoNode = new QPlainTextEdit(this);
  memoNode->setObjectName("memoNode");
  memoNode->setReadOnly(true);
  memoNode->setMaximumBlockCount(kNodeLinesKept);
  // The list takes focus by a click, for selecting and copying, but Tab passes it by.
  memoNode->setFocusPolicy(Qt::ClickFocus);
  edtCommand = new QLineEdit(this);
  edtCommand->setObjectName("edtCommand");
  edtCommand->setPlaceholderText(tr("Команда узлу (SH/DX, SET/FILTER ...), Enter - отправить"));
  connect(edtCommand, &QLineEdit::returnPressed, this, &TfrmCluster::edtCommandReturn);

  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(gridSpots);
  split->addWidget(memoNode);
  split->setStretchFactor(0, 4);
  split->setStretchFactor(1, 1);

  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addLayout(filters);
  all->addWidget(split, 1);
  all->addWidget(edtCommand);
  setTabOrder(gridSpots, edtCommand);
}

void TfrmCluster::setCountries(std::shared_ptr<const CountryTable> countries) {
  m_countries = std::move(countries);
  m_model->setCountries(m_countries);
  // Spots that came before the list was read get their countries now.
  if (!m_countries || m_book.isEmpty()) return;
  // The order matters: LocateSpot fills in the band and country that markOf reads.
  m_book.remark([this](Spot& s) {
    LocateSpot(s, *m_countries);
    return markOf(s);
  });
  m_remarked = true;
  refreshNow();
}

// An empty lookup is allowed: MarkSpot then answers Unknown for every spot.
void TfrmCluster::setStanding(StandingLookup standing) {
  m_standing = std::move(standing);
  remark();
}

// Countries stay as they were found; only the marks are worked out again. The flag is set before
// refreshNow, which passes it to the model and resets it.
void TfrmCluster::remark() {
  m_book.remark([this](Spot& s) { return markOf(s); });
  m_remarked = true;
  refreshNow();
}

SpotMark TfrmCluster::markOf(const Spot& spot) const {
  return MarkSpot(spot.country, spot.band, m_standing);
}

void TfrmCluster::connectToNode() {
  // Read afresh on each call, so changed settings take effect at the next connect.
  const ProfileFile ini(OptionsIniPath());
  const ClusterSettings s = ReadClusterSettings(ini);
  const QString login = ClusterLogin(ini, s);
  if (s.host.isEmpty() || login.isEmpty()) {
    // With both missing, the host is the one named.
    m_lastProblem = s.host.isEmpty() ? tr("не задан адрес узла (Настройка, DX-кластер)")
                                     : tr("не задан позывной для входа (Настройка, DX-кластер)");
    showState();
    return;
  }
  // An old reason must not outlive a new attempt. The node and the password are handed over before
  // start, so the attempt has them from the beginning.
  m_lastProblem.clear();
  m_client->setNode(s.host, s.port, login);
  m_client->setPassword(edtPassword->text());
  m_client->start();
}

void TfrmCluster::disconnectFromNode() {
  // Cleared before stop, so a state change reported from there shows a plain "not connected"
  // without an old reason.
  m_lastProblem.clear();
  m_client->stop();
}

void TfrmCluster::btnConnectClick() {
  // Every state but Off disconnects, so a click also gives up an attempt under way or a wait for
  // the next one.
  if (m_client->state() == ClusterClient::State::Off) connectToNode();
  else disconnectFromNode();
}

void TfrmCluster::edtCommandReturn() {
  const QString command = edtCommand->text().trimmed();
  if (command.isEmpty()) return;
  // When sending fails, the command stays in its field for another try; it is echoed and cleared
  // only after a success.
  if (!m_client->send(command)) {
    m_lastProblem = tr("нет соединения с узлом: команда не отправлена");
    showState();
    return;
  }
  memoNode->appendPlainText(QStringLiteral("> ") + command);
  edtCommand->clear();
}

// Rebuilds the whole status from the client's state and m_lastProblem, so it can be called at any
// time after buildControls.
void TfrmCluster::showState() {
  const bool off = m_client->state() == ClusterClient::State::Off;
  btnConnect->setText(off ? tr("Подключить") : tr("Отключить"));
  const QString node = QStringLiteral("%1:%2").arg(m_client->host()).arg(m_client->port());
  QString text;
  switch (m_client->state()) {
    case ClusterClient::State::Off:
      text = m_lastProblem.isEmpty() ? tr("Не подключено") : tr("Не подключено: %1").arg(m_lastProblem);
      break;
    case ClusterClient::State::Connecting: text = tr("Подключение к %1...").arg(node); break;
    case ClusterClient::State::Connected:
      text = tr("Подключено к %1 как %2").arg(node, m_client->login());
      break;
    case ClusterClient::State::Waiting:
      // The pause is rounded up to whole seconds: 1500 ms shows as (1500 + 999) / 1000 = 2, and a
      // last remainder does not show as 0.
      text = tr("Нет связи с %1 (%2), новая попытка через %3 с")
                 .arg(node, m_lastProblem)
                 .arg((m_client->pendingPause() + 999) / 1000);
      break;
  }
  lblState->setText(text);
}

void TfrmCluster::filterChange() {
  SpotFilter f;
  f.band = cmbBand->currentData().toInt();
  f.group = cmbMode->currentData().toInt();
  f.continent = Continent(cmbContinent->currentData().toInt());
  f.onlyNeeded = chkNeeded->isChecked();
  // The selection is remembered by serial, since the filter changes row numbers. If the new filter
  // hides that spot, rowOfSerial gives -1 and it is not selected again.
  const qint64 selected = m_model->serialAt(gridSpots->currentIndex().row());
  m_model->setFilter(f);
  // The moves collected so far belong to the rows before the filter changed, so the next step must
  // not apply them.
  m_replaced.clear();
  m_movedTo.clear();
  if (const int row = m_model->rowOfSerial(selected); row >= 0)
    gridSpots->setCurrentIndex(m_model->index(row, 0));
}

void TfrmCluster::takeLines(const QList<QByteArray>& lines) {
  // Taken once, so all live spots of a batch share one time.
  const qint64 now = UtcNow().toMSecsSinceEpoch();
  QStringList shown;
  for (const QByteArray& line : lines) {
    SpotLine parsed = ParseSpotLine(line);
    switch (parsed.kind) {
      case SpotLine::Empty: break;
      case SpotLine::Notice: shown << parsed.text; break;
      case SpotLine::Refused:
        shown << tr("%1    [не спот: %2]").arg(parsed.text, parsed.reason);
        break;
      case SpotLine::Spot: {
        Spot& s = parsed.spot;
        // Without the country table the band is still found, so the band filter works;
        // setCountries supplies the rest later.
        if (m_countries) LocateSpot(s, *m_countries);
        else s.band = BandOfHz(s.hz);
        // Must come before std::move(s) below, as must the reading of s.utcMs.
        const SpotMark mark = markOf(s);
        // A listing's spot counts at its own time; a live one when it came.
        const qint64 at = s.utcMs >= 0 ? s.utcMs : now;
        const SpotBook::Added added = m_book.add(std::move(s), at, mark);
        if (added.collapsed) {
          // The old serial leaves the grid and points to the new one. Several repeats within one
          // step form a chain: 7 to 12, then 12 to 15, and refreshNow follows it from 7 to 15.
          m_replaced.push_back(added.replaced);
          m_movedTo.insert(added.replaced, added.serial);
        }
        break;
      }
    }
  }
  // Only the newest of a burst of other lines: the list keeps kNodeLinesKept anyway.
  if (shown.size() > kNodeLinesKept) shown = shown.mid(shown.size() - kNodeLinesKept);
  // One append for the whole batch, in the order the lines came.
  if (!shown.isEmpty()) memoNode->appendPlainText(shown.join(u'\n'));
  // A running timer is left alone: restarting it with each batch would let a steady stream put the
  // step off again and again.
  if (!m_refresh->isActive()) m_refresh->start();
}

void TfrmCluster::refreshNow() {
  // A direct call does the work of a pending tick, so that tick is cancelled.
  m_refresh->stop();
  // The selected spot stays selected when a repeat moves it up: Enter must tune the station
  // the operator chose, not its neighbour.
  qint64 current = m_model->serialAt(gridSpots->currentIndex().row());
  while (m_movedTo.contains(current)) current = m_movedTo.value(current);
  // The current serial was read above, while the grid's rows were still the old ones; after this
  // step the same row may hold another spot.
  m_model->refresh(m_replaced, m_remarked);
  // Handed over once: left in place, these moves would be applied again at the next step.
  m_replaced.clear();
  m_movedTo.clear();
  m_remarked = false;
  if (const int row = m_model->rowOfSerial(current); row >= 0 && row != gridSpots->currentIndex().row())
    gridSpots->setCurrentIndex(m_model->index(row, 0));
}

// Goes from the row to its serial and from there to the book, so the spot is the one the grid
// shows even if the book has grown since the last step. When the book has no such row, nothing
// happens.
void TfrmCluster::tuneToRow(int row) {
  const SpotRow* r = m_book.row(m_model->serialAt(row));
  if (!r) return;
  // Either service may be unset, and calling an empty std::function throws. The mode comes from
  // the frequency alone, not from the spot's comment.
  if (m_services.tune) m_services.tune(RigRequest::TuneTo(qint64(r->spot.hz), TuningMode(r->spot.hz)));
  if (m_services.putCall) m_services.putCall(QString::fromLatin1(r->spot.call));
}

bool TfrmCluster::eventFilter(QObject* watched, QEvent* e) {
  if (watched == gridSpots && e->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(e);
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
      // Acts on the current row; returning true keeps the key from the table.
      tuneToRow(gridSpots->currentIndex().row());
      return true;
    }
    if (k->key() == Qt::Key_Home && k->modifiers() == Qt::ControlModifier) {
      // Brings in waiting spots first, so that row 0 really is the newest one known.
      refreshNow();
      if (m_model->rowCount() > 0) {
        gridSpots->setCurrentIndex(m_model->index(0, 0));
        gridSpots->scrollToTop();
      }
      return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}

void TfrmCluster::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Each time the window is shown the grid takes the focus, so Enter and the arrow keys work on
  // spots at once.
  gridSpots->setFocus();
}

void TfrmCluster::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange) {
    m_model->setPalette(gridSpots->palette());
    // The marks themselves are unchanged, but their colours are not, so the model is told to treat
    // every mark as changed.
    m_remarked = true;
    refreshNow();
  }
}
