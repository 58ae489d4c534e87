#pragma once
#include "adif/AdifRecord.h"
#include "wsjtx/WsjtxMessage.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

// One contact as WSJT-X or JTDX logged it, from a type 5 message, a type 12 ADIF record, or
// both: the value the logbook stores. Empty texts (and hz 0, invalid times) are unknown.
struct WsjtxContact {
  QString programId;          // the sender's Id ("WSJT-X", "JTDX")
  QDateTime start, end;       // UTC
  QString call, grid;
  quint64 hz = 0;             // the transmit frequency: dial plus audio offset
  QByteArray mode, submode;   // ADIF: FT4 is MFSK with SUBMODE FT4
  QString reportSent, reportReceived, txPower, name, comment;
  QString operatorCall, myCall, myGrid, exchangeSent, exchangeReceived, propMode;

  // The ADIF BAND of hz ("20m"); empty where no band holds it.
  QByteArray band() const;
  // Every unknown field of this one taken from `other`.
  void fillFrom(const WsjtxContact& other);
};

// The ADIF MODE and SUBMODE of a mode as WSJT-X names it ("FT4" -> MFSK, FT4).
struct WsjtxAdifMode {
  QByteArray mode, submode;
};
WsjtxAdifMode AdifModeOfWsjtx(QStringView mode);

WsjtxContact ContactFromQso(const QString& programId, const WsjtxQsoLogged& qso);
// The first record of a type 12 ADIF text; none without a CALL and a readable QSO_DATE.
std::optional<WsjtxContact> ContactFromAdif(const QString& programId, QByteArrayView adif);

// The ADIF fields of a contact, as an ADIF file of the program would hold them: CALL, QSO_DATE,
// TIME_ON, QSO_DATE_OFF, TIME_OFF, FREQ (MHz, to the Hz), BAND, MODE, SUBMODE, RST_SENT,
// RST_RCVD, TX_PWR, NAME, COMMENT, GRIDSQUARE, OPERATOR, STATION_CALLSIGN, MY_GRIDSQUARE,
// STX_STRING, SRX_STRING, PROP_MODE; unknown values give no field.
AdifRecord AdifOfContact(const WsjtxContact& c);
