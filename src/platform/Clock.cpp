/*
 * Returns the replacement source's time while one is set, otherwise system UTC.
 */
#include "platform/Clock.h"

namespace {
std::function<QDateTime()> g_source;
}

QDateTime UtcNow() { return g_source ? g_source() : QDateTime::currentDateTimeUtc(); }

void SetUtcNowOverride(std::function<QDateTime()> source) { g_source = std::move(source); }
