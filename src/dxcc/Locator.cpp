/*
 * Turns Maidenhead squares into coordinates and works out heading and distance between two points
 * on a sphere. IsLocator is the gate: LocatorCentre and CanonicalLocator read single characters or
 * parts by position after it has accepted the length. BeamFromLocator chains LocatorCentre into
 * BeamBetween. The dialog check and the reading from the ini file both go through
 * CanonicalLocator, so they agree on what a square is.
 */
#include "dxcc/Locator.h"

#include "platform/ProfileFile.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <cmath>
#include <numbers>

namespace {

char16_t Upper(QChar c) { return c.toUpper().unicode(); }

bool InRange(char16_t c, char16_t low, char16_t high) { return c >= low && c <= high; }

double Radians(double deg) { return deg * std::numbers::pi / 180.0; }
double Degrees(double rad) { return rad * 180.0 / std::numbers::pi; }

}  // namespace

bool IsLocator(QStringView text) {
  if (text.size() != 4 && text.size() != 6) return false;
  if (!InRange(Upper(text[0]), u'A', u'R') || !InRange(Upper(text[1]), u'A', u'R')) return false;
  if (!InRange(text[2].unicode(), u'0', u'9') || !InRange(text[3].unicode(), u'0', u'9'))
    return false;
  if (text.size() == 6 &&
      (!InRange(Upper(text[4]), u'A', u'X') || !InRange(Upper(text[5]), u'A', u'X')))
    return false;
  return true;
}

std::optional<GeoPoint> LocatorCentre(QStringView text) {
  if (!IsLocator(text)) return std::nullopt;
  // Field: 20 x 10 degrees; square: 2 x 1; subsquare: 5 x 2.5 minutes.
  double lon = -180 + (Upper(text[0]) - u'A') * 20.0 + (text[2].unicode() - u'0') * 2.0;
  double lat = -90 + (Upper(text[1]) - u'A') * 10.0 + (text[3].unicode() - u'0') * 1.0;
  // KO85 starts from the corner 36 east, 55 north; "ut" adds 20 * 2/24 + 1/24 and 19/24 + 0.5/24,
  // giving 37.708 and 55.8125. The last term of each sum moves from the corner to the centre.
  if (text.size() == 6) {
    lon += (Upper(text[4]) - u'A') * (2.0 / 24) + 1.0 / 24;
    lat += (Upper(text[5]) - u'A') * (1.0 / 24) + 0.5 / 24;
  } else {
    lon += 1.0;
    lat += 0.5;
  }
  return GeoPoint{lat, lon};
}

Beam BeamBetween(GeoPoint from, GeoPoint to) {
  const double f1 = Radians(from.latitude), f2 = Radians(to.latitude);
  const double dl = Radians(to.longitude - from.longitude);
  const double df = f2 - f1;
  // Haversine: well conditioned for short distances as well as long ones.
  const double h = std::sin(df / 2) * std::sin(df / 2) +
                   std::cos(f1) * std::cos(f2) * std::sin(dl / 2) * std::sin(dl / 2);
  // Rounding can push h just above 1 for opposite points; without the max the root would be NaN.
  const double angle = 2 * std::atan2(std::sqrt(h), std::sqrt(std::max(0.0, 1 - h)));
  const double y = std::sin(dl) * std::cos(f2);
  const double x = std::cos(f1) * std::sin(f2) - std::sin(f1) * std::cos(f2) * std::cos(dl);
  double heading = (x == 0 && y == 0) ? 0 : Degrees(std::atan2(y, x));
  // atan2 answers from -180 to 180, so one added turn is enough: -90 (west) becomes 270.
  heading = std::fmod(heading + 360.0, 360.0);
  if (heading >= 360.0) heading = 0;
  return {heading, angle * kEarthRadiusKm};
}

std::optional<Beam> BeamFromLocator(QStringView ownLocator, GeoPoint to) {
  const std::optional<GeoPoint> own = LocatorCentre(ownLocator);
  if (!own) return std::nullopt;
  return BeamBetween(*own, to);
}

QString CanonicalLocator(QStringView text) {
  const QStringView t = text.trimmed();
  if (!IsLocator(t)) return QString();
  QString out = t.left(4).toString().toUpper();
  if (t.size() == 6) out += t.mid(4).toString().toLower();
  return out;
}

QString LocatorEntryError(QStringView text) {
  // Blank text passes because having no square is allowed.
  if (text.trimmed().isEmpty() || !CanonicalLocator(text).isEmpty()) return QString();
  return QCoreApplication::translate("Locator",
      "Локатор станции - квадрат из 4 или 6 знаков, например KO85 или KO85ut.");
}

QString ReadStationLocator() {
  const ProfileFile ini(OptionsIniPath());
  return CanonicalLocator(ini.ReadString(kIniSectionStation, kIniKeyLocator, QString()));
}
