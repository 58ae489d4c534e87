#pragma once
#include "dxcc/CountryFile.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// One spot as a cluster node sends it, and what the program adds to it.
struct Spot {
  QByteArray call;     // the DX station, upper case ASCII: "DL1ABC/P"
  QByteArray spotter;  // who heard it, as the node writes it: "SP5XYZ", "DK8NE-#"
  quint64 hz = 0;
  QString comment;     // control characters replaced by blanks, at most kMaxSpotComment
  int minuteOfDay = -1;  // the node's UTC "HHMMZ"; -1 when the line has none
  qint64 utcMs = -1;     // date and time where the line gives both (the SH/DX listing); else -1
  QByteArray locator;    // a square after the time, where the node adds one; may be empty

  // From the band plan and the country table (LocateSpot); -1 / None where none applies.
  int band = -1;        // index into kBandPlan
  int entity = -1;      // the country table's entity the call leads to
  int country = -1;     // its DXCC country (CountryEntity::country)
  Continent continent = Continent::None;
};

inline constexpr int kMaxSpotComment = 80;
inline constexpr int kMaxNoticeChars = 300;

// What one line from the node is.
struct SpotLine {
  enum Kind {
    Spot,    // `spot` holds it
    Notice,  // any other text (announcements, WWV and WCY, the node's answers): shown, no spot
    Refused, // it begins like a spot but is not one; `reason` says why, `text` is the line
    Empty,   // nothing but blanks and control characters
  };
  Kind kind = Empty;
  ::Spot spot;
  QString text;    // Notice and Refused: the line as shown
  QString reason;  // Refused
};
