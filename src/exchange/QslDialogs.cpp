/*
 * Drives the QSL confirmations and uploads from the window: it asks for files and logins, runs the
 * slow work, and shows the outcome in a message box. File work and uploads run on a worker thread
 * while a local event loop keeps the window painting; the download is a signal-driven job waited
 * for in the same kind of loop. A downloaded report goes through the same apply step as a chosen
 * file. While the journal may change, a BusyScope holds the logbook, and it is released before the
 * result is shown. Passwords pass through askLogin before a request and loginAnswered after it.
 */
#include "exchange/QslDialogs.h"

#include "logbook/Logbook.h"
#include "platform/AppDir.h"
#include "platform/Clock.h"
#include "platform/ProfileFile.h"
#include "platform/Settings.h"
#include "services/QslDownload.h"
#include "services/QslJournal.h"
#include "services/QslSecrets.h"
#include "services/QslSettings.h"
#include "services/eqsl/EqslUpload.h"
#include "services/lotw/LotwUpload.h"
#include "ui/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

QslDialogs::QslDialogs(QWidget* window, Logbook* logbook, QObject* parent)
    : QObject(parent), m_window(window), m_logbook(logbook) {}

void QslDialogs::mnuApplyQslClick() {
  QString path = m_path;
  if (path.isEmpty()) {
    path = QFileDialog::getOpenFileName(m_window, tr("Подтверждения QSL: отчёт LoTW или входящие eQSL"), AppDir,
                                        tr("ADIF (*.adi *.ADI);;Все файлы (*)"));
    if (path.isEmpty()) return;
  }
  // The apply step returns before the summary opens, so the logbook is no longer held busy while
  // the user reads the box.
  showResult(applyWithProgress(path, false));
}

void QslDialogs::applyFile(const QString& path) { showResult(applyWithProgress(path, false)); }

// Blocks its caller until the file is applied, yet the window stays alive because loop.exec()
// handles events meanwhile. The worker alone writes `result`, and it is read only after the join,
// so it needs no lock.
QslApplyResult QslDialogs::applyWithProgress(const QString& path, bool requireComplete) {
  QProgressDialog progress(tr("Подтверждения QSL применяются к журналу..."), QString(), 0, 0, m_window);
  progress.setObjectName("QslProgress");
  progress.setWindowTitle(QString::fromLatin1(kAppTitle));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(300);
  progress.setCancelButton(nullptr);  // the change is one step on the files: nothing to stop half-way

  const Logbook::BusyScope busy(m_logbook);  // QSOs arriving meanwhile (WSJT-X) wait
  QslApplyResult result;
  QEventLoop loop;
  const QDate today = UtcNow().date();
  // The callback in m_before runs on this worker thread, so it must not touch widgets. Its return
  // value is dropped: a backup that reports false does not stop the change.
  std::thread worker([&] {
    result = ApplyQslFile(path, today, requireComplete, [this] {
      if (m_before) m_before();
    });
    // The call is posted to the thread that owns `loop`. If the worker ends before exec() has
    // started, the posted quit still waits in the queue and ends the loop; a quit() called
    // directly at that moment would be lost and the loop would never return.
    QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); });
  });
  loop.exec();
  // The worker may still be leaving its function when the loop ends. It uses locals of this method
  // by reference, and destroying a std::thread that is still joinable terminates the program.
  worker.join();
  progress.close();
  return result;
}

