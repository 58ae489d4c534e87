#pragma once
#include <QByteArray>
#include <QString>

// Windows-1251 at the file boundary. The program holds QString; every file it reads or
// writes (settings, journal, frequency database) is in this code page.

// A character the code page cannot hold becomes "?", one per character (a surrogate pair
// counts as one character), as Windows writes it.
QByteArray ToCp1251(const QString& text);

// Every byte maps to one character; 0x98, which the code page leaves unassigned, reads as
// U+0098 so that it survives a round trip.
QString FromCp1251(const QByteArray& bytes);

// The same conversions through the built-in table only (the fallback when the system has no
// converter for the code page; exposed so that tests can compare both paths).
QByteArray ToCp1251ByTable(const QString& text);
QString FromCp1251ByTable(const QByteArray& bytes);
