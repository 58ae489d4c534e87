#include "wsjtx/WsjtxMessage.h"

#include <QBuffer>
#include <QDataStream>
#include <QTimeZone>
#include <functional>

namespace {

constexpr int kFirstYear = 1900, kLastYear = 2999;

// Reads fields off the stream; every read first checks that the bytes are there, so a length
// in the datagram is never taken on trust. A failed read leaves `cut` set.
class FieldReader {
 public:
  FieldReader(QByteArrayView bytes, int version)
      : m_bytes(QByteArray::fromRawData(bytes.data(), bytes.size())), m_buffer(&m_bytes) {
    m_buffer.open(QIODevice::ReadOnly);
    m_in.setDevice(&m_buffer);
    m_in.setByteOrder(QDataStream::BigEndian);
    m_in.setVersion(version);
  }

  qint64 left() const { return m_buffer.bytesAvailable(); }
  bool atEnd() const { return left() == 0; }
  bool cut() const { return m_cut; }

  template <typename T>
  bool number(T& v) {
    if (m_cut || left() < qint64(sizeof(T))) return fail();
    m_in >> v;
    return m_in.status() == QDataStream::Ok || fail();
  }
  bool flag(bool& v) {
    quint8 b = 0;
    if (!number(b)) return false;
    v = b != 0;
    return true;
  }
  bool bytes(QByteArray& v) {
    quint32 n = 0;
    if (!number(n)) return false;
    if (n == 0xffffffffu) {
      v.clear();
      return true;
    }
    if (qint64(n) > left()) return fail();
    v.resize(qsizetype(n));
    if (n > 0 && m_in.readRawData(v.data(), int(n)) != int(n)) return fail();
    return true;
  }
  bool text(QString& v) {
    QByteArray b;
    if (!bytes(b)) return false;
    v = QString::fromUtf8(b);
    return true;
  }
  // A date-time, as UTC. Specs 0 and 1 are both taken as UTC: JTDX sends UTC values marked as
  // local time. A named time zone (3) is refused: its fields cannot be read without trusting
  // the zone's own encoding. `bad` says the value was read but is no usable date-time.
  bool dateTime(QDateTime& v, bool& bad) {
    qint64 jd = 0;
    quint32 ms = 0;
    quint8 timeSpec = 0;
    if (!number(jd) || !number(ms) || !number(timeSpec)) return false;
    qint32 offset = 0;
    if (timeSpec == 2 && !number(offset)) return false;
    const QDate date = QDate::fromJulianDay(jd);
    if (timeSpec > 2 || !date.isValid() || ms >= 86'400'000u) {
      bad = true;
      v = QDateTime();
      return true;
    }
    v = QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)), Qt::UTC);
    if (timeSpec == 2) v = v.addSecs(-qint64(offset));
    // A Julian day far outside any log's years is no date of a QSO (and an offset applied to
    // one at the end of the calendar leaves no valid time at all).
    if (!v.isValid() || v.date().year() < kFirstYear || v.date().year() > kLastYear) {
      bad = true;
      v = QDateTime();
    }
    return true;
  }

 private:
  bool fail() {
    m_cut = true;
    return false;
  }
  QByteArray m_bytes;
  QBuffer m_buffer;
  QDataStream m_in;
  bool m_cut = false;
};

bool KnownType(quint32 t) { return t <= kWsjtxLastType; }

void ReadHeartbeat(FieldReader& in, WsjtxHeartbeat& h) {
  if (in.atEnd() || !in.number(h.maxSchema)) return;
  if (in.atEnd() || !in.text(h.version)) return;
  if (in.atEnd() || !in.text(h.revision)) return;
}

// Dial frequency and mode are needed; the fields after them are read while they are there.
bool ReadStatus(FieldReader& in, WsjtxStatus& s) {
  if (!in.number(s.dialHz) || !in.text(s.mode)) return false;
  QString deGridSkip;
  bool watchdog = false;
  auto more = [&](auto&& read) { return in.atEnd() || read(); };
  return more([&] { return in.text(s.dxCall); }) && more([&] { return in.text(s.report); }) &&
         more([&] { return in.text(s.txMode); }) && more([&] { return in.flag(s.txEnabled); }) &&
         more([&] { return in.flag(s.transmitting); }) && more([&] { return in.flag(s.decoding); }) &&
         more([&] { return in.number(s.rxDf); }) && more([&] { return in.number(s.txDf); }) &&
         more([&] { return in.text(s.deCall); }) && more([&] { return in.text(s.deGrid); }) &&
         more([&] { return in.text(s.dxGrid); }) && more([&] { return in.flag(watchdog); }) &&
         more([&] { return in.text(s.subMode); });
}

