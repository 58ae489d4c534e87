#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

// The datagrams WSJT-X and JTDX send to a logbook over UDP. Each is a big-endian Qt data
// stream: quint32 magic, quint32 schema (2 or 3: the stream is read with the Qt version the
// schema names), quint32 type, the sender's Id, then the fields of that type. Texts are UTF-8
// (quint32 length and bytes, 0xffffffff for none); a date-time is qint64 Julian day, quint32
// milliseconds since midnight and quint8 timespec (0 local, 1 UTC, 2 with a qint32 offset in
// seconds, 3 a named time zone).
//
// Decoding is a pure function: bytes in, a message or a reason out. No length in a datagram is
// trusted; fields after those used are ignored, so newer senders still decode.

inline constexpr quint32 kWsjtxMagic = 0xadbccbda;
inline constexpr quint32 kWsjtxMaxSchema = 3;

enum class WsjtxType : quint32 {
  Heartbeat = 0,
  Status = 1,
  Decode = 2,
  Clear = 3,
  Reply = 4,
  QsoLogged = 5,
  Close = 6,
  Replay = 7,
  HaltTx = 8,
  FreeText = 9,
  WsprDecode = 10,
  Location = 11,
  LoggedAdif = 12,
  HighlightCallsign = 13,
  SwitchConfiguration = 14,
  Configure = 15,
};
inline constexpr quint32 kWsjtxLastType = 15;

// Why a datagram was not taken. Ignored is no fault: a known type a logbook has no use for.
enum class WsjtxRefusal {
  None,
  Ignored,
  TooShort,      // ends before the type or the Id
  BadMagic,
  BadSchema,
  UnknownType,
  Truncated,     // a field cut short, or a length past the end
  BadDateTime,   // an unknown timespec, a named time zone, or no valid date
  NoCall,        // a logged QSO without a DX call
};
// A short text for the counters and the log ("wrong magic").
const char* WsjtxRefusalText(WsjtxRefusal r);

struct WsjtxHeartbeat {
  quint32 maxSchema = 0;
  QString version, revision;
};

struct WsjtxStatus {
  quint64 dialHz = 0;
  QString mode, dxCall, report, txMode;
  bool txEnabled = false, transmitting = false, decoding = false;
  quint32 rxDf = 0, txDf = 0;
  QString deCall, deGrid, dxGrid;
  QString subMode;  // empty where the sender ended before it
};

// Type 5. Fields after `myGrid` are missing from older senders and JTDX: `fieldsRead` counts
// the fields after the Id that were there (17 for a complete WSJT-X 2.3+ message).
struct WsjtxQsoLogged {
  QDateTime timeOff, timeOn;  // UTC
  QString dxCall, dxGrid;
  quint64 txHz = 0;
  QString mode, reportSent, reportReceived, txPower, comments, name;
  QString operatorCall, myCall, myGrid, exchangeSent, exchangeReceived, propMode;
  int fieldsRead = 0;
};

struct WsjtxMessage {
  WsjtxRefusal refusal = WsjtxRefusal::None;
  quint32 schema = 0;
  WsjtxType type = WsjtxType::Heartbeat;
  QString id;
  WsjtxHeartbeat heartbeat;
  WsjtxStatus status;
  WsjtxQsoLogged qso;
  QByteArray adif;  // type 12: the ADIF text, UTF-8
  bool ok() const { return refusal == WsjtxRefusal::None; }
};

WsjtxMessage DecodeWsjtx(QByteArrayView datagram);

// The Qt data stream version a schema is read with (0 for a schema not known).
int WsjtxStreamVersion(quint32 schema);
