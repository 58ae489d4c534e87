/*
 * Stores callbook answers in one SQLite table, one row per callsign, with the entry itself as JSON
 * text. The constructor opens the file, and a non-empty connection_ is the sign that this worked;
 * without it find reports a miss and store does nothing. Both functions trim and capitalise the
 * callsign in the same way, so a row is found however the call was typed. Each object has a
 * connection name of its own, which the destructor closes and removes.
 */
#include "services/callbook/CallbookCache.h"

#include "platform/AppDir.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

// The keys must stay the same as in FromJson. The fetch time is left out because it has its own
// column.
QJsonObject ToJson(const CallbookEntry& e) {
  return QJsonObject{{u"call"_s, e.call},       {u"name"_s, e.name},       {u"qth"_s, e.qth},
                     {u"grid"_s, e.grid},       {u"country"_s, e.country}, {u"state"_s, e.state},
                     {u"dxcc"_s, e.dxcc},       {u"cq"_s, e.cqZone},       {u"itu"_s, e.ituZone},
                     {u"qslVia"_s, e.qslVia},   {u"email"_s, e.email},     {u"lotw"_s, e.lotw},
                     {u"eqsl"_s, e.eqsl},       {u"mqsl"_s, e.paperQsl},   {u"subset"_s, e.subset}};
}

// A key absent from the JSON gives an empty string, 0 or false, so rows written before a field was
// added still load.
CallbookEntry FromJson(const QJsonObject& o) {
  CallbookEntry e;
  e.call = o[u"call"_s].toString();
  e.name = o[u"name"_s].toString();
  e.qth = o[u"qth"_s].toString();
  e.grid = o[u"grid"_s].toString();
  e.country = o[u"country"_s].toString();
  e.state = o[u"state"_s].toString();
  e.dxcc = o[u"dxcc"_s].toInt();
  e.cqZone = o[u"cq"_s].toInt();
  e.ituZone = o[u"itu"_s].toInt();
  e.qslVia = o[u"qslVia"_s].toString();
  e.email = o[u"email"_s].toString();
  e.lotw = o[u"lotw"_s].toBool();
  e.eqsl = o[u"eqsl"_s].toBool();
  e.paperQsl = o[u"mqsl"_s].toBool();
  e.subset = o[u"subset"_s].toBool();
  return e;
}

// SQLite may open a damaged file without complaint, so the count makes it actually read the table
// before the cache is accepted.
bool Prepare(const QString& connection) {
  QSqlQuery q(QSqlDatabase::database(connection, false));
  return q.exec(u"CREATE TABLE IF NOT EXISTS answers (call TEXT PRIMARY KEY, service TEXT NOT NULL, "
                u"fetched INTEGER NOT NULL, entry TEXT NOT NULL)"_s) &&
         q.exec(u"SELECT count(*) FROM answers"_s);
}

}  // namespace

CallbookCache::CallbookCache(QString path) : path_(std::move(path)) { open(); }

CallbookCache::~CallbookCache() {
  if (connection_.isEmpty()) return;
  QSqlDatabase::database(connection_, false).close();
  QSqlDatabase::removeDatabase(connection_);
}

QString CallbookCache::DefaultPath() { return AppPath(u"/Data/callbook.cache"_s); }

bool CallbookCache::open() {
  // The second attempt runs after the old file has been moved away or deleted; if it fails as
  // well, the cache stays unusable.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const QString name = u"callbook-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
      db.setDatabaseName(path_);
      db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=200"_s);
      if (db.open() && Prepare(name)) {
        connection_ = name;
        return true;
      }
      db.close();
    }
    // Done outside the inner block, because Qt requires that no QSqlDatabase copy of a connection
    // is alive when it is removed.
    QSqlDatabase::removeDatabase(name);
    // A damaged cache holds nothing worth keeping: set it aside and start a new one.
    if (attempt == 0 && QFile::exists(path_)) {
      // QFile::rename does not overwrite, so an earlier damaged copy has to go first.
      QFile::remove(path_ + u".damaged"_s);
      if (!QFile::rename(path_, path_ + u".damaged"_s)) QFile::remove(path_);
    }
  }
  return false;
}

std::optional<CallbookCache::Hit> CallbookCache::find(const QString& call, const QDateTime& nowUtc) const {
  if (connection_.isEmpty()) return std::nullopt;
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  q.prepare(u"SELECT service, fetched, entry FROM answers WHERE call = ?"_s);
  q.addBindValue(call.trimmed().toUpper());
  if (!q.exec() || !q.next()) return std::nullopt;
  const QJsonDocument doc = QJsonDocument::fromJson(q.value(2).toByteArray());
  if (!doc.isObject()) return std::nullopt;
  Hit hit;
  hit.service = CallbookServiceOfKey(q.value(0).toString());
  hit.entry = FromJson(doc.object());
  hit.entry.fetchedUtc = QDateTime::fromSecsSinceEpoch(q.value(1).toLongLong(), Qt::UTC);
  // Counts calendar days: fetched on 1 March, an entry is still fresh on 31 March (30) and stale
  // on 1 April (31). A fetch time in the future, as after a clock change, also counts as stale.
  hit.stale = hit.entry.fetchedUtc.daysTo(nowUtc) > kCallbookCacheDays || hit.entry.fetchedUtc > nowUtc;
  return hit;
}

void CallbookCache::store(const QString& call, CallbookService service, const CallbookEntry& entry) {
  if (connection_.isEmpty() || call.trimmed().isEmpty()) return;
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  // The call is the primary key, so a new answer replaces the old one, even from another service.
  q.prepare(u"INSERT OR REPLACE INTO answers (call, service, fetched, entry) VALUES (?, ?, ?, ?)"_s);
  q.addBindValue(call.trimmed().toUpper());
  q.addBindValue(CallbookServiceKey(service));
  const QDateTime when = entry.fetchedUtc.isValid() ? entry.fetchedUtc : QDateTime::currentDateTimeUtc();
  q.addBindValue(when.toSecsSinceEpoch());
  q.addBindValue(QJsonDocument(ToJson(entry)).toJson(QJsonDocument::Compact));
  q.exec();  // a cache that fails to take an answer only costs a later lookup
}