// The return value tells only whether the file was applied. It stays true when the user declines
// to save the unmatched confirmations or when saving them fails.
bool QslDialogs::showResult(const QslApplyResult& result) {
  if (!result.ok) {
    ShowMessageBox(m_window, QMessageBox::Warning, QString::fromLatin1(kAppTitle), result.error, QMessageBox::Ok,
                   "QslErrorBox");
    return false;
  }

  QString text = QslSummaryText(result.file, result.plan);
  if (!result.companionProblem.isEmpty()) text += u'\n' + tr("Файл-спутник не прочитан: %1").arg(result.companionProblem);
  QMessageBox box(QMessageBox::Information, QString::fromLatin1(kAppTitle), text, QMessageBox::Ok, m_window);
  box.setObjectName("QslSummaryBox");
  QPushButton* save = nullptr;
  // The extra button exists only when something went unmatched; otherwise `save` stays null and
  // the method ends after the box.
  if (!result.plan.unmatched.empty()) {
    save = box.addButton(tr("Сохранить ненайденные..."), QMessageBox::ActionRole);
    save->setObjectName("QslSaveUnmatched");
  }
  box.exec();
  if (!save || box.clickedButton() != save) return true;
  QString target = m_unmatchedPath;
  if (target.isEmpty()) {
    target = QFileDialog::getSaveFileName(m_window, tr("Подтверждения, не найденные в журнале"),
                                          QDir(AppDir).filePath(QStringLiteral("unmatched.adi")), tr("ADI (*.adi)"));
    if (target.isEmpty()) return true;
  }
  QFile out(target);
  // QFile buffers what is written, so a full disk may show up only at the flush. That is why the
  // open, the byte count and the flush are all checked before the save counts as done.
  const QByteArray bytes = QslUnmatchedAdi(result.file, result.plan, UtcNow());
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size() || !out.flush())
    ShowMessageBox(m_window, QMessageBox::Warning, QString::fromLatin1(kAppTitle),
                   tr("Не могу записать файл %1: %2").arg(QDir::toNativeSeparators(target), out.errorString()),
                   QMessageBox::Ok, "QslErrorBox");
  return true;
}

// Fills in the user and password, trying the sources that need no typing first. `typed` becomes
// true only when the password was entered here just now, which later decides whether loginAnswered
// writes it to the secret store. An empty user or password, or a cancelled prompt, gives false,
// and the caller then does nothing.
bool QslDialogs::askLogin(QslService service, QslLogin& login, bool* typed) {
  const QString name = QslServiceName(service);
  login.user = QslSetting(service, QStringLiteral("User"));
  if (login.user.isEmpty()) {
    login.user = QInputDialog::getText(m_window, QString::fromLatin1(kAppTitle), tr("Логин %1:").arg(name)).trimmed();
    if (login.user.isEmpty()) return false;
    // A login that cannot be saved only brings a warning; the request goes on with it, and the
    // next one will ask again.
    if (!SetQslSetting(service, QStringLiteral("User"), login.user))
      ShowMessageBox(m_window, QMessageBox::Warning, QString::fromLatin1(kAppTitle),
                     ProfileFile::WriteErrorText(OptionsIniPath()), QMessageBox::Ok, "QslErrorBox");
  }
  // The password: this run's, else the secret store's (unless the service refused it), else asked.
  login.password = m_password;
  *typed = false;
  if (login.password.isEmpty()) login.password = QslRunPassword(service, login.user).value_or(QString());
  if (login.password.isEmpty() && !m_refused.contains(QslSecretKey(service, login.user)))
    login.password = ReadQslSecret(service, login.user, 2000).value_or(QString());
  if (login.password.isEmpty()) {
    bool ok = false;
    login.password = QInputDialog::getText(m_window, QString::fromLatin1(kAppTitle),
                                           tr("Пароль %1 для %2:").arg(name, login.user), QLineEdit::Password,
                                           QString(), &ok);
    if (!ok || login.password.isEmpty()) return false;
    *typed = true;
  }
  return true;
}

// Completes what askLogin began, once the outcome is known. A refusal removes the run's password
// and marks the key, so the next askLogin passes over both the run's copy and the secret store and
// prompts. A success clears that mark again.
void QslDialogs::loginAnswered(QslService service, const QString& user, const QString& password, bool typed, bool refused) {
  if (refused) {
    // The next use asks for it.
    ForgetQslRunPassword(service, user);
    m_refused.insert(QslSecretKey(service, user));
    return;
  }
  // The service took the password: kept for the run, and in the secret store where one answers.
  if (m_password.isEmpty()) {
    // A password set through setPassword skips this block, so it reaches neither the run's
    // passwords nor the secret store.
    SetQslRunPassword(service, user, password);
    m_refused.remove(QslSecretKey(service, user));
    if (typed) WriteQslSecret(service, user, password);
  }
}

