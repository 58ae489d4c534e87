/*
 * Turns the raw bytes of a callbook answer into one CallbookReply, and converts services to and
 * from their settings keys. Both parsers take the same path: Precheck refuses what can't be an
 * answer, ReadXml flattens the XML into "Parent/child" texts, and the parser then looks for an
 * error, a station record and a bare session key, in that order. The order decides the reply's
 * kind, since one answer may hold several of these. No state is kept between calls, so a session
 * key reaches the caller only inside the reply.
 */
#include "services/callbook/CallbookReply.h"

#include <QCoreApplication>
#include <QHash>
#include <QXmlStreamReader>
#include <optional>

using namespace Qt::StringLiterals;

QString CallbookServiceName(CallbookService service) {
  switch (service) {
    case CallbookService::Qrz: return u"QRZ.com"_s;
    case CallbookService::HamQth: return u"HamQTH"_s;
    case CallbookService::None: break;
  }
  return QString();
}

QString CallbookServiceKey(CallbookService service) {
  switch (service) {
    case CallbookService::Qrz: return u"qrz"_s;
    case CallbookService::HamQth: return u"hamqth"_s;
    case CallbookService::None: break;
  }
  return u"none"_s;
}

// Reads back what CallbookServiceKey writes, ignoring case and outer blanks: " QRZ " gives Qrz.
// Empty or unknown text gives None, so a mistyped setting turns the service off instead of
// failing.
CallbookService CallbookServiceOfKey(const QString& key) {
  const QString k = key.trimmed().toLower();
  if (k == u"qrz"_s) return CallbookService::Qrz;
  if (k == u"hamqth"_s) return CallbookService::HamQth;
  return CallbookService::None;
}

bool IsSendableCall(const QString& call) {
  if (call.isEmpty() || call.size() > 20 || call == u"/"_s) return false;
  for (QChar c : call) {
    const char16_t u = c.unicode();
    // Compares plain ASCII ranges on purpose: QChar::isLetter would also accept Cyrillic letters
    // that look like Latin ones.
    const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '/';
    if (!ok) return false;
  }
  return true;
}

