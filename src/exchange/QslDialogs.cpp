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
#include "services/lotw/LotwUpload.h"
#include "ui/Messages.h"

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
  showResult(applyWithProgress(path, false));
}

void QslDialogs::applyFile(const QString& path) { showResult(applyWithProgress(path, false)); }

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
  std::thread worker([&] {
    result = ApplyQslFile(path, today, requireComplete, [this] {
      if (m_before) m_before();
    });
    QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); });
  });
  loop.exec();
  worker.join();
  progress.close();
  return result;
}

bool QslDialogs::showResult(const QslApplyResult& result) {
  if (!result.ok) {
    ShowMessageBox(m_window, QMessageBox::Warning, QString::fromLatin1(kAppTitle), result.error, QMessageBox::Ok,
                   "QslErrorBox");
    return false;
  }
  if (!result.plan.newly.empty()) emit confirmationsApplied();

  QString text = QslSummaryText(result.file, result.plan);
  if (!result.companionProblem.isEmpty()) text += u'\n' + tr("Файл-спутник не прочитан: %1").arg(result.companionProblem);
  QMessageBox box(QMessageBox::Information, QString::fromLatin1(kAppTitle), text, QMessageBox::Ok, m_window);
  box.setObjectName("QslSummaryBox");
  QPushButton* save = nullptr;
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
  const QByteArray bytes = QslUnmatchedAdi(result.file, result.plan, UtcNow());
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size() || !out.flush())
    ShowMessageBox(m_window, QMessageBox::Warning, QString::fromLatin1(kAppTitle),
                   tr("Не могу записать файл %1: %2").arg(QDir::toNativeSeparators(target), out.errorString()),
                   QMessageBox::Ok, "QslErrorBox");
  return true;
}

void QslDialogs::download(QslService service) {
  const QString name = QslServiceName(service);
  QslLogin login;
  login.user = QslSetting(service, QStringLiteral("User"));
  if (login.user.isEmpty()) {
    login.user = QInputDialog::getText(m_window, QString::fromLatin1(kAppTitle), tr("Логин %1:").arg(name)).trimmed();
    if (login.user.isEmpty()) return;
    if (!SetQslSetting(service, QStringLiteral("User"), login.user))
      ShowMessageBox(m_window, QMessageBox::Warning, QString::fromLatin1(kAppTitle),
                     ProfileFile::WriteErrorText(OptionsIniPath()), QMessageBox::Ok, "QslErrorBox");
  }
  // The password: this run's, else the secret store's (unless the service refused it), else asked.
  login.password = m_password;
  bool typed = false;
  if (login.password.isEmpty()) login.password = QslRunPassword(service, login.user).value_or(QString());
  if (login.password.isEmpty() && !m_refused.contains(QslSecretKey(service, login.user)))
    login.password = ReadQslSecret(service, login.user, 2000).value_or(QString());
  if (login.password.isEmpty()) {
    bool ok = false;
    login.password = QInputDialog::getText(m_window, QString::fromLatin1(kAppTitle),
                                           tr("Пароль %1 для %2:").arg(name, login.user), QLineEdit::Password,
                                           QString(), &ok);
    if (!ok || login.password.isEmpty()) return;
    typed = true;
  }
  const QString user = login.user;
  const QString password = login.password;
  login.nickname = QslSetting(service, QStringLiteral("Nickname"));
  const QString since = QslSetting(service, QStringLiteral("Since"));
  // eQSL's next download starts on the day this one is made ("on or after": nothing is lost).
  const QString startedOn = UtcNow().date().toString(u"yyyyMMdd");

  QTemporaryDir temp;
  const QString saveTo = temp.filePath(service == QslService::Lotw ? QStringLiteral("lotwreport.adi")
                                                                    : QStringLiteral("eqsl_inbox.adi"));
  QslDownload job;
  QProgressDialog progress(tr("Загрузка подтверждений %1...").arg(name), tr("Отмена"), 0, 0, m_window);
  progress.setObjectName("QslDownloadProgress");
  progress.setWindowTitle(QString::fromLatin1(kAppTitle));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(300);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  connect(&progress, &QProgressDialog::canceled, &job, &QslDownload::cancel);
  connect(&job, &QslDownload::progress, &progress, [&progress](qint64 got, qint64 total) {
    progress.setMaximum(total > 0 ? 1000 : 0);
    if (total > 0) progress.setValue(int(got * 1000 / total));
  });
  QslDownloadResult result;
  QEventLoop loop;
  connect(&job, &QslDownload::finished, &loop, [&](const QslDownloadResult& r) {
    result = r;
    loop.quit();
  });
  job.start(service, QslDownloadUrl(service), login, since, saveTo);
  login.password.fill(u'\0');
  loop.exec();
  progress.close();
  if (result.cancelled) return;
  if (!result.ok) {
    // Perhaps the password was refused: the next download asks for it.
    ForgetQslRunPassword(service, user);
    m_refused.insert(QslSecretKey(service, user));
    ShowMessageBox(m_window, QMessageBox::Warning, QString::fromLatin1(kAppTitle), result.error, QMessageBox::Ok,
                   "QslErrorBox");
    return;
  }
  // The service took the password: kept for the run, and in the secret store where one answers.
  if (m_password.isEmpty()) {
    SetQslRunPassword(service, user, password);
    m_refused.remove(QslSecretKey(service, user));
    if (typed) WriteQslSecret(service, user, password);
  }
  if (result.nothingNew) {
    SetQslSetting(service, QStringLiteral("Since"), startedOn);
    ShowMessageBox(m_window, QMessageBox::Information, QString::fromLatin1(kAppTitle),
                   tr("%1: новых подтверждений нет.").arg(name), QMessageBox::Ok, "QslSummaryBox");
    return;
  }
  const QslApplyResult applied = applyWithProgress(result.path, true);
  if (applied.ok) {
    const QString next = service == QslService::Lotw ? applied.file.lastQsl : startedOn;
    if (!next.isEmpty()) SetQslSetting(service, QStringLiteral("Since"), next);
  }
  showResult(applied);
}

void QslDialogs::mnuUploadLotwClick() {
  QProgressDialog progress(tr("QSO передаются в LoTW через TQSL..."), QString(), 0, 0, m_window);
  progress.setObjectName("LotwUploadProgress");
  progress.setWindowTitle(QString::fromLatin1(kAppTitle));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(300);
  progress.setCancelButton(nullptr);  // TQSL's own window offers its cancel

  const QString location = QslSetting(QslService::Lotw, QStringLiteral("Location"));
  const QDate today = UtcNow().date();
  LotwUploadResult result;
  {
    const Logbook::BusyScope busy(m_logbook);  // nothing else writes the journal meanwhile
    QEventLoop loop;
    std::thread worker([&] {
      result = UploadToLotw(location, today, QStringLiteral("tqsl"), [this] {
        if (m_before) m_before();
      });
      QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); });
    });
    loop.exec();
    worker.join();
  }
  progress.close();
  if (result.marked > 0) emit confirmationsApplied();
  QString text = result.message;
  if (!result.companionProblem.isEmpty()) text += u'\n' + tr("Файл-спутник не прочитан: %1").arg(result.companionProblem);
  ShowMessageBox(m_window, result.ok ? QMessageBox::Information : QMessageBox::Warning, QString::fromLatin1(kAppTitle),
                 text, QMessageBox::Ok, result.ok ? "LotwUploadBox" : "QslErrorBox");
}