// Fetches confirmations into a temporary file and applies them like a chosen one. The setting
// Since moves forward only after a successful apply or an answer that nothing is new; after a
// cancel or a failure the next download covers the same period again.
void QslDialogs::download(QslService service) {
  const QString name = QslServiceName(service);
  QslLogin login;
  bool typed = false;
  if (!askLogin(service, login, &typed)) return;
  const QString user = login.user;
  const QString password = login.password;
  login.nickname = QslSetting(service, QStringLiteral("Nickname"));
  const QString since = QslSetting(service, QStringLiteral("Since"));
  // eQSL's next download starts on the day this one is made ("on or after": nothing is lost).
  const QString startedOn = UtcNow().date().toString(u"yyyyMMdd");

  // The folder is deleted with its contents when this method returns, so the report has to be
  // applied before that.
  QTemporaryDir temp;
  const QString saveTo = temp.filePath(service == QslService::Lotw ? QStringLiteral("lotwreport.adi")
                                                                    : QStringLiteral("eqsl_inbox.adi"));
  QslDownload job;
  QProgressDialog progress(tr("Загрузка подтверждений %1...").arg(name), tr("Отмена"), 0, 0, m_window);
  progress.setObjectName("QslDownloadProgress");
  progress.setWindowTitle(QString::fromLatin1(kAppTitle));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(300);
  // By default the dialog resets and hides itself on reaching its maximum. Here it must stay until
  // the job reports that it has finished.
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  connect(&progress, &QProgressDialog::canceled, &job, &QslDownload::cancel);
  connect(&job, &QslDownload::progress, &progress, [&progress](qint64 got, qint64 total) {
    // A maximum of 0 makes the bar show activity without a percentage while the size is unknown. A
    // known size is scaled to 0..1000 so that large byte counts fit the bar's int range: 524288 of
    // 2097152 bytes gives 250.
    progress.setMaximum(total > 0 ? 1000 : 0);
    if (total > 0) progress.setValue(int(got * 1000 / total));
  });
  QslDownloadResult result;
  QEventLoop loop;
  // This signal is what ends the wait, for a cancelled job as well: Отмена only asks the job to
  // stop, and the method goes on when the job answers with `cancelled` set.
  connect(&job, &QslDownload::finished, &loop, [&](const QslDownloadResult& r) {
    result = r;
    loop.quit();
  });
  job.start(service, QslDownloadUrl(service), login, since, saveTo);
  login.password.fill(u'\0');
  loop.exec();
  progress.close();
  // A cancel says nothing about the password, so this returns before loginAnswered can record it
  // as taken or refused.
  if (result.cancelled) return;
  // A failure may be a refused password: the next download asks for it.
  loginAnswered(service, user, password, typed, !result.ok);
  if (!result.ok) {
    ShowMessageBox(m_window, QMessageBox::Warning, QString::fromLatin1(kAppTitle), result.error, QMessageBox::Ok,
                   "QslErrorBox");
    return;
  }
  if (result.nothingNew) {
    SetQslSetting(service, QStringLiteral("Since"), startedOn);
    ShowMessageBox(m_window, QMessageBox::Information, QString::fromLatin1(kAppTitle),
                   tr("%1: новых подтверждений нет.").arg(name), QMessageBox::Ok, "QslSummaryBox");
    return;
  }
  // Passes true for requireComplete, where a file the user picked is applied with false.
  const QslApplyResult applied = applyWithProgress(result.path, true);
  if (applied.ok) {
    // LoTW continues from the value carried in its own report, eQSL from the day this download
    // began. An empty value leaves the old Since in place.
    const QString next = service == QslService::Lotw ? applied.file.lastQsl : startedOn;
    if (!next.isEmpty()) SetQslSetting(service, QStringLiteral("Since"), next);
  }
  showResult(applied);
}

