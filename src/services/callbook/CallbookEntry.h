#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>

// Who is on the other end, as a callbook or the journal tells it. Plain text as received
// (UTF-8 decoded); empty where the source gave nothing.
enum class CallbookService { None, Qrz, HamQth };

struct CallbookEntry {
  QString call;
  QString name;     // the first name, as operators use it on the air
  QString qth;      // the city
  QString grid;     // Maidenhead square as given
  QString country;
  QString state;
  int dxcc = 0;     // ADIF entity number, 0 when not given
  int cqZone = 0;
  int ituZone = 0;
  QString qslVia;   // QSL manager
  QString email;
  bool lotw = false;
  bool eqsl = false;
  bool paperQsl = false;
  // Fewer fields than a subscriber gets (a free account).
  bool subset = false;
  QDateTime fetchedUtc;  // when the service answered
};

// One reply of a service, read by a pure parser: what it says, never how it travelled.
struct CallbookReply {
  enum class Kind {
    LoggedIn,        // a session key; `session` holds it
    Found,           // `entry` holds the station
    NotFound,        // the service has no entry for the call: an answer, not a fault
    SessionExpired,  // log in again, then ask again
    WrongPassword,   // the service refused the user name or password
    Refused,         // another refusal the service states in `message` (lapsed subscription...)
    Garbage,         // not the service's XML
    HtmlPage,        // an HTML page (an error page of a proxy or web server)
    TooLarge,        // longer than any real reply
  };
  Kind kind = Kind::Garbage;
  QString session;
  QString message;  // the service's own words, or ours for a reply it did not make
  CallbookEntry entry;
};

// The longest reply we read; a real one is a few kilobytes.
inline constexpr qsizetype kCallbookMaxReplyBytes = 256 * 1024;

// "QRZ.com", "HamQTH".
QString CallbookServiceName(CallbookService service);
// "qrz", "hamqth", "none" as options.ini holds them, and back (anything else is None).
QString CallbookServiceKey(CallbookService service);
CallbookService CallbookServiceOfKey(const QString& key);
