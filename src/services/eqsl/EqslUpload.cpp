/*
 * Sends the pending QSOs to eQSL and marks those it took. UploadToEqsl runs the whole path: it
 * collects the QSOs, builds the form, posts it and waits in a local event loop, then has
 * ReadEqslUploadPage parse the answer and EqslTaken turn it into one flag per QSO. Flags, calls
 * and marks are paired by index, so all three must keep the file's order. Marking comes last, so
 * every earlier exit leaves the QSOs unmarked and a later upload can offer them again.
 */
#include "services/eqsl/EqslUpload.h"

#include "services/QslUpload.h"
#include "store/QsoConfirm.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

// The page's lines as a reader sees them: tags dropped, a line break for each <br>, <p> or end
// of line, blanks run together.
QStringList PageLines(const QByteArray& page) {
  QString html = QString::fromUtf8(page);
  html.remove(QRegularExpression(u"<(script|style)[^>]*>.*?</\\1>"_s,
                                 QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption));
  // Must run before the next replace, which turns the remaining tags into blanks: a page without
  // line ends would otherwise become one line, and the warnings could not be told apart. The \b
  // keeps <pre> from counting as <p>.
  html.replace(QRegularExpression(u"<\\s*(br|/?p|/?div|/?li|/?tr)\\b[^>]*>"_s, QRegularExpression::CaseInsensitiveOption), u"\n"_s);
  html.replace(QRegularExpression(u"<[^>]*>"_s), u" "_s);
  html.replace(u"&nbsp;"_s, u" "_s);
  QStringList lines;
  for (const QString& line : html.split(u'\n')) {
    const QString text = line.simplified();
    if (!text.isEmpty()) lines << text;
  }
  return lines;
}

// The callsigns a warning names: its words of letters, digits and "/".
QSet<QString> Words(const QString& line) {
  QSet<QString> words;
  static const QRegularExpression word(u"[A-Za-z0-9/]+"_s);
  // "Warning: Bad record: R1ABC/P" gives WARNING, BAD, RECORD and R1ABC/P. The slash belongs to a
  // word, so a portable call stays whole.
  for (auto it = word.globalMatch(line); it.hasNext();) words.insert(it.next().captured(0).toUpper());
  return words;
}

}  // namespace

EqslUploadPage ReadEqslUploadPage(const QByteArray& bytes) {
  EqslUploadPage page;
  static const QRegularExpression result(u"Result:\\s*(\\d+)\\s+out\\s+of\\s+(\\d+)\\s+records?\\s+added"_s,
                                         QRegularExpression::CaseInsensitiveOption);
  QStringList errors;
  for (const QString& line : PageLines(bytes)) {
    if (const QRegularExpressionMatch m = result.match(line); m.hasMatch()) {
      bool a = false, t = false;
      page.added = m.captured(1).toInt(&a);
      page.total = m.captured(2).toInt(&t);
      // A number too large for an int leaves the kind as Unexpected, and nothing is marked from
      // such a page.
      if (a && t) page.kind = EqslUploadPage::Result;
    } else if (line.startsWith(u"Warning:"_s, Qt::CaseInsensitive)) {
      // Duplicate is tested first because such a line can say "Bad record" too and would then
      // count as rejected. A warning with neither phrase is ignored.
      if (line.contains(u"Duplicate"_s, Qt::CaseInsensitive)) page.duplicates << line;
      else if (line.contains(u"Bad record"_s, Qt::CaseInsensitive)) page.rejected << line;
    } else if (line.contains(u"Error:"_s, Qt::CaseInsensitive)) {
      errors << line.mid(line.indexOf(u"Error:"_s, 0, Qt::CaseInsensitive)).left(300);
    }
  }
  if (page.kind == EqslUploadPage::Result) {
    // Beside a result an error concerns single records, so it joins the rejections; without a
    // result the first error is the reason for the refusal.
    page.rejected += errors;
  } else if (!errors.isEmpty()) {
    page.kind = EqslUploadPage::Refused;
    page.reason = errors.first();
  }
  return page;
}