namespace {

// Must equal the context given to QT_TRANSLATE_NOOP below: that macro only marks the text for
// extraction, and Refusal looks it up under this name at run time.
const char* const kContext = "Callbook";

// Element texts of one XML reply, by "Parent/child" (local names, any namespace).
struct XmlFields {
  QString root;
  QHash<QString, QString> values;
  bool wellFormed = false;
  QString value(const QString& key) const { return values.value(key); }
  bool has(const QString& key) const { return values.contains(key); }
};

// A field as we keep it: no control characters, blanks folded, at most 200 characters.
QString Clean(const QString& text) {
  // Folding comes before the cut, so runs of blanks don't use up the 200 characters: "a", two
  // tabs, "b" and a line feed become "a b".
  QString out;
  out.reserve(text.size());
  for (QChar c : text) out += (c.category() == QChar::Other_Control || c.isSpace()) ? u' ' : c;
  return out.simplified().left(200);
}

XmlFields ReadXml(const QByteArray& bytes) {
  XmlFields f;
  QXmlStreamReader xml(bytes);
  QStringList path;
  QString text;
  while (!xml.atEnd()) {
    switch (xml.readNext()) {
      case QXmlStreamReader::StartElement:
        if (path.isEmpty()) {
          if (!f.root.isEmpty()) return f;  // a second root: not XML
          f.root = xml.name().toString();
        }
        path << xml.name().toString();
        // Text is dropped at each start and end tag, so a leaf keeps its own characters and a
        // parent keeps only what follows its last child, usually nothing.
        text.clear();
        break;
      case QXmlStreamReader::Characters:
        // A long text can arrive in several pieces, hence the appending. The limit is tested
        // before a piece is added, so the last one may pass 4096; Clean shortens the result later.
        if (text.size() < 4096) text += xml.text();
        break;
      case QXmlStreamReader::EndElement:
        // The root has no parent and gets no key. For deeper elements only the last two names
        // count: a call inside Callsign inside QRZDatabase is stored as "Callsign/call".
        if (path.size() >= 2) {
          const QString key = path[path.size() - 2] + u'/' + path.last();
          // The first of several equal keys wins; later ones are ignored.
          if (!f.values.contains(key)) f.values.insert(key, Clean(text));
        }
        path.removeLast();
        text.clear();
        break;
      default:
        break;
    }
  }
  // The loop also ends on a parse error, with the fields read so far still in `values`; callers
  // must test wellFormed before using them.
  f.wellFormed = !xml.hasError() && !f.root.isEmpty();
  return f;
}

bool LooksLikeHtml(const QByteArray& bytes) {
  // Only the first 512 bytes are searched, in lower case. The contains() tests catch a page whose
  // html tag comes after an XML declaration or a comment.
  const QByteArray head = bytes.left(512).trimmed().toLower();
  return head.startsWith("<!doctype html") || head.startsWith("<html") || head.contains("<html") ||
         head.contains("<body");
}

CallbookReply Refusal(CallbookReply::Kind kind, const char* text) {
  CallbookReply r;
  r.kind = kind;
  r.message = QCoreApplication::translate(kContext, text);
  return r;
}

// The checks both services share before their own XML is read.
std::optional<CallbookReply> Precheck(const QByteArray& bytes) {
  // Size is tested first, so an oversized answer is refused before it is copied or parsed. A reply
  // of exactly the limit passes.
  if (bytes.size() > kCallbookMaxReplyBytes)
    return Refusal(CallbookReply::Kind::TooLarge, QT_TRANSLATE_NOOP("Callbook", "ответ слишком длинный"));
  if (bytes.trimmed().isEmpty())
    return Refusal(CallbookReply::Kind::Garbage, QT_TRANSLATE_NOOP("Callbook", "пустой ответ"));
  if (LooksLikeHtml(bytes))
    return Refusal(CallbookReply::Kind::HtmlPage, QT_TRANSLATE_NOOP("Callbook", "вместо ответа пришла веб-страница"));
  return std::nullopt;
}

CallbookReply NotXml() {
  return Refusal(CallbookReply::Kind::Garbage, QT_TRANSLATE_NOOP("Callbook", "ответ не в формате справочника"));
}

// Gives 0 for empty, non-numeric, negative or too large text, so 0 stands for "not known". With
// max 40, "40" gives 40 and "41" gives 0.
int Number(const QString& text, int max) {
  bool ok = false;
  const int n = text.toInt(&ok);
  return ok && n >= 0 && n <= max ? n : 0;
}

bool Yes(const QString& text) {
  const QString t = text.trimmed().toUpper();
  return t == u"1"_s || t == u"Y"_s || t == u"YES"_s;
}

}  // namespace

CallbookReply ParseQrzReply(const QByteArray& bytes) {
  if (auto r = Precheck(bytes)) return *r;
  const XmlFields f = ReadXml(bytes);
  if (!f.wellFormed || f.root != u"QRZDatabase"_s) return NotXml();
  CallbookReply r;
  const QString error = f.value(u"Session/Error"_s);
  const QString message = f.value(u"Session/Message"_s);
  // An error outranks everything else in the answer: the reply then carries the service's text and
  // no entry or session.
  if (!error.isEmpty()) {
    r.message = error;
    // The kind is chosen by words in the service's English text, and the first match wins. "Not
    // found: AB1C" becomes NotFound; a text that matches nothing becomes Refused, with its wording
    // kept for the user.
    const QString e = error.toLower();
    if (e.startsWith(u"not found"_s)) r.kind = CallbookReply::Kind::NotFound;
    else if (e.contains(u"session timeout"_s) || e.contains(u"invalid session key"_s))
      r.kind = CallbookReply::Kind::SessionExpired;
    else if (e.contains(u"password"_s) || e.contains(u"username"_s) || e.contains(u"user name"_s))
      r.kind = CallbookReply::Kind::WrongPassword;
    else r.kind = CallbookReply::Kind::Refused;
    return r;
  }
  if (f.has(u"Callsign/call"_s)) {
    CallbookEntry& e = r.entry;
    r.kind = CallbookReply::Kind::Found;
    e.call = f.value(u"Callsign/call"_s).toUpper();
    // Keeps only the first word of fname: "Anna Maria" gives "Anna".
    e.name = f.value(u"Callsign/fname"_s).section(u' ', 0, 0, QString::SectionSkipEmpty);
    e.qth = f.value(u"Callsign/addr2"_s);
    e.state = f.value(u"Callsign/state"_s);
    e.country = f.value(u"Callsign/country"_s);
    e.grid = f.value(u"Callsign/grid"_s);
    e.dxcc = Number(f.value(u"Callsign/dxcc"_s), 999);
    e.cqZone = Number(f.value(u"Callsign/cqzone"_s), 40);
    e.ituZone = Number(f.value(u"Callsign/ituzone"_s), 90);
    e.qslVia = f.value(u"Callsign/qslmgr"_s);
    e.email = f.value(u"Callsign/email"_s);
    e.lotw = Yes(f.value(u"Callsign/lotw"_s));
    e.eqsl = Yes(f.value(u"Callsign/eqsl"_s));
    e.paperQsl = Yes(f.value(u"Callsign/mqsl"_s));
    // Either sign marks the entry as a subset: the SubExp text or a message that speaks of a
    // subscription.
    e.subset = f.value(u"Session/SubExp"_s).toLower().contains(u"non-subscriber"_s) ||
               message.toLower().contains(u"subscription"_s);
    r.message = message;
    r.session = f.value(u"Session/Key"_s);
    return r;
  }
  // A key without a station record is the answer to a login. A lookup answer can hold a key too,
  // which is why the record is tested first.
  if (!f.value(u"Session/Key"_s).isEmpty()) {
    r.kind = CallbookReply::Kind::LoggedIn;
    r.session = f.value(u"Session/Key"_s);
    r.message = message;
    return r;
  }
  // Well-formed XML with the right root but no error, record or key is refused like any other
  // unreadable answer.
  return NotXml();
}

