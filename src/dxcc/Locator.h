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
