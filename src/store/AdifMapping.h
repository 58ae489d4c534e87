#pragma once
#include "adif/AdifRecord.h"
#include "qso/FrequencyText.h"
#include "store/JournalRecord.h"

#include <QByteArray>
#include <QDate>
#include <array>
#include <optional>

// A journal record and the ADIF fields of a QSO, both ways.
//
// Journal -> ADIF, from the record's texts alone (the companion store adds what they lack):
//   CALL       the callsign
//   QSO_DATE   from "d.m.yyyy", or "d.m.yy" as the latest such year not after next year
//   TIME_ON    HHMM from "h:m", HHMMSS where seconds are there
//   FREQ       MHz, from the frequency text read by HzFromFrequencyText ("14 195.0",
//              "10368 10", and "7.050" as MHz, see qso/FrequencyText.h), exact in whole Hz
//   BAND       from FREQ and the band plan
//   MODE       CW when a report begins with three digits, SSB with two (RST 1 first, then RST 2)
//   RST_RCVD   from RST 1, the report the other station gave ("RST корреспондента")
//   RST_SENT   from RST 2, the report given to it ("RST оператора")
//   NAME, QTH  the texts
//   COMMENT    the note
//   QSL_RCVD   Y for a confirmed QSO, N otherwise
// A text that is empty gives no field; a date or time that cannot be read gives none either.
//
// ADIF -> journal: the record the record editor stores for the same UTC date, time, frequency
// and texts: date "d.m.yyyy" (stored as "d.m.yy" when longer than 8), time "h:m:s" (stored
// cut to 5 characters), the frequency as the front panel shows it ("14 074.00", stored cut to
// 8), the callsign in capitals, every text cut to its field, "?" for a character that
// Windows-1251 cannot hold. NAME_INTL, QTH_INTL and COMMENT_INTL are taken over NAME, QTH and
// COMMENT where both are there; QSL_RCVD Y or V means confirmed.

// ---- Pieces, each on its own ----

// A journal date text as a date; none for any other text.
std::optional<QDate> JournalTextDate(QByteArrayView text);
// The same as the number yyyymmdd (for comparing many dates fast).
std::optional<int> JournalTextDay(QByteArrayView text);
// A journal time text as hour, minute and second (-1 when the text has no seconds).
struct ClockTime {
  int hour = 0, minute = 0, second = -1;
};
std::optional<ClockTime> JournalTextTime(QByteArrayView text);

// A frequency as an exact number of Hz and as the ADIF MHz text.
struct Frequency {
  quint64 hz = 0;
  QByteArray mhz;  // "14.0740"
};
// The journal's kHz text ("14 074.00", "14074", "7.050" as MHz, see above).
std::optional<Frequency> JournalTextFrequency(QByteArrayView text);
// An ADIF FREQ value in MHz ("14.074", "7,1"); cut to whole Hz.
std::optional<quint64> HzFromMhzText(QByteArrayView mhz);

// The MODE a pair of reports stands for ("CW", "SSB"), empty when neither decides.
QByteArray ModeFromReports(QByteArrayView rst1, QByteArrayView rst2);

// ---- Journal -> ADIF ----

struct JournalExportStatus {
  bool dateRead = false;
  bool timeRead = false;
};
// The fields of the stored `record` (342 bytes), in the order listed above. A two-digit year
// is read against `thisYear` (ThisYear(), read once by a loop over a whole journal), 0: the
// clock's.
void AdifFieldsFromJournal(const char* record, AdifRecord& out, JournalExportStatus* status = nullptr,
                           int thisYear = 0);
// The first of them alone, what a QSO is known by: CALL, QSO_DATE, TIME_ON, FREQ, BAND and the
// MODE the reports give (no texts decoded but the callsign).
void AdifKeyFieldsFromJournal(const char* record, AdifRecord& out, JournalExportStatus* status = nullptr,
                              int thisYear = 0);

// ---- ADIF -> journal ----

enum class ImportSkip { None, NoCall, NoDate };

struct JournalImport {
  ImportSkip skip = ImportSkip::None;
  JournalRecord record;
  std::array<bool, kJournalColumns> cut{};  // a text longer than its field (CALL, NAME, ...)
  int replaced = 0;                         // characters stored as "?"
  bool timeUnread = false;                  // TIME_ON missing or not a time
  bool frequencyUnread = false;             // FREQ there but not a number
  int band = -1;                            // index into kBandPlan: from FREQ, else BAND
};
JournalImport JournalRecordFromAdif(const AdifRecord& qso);
// The characters of `text` (a pair of surrogates counts once), as a field's capacity counts them.
qsizetype TextCodePoints(const QString& text);
// How many of the first `capacity` characters of `text` the code page stores as "?".
int UnstorableChars(const QString& text, int capacity);

// The journal columns an ADIF field is stored in (-1: it has none, the companion keeps it).
int JournalColumnOfField(QByteArrayView name);
