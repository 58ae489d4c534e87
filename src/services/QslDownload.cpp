/*
 * Fetches confirmations over HTTP into a ".part" file, which takes the place of the target only
 * after the answer has passed the checks. LoTW sends the file at once; eQSL sends a page first,
 * and onFinished() follows its link with a second get(). Control runs from start() through get(),
 * onReadyRead() and onFinished() to finish(), which clears up the part file and emits the result.
 * m_reply, m_part and m_onPage carry the state between these steps, and a set m_reply is what
 * counts as running.
 */
#include "services/QslDownload.h"

#include "services/eqsl/EqslDownload.h"
#include "services/lotw/LotwDownload.h"
#include "services/lotw/LotwReport.h"

#include <QCoreApplication>
#include <QDate>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kHeadBytes = 1024;
constexpr qsizetype kMaxPageBytes = 4 << 20;

// A reply's error text without the query of any address in it: Qt names the whole address in
// some texts, and the query holds the password.
QString WithoutQueries(QString text) {
  // Cuts from a question mark to the next white space: "page?user=x refused" becomes "page
  // refused".
  static const QRegularExpression query(QStringLiteral("\\?[^\\s]*"));
  return text.replace(query, QString());
}

// Whether an answer's first bytes are a web page rather than ADIF.
bool LooksLikeHtml(const QByteArray& head) {
  // Leading white space and letter case are evened out first. The last test also finds a page that
  // opens with something else, such as an XML line, before its html tag.
  const QByteArray start = head.trimmed().left(200).toLower();
  return start.startsWith("<!doctype html") || start.startsWith("<html") || start.startsWith("<head") ||
         start.startsWith("<body") || start.contains("<html");
}

}  // namespace

QslDownload::QslDownload(QObject* parent) : QObject(parent) {}

QslDownload::~QslDownload() {
  if (m_reply) {
    // Disconnecting comes first because abort() emits finished at once, and onFinished() would
    // then run on an object that is being destroyed.
    m_reply->disconnect(this);
    m_reply->abort();
  }
  if (m_part.isOpen()) m_part.close();
  // finish() clears the file name, so a name still set here belongs to a download that did not
  // end.
  if (!m_part.fileName().isEmpty()) m_part.remove();
}

QString QslDownload::failure(const QString& reason) const {
  return tr("%1: %2; журнал не изменён.").arg(QslServiceName(m_service), reason);
}

void QslDownload::start(QslService service, const QUrl& base, const QslLogin& login, const QString& since,
                        const QString& saveTo) {
  if (running()) return;
  m_service = service;
  m_saveTo = saveTo;
  m_cancelled = false;
  m_head.clear();
  m_page.clear();
  if (service == QslService::Lotw) {
    get(LotwReportUrl(base, login.user, login.password, since), false);
  } else {
    get(EqslInboxUrl(base, login.user, login.password, login.nickname, QDate::fromString(since, u"yyyyMMdd"_s)), true);
  }
}

void QslDownload::cancel() {
  if (!m_reply) return;
  // The flag must be set before abort(), which calls onFinished() before it returns. A time-out
  // ends with the same OperationCanceledError, and only this flag tells the two apart.
  m_cancelled = true;
  m_reply->abort();
}

void QslDownload::get(const QUrl& url, bool page) {
  m_onPage = page;
  if (!page) {
    m_part.setFileName(m_saveTo + u".part"_s);
    if (!m_part.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      const QString reason = tr("не могу записать файл %1: %2").arg(m_part.fileName(), m_part.errorString());
      // Without a name, finish() finds no part file to remove. The reason was built before this
      // line because it needs the name.
      m_part.setFileName(QString());
      // Queued, so that the finished signal does not reach the caller while it is still inside
      // start().
      QMetaObject::invokeMethod(this, [this, reason] { finish({false, false, false, failure(reason), {}}); },
                                Qt::QueuedConnection);
      return;
    }
  }
  QNetworkRequest request(url);
  request.setTransferTimeout(m_timeoutMs);
  request.setHeader(QNetworkRequest::UserAgentHeader, u"Marlox/1.0"_s);
  m_reply = m_nam.get(request);
  connect(m_reply, &QNetworkReply::readyRead, this, &QslDownload::onReadyRead);
  connect(m_reply, &QNetworkReply::downloadProgress, this, &QslDownload::progress);
  connect(m_reply, &QNetworkReply::finished, this, &QslDownload::onFinished);
}