namespace {

// A progress window with Отмена for an upload on a worker: Отмена sets `cancel`, which the
// worker looks at; the window's event loop runs until the worker ends.
class UploadProgress {
 public:
  UploadProgress(QWidget* window, const QString& text, const char* name)
      : m_dialog(text, QCoreApplication::translate("QslDialogs", "Отмена"), 0, 0, window) {
    m_dialog.setObjectName(QString::fromLatin1(name));
    m_dialog.setWindowTitle(QString::fromLatin1(kAppTitle));
    m_dialog.setWindowModality(Qt::WindowModal);
    m_dialog.setMinimumDuration(300);
    m_dialog.setAutoClose(false);
    m_dialog.setAutoReset(false);
    // The flag is atomic because the window's thread sets it while the worker reads it.
    QObject::connect(&m_dialog, &QProgressDialog::canceled, [this] { m_cancel = true; });
  }
  // The pointer is valid only as long as this object lives. run() joins its worker before
  // returning, so work started there cannot outlast it.
  const std::atomic<bool>* cancel() const { return &m_cancel; }
  // Bytes sent of `total`, from any thread.
  void show(qint64 sent, qint64 total) {
    // Widgets may be touched only from the GUI thread, so the numbers are copied into a call
    // posted to the dialog's thread. Calls still waiting when the dialog is destroyed are
    // discarded with it.
    QMetaObject::invokeMethod(&m_dialog, [this, sent, total] {
      m_dialog.setMaximum(total > 0 ? 1000 : 0);
      if (total > 0) m_dialog.setValue(int(sent * 1000 / total));
    });
  }
  // Runs `work` on a worker thread while the window goes on answering.
  void run(const std::function<void()>& work) {
    QEventLoop loop;
    std::thread worker([&] {
      work();
      QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); });
    });
    // Events are handled here until the worker posts its quit. `work` and the caller's locals that
    // it captures stay valid because the join comes before the return.
    loop.exec();
    worker.join();
    m_dialog.close();
  }

 private:
  QProgressDialog m_dialog;
  std::atomic<bool> m_cancel{false};
};

}  // namespace

// Needs no login prompt: the station location comes from the settings and is handed over with the
// cancel flag.
void QslDialogs::mnuUploadLotwClick() {
  UploadProgress progress(m_window, tr("QSO передаются в LoTW через TQSL..."), "LotwUploadProgress");
  const QString location = QslSetting(QslService::Lotw, QStringLiteral("Location"));
  const QDate today = UtcNow().date();
  LotwUploadResult result;
  {
    // The inner block ends the busy state as soon as the upload is over, so the message box below
    // does not keep the journal held.
    const Logbook::BusyScope busy(m_logbook);  // nothing else writes the journal meanwhile
    progress.run([&] {
      result = UploadToLotw(location, today, QStringLiteral("tqsl"), [this] {
        if (m_before) m_before();
      }, progress.cancel());
    });
  }
  QString text = result.message;
  if (!result.companionProblem.isEmpty()) text += u'\n' + tr("Файл-спутник не прочитан: %1").arg(result.companionProblem);
  ShowMessageBox(m_window, result.ok ? QMessageBox::Information : QMessageBox::Warning, QString::fromLatin1(kAppTitle),
                 text, QMessageBox::Ok, result.ok ? "LotwUploadBox" : "QslErrorBox");
}

// Differs from a download in what it concludes about the password: a failure such as a lost
// connection leaves it as it was, and so does a success with `handed` at 0, where no QSO was sent.
void QslDialogs::mnuUploadEqslClick() {
  QslLogin login;
  bool typed = false;
  if (!askLogin(QslService::Eqsl, login, &typed)) return;
  // Made only after the login prompts, because a QProgressDialog starts its display timer on
  // construction and could otherwise appear over them.
  UploadProgress progress(m_window, tr("QSO передаются в eQSL..."), "EqslUploadProgress");
  EqslUploadOptions options;
  options.url = EqslUploadUrl();
  options.cancel = progress.cancel();
  options.progress = [&progress](qint64 sent, qint64 total) { progress.show(sent, total); };
  options.beforeChange = [this] {
    if (m_before) m_before();
  };
  const QDate today = UtcNow().date();
  EqslUploadResult result;
  {
    const Logbook::BusyScope busy(m_logbook);
    // The worker reads `login` and `options` by reference, so this thread leaves both alone until
    // run() returns.
    progress.run([&] { result = UploadToEqsl(login, today, options); });
  }
  // Only an answer page tells whether the password is right: a refusal forgets it, a result keeps it.
  if (result.loginRefused || (result.ok && result.handed > 0))
    loginAnswered(QslService::Eqsl, login.user, login.password, typed, result.loginRefused);
  login.password.fill(u'\0');
  QString text = result.message;
  if (!result.companionProblem.isEmpty()) text += u'\n' + tr("Файл-спутник не прочитан: %1").arg(result.companionProblem);
  ShowMessageBox(m_window, result.ok ? QMessageBox::Information : QMessageBox::Warning, QString::fromLatin1(kAppTitle),
                 text, QMessageBox::Ok, result.ok ? "EqslUploadBox" : "QslErrorBox");
}
