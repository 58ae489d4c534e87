#pragma once
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <string_view>

// How a callsign with strokes is read: "DL/UA3ABC" and "UA3ABC/DL" work under the prefix DL,
// "UA3ABC/P" (and /M, /A, /QRP, /QRPP, /LH) keeps the home call, "UA3ABC/9" moves it to call
// area 9, "UA3ABC/MM" and "/AM" are at sea or in the air and in no country.
struct CallParts {
  std::string_view home;    // the station's own call: "UA3ABC" of "DL/UA3ABC/P"
  std::string_view prefix;  // the prefix it works under ("DL"); empty when it keeps its own
  char area = 0;            // a call-area digit after the call ('9' of "UA3ABC/9"); 0 when none
  bool noEntity = false;    // maritime or aeronautical mobile
};

// `call` in upper case without blanks. Of two parts the shorter is the prefix, of two of equal
// length the first; a third part beyond the suffixes above is not read.
CallParts SplitCall(std::string_view call);

// The call as the lookup reads it, in Windows-1251 as the journal stores it: blanks at both ends
// cut, ASCII letters in upper case, other bytes kept. Empty when it is longer than
// kMaxCallLength.
inline constexpr int kMaxCallLength = 32;
QByteArray NormalizedCall(QStringView call);
// The same into `out` (kMaxCallLength bytes) from stored bytes; returns the length, -1 when
// too long.
int NormalizeCallBytes(const char* call, int length, char* out);

// The home call, for grouping the QSOs of one station: "UA3ABC" of "DL/UA3ABC", "UA3ABC/P",
// "UA3ABC/9" and "ua3abc"; empty for an empty text.
QString BaseCall(QStringView call);
std::string_view BaseCallOf(std::string_view normalizedCall);
