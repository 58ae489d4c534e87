#pragma once
#include <QDateTime>
#include <functional>

// The system's UTC clock, which tests can replace with a fixed moment.
QDateTime UtcNow();
void SetUtcNowOverride(std::function<QDateTime()> source);  // empty restores the system clock

// The year of UtcNow(), cheap enough to read for every record of a journal.
int UtcYear();
