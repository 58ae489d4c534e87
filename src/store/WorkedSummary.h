#pragma once
#include "store/WorkedIndex.h"

#include <QString>

// The record editor's information area for the callsign being typed, in three lines: where the
// station is (country, continent, zones, and the beam from the station's own square), whether
// it is new and how often it was worked, and its last QSOs.
struct WorkedSummary {
  QString country;  // empty when no callsign is typed
  QString alert;    // "Новая страна!", "Новый диапазон!" or empty
  QString worked;   // "Связей: 3", "Связей не было"
  QString last;     // date, time and frequency of the last QSOs, the latest first
};

// `records`: the journal's stored bytes that `info.lastRecords` index. `ownLocator`: the
// station's square; heading and distance are left out when it is empty.
WorkedSummary SummarizeWorked(const WorkedInfo& info, const char* records, const QString& ownLocator);

// The country line alone (the index not yet built): the same first line.
QString CountryLine(const CountryInfo& country, const QString& ownLocator);