std::vector<bool> EqslTaken(const EqslUploadPage& page, const QStringList& calls, QString* why) {
  const qsizetype n = calls.size();
  std::vector<bool> none(size_t(n), false);
  if (page.kind != EqslUploadPage::Result) {
    *why = QCoreApplication::translate("EqslUpload", "eQSL не сообщил, что принял записи");
    return none;
  }
  // With another count the page does not describe the file as handed over, so no flag could be
  // tied to a QSO.
  if (page.total != n) {
    *why = QCoreApplication::translate("EqslUpload", "eQSL насчитал в файле записей: %1, а передано QSO: %2").arg(page.total).arg(n);
    return none;
  }
  // Of 10 records with 7 added and 2 duplicates, 1 was refused. With 9 added and 2 duplicates it
  // comes to -1, a contradiction that marks nothing.
  const qsizetype refused = page.total - page.added - page.duplicates.size();
  if (page.added < 0 || refused < 0) {
    *why = QCoreApplication::translate("EqslUpload", "ответ eQSL противоречив: %1 из %2 добавлено, дубликатов %3").arg(page.added).arg(page.total).arg(page.duplicates.size());
    return none;
  }
  std::vector<bool> taken(size_t(n), true);
  // Both must hold: a rejection line is still looked into when the numbers leave no record over.
  if (refused == 0 && page.rejected.isEmpty()) return taken;
  QSet<QString> named;
  for (const QString& line : page.rejected) named += Words(line);
  qsizetype left = 0;
  for (qsizetype i = 0; i < n; ++i)
    if (named.contains(calls[i].toUpper())) {
      // Goes by callsign alone: with two QSOs of one station and one of them refused, both stay
      // unsent, since the line does not tell which was meant.
      taken[size_t(i)] = false;
      ++left;
    }
  // For example 2 refused but only 1 QSO matched: the other cannot be told from those taken, so
  // none is marked.
  if (left < refused) {
    *why = QCoreApplication::translate("EqslUpload", "eQSL отклонил записей: %1, и не по всем ясно, какие это QSO").arg(refused);
    return none;
  }
  return taken;
}

QByteArray EqslUploadBody(const QString& user, const QString& password, const QByteArray& adi, const QByteArray& boundary) {
  QByteArray body;
  auto part = [&](const char* name, const QByteArray& value, const char* file) {
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + '"';
    // Only the file part has a file name and a content type; the login fields pass null and go as
    // plain form values.
    if (file) body += QByteArray("; filename=\"") + file + "\"\r\nContent-Type: application/octet-stream";
    body += "\r\n\r\n" + value + "\r\n";
  };
  part("EQSL_USER", user.toUtf8(), nullptr);
  part("EQSL_PSWD", password.toUtf8(), nullptr);
  part("Filename", adi, "marlox.adi");
  // The two hyphens after the boundary end the form.
  body += "--" + boundary + "--\r\n";
  return body;
}

