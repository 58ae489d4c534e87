#include "platform/Clock.h"

#include <QTimeZone>
#include <ctime>

namespace {
std::function<QDateTime()> g_source;
}

QDateTime UtcNow() { return g_source ? g_source() : QDateTime::currentDateTimeUtc(); }

void SetUtcNowOverride(std::function<QDateTime()> source) { g_source = std::move(source); }

int UtcYear() {
  if (g_source) return g_source().date().year();
  // Read per record over whole journals: the year is worked out again only when it ends.
  thread_local qint64 until = 0;
  thread_local int year = 0;
  const qint64 now = qint64(std::time(nullptr));
  if (now >= until) {
    year = QDateTime::fromSecsSinceEpoch(now, QTimeZone::utc()).date().year();
    until = QDateTime(QDate(year + 1, 1, 1), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch();
  }
  return year;
}
