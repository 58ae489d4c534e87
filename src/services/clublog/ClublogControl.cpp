#include "services/clublog/ClublogControl.h"

#include "platform/AppDir.h"
#include "platform/Clock.h"
#include "platform/CountText.h"
#include "platform/ProfileFile.h"
#include "platform/Settings.h"
#include "services/clublog/ClublogDialog.h"
#include "services/clublog/ClublogSecrets.h"
#include "store/QsoStore.h"
#include "ui/Messages.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>

namespace {

// The secret store's answer is waited for this long before asking.
constexpr int kSecretWaitMs = 2000;
constexpr const char* kSendAllProgress = "ClublogProgress";
// While many are sent, the accepted ones are marked this often: a crash loses at most these
// marks (their QSOs go again, and Club Log answers a duplicate).
constexpr int kSendAllMarkMs = 5000;

// While the marks are written the window paints and its timers run, but a typed or clicked
// change of the journal would race the rewrite of the companion: user input waits.
class InputBlock : public QObject {
 public:
  InputBlock() { qApp->installEventFilter(this); }
  ~InputBlock() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress: case QEvent::KeyRelease: case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick: case QEvent::Wheel:
      case QEvent::Shortcut: case QEvent::ShortcutOverride: case QEvent::Close:
        e->ignore();
        return true;
      default:
        return false;
    }
  }
};

// `work` on a pool thread while the event loop runs; its result. (A thread of its own would be
// joined on this thread, and its end, freeing what the work allocated, takes long at a million
// QSOs.)
template <typename T>
T WhileLooping(const std::function<T()>& work) {
  T result;
  QEventLoop loop;
  QThreadPool::globalInstance()->start([&] {
    result = work();
    QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
  });
  loop.exec();
  return result;
}

}  // namespace

ClublogControl::ClublogControl(QWidget* window, QsoStore* store, std::function<std::shared_ptr<void>()> hold,
                               QObject* parent)
    : QObject(parent), m_window(window), m_store(store), m_hold(std::move(hold)), m_sender(new ClublogSender(this)) {
  m_pool.setMaxThreadCount(1);  // one look into the journal at a time, in order
  m_markLater.setSingleShot(true);
  connect(&m_markLater, &QTimer::timeout, this, &ClublogControl::markAccepted);
  connect(m_store, &QsoStore::appended, this, &ClublogControl::appended, Qt::QueuedConnection);  // after its files are written
  connect(m_sender, &ClublogSender::accepted, this, &ClublogControl::onAccepted);
  connect(m_sender, &ClublogSender::rejected, this, [this](const ClublogItem& item, const QString& reason) {
    emit report(tr("Club Log отклонил QSO с %1: %2").arg(item.qso.callsign, reason));
  });
  connect(m_sender, &ClublogSender::deferred, this, [this](const QString& reason, int ms) {
    emit report(tr("Club Log: %1; повтор через %2 с").arg(reason).arg((ms + 999) / 1000));
  });
  connect(m_sender, &ClublogSender::refused, this, &ClublogControl::onRefused);
  connect(m_sender, &ClublogSender::credentialsWanted, this, &ClublogControl::askCredentials, Qt::QueuedConnection);
  m_sender->setSettings(ReadClublogSettings());
}

ClublogControl::~ClublogControl() {
  m_pool.clear();
  m_pool.waitForDone();
}

void ClublogControl::addMenuItems(QMenu* menu, QAction* before) {
  m_uploadAction = new QAction(tr("Передать QSO в Club Log..."), this);
  m_uploadAction->setObjectName("mnuUploadClublog");
  m_uploadAction->setStatusTip(tr("Передаёт в Club Log QSO, ещё не отправленные туда"));
  m_uploadAction->setEnabled(m_started);
  connect(m_uploadAction, &QAction::triggered, this, &ClublogControl::mnuUploadClublogClick);
  m_settingsAction = new QAction(tr("Настройки Club Log..."), this);
  m_settingsAction->setObjectName("mnuClublogSettings");
  m_settingsAction->setStatusTip(tr("Учётная запись Club Log, пароль приложения, ключ API, передача в реальном времени"));
  connect(m_settingsAction, &QAction::triggered, this, &ClublogControl::mnuClublogSettingsClick);
  menu->insertActions(before, {m_uploadAction, m_settingsAction});
}

