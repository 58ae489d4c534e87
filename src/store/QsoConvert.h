#pragma once
#include "adif/AdifRecord.h"
#include "qso/Qso.h"
#include "store/JournalRecord.h"

#include <QByteArray>

// A QSO between its three forms: the `Qso` value, the ADIF fields of an export, and the
// 342-byte journal record (what the record cannot hold comes from, or goes to, the
// companion's fields). The store is the only caller outside the tests.

// ADIF fields of `qso`, in a fixed order: CALL, QSO_DATE, TIME_ON, QSO_DATE_OFF, TIME_OFF,
// FREQ, FREQ_RX, BAND, BAND_RX, MODE, SUBMODE, RST_RCVD, RST_SENT, NAME, QTH, GRIDSQUARE,
// COMMENT, QSL_RCVD, the LoTW, eQSL and Club Log states with their dates, STATION_CALLSIGN,
// MY_GRIDSQUARE, then the other fields as they came. Unknown members give no field.
AdifRecord AdifFromQso(const Qso& qso);

// The Qso of ADIF fields; NAME_INTL, QTH_INTL and COMMENT_INTL are taken over NAME, QTH and
// COMMENT; the first of a repeated field counts. Fields it has no member for go to
// otherFields. BAND is taken from FREQ where that lies in a band.
Qso QsoFromAdif(const AdifRecord& fields);

// The Qso a stored record gives on its own (its ADIF fields, see AdifFieldsFromJournal).
Qso QsoFromRecord(const char* record);

// The record the journal stores for `qso` (as the editor would store its texts).
JournalRecord RecordFromQso(const Qso& qso);

// What the companion keeps for `qso` stored as `record`: the ADIF fields the record does not
// give back (exact FREQ, MODE, SUBMODE, seconds, full texts, states), as CompanionFields
// writes them.
QByteArray CompanionFieldsOf(const Qso& qso, const char* record);

// ---- The record editor's side ----

// The texts a new record opens with: the UTC date "d.m.yyyy" and time "h:m:s" of `utc`, the
// front panel's text of `hz` (empty for 0), "No QSL".
JournalTexts NewQsoTexts(const QDateTime& utc, quint64 hz);

// The QSO a new record stands for: the texts as typed (`shown`, `confirmed`), with the moment
// and the radio's state the editor opened with (`opened` are the texts it opened with). The
// exact frequency and the seconds count only while their texts are still the ones shown at
// opening, the seconds only with a reading of the radio; the radio's mode counts always.
Qso QsoOfNewRecord(const JournalTexts& shown, bool confirmed, const JournalTexts& opened,
                   const QDateTime& utc, quint64 hz, const AdifMode& mode);
