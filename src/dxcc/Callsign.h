#pragma once
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <array>
#include <string_view>

// How a callsign with strokes is read. A part after the call is first looked up in the table of
// operating suffixes below; only a part that is none of them counts as a prefix ("DL/UA3ABC" and
// "UA3ABC/DL" work under DL). The country lookup (CountryTable) adds the list's exact calls: the
// whole call first, then what is left as each suffix is dropped.

enum class SuffixMeaning : unsigned char {
  KeepsHome,  // the station is at home, in its own country: portable, mobile, a lighthouse
  NoEntity,   // maritime or aeronautical mobile: in no country
  MovesArea,  // a call-area digit: UA3ABC/9 works from area 9, as UA9ABC would
};

enum class SuffixForm : unsigned char {
  Text,             // exactly `text`
  OneDigit,         // a single digit
  TwoOrMoreDigits,  // a number of two digits or more, as special-event calls use ("/50")
};

struct OperatingSuffix {
  SuffixForm form;
  std::string_view text;  // for SuffixForm::Text
  SuffixMeaning meaning;
};

// Every part after the call that is no prefix. The README's country section lists the same.
inline constexpr OperatingSuffix kOperatingSuffixes[] = {
    {SuffixForm::Text, "P", SuffixMeaning::KeepsHome},     // portable
    {SuffixForm::Text, "M", SuffixMeaning::KeepsHome},     // mobile
    {SuffixForm::Text, "A", SuffixMeaning::KeepsHome},     // another address
    {SuffixForm::Text, "B", SuffixMeaning::KeepsHome},     // beacon
    {SuffixForm::Text, "BCN", SuffixMeaning::KeepsHome},   // beacon
    {SuffixForm::Text, "J", SuffixMeaning::KeepsHome},     // jamboree
    {SuffixForm::Text, "JOTA", SuffixMeaning::KeepsHome},  // jamboree on the air
    {SuffixForm::Text, "LH", SuffixMeaning::KeepsHome},    // lighthouse
    {SuffixForm::Text, "LGT", SuffixMeaning::KeepsHome},   // lighthouse
    {SuffixForm::Text, "QRP", SuffixMeaning::KeepsHome},   // low power
    {SuffixForm::Text, "QRPP", SuffixMeaning::KeepsHome},  // very low power
    {SuffixForm::Text, "R", SuffixMeaning::KeepsHome},     // rover
    {SuffixForm::Text, "T", SuffixMeaning::KeepsHome},
    {SuffixForm::Text, "E", SuffixMeaning::KeepsHome},
    {SuffixForm::Text, "X", SuffixMeaning::KeepsHome},
    {SuffixForm::Text, "Q", SuffixMeaning::KeepsHome},
    {SuffixForm::Text, "SAT", SuffixMeaning::KeepsHome},   // through a satellite
    {SuffixForm::Text, "MM", SuffixMeaning::NoEntity},     // maritime mobile
    {SuffixForm::Text, "AM", SuffixMeaning::NoEntity},     // aeronautical mobile
    {SuffixForm::OneDigit, {}, SuffixMeaning::MovesArea},
    {SuffixForm::TwoOrMoreDigits, {}, SuffixMeaning::KeepsHome},
};

// The row `part` matches; null when it is no operating suffix (then it may be a prefix).
const OperatingSuffix* FindOperatingSuffix(std::string_view part);

inline constexpr int kMaxShortenedCalls = 4;

struct CallParts {
  std::string_view home;    // the station's own call: "UA3ABC" of "DL/UA3ABC/P"
  std::string_view prefix;  // the prefix it works under ("DL"); empty when it keeps its own
  bool prefixAfterCall = false;  // the prefix was the part after the call ("UA3ABC/DL")
  char area = 0;            // a call-area digit after the call ('9' of "UA3ABC/9"); 0 when none
  bool noEntity = false;    // maritime or aeronautical mobile
  // The call as each suffix that keeps the station at home is dropped from the end, for the
  // list's exact calls: "R9ABC/1" and "R9ABC" of "R9ABC/1/P/QRP" would be "R9ABC/1/P", "R9ABC/1".
  // The dropping stops at a digit that moves the area and at /MM or /AM.
  std::array<std::string_view, kMaxShortenedCalls> shortened;
  int shortenedCount = 0;
};

// `call` in upper case without blanks. Suffixes are read from the end (a call-area digit once);
// of the two parts left the shorter is the prefix, of two of equal length the first; a third
// part beyond the suffixes is not read.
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
