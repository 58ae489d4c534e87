/*
 * Turns what is known of a callsign into display text: CountryLine joins the known parts of the
 * country record and the beam, and SummarizeWorked adds the worked-before lines, shared out over
 * the other fields.
 */
#include "store/WorkedSummary.h"

#include "dxcc/Locator.h"

#include <QCoreApplication>
#include <QLocale>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString kSeparator = u"  ·  "_s;

QString Distance(double distanceKm) {
  QLocale locale;
  // Clearing the flag makes the digits group even where the default locale omits separators;
  // 12345.6 km is rounded to 12346 first.
  locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  const QString km = locale.toString(qint64(std::lround(distanceKm)));
  return QCoreApplication::translate("WorkedSummary", "%1 км").arg(km);
}

}  // namespace

QString CountryLine(const CountryInfo& c, const QString& ownLocator) {
  if (!c.found) return QCoreApplication::translate("WorkedSummary", "Страна не определена");
  QStringList parts;
  // countryName takes precedence; a differing name follows it in brackets, an equal one is not
  // repeated.
  QString name = c.countryName.isEmpty() ? c.name : c.countryName;
  if (!c.name.isEmpty() && c.name != name) name += u" ("_s + c.name + u")"_s;
  parts << name;
  if (!c.prefix.isEmpty()) parts << c.prefix;
  if (!c.continent.isEmpty()) parts << c.continent;
  if (c.cqZone > 0) parts << u"CQ %1"_s.arg(c.cqZone);
  if (c.ituZone > 0) parts << u"ITU %1"_s.arg(c.ituZone);
  if (const std::optional<Beam> beam = BeamFromLocator(ownLocator, c.position)) {
    // Rounded to whole degrees, 360 reads as 0.
    const int heading = int(std::lround(beam->headingDeg)) % 360;
    parts << QCoreApplication::translate("WorkedSummary", "азимут %1°").arg(heading)
          << Distance(beam->distanceKm);
  }
  return parts.join(kSeparator);
}

WorkedSummary SummarizeWorked(const WorkedInfo& info, const char* records, const QString& ownLocator) {
  WorkedSummary s;
  if (info.baseCall.isEmpty()) return s;
  s.country = CountryLine(info.country, ownLocator);
  QStringList lines = WorkedBeforeLines(info, records);
  // Relies on WorkedBeforeLines putting the news line first whenever either flag is set: takeFirst
  // needs a list that is not empty, and the lines left over go to worked, then last.
  if (info.newCountry || info.newBand) s.alert = lines.takeFirst();
  if (!lines.isEmpty()) s.worked = lines.takeFirst();
  s.last = lines.join(kSeparator);
  return s;
}
