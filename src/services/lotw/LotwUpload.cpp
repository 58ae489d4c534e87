/*
 * Hands the journal's pending QSOs to an external tqsl process and turns its outcome into a result
 * and a message for the user. UploadToLotw takes the marks and the ADIF bytes from
 * FindLotwUploads, writes the bytes to a temporary file and polls the process until it ends, is
 * cancelled or runs out of time. Only exit code 0 leads on to MarkQsosSent, with the marks
 * collected before the upload. The exit table and the status search supply text alone and decide
 * nothing.
 */
#include "services/lotw/LotwUpload.h"

#include "adif/AdifWriter.h"
#include "platform/Clock.h"
#include "store/AdifCompanion.h"
#include "store/QsoConfirm.h"
#include "store/QsoConvert.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("LotwUpload", text); }

// An upload of a large log takes a while; a tqsl that waits on a dialog no one sees does not end.
constexpr int kTqslTimeoutMs = 15 * 60 * 1000;
constexpr int kCancelLookMs = 30;       // how often the wait looks at the cancel
constexpr int kTerminateWaitMs = 3000;  // a stopped tqsl's time to end before it is killed

struct ExitText {
  int code;
  const char* text;
};
// tqsl's documented exit codes, in order.
constexpr ExitText kExitTexts[] = {
    {0, QT_TRANSLATE_NOOP("LotwUpload", "QSO подписаны и переданы в LoTW")},
    {1, QT_TRANSLATE_NOOP("LotwUpload", "отменено пользователем")},
    {2, QT_TRANSLATE_NOOP("LotwUpload", "LoTW отклонил файл")},
    {3, QT_TRANSLATE_NOOP("LotwUpload", "неожиданный ответ сервера LoTW")},
    {4, QT_TRANSLATE_NOOP("LotwUpload", "ошибка TQSL")},
    {5, QT_TRANSLATE_NOOP("LotwUpload", "ошибка библиотеки TQSL")},
    {6, QT_TRANSLATE_NOOP("LotwUpload", "TQSL не может открыть входной файл")},
    {7, QT_TRANSLATE_NOOP("LotwUpload", "TQSL не может записать выходной файл")},
    {8, QT_TRANSLATE_NOOP("LotwUpload", "ничего не передано: все QSO уже были переданы или вне дат сертификата")},
    {9, QT_TRANSLATE_NOOP("LotwUpload", "часть QSO передана, часть пропущена (уже переданы или вне дат сертификата)")},
    {10, QT_TRANSLATE_NOOP("LotwUpload", "ошибка в параметрах TQSL (есть ли место станции [LOTW] Location=?)")},
    {11, QT_TRANSLATE_NOOP("LotwUpload", "нет связи с LoTW")},
};
static_assert(std::size(kExitTexts) == 12);
// Row i must hold code i, because TqslExitText indexes the table by the code. With the rows of 4
// and 5 swapped, i = 4 would meet code 5 and the build would stop.
constexpr bool InOrder() {
  for (size_t i = 0; i < std::size(kExitTexts); ++i)
    if (kExitTexts[i].code != int(i)) return false;
  return true;
}
static_assert(InOrder(), "the table is indexed by the exit code");

}  // namespace

QStringList TqslArguments(const QString& location, const QString& adifPath) {
  // Each item reaches tqsl as one argument with no shell between, so a location with spaces needs
  // no quotes.
  return {u"-d"_s, u"-u"_s, u"-a"_s, u"compliant"_s, u"-l"_s, location, adifPath, u"-x"_s};
}

QString TqslExitText(int code) {
  // The range check also keeps out the -1 that UploadToLotw uses for a crashed tqsl; it gets the
  // general text with its number.
  if (code >= 0 && code < int(std::size(kExitTexts))) return Tr(kExitTexts[code].text);
  return QCoreApplication::translate("LotwUpload", "TQSL завершилась с кодом %1").arg(code);
}

// Searches from the end, so the last status wins. 13 is the length of "Final Status:"; "Final
// Status: Done" gives "Done". The result is also empty when nothing follows the colon.
QString TqslFinalStatus(const QByteArray& standardError) {
  const QList<QByteArray> lines = standardError.split('\n');
  for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
    const qsizetype at = it->indexOf("Final Status:");
    if (at >= 0) return QString::fromUtf8(it->mid(at + 13)).trimmed();
  }
  return {};
}