CallbookReply ParseHamqthReply(const QByteArray& bytes) {
  if (auto r = Precheck(bytes)) return *r;
  const XmlFields f = ReadXml(bytes);
  if (!f.wellFormed || f.root != u"HamQTH"_s) return NotXml();
  CallbookReply r;
  const QString error = f.value(u"session/error"_s);
  if (!error.isEmpty()) {
    r.message = error;
    const QString e = error.toLower();
    // Searched anywhere in the text, while the QRZ parser wants it at the start.
    if (e.contains(u"not found"_s)) r.kind = CallbookReply::Kind::NotFound;
    else if (e.contains(u"expired"_s) || e.contains(u"does not exist"_s))
      r.kind = CallbookReply::Kind::SessionExpired;
    else if (e.contains(u"password"_s) || e.contains(u"user name"_s) || e.contains(u"username"_s))
      r.kind = CallbookReply::Kind::WrongPassword;
    else r.kind = CallbookReply::Kind::Refused;
    return r;
  }
  if (f.has(u"search/callsign"_s)) {
    CallbookEntry& e = r.entry;
    r.kind = CallbookReply::Kind::Found;
    e.call = f.value(u"search/callsign"_s).toUpper();
    e.name = f.value(u"search/nick"_s);
    e.qth = f.value(u"search/qth"_s);
    // The postal city stands in when the station gives no qth.
    if (e.qth.isEmpty()) e.qth = f.value(u"search/adr_city"_s);
    e.country = f.value(u"search/country"_s);
    e.grid = f.value(u"search/grid"_s);
    e.dxcc = Number(f.value(u"search/adif"_s), 999);
    e.cqZone = Number(f.value(u"search/cq"_s), 40);
    e.ituZone = Number(f.value(u"search/itu"_s), 90);
    e.qslVia = f.value(u"search/qsl_via"_s);
    e.email = f.value(u"search/email"_s);
    e.lotw = Yes(f.value(u"search/lotw"_s));
    e.eqsl = Yes(f.value(u"search/eqsl"_s));
    // Either field is enough to say that paper cards are welcome.
    e.paperQsl = Yes(f.value(u"search/qsldirect"_s)) || Yes(f.value(u"search/qsl"_s));
    return r;
  }
  if (!f.value(u"session/session_id"_s).isEmpty()) {
    r.kind = CallbookReply::Kind::LoggedIn;
    r.session = f.value(u"session/session_id"_s);
    return r;
  }
  return NotXml();
}

CallbookReply ParseCallbookReply(CallbookService service, const QByteArray& bytes) {
  // Any service but HamQth, None included, is read as QRZ, so callers choose a real service first.
  return service == CallbookService::HamQth ? ParseHamqthReply(bytes) : ParseQrzReply(bytes);
}
