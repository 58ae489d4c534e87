#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>

// The frequency as text, written and read in one place.
//
// Written: the display text is kHz with two decimals and a blank before the thousands, i.e.
// MHz, blank, kHz.dd: "756.43", "7 050.00", "14 195.00", "144 300.00", "10368 100.00". The
// journal's field and freq.dat's field hold that text cut to their width, so the MHz always
// survive and only the tail of the kHz is lost ("14 195.0", "144 300.", "10368 10").
//
// Read: a text with one blank is MHz, blank, kHz: up to three kHz digits, a cut group counting
// from its left ("10368 10" is 10368.100 MHz), then the kHz decimals. A text without a blank is
// kHz ("3650") unless only its reading as MHz lies in a band ("7.050", "144.3", "10368.1"); the
// display's own form below 1 MHz, three digits and two decimals ("756.43", "432.10"), is always
// kHz. A comma reads as the point; blanks around the text are skipped. None for anything else
// (a letter, a sign, two points, two blanks, an empty text, zero).

inline constexpr int kJournalFrequencyChars = 8;  // the journal record's frequency field

// "14 195.00" for 14,195,000 Hz (10 Hz resolution).
QString FrequencyDisplayText(quint64 hz);
// The display text cut to the journal's field ("14 195.0"), as Latin-1 bytes.
QByteArray JournalFrequencyText(quint64 hz);
// The journal's text as a reader should see it: a kHz group the cut shortened is filled out
// with the zeros it stands for ("10368 10" -> "10368 100", its 10 kHz are all the text holds);
// every other text is shown as stored.
QString FrequencyShownText(const QString& stored);
// ADIF's FREQ: MHz with at least three decimals, no zeros after them ("14.195", "7.0505").
QByteArray MhzText(quint64 hz);
// The same into `out` (room for kMhzTextMax bytes), for loops over a whole journal; its length.
inline constexpr int kMhzTextMax = 32;
int WriteMhzText(quint64 hz, char* out);

// Any of the texts above back to Hz.
std::optional<quint64> HzFromFrequencyText(QByteArrayView text);
std::optional<quint64> HzFromFrequencyText(QStringView text);