LotwUploadResult UploadToLotw(const QString& location, const QDate& today, const QString& program,
                              const std::function<void()>& beforeChange, const std::atomic<bool>* cancel) {
  LotwUploadResult r;
  if (location.trimmed().isEmpty()) {
    r.message = QCoreApplication::translate("LotwUpload", "LoTW: не задано место станции TQSL ([LOTW] Location= в options.ini); ничего не передано.");
    return r;
  }
  LotwPending pending = FindLotwUploads();
  // Copied before the error check, so that a companion problem is reported on every later return
  // too.
  r.companionProblem = pending.companionProblem;
  if (!pending.error.isEmpty()) {
    r.message = pending.error;
    return r;
  }
  if (cancel && cancel->load()) {
    r.cancelled = true;
    r.message = QCoreApplication::translate("LotwUpload", "LoTW: передача отменена; ничего не передано.");
    return r;
  }
  const std::vector<SentMark>& marks = pending.marks;
  const QByteArray& adi = pending.adi;
  // Nothing to send counts as success, but exitCode stays -1 because tqsl was not run.
  if (marks.empty()) {
    r.ok = true;
    r.message = QCoreApplication::translate("LotwUpload", "LoTW: новых QSO для передачи нет.");
    return r;
  }
  // Removes the directory and the file in it on return. It is declared before the process, so it
  // is destroyed after it and the file lasts as long as tqsl may read it.
  QTemporaryDir dir;
  const QString path = dir.filePath(u"marlox-lotw.adi"_s);
  QFile file(path);
  // The flush belongs to the check: write() may only fill a buffer, and a full disk would then
  // show first at the flush.
  if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(adi) != adi.size() || !file.flush()) {
    r.message = QCoreApplication::translate("LotwUpload", "LoTW: не могу записать временный файл %1: %2; ничего не передано.").arg(path, file.errorString());
    return r;
  }
  file.close();
  r.handed = int(marks.size());

  QProcess tqsl;
  tqsl.setProgram(program);
  tqsl.setArguments(TqslArguments(location, path));
  // A read from standard input meets its end at once instead of waiting for a user; standard
  // output is dropped, as only standard error is read below.
  tqsl.setStandardInputFile(QProcess::nullDevice());
  tqsl.setStandardOutputFile(QProcess::nullDevice());
  tqsl.start();
  if (!tqsl.waitForStarted()) {
    r.handed = 0;
    r.message = QCoreApplication::translate("LotwUpload", "LoTW: не могу запустить %1 (%2); установите TrustedQSL (пакет trustedqsl). Ничего не передано.")
                    .arg(program, tqsl.errorString());
    return r;
  }
  // Waited for in short steps, so that a cancel from the window is seen at once.
  QElapsedTimer running;
  running.start();
  // False means either that the 30 ms passed or that the process has already ended, so the state
  // is looked at below to tell them apart.
  while (!tqsl.waitForFinished(kCancelLookMs)) {
    const bool cancelled = cancel && cancel->load();
    if (!cancelled && running.elapsed() < kTqslTimeoutMs && tqsl.state() != QProcess::NotRunning) continue;
    // Comes before the cancel is acted on: a tqsl that ended by itself is judged by its exit code,
    // even if the cancel was set in the same moment.
    if (tqsl.state() == QProcess::NotRunning) break;
    tqsl.terminate();  // lets it end its own way first
    if (!tqsl.waitForFinished(kTerminateWaitMs)) {
      tqsl.kill();
      tqsl.waitForFinished();
    }
    if (cancelled) {
      r.cancelled = true;
      r.message = QCoreApplication::translate("LotwUpload",
          "LoTW: передача отменена, TQSL остановлена; QSO не отмечены как отправленные. Что TQSL успела передать, "
          "она сама пропустит при следующей передаче.");
    } else {
      r.message = QCoreApplication::translate("LotwUpload", "LoTW: TQSL не закончила работу за %1 мин и остановлена; QSO не отмечены.").arg(kTqslTimeoutMs / 60000);
    }
    return r;
  }
  const QByteArray err = tqsl.readAllStandardError();
  // A crashed process has no usable exit code; -1 makes sure it cannot pass for the 0 that marks
  // QSOs.
  r.exitCode = tqsl.exitStatus() == QProcess::NormalExit ? tqsl.exitCode() : -1;
  QString status = TqslFinalStatus(err);
  if (status.isEmpty()) {
    // No final status: its last line says why (a GTK program without a display says so there).
    const QList<QByteArray> lines = err.trimmed().split('\n');
    // Trimming before the split keeps a final newline from yielding an empty last line: "a\nb\n"
    // gives "b".
    if (!lines.isEmpty()) status = QString::fromUtf8(lines.last()).trimmed();
  }
  QString text = QCoreApplication::translate("LotwUpload", "LoTW: TQSL передано QSO: %1; ответ TQSL (%2): %3.").arg(r.handed).arg(r.exitCode).arg(TqslExitText(r.exitCode));
  if (!status.isEmpty()) text += u' ' + QCoreApplication::translate("LotwUpload", "Итог TQSL: \"%1\".").arg(status);
  // Codes 8 and 9 end here as well: the exit code does not tell which QSOs were passed over, so
  // none is marked.
  if (r.exitCode != 0) {
    r.message = text + u' ' + QCoreApplication::translate("LotwUpload", "QSO не отмечены как отправленные.");
    return r;
  }
  // A failure here leaves ok false with exitCode 0 and handed above 0: the upload went through,
  // only the journal does not show it.
  const ConfirmResult done = MarkQsosSent(QslRouteKind::Lotw, marks, today, beforeChange);
  if (!done.ok) {
    r.message = text + u' ' + QCoreApplication::translate("LotwUpload", "Но отметить их в журнале не удалось: %1").arg(done.error);
    return r;
  }
  r.ok = true;
  r.marked = r.handed;
  r.message = text + u' ' + QCoreApplication::translate("LotwUpload", "Отмечено как отправленные: %1.").arg(r.marked);
  return r;
}