// The fields of type 5 in order; a datagram may end after any of them from the DX call on.
WsjtxRefusal ReadQso(FieldReader& in, WsjtxQsoLogged& q) {
  bool bad = false;
  const auto fields = std::initializer_list<std::function<bool()>>{
      [&] { return in.dateTime(q.timeOff, bad); },
      [&] { return in.text(q.dxCall); },
      [&] { return in.text(q.dxGrid); },
      [&] { return in.number(q.txHz); },
      [&] { return in.text(q.mode); },
      [&] { return in.text(q.reportSent); },
      [&] { return in.text(q.reportReceived); },
      [&] { return in.text(q.txPower); },
      [&] { return in.text(q.comments); },
      [&] { return in.text(q.name); },
      [&] { return in.dateTime(q.timeOn, bad); },
      [&] { return in.text(q.operatorCall); },
      [&] { return in.text(q.myCall); },
      [&] { return in.text(q.myGrid); },
      [&] { return in.text(q.exchangeSent); },
      [&] { return in.text(q.exchangeReceived); },
      [&] { return in.text(q.propMode); },
  };
  for (const auto& read : fields) {
    if (q.fieldsRead >= 2 && in.atEnd()) break;
    if (!read()) return WsjtxRefusal::Truncated;
    ++q.fieldsRead;
  }
  if (bad) return WsjtxRefusal::BadDateTime;
  if (q.dxCall.trimmed().isEmpty()) return WsjtxRefusal::NoCall;
  // Senders before the start time was added give only the end.
  if (!q.timeOn.isValid()) q.timeOn = q.timeOff;
  return WsjtxRefusal::None;
}

}  // namespace

const char* WsjtxRefusalText(WsjtxRefusal r) {
  switch (r) {
    case WsjtxRefusal::None: return "ok";
    case WsjtxRefusal::Ignored: return "ignored";
    case WsjtxRefusal::TooShort: return "too short";
    case WsjtxRefusal::BadMagic: return "wrong magic";
    case WsjtxRefusal::BadSchema: return "unknown schema";
    case WsjtxRefusal::UnknownType: return "unknown type";
    case WsjtxRefusal::Truncated: return "cut short";
    case WsjtxRefusal::BadDateTime: return "bad date-time";
    case WsjtxRefusal::NoCall: return "no callsign";
  }
  return "?";
}

int WsjtxStreamVersion(quint32 schema) {
  switch (schema) {
    case 1: return QDataStream::Qt_5_0;
    case 2: return QDataStream::Qt_5_2;
    case 3: return QDataStream::Qt_5_4;
    default: return 0;
  }
}

WsjtxMessage DecodeWsjtx(QByteArrayView datagram) {
  WsjtxMessage m;
  if (datagram.size() < 12) {
    m.refusal = WsjtxRefusal::TooShort;
    return m;
  }
  FieldReader head(datagram.first(12), QDataStream::Qt_5_0);
  quint32 magic = 0, type = 0;
  head.number(magic);
  head.number(m.schema);
  head.number(type);
  if (magic != kWsjtxMagic) {
    m.refusal = WsjtxRefusal::BadMagic;
    return m;
  }
  const int version = WsjtxStreamVersion(m.schema);
  if (version == 0) {
    m.refusal = WsjtxRefusal::BadSchema;
    return m;
  }
  if (!KnownType(type)) {
    m.refusal = WsjtxRefusal::UnknownType;
    return m;
  }
  m.type = WsjtxType(type);
  FieldReader in(datagram.sliced(12), version);
  if (!in.text(m.id)) {
    m.refusal = WsjtxRefusal::TooShort;
    return m;
  }
  switch (m.type) {
    case WsjtxType::Heartbeat:
      ReadHeartbeat(in, m.heartbeat);
      break;
    case WsjtxType::Status:
      if (!ReadStatus(in, m.status)) m.refusal = WsjtxRefusal::Truncated;
      break;
    case WsjtxType::QsoLogged:
      m.refusal = ReadQso(in, m.qso);
      break;
    case WsjtxType::Close:
      break;
    case WsjtxType::LoggedAdif:
      if (!in.bytes(m.adif)) m.refusal = WsjtxRefusal::Truncated;
      break;
    default:
      m.refusal = WsjtxRefusal::Ignored;
      break;
  }
  return m;
}