EqslUploadResult UploadToEqsl(const QslLogin& login, const QDate& today, const EqslUploadOptions& options) {
  EqslUploadResult r;
  auto cancelled = [&] { return options.cancel && options.cancel->load(); };
  // Returns a copy of `r`, so flags such as `cancelled` must be set before the call; `ok` is still
  // false at each place that uses it.
  auto failed = [&](const QString& reason) {
    r.message = QCoreApplication::translate("EqslUpload", "eQSL: %1; QSO не отмечены как отправленные.").arg(reason);
    return r;
  };
  const QslPending pending = FindQslUploads(QslService::Eqsl);
  // Copied before any exit, so the caller learns of it even when there is nothing to send.
  r.companionProblem = pending.companionProblem;
  if (!pending.error.isEmpty()) {
    r.message = pending.error;
    return r;
  }
  if (pending.marks.empty()) {
    r.ok = true;
    r.message = QCoreApplication::translate("EqslUpload", "eQSL: новых QSO для передачи нет.");
    return r;
  }
  if (cancelled()) {
    r.cancelled = true;
    return failed(QCoreApplication::translate("EqslUpload", "передача отменена"));
  }
  r.handed = int(pending.marks.size());

  // A boundary that the file cannot hold: ADIF has no line that starts with "--" and 32 hex digits.
  QByteArray boundary = "marlox-";
  // Each 32-bit number is padded to 8 digits (0x1f gives "0000001f"), so the four always make 32.
  for (int i = 0; i < 4; ++i) boundary += QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, '0');
  QByteArray body = EqslUploadBody(login.user, login.password, pending.adi, boundary);

  QNetworkAccessManager nam;
  QNetworkRequest request(options.url);
  request.setTransferTimeout(options.timeoutMs);
  request.setHeader(QNetworkRequest::UserAgentHeader, u"Marlox/1.0"_s);
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("multipart/form-data; boundary=" + boundary));
  QNetworkReply* reply = nam.post(request, body);
  body.fill('\0');  // the password's copy in the form; Qt keeps its own until the request ends
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  if (options.progress) QObject::connect(reply, &QNetworkReply::uploadProgress, &loop, options.progress);
  QTimer watch;  // the cancel is a flag of another thread: looked at often
  QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
    // Aborting makes the reply finish, which ends the loop below.
    if (cancelled() && reply->isRunning()) reply->abort();
  });
  watch.start(20);
  // A reply that has already finished would not signal again, and the loop would never end.
  if (!reply->isFinished()) loop.exec();
  watch.stop();

  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // An aborted reply may be closed already, so it is read only while open, and at most 4 MiB of
  // it.
  const QByteArray page = reply->isOpen() ? reply->readAll().left(4 << 20) : QByteArray();
  const QNetworkReply::NetworkError error = reply->error();
  const QString errorText = reply->errorString();
  const QString phrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
  reply->deleteLater();
  // Asked before the error is looked at: a cancel and a time-out both end as
  // OperationCanceledError, and only the flag tells them apart.
  if (cancelled()) {
    r.cancelled = true;
    return failed(QCoreApplication::translate("EqslUpload", "передача отменена"));
  }
  if (error == QNetworkReply::OperationCanceledError) return failed(QCoreApplication::translate("EqslUpload", "сервер не ответил за %1 с").arg(options.timeoutMs / 1000.0));
  // Status 0 means that no HTTP answer came; with a status, the HTTP message below says more.
  if (error != QNetworkReply::NoError && status == 0) return failed(QCoreApplication::translate("EqslUpload", "ошибка связи: %1").arg(errorText));
  if (status != 200)
    return failed(QCoreApplication::translate("EqslUpload", "сервер ответил HTTP %1 %2").arg(status).arg(phrase));
  // The status was 200 but the body broke off. A partial page could lack warnings, so it is not
  // parsed.
  if (error != QNetworkReply::NoError) return failed(QCoreApplication::translate("EqslUpload", "ответ пришёл не целиком: %1").arg(errorText));

  const EqslUploadPage answer = ReadEqslUploadPage(page);
  if (answer.kind == EqslUploadPage::Refused) {
    r.loginRefused = answer.reason.contains(u"User"_s, Qt::CaseInsensitive) || answer.reason.contains(u"Password"_s, Qt::CaseInsensitive) ||
                     answer.reason.contains(u"Pswd"_s, Qt::CaseInsensitive);
    return failed(QCoreApplication::translate("EqslUpload", "сервер отказал: \"%1\"").arg(answer.reason));
  }
  if (answer.kind == EqslUploadPage::Unexpected) return failed(QCoreApplication::translate("EqslUpload", "непонятный ответ сервера (нет строки \"Result:\")"));
  QString why;
  const std::vector<bool> taken = EqslTaken(answer, pending.calls, &why);
  std::vector<SentMark> marks;
  // The second bound guards the index should the two lists differ in length.
  for (size_t i = 0; i < pending.marks.size() && i < taken.size(); ++i)
    if (taken[i]) marks.push_back(pending.marks[i]);
  QString text = QCoreApplication::translate("EqslUpload", "eQSL: передано QSO: %1; добавлено: %2, уже были в eQSL: %3, отклонено: %4.")
                     .arg(r.handed)
                     .arg(answer.added)
                     .arg(answer.duplicates.size())
                     .arg(answer.total - answer.added - answer.duplicates.size());
  if (!answer.rejected.isEmpty()) text += u' ' + QCoreApplication::translate("EqslUpload", "eQSL: \"%1\".").arg(answer.rejected.first());
  r.ok = true;
  // `why` is empty when every QSO was named in a rejection, so the plain sentence is used. The
  // upload still counts as ok, because eQSL did answer.
  if (marks.empty()) {
    r.message = text + u' ' + (why.isEmpty() ? QCoreApplication::translate("EqslUpload", "QSO не отмечены как отправленные.") : QCoreApplication::translate("EqslUpload", "QSO не отмечены как отправленные: %1.").arg(why));
    return r;
  }
  const ConfirmResult done = MarkQsosSent(QslRouteKind::Eqsl, marks, today, options.beforeChange);
  if (!done.ok) {
    // eQSL has the QSOs but the journal does not show it, so the success set above is taken back.
    r.ok = false;
    r.message = text + u' ' + QCoreApplication::translate("EqslUpload", "Но отметить их в журнале не удалось: %1").arg(done.error);
    return r;
  }
  r.marked = int(marks.size());
  r.message = text + u' ' + QCoreApplication::translate("EqslUpload", "Отмечено как отправленные: %1.").arg(r.marked);
  return r;
}
