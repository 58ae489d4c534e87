#pragma once
#include <QString>
#include <array>

// One stored frequency as freq.dat holds it: 291 bytes, four length-prefixed Windows-1251
// texts. A record names its category by text, not by a place in the category list.

enum FreqField : int { ffCategory, ffFrequency, ffMode, ffDescription, kFreqFields };

struct FreqFieldPlace {
  int offset;
  int capacity;  // characters
};

inline constexpr int kFreqRecordSize = 291;

inline constexpr std::array<FreqFieldPlace, kFreqFields> kFreqLayout = {{
    {0, 20},    // Category
    {21, 9},    // Frequency, as the display shows it: "14 195.00"
    {31, 3},    // ModeText
    {35, 255},  // Description
}};

constexpr bool FreqLayoutIsTight() {
  int at = 0;
  for (const FreqFieldPlace& f : kFreqLayout) {
    if (f.offset != at) return false;
    at += f.capacity + 1;
  }
  return at == kFreqRecordSize;
}
static_assert(FreqLayoutIsTight(), "frequency fields must follow each other and fill 291 bytes");

struct FreqRecord {
  std::array<char, kFreqRecordSize> bytes{};
};

// What a row of the window's list shows of a record.
struct FreqRow {
  QString frequency;
  QString mode;
  QString description;
  friend bool operator==(const FreqRow&, const FreqRow&) = default;
};

// Texts to a record: each cut to its field, every unused byte 0.
FreqRecord PackFreqRecord(const QString& category, const FreqRow& row);

QString UnpackFreqField(const char* record, FreqField field);
FreqRow UnpackFreqRow(const char* record);

// Whether the field holds exactly `text` (compared as the stored Windows-1251 bytes, so case
// counts and a text longer than the field never matches).
bool FreqFieldEquals(const char* record, FreqField field, const QString& text);
