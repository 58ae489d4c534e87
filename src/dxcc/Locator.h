#pragma once
#include <QString>
#include <QStringView>
#include <optional>

// Maidenhead squares ("KO85", "KO85ut") and the great circle between two places: the beam
// heading and distance from the station's own square to the other station's country.

// Degrees; north and east positive.
struct GeoPoint {
  double latitude = 0;
  double longitude = 0;
};

// A 4- or 6-character square: field letters A-R, square digits, subsquare letters A-X; any case,
// no blanks.
bool IsLocator(QStringView text);

// The centre of the square; none for a text that is not one.
std::optional<GeoPoint> LocatorCentre(QStringView text);

struct Beam {
  double headingDeg = 0;  // initial great-circle heading, 0 to below 360, clockwise from north
  double distanceKm = 0;  // great-circle distance on a sphere of the Earth's mean radius
};
Beam BeamBetween(GeoPoint from, GeoPoint to);

// From the own square to a place; none when the square is empty or not a square.
std::optional<Beam> BeamFromLocator(QStringView ownLocator, GeoPoint to);

inline constexpr double kEarthRadiusKm = 6371.0;

// ---- The station's own square: "[STATION] Locator=" in options.ini ----

inline const QString kIniSectionStation = QStringLiteral("STATION");
inline const QString kIniKeyLocator = QStringLiteral("Locator");

// The square as it is usually written ("KO85ut": field letters upper case, subsquare letters
// lower case), blanks at the ends cut; empty when the text is not a square.
QString CanonicalLocator(QStringView text);

// What the options dialog says about the text of "Локатор станции": empty when it may be
// saved (empty, or a square), else the message.
QString LocatorEntryError(QStringView text);

// The station's square from options.ini in canonical form; empty when the key is missing,
// empty or not a square (heading and distance are then left out).
QString ReadStationLocator();
