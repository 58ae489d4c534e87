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

// The character of one byte; the same mapping as FromCp1251, by table (fast enough to decode
// every field of a million records).
char16_t Cp1251Char(unsigned char byte);

// Decodes `n` bytes into `out` (n characters), by table.
void DecodeCp1251(const char* bytes, int n, QChar* out);

// The byte of the lower-case form of the byte's character (Latin and Cyrillic letters, Ё and the
// other letters of the code page); any other byte maps to itself. Comparing folded bytes
// compares texts without regard to case, without decoding them.
unsigned char FoldCp1251(unsigned char byte);
// The same as a table of 256 bytes, for loops over many bytes.
const unsigned char* Cp1251FoldTable();

// The byte that holds `c`; false when the code page has no such character.
bool EncodeCp1251Char(char32_t c, unsigned char* byte);
