#pragma once
#include "qso/Qso.h"

#include <QByteArrayView>
#include <QtGlobal>

// What the online QSL routes say of one QSO, in a byte: the grid's marks, the statistics'
// LoTW count and the uploads read it for every QSO, so the store keeps one per record (1 MB
// at a million QSOs) instead of the companion rows it comes from.
namespace QslState {
inline constexpr quint8 LotwReceived = 0x01;  // LOTW_QSL_RCVD Y or V
inline constexpr quint8 LotwSent = 0x02;      // LOTW_QSL_SENT Y
inline constexpr quint8 EqslReceived = 0x04;  // EQSL_QSL_RCVD Y or V
inline constexpr quint8 EqslSent = 0x08;      // EQSL_QSL_SENT Y
inline constexpr quint8 ClublogSent = 0x10;   // CLUBLOG_QSO_UPLOAD_STATUS Y
}  // namespace QslState

// A route's received state counts as confirmed (Y, or V: verified).
bool QslReceivedValue(QByteArrayView value);
// A route's sent state counts as sent (Y).
bool QslSentValue(QByteArrayView value);

// The states of `qso`.
quint8 QslStatesOf(const Qso& qso);
// The states a companion row's fields give (ADI text, as the row keeps it); only the route
// fields are looked at, the rest is passed over.
quint8 QslStatesOfFields(QByteArrayView fields);

// The states of each of the `count` records at `records` (journal.dat's bytes in order), from
// the companion beside them: `out` (count bytes) is filled; a record without a row gets 0.
// Reads the companion file; false with `problem` set when it exists but cannot be read (every
// record then 0).
bool ReadQslStates(const char* records, qint64 count, quint8* out, QString* problem = nullptr);
