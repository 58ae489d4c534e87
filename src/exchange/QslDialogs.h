#pragma once
#include "services/QslFile.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <functional>

class Logbook;
class QWidget;
struct QslApplyResult;
struct QslLogin;

// "Журнал" -> "Применить подтверждения QSL...": a LoTW report or an eQSL inbox chosen in a file
// dialog, applied on a worker thread under a progress window, then the summary, from which the
// confirmations that matched no QSO can be saved as an ADIF file.
// "Загрузить подтверждения LoTW" / "... eQSL": the confirmations since the last download, with
// the login of options.ini ([LOTW]/[EQSL] User=, asked and kept the first time) and the
// password of the secret store or this run (QslSecrets.h), else asked, under a progress window with Отмена; a
// download that came whole is applied as a file is, and where the next one starts is kept.
// "Передать QSO в LoTW...": an upload through tqsl (lotw/LotwUpload.h) and its answer;
// "Передать QSO в eQSL...": an upload to eQSL (eqsl/EqslUpload.h) and its answer.
class QslDialogs : public QObject {
  Q_OBJECT
 public:
  // `logbook` is held busy while a file is applied (nothing else writes the journal then).
  QslDialogs(QWidget* window, Logbook* logbook, QObject* parent = nullptr);

  void mnuApplyQslClick();
  // Applies the confirmations of `path` under the progress window and shows the summary.
  void applyFile(const QString& path);
  void mnuDownloadLotwClick() { download(QslService::Lotw); }
  void mnuDownloadEqslClick() { download(QslService::Eqsl); }
  // "Передать QSO в LoTW...": the QSOs not yet sent handed to tqsl on a worker, under a
  // progress window whose Отмена ends tqsl; the answer shown.
  void mnuUploadLotwClick();
  // "Передать QSO в eQSL...": the QSOs not yet sent posted to eQSL on a worker (login as for a
  // download), under a progress window with Отмена; the answer shown.
  void mnuUploadEqslClick();

  // A backup of the data files, called on the worker just before QSOs are marked.
  void setBeforeChange(std::function<bool()> before) { m_before = std::move(before); }
  // Tests: the file to apply and where the unmatched go, instead of asking.
  void setChoices(const QString& path, const QString& unmatchedPath) {
    m_path = path;
    m_unmatchedPath = unmatchedPath;
  }
  // Tests: the password instead of asking.
  void setPassword(const QString& password) { m_password = password; }

 private:
  void download(QslService service);
  // The login of options.ini (asked and kept the first time) and the password; false: none given.
  bool askLogin(QslService service, QslLogin& login, bool* typed);
  // After the service answered: a refused password is forgotten for the run, a taken one kept.
  void loginAnswered(QslService service, const QString& user, const QString& password, bool typed, bool refused);
  // Applies `path` on a worker under a progress window.
  QslApplyResult applyWithProgress(const QString& path, bool requireComplete);
  // The summary box (with the unmatched to save) of an applied file; false for an error box.
  bool showResult(const QslApplyResult& result);

  QWidget* m_window;
  Logbook* m_logbook;
  QString m_path, m_unmatchedPath, m_password;
  QSet<QString> m_refused;  // secret-store keys whose password a service refused this run
  std::function<bool()> m_before;
};