void ClublogControl::start() {
  m_started = true;
  ClublogSettings s = m_sender->settings();
  if (s.enabled && !s.since.isValid()) {  // switched on by hand in options.ini: from now
    EnsureClublogSince(&s);
    m_sender->setSettings(s);
  }
  if (m_uploadAction) m_uploadAction->setEnabled(true);
  if (m_sender->blocked()) emit report(m_sender->blockText());
  queuePending();
}

void ClublogControl::setCredentialsForRun(const ClublogCredentials& c) {
  KeepClublogCredentials(m_sender->settings(), c, false);
  m_sender->setCredentials(c);
}

void ClublogControl::applySettings(const ClublogSettings& settings) {
  // Real time switched off: what it had queued waits in the journal for the next send.
  if (!settings.enabled) m_sender->dropQueued();
  ClublogSettings s = settings;
  if (s.enabled) EnsureClublogSince(&s);  // where the dialog could not write it
  m_sender->setSettings(s);
  queuePending();
}

void ClublogControl::queuePending() {
  const ClublogSettings& s = m_sender->settings();
  if (!m_started || !s.enabled || !s.complete() || m_sender->blocked()) return;
  const QDateTime from = ClublogRealtimeFrom(s);
  if (!from.isValid()) return;
  offThread([from] { return FindClublogPending(from); }, [this](const ClublogPending& p) {
    if (!p.error.isEmpty()) emit report(p.error);
    std::vector<ClublogItem> own;
    for (const ClublogItem& item : p.items)
      if (ClublogRealtimeWants(m_sender->settings(), item.qso.start)) own.push_back(item);
    m_sender->add(own);
  });
}

void ClublogControl::appended(qint64 index) {
  const ClublogSettings& s = m_sender->settings();
  if (m_started && s.enabled && m_sender->blocked()) emit report(m_sender->blockText());  // why it does not go
  if (!m_started || !s.enabled || !s.complete() || m_sender->blocked()) return;  // it stays unsent in the journal
  offThread([index] { return FindClublogRecord(index); },
            [this](const ClublogPending& p) { m_sender->add(p.items); });
}

void ClublogControl::offThread(std::function<ClublogPending()> work, std::function<void(const ClublogPending&)> done) {
  m_pool.start([this, work = std::move(work), done = std::move(done)] {
    ClublogPending result = work();
    QMetaObject::invokeMethod(this, [done, result = std::move(result)] { done(result); }, Qt::QueuedConnection);
  });
}

void ClublogControl::onAccepted(const ClublogItem& item) {
  m_toMark.push_back(item);
  // A mark rewrites the companion: a QSO alone at once, but while more wait to be sent (all of
  // them, or what was left unsent at start) a few at a time, the last when the queue is empty.
  const int delay = m_sendingAll || m_sender->queued() > 0 ? kSendAllMarkMs : 0;
  if (delay == 0 || !m_markLater.isActive()) m_markLater.start(delay);
}