void QslDownload::onReadyRead() {
  const QByteArray bytes = m_reply->readAll();
  if (m_head.size() < kHeadBytes) m_head += bytes.left(kHeadBytes - m_head.size());
  if (m_onPage) {
    if (m_page.size() + bytes.size() > kMaxPageBytes) return;  // no page is that long; what is kept tells
    m_page += bytes;
  } else if (m_part.write(bytes) != bytes.size()) {
    // A short write, as on a full disk, ends the transfer. abort() runs onFinished() at once,
    // which clears m_reply and reports m_part's error, so nothing here may use the reply
    // afterwards.
    m_reply->abort();
  }
}

void QslDownload::onFinished() {
  QNetworkReply* reply = m_reply;
  // Cleared before the result is emitted, so a listener can start the next download from the
  // finished signal.
  m_reply = nullptr;
  reply->deleteLater();
  if (reply->bytesAvailable() > 0) {
    // onReadyRead() reads through m_reply, so the reply is put back for the moment it takes to
    // collect the last bytes.
    m_reply = reply;
    onReadyRead();
    m_reply = nullptr;
  }
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  QslDownloadResult result;
  // The order of these tests decides the message. A cancel and a failed write both abort the
  // reply, so they come before the time-out. Status 0 means that no HTTP answer arrived. Qt sets
  // an error for a status such as 404 too, so the status is reported before the remaining errors,
  // which are transfers broken off after a 200.
  if (m_cancelled) {
    result.cancelled = true;
    result.error = failure(tr("загрузка отменена"));
  } else if (!m_onPage && m_part.error() != QFileDevice::NoError) {
    result.error = failure(tr("не могу записать файл %1: %2").arg(m_part.fileName(), m_part.errorString()));
  } else if (reply->error() == QNetworkReply::OperationCanceledError) {
    result.error = failure(tr("сервер не ответил за %1 с").arg(m_timeoutMs / 1000.0));
  } else if (reply->error() != QNetworkReply::NoError && status == 0) {
    result.error = failure(tr("ошибка связи: %1").arg(WithoutQueries(reply->errorString())));
  } else if (status != 200) {
    result.error = failure(tr("сервер ответил HTTP %1 %2")
                               .arg(status)
                               .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()));
  } else if (reply->error() != QNetworkReply::NoError) {
    result.error = failure(tr("загрузка прервана: %1").arg(WithoutQueries(reply->errorString())));
  } else if (m_onPage) {
    const EqslInboxPage page = ReadEqslInboxPage(m_page, reply->url());
    if (page.kind == EqslInboxPage::File) {
      // The head still holds the page's bytes; kept, they would make LooksLikeHtml() refuse the
      // file that follows. The return skips finish(), since the download goes on with the second
      // request.
      m_head.clear();
      get(page.file, false);
      return;
    }
    if (page.kind == EqslInboxPage::NothingNew) {
      result.ok = result.nothingNew = true;
    } else {
      result.error = failure(tr("сервер отказал: %1").arg(page.reason));
    }
  } else if (LooksLikeHtml(m_head)) {
    result.error = failure(tr("вместо файла ADIF пришла веб-страница (неверный логин или пароль?)"));
  } else if (m_service == QslService::Lotw && !LotwReportEnds(PartTail())) {
    result.error = failure(tr("файл пришёл не целиком (нет отметки конца отчёта)"));
  } else {
    result.ok = true;
  }
  finish(result);
}

QByteArray QslDownload::PartTail() {
  // The second QFile sees only what has left m_part's buffer, so an unflushed end mark would be
  // missed.
  m_part.flush();
  QFile file(m_part.fileName());
  if (!file.open(QIODevice::ReadOnly)) return {};
  file.seek(qMax<qint64>(0, file.size() - 4096));
  return file.readAll();
}

void QslDownload::finish(QslDownloadResult result) {
  if (m_part.isOpen()) m_part.close();
  const QString part = m_part.fileName();
  m_part.setFileName(QString());
  // A nothingNew result is ok but brings no file, so the earlier one is left in place.
  if (result.ok && !result.nothingNew) {
    // QFile::rename() does not replace an existing file, so the old one has to go first.
    QFile::remove(m_saveTo);
    if (!QFile::rename(part, m_saveTo)) {
      result.ok = false;
      result.error = failure(tr("не могу сохранить файл %1").arg(m_saveTo));
    } else {
      result.path = m_saveTo;
    }
  }
  // After a successful rename this name no longer exists and the call does nothing; otherwise it
  // removes the rest of a failed download.
  if (!part.isEmpty()) QFile::remove(part);
  emit finished(result);
}
