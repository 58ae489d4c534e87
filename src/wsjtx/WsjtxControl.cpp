#include "wsjtx/WsjtxControl.h"

#include "logbook/Logbook.h"
#include "platform/ProfileFile.h"
#include "platform/Settings.h"
#include "wsjtx/WsjtxLogbook.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QStatusBar>

WsjtxControl::WsjtxControl(Logbook* logbook, QStatusBar* statusBar, QObject* parent)
    : QObject(parent), m_logbook(logbook) {
  m_panel = new QLabel(statusBar);
  m_panel->setObjectName(QStringLiteral("StatusPanelWsjtx"));
  m_panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  m_panel->hide();
  statusBar->addPermanentWidget(m_panel);
  m_store = LogIntoLogbook(logbook, [this](const WsjtxContact& c, qint64 record, const QString& problem) {
    show(record >= 0 ? StoredText(c) : FailedText(c, problem));
    if (record >= 0) emit stored(c, record);
  });
  m_listener = new WsjtxListener([this](const WsjtxContact& c) { take(c); }, this);
  // Held QSOs go in once the journal is there again, after the operation's own last steps.
  connect(logbook, &Logbook::journalLoaded, this, &WsjtxControl::flush, Qt::QueuedConnection);
  connect(logbook, &Logbook::idle, this, &WsjtxControl::flush, Qt::QueuedConnection);
}

void WsjtxControl::applySettings() {
  const WsjtxSettings s = ReadWsjtxSettings(ProfileFile(OptionsIniPath()));
  const QString error = m_listener->start(s);
  if (!error.isEmpty()) show(QStringLiteral("WSJT-X: ") + error);
  else if (s.enabled) show(tr("WSJT-X: слушаю %1:%2").arg(s.address).arg(s.port));
  else m_panel->hide();
}

bool WsjtxControl::canStore() const { return m_logbook->loaded() && !m_logbook->busy(); }

void WsjtxControl::take(const WsjtxContact& c) {
  m_waiting.push_back(c);
  scheduleFlush();
}

void WsjtxControl::scheduleFlush() {
  if (m_flushQueued || m_waiting.empty()) return;
  m_flushQueued = true;
  QMetaObject::invokeMethod(this, &WsjtxControl::flush, Qt::QueuedConnection);
}

// Each add waits for the disk; a burst is stored a slice at a time so the window still answers.
void WsjtxControl::flush() {
  m_flushQueued = false;
  QElapsedTimer slice;
  slice.start();
  while (!m_waiting.empty() && canStore()) {
    const WsjtxContact c = std::move(m_waiting.front());
    m_waiting.pop_front();
    m_store(c);
    if (slice.elapsed() >= kSliceMs) break;
  }
  if (canStore()) scheduleFlush();
}

void WsjtxControl::show(const QString& text) {
  m_panel->setText(text);
  m_panel->setToolTip(text);
  m_panel->show();
}

QString WsjtxControl::StoredText(const WsjtxContact& c) {
  const QByteArray mode = c.submode.isEmpty() ? c.mode : c.submode;
  return tr("QSO %1 %2 %3 из %4")
      .arg(c.call, QString::fromLatin1(c.band()), QString::fromLatin1(mode), c.programId);
}

QString WsjtxControl::FailedText(const WsjtxContact& c, const QString& problem) {
  return tr("QSO %1 из %2 не записан: %3").arg(c.call, c.programId, problem);
}

RigReading WsjtxControl::readingForRecord(const RigReading& radio) const {
  const auto live = m_listener->liveStatus();
  if (!live || live->status.dialHz == 0) return radio;
  RigReading r;
  r.valid = true;
  r.hz = qint64(live->status.dialHz);
  const WsjtxAdifMode m = AdifModeOfWsjtx(live->status.mode);
  r.adifMode = QString::fromLatin1(m.mode);
  r.adifSubmode = QString::fromLatin1(m.submode);
  return r;
}