void ClublogControl::onRefused(const QString& reason) {
  emit report(reason);
  if (m_sendingAll) return;  // its summary says it
  auto* box = new QMessageBox(QMessageBox::Warning, QString::fromLatin1(kAppTitle),
                              reason + u'\n' + tr("Проверьте e-mail, позывной, пароль приложения и ключ API: "
                                                  "Журнал -> Настройки Club Log..."),
                              QMessageBox::Ok, m_window);
  box->setObjectName("ClublogRefusedBox");
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

void ClublogControl::askCredentials() {
  // Asked once a run: after a refusal the QSOs wait for the menu.
  if (m_asking || m_declined || m_sender->hasCredentials() || m_sender->queued() == 0) return;
  m_asking = true;
  const ClublogCredentials c = ReadClublogCredentials(m_sender->settings(), kSecretWaitMs);
  if (c.complete()) m_sender->setCredentials(c);
  else if (!QApplication::activeModalWidget()) mnuClublogSettingsClick();
  m_asking = false;
  if (!m_sender->hasCredentials()) {
    m_declined = true;
    emit report(tr("Club Log: QSO ждут пароль приложения и ключ API (Журнал -> Настройки Club Log...)"));
  }
}

void ClublogControl::markAccepted() {
  if (m_marking || m_toMark.empty()) return;
  // Not under another window's dialog (the editor may be about to store a QSO): later.
  QWidget* modal = QApplication::activeModalWidget();
  std::shared_ptr<void> held;
  if (!modal || modal->objectName() == QLatin1String(kSendAllProgress)) held = m_hold ? m_hold() : std::make_shared<int>(0);
  if (!held) {
    m_markLater.start(1000);
    return;
  }
  m_marking = true;
  const std::vector<ClublogItem> items = std::move(m_toMark);
  m_toMark.clear();
  const QDate today = UtcNow().date();
  const std::function<bool()> before = m_sendingAll ? m_before : std::function<bool()>();
  ClublogMarked done;
  {
    const InputBlock block;
    QProgressDialog progress(tr("Отметки Club Log записываются в журнал..."), QString(), 0, 0, m_window);
    progress.setObjectName("ClublogMarkProgress");
    progress.setWindowTitle(QString::fromLatin1(kAppTitle));
    progress.setMinimumDuration(300);
    progress.setCancelButton(nullptr);  // one change of the files: nothing to stop half-way
    done = WhileLooping<ClublogMarked>([&] {
      return MarkClublogSent(items, today, [&before] {
        if (before) before();
      });
    });
  }
  held.reset();
  m_marking = false;
  if (!done.result.ok) emit report(tr("Club Log принял QSO, но отметить их в журнале не удалось: %1").arg(done.result.error));
  else if (done.marked > 0) {
    emit report(tr("Club Log: принято QSO: %1").arg(done.marked));
    emit marked(done.marked);
  }
  if (!m_toMark.empty()) m_markLater.start(0);
}

void ClublogControl::mnuClublogSettingsClick() {
  m_declined = false;
  const ClublogSettings s = ReadClublogSettings();
  const ClublogCredentials known = ReadClublogCredentials(s, kSecretWaitMs);
  ClublogDialog dialog(s, known, m_sender->blocked() ? m_sender->blockText() : QString(), m_window);
  if (dialog.exec() != QDialog::Accepted) return;
  const ClublogSettings chosen = dialog.settings();
  if (!WriteClublogSettings(chosen))
    ShowMessageBox(m_window, QMessageBox::Warning, QString::fromLatin1(kAppTitle),
                   ProfileFile::WriteErrorText(OptionsIniPath()), QMessageBox::Ok, "ClublogErrorBox");
  const ClublogCredentials typed = dialog.typed();
  // New secrets are a change of the settings too: a 403 may have been about them.
  if (!typed.password.isEmpty() || !typed.apiKey.isEmpty()) ClearClublogBlock();
  KeepClublogCredentials(chosen, typed, true);
  m_sender->setCredentials(ReadClublogCredentials(chosen, 0));
  applySettings(ReadClublogSettings());
}

void ClublogControl::mnuUploadClublogClick() {
  auto box = [this](QMessageBox::Icon icon, const QString& text, const char* name) {
    ShowMessageBox(m_window, icon, QString::fromLatin1(kAppTitle), text, QMessageBox::Ok, name);
  };
  if (!m_sender->settings().complete() || m_sender->blocked() || !m_sender->hasCredentials()) {
    if (!m_sender->blocked() && m_sender->settings().complete())
      m_sender->setCredentials(ReadClublogCredentials(m_sender->settings(), kSecretWaitMs));
    if (!m_sender->settings().complete() || !m_sender->hasCredentials()) mnuClublogSettingsClick();
  }
  if (m_sender->blocked()) {
    box(QMessageBox::Warning, m_sender->blockText() + u'\n' + tr("Измените настройки: Журнал -> Настройки Club Log..."),
        "ClublogErrorBox");
    return;
  }
  if (!m_sender->settings().complete() || !m_sender->hasCredentials()) return;

  const ClublogPending pending = WhileLooping<ClublogPending>([] { return FindClublogPending(); });
  if (!pending.error.isEmpty()) {
    box(QMessageBox::Warning, pending.error, "ClublogErrorBox");
    return;
  }
  if (int(pending.items.size()) > kClublogAskAbove && m_ask &&
      !m_ask(tr("Передать в Club Log %1 QSO, каждое отдельным запросом? Весь журнал Club Log просит "
                "загружать файлом на своём сайте.").arg(CountText(qint64(pending.items.size())))))
    return;
  m_sender->add(pending.items);
  if (m_sender->queued() == 0) {
    box(QMessageBox::Information, tr("Club Log: новых QSO для передачи нет."), "ClublogSummaryBox");
    return;
  }

  m_sendingAll = true;
  int sent = 0, duplicates = 0;
  QStringList rejected;
  QString refused;
  QProgressDialog progress(tr("QSO передаются в Club Log..."), tr("Отмена"), 0, m_sender->queued(), m_window);
  progress.setObjectName(kSendAllProgress);
  progress.setWindowTitle(QString::fromLatin1(kAppTitle));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(0);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  QEventLoop loop;
  QObject scope;  // the connections of this send
  auto step = [&] {
    const int done = sent + int(rejected.size());
    progress.setMaximum(done + m_sender->queued());
    progress.setValue(done);
    progress.setLabelText(tr("Передано в Club Log: %1 из %2").arg(done).arg(progress.maximum()));
  };
  connect(m_sender, &ClublogSender::accepted, &scope, [&](const ClublogItem&, bool duplicate) {
    ++sent;
    if (duplicate) ++duplicates;
    step();
  });
  connect(m_sender, &ClublogSender::rejected, &scope, [&](const ClublogItem& item, const QString& reason) {
    rejected << QStringLiteral("%1 %2: %3").arg(item.qso.callsign, item.qso.start.toString(u"yyyy-MM-dd HH:mm"), reason);
    step();
  });
  connect(m_sender, &ClublogSender::deferred, &scope, [&](const QString& reason, int ms) {
    progress.setLabelText(tr("Club Log не отвечает (%1); повтор через %2 с").arg(reason).arg((ms + 999) / 1000));
  });
  connect(m_sender, &ClublogSender::refused, &scope, [&](const QString& reason) {
    refused = reason;
    loop.quit();
  });
  connect(m_sender, &ClublogSender::emptied, &loop, &QEventLoop::quit);
  connect(&progress, &QProgressDialog::canceled, &loop, [&] {
    m_sender->dropQueued();
    loop.quit();
  });
  step();
  loop.exec();
  const int deferred = progress.maximum() - sent - int(rejected.size());
  progress.close();
  m_sendingAll = false;
  m_markLater.stop();
  markAccepted();

  QString text = tr("Club Log: передано %1 (из них уже были в Club Log: %2), отклонено %3, отложено %4.")
                     .arg(sent).arg(duplicates).arg(rejected.size()).arg(deferred);
  if (!rejected.isEmpty()) text += u'\n' + tr("Отклонены:") + u'\n' + rejected.mid(0, 20).join(u'\n');
  if (!refused.isEmpty()) text += u'\n' + refused;
  box(refused.isEmpty() && rejected.isEmpty() ? QMessageBox::Information : QMessageBox::Warning, text,
      refused.isEmpty() ? "ClublogSummaryBox" : "ClublogErrorBox");
}
