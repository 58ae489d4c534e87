#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Text conversions at the ADIF boundary: the journal's Windows-1251 bytes to UTF-8, the
// transliteration for "ASCII only" files, and the repair of Windows-1251 text that was once
// read as Latin-1 and saved as UTF-8.

// Appends the UTF-8 form of Windows-1251 bytes (the journal's characters, byte for byte).
void AppendCp1251AsUtf8(QByteArray& out, const char* bytes, qsizetype n);

// UTF-8 text as a QString, a U+FEFF at its start kept (QString::fromUtf8 drops it, as a
// byte-order mark; inside a value it is a character).
QString Utf8Text(QByteArrayView utf8);
// UTF-8 with every byte that forms no character replaced by U+FFFD.
QByteArray ValidUtf8(QByteArrayView bytes);

// Removes the control characters (U+0000 to U+001F but tab, line feed and carriage return, and
// U+007F) from UTF-8 text; returns how many went.
qsizetype DropControlCharacters(QByteArray& utf8);
// Whether `bytes` holds any character DropControlCharacters removes.
bool HasControlCharacters(QByteArrayView bytes);
// Cuts UTF-8 text to at most `max` bytes without splitting a character; whether it was cut.
bool CutUtf8(QByteArray& utf8, qsizetype max);

// Whether every byte is below 0x80.
bool IsAscii(QByteArrayView bytes);

// Whether `bytes` is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
// `maxCodePoint` receives the largest code point in it.
bool IsValidUtf8(QByteArrayView bytes, char32_t* maxCodePoint = nullptr);

// Number of code points in UTF-8 text; bytes that do not form a character count one each.
qsizetype Utf8Length(QByteArrayView utf8);
// Byte offset of the end of the first `chars` code points, at most utf8.size(); `reached`
// tells whether the text had that many.
qsizetype Utf8Advance(QByteArrayView utf8, qint64 chars, bool* reached = nullptr);

// UTF-8 text whose code points are all below U+0100, taken as the Windows-1251 bytes they once
// were: "Íèêîëàé" becomes "Николай".
QByteArray RepairLatin1Mojibake(QByteArrayView utf8);

// Whether `repaired` (the result of RepairLatin1Mojibake) reads as Cyrillic text: it has
// Cyrillic letters and no word mixes them with Latin ones. "Николай" passes, "AVENDAСO"
// (Spanish "AVENDAÑO" taken for mojibake) does not.
bool LooksLikeRepairedCyrillic(QStringView repaired);

// ---- ASCII only ----
//
// Cyrillic letters follow the transliteration of ICAO Doc 9303 (machine-readable passports):
//   А A  Б B  В V  Г G  Ґ G  Д D  Ђ D  Ѓ G  Е E  Ё E  Є IE  Ж ZH  З Z  Ѕ DZ  И I  І I  Ї I
//   Й I  Ј J  К K  Л L  Љ LJ  М M  Н N  Њ NJ  О O  П P  Р R  С S  Т T  Ћ C  Ќ K  У U  Ў U
//   Ф F  Х KH  Ц TS  Ч CH  Џ DZ  Ш SH  Щ SHCH  Ъ IE  Ы Y  Ь (left out)  Э E  Ю IU  Я IA
// Lower case gives lower case; a capital whose letters continue in lower case gives one
// capital ("Жуков" -> "Zhukov", "ЖУКОВ" -> "ZHUKOV"). Latin letters with marks lose them
// ("é" -> "e"), typographic quotes and dashes become their ASCII forms, "№" becomes "No",
// and anything else becomes "?".
//
// `changed` (when given) is increased by the number of characters that were not ASCII.
QByteArray TransliterateToAscii(QStringView text, qint64* changed = nullptr);
QByteArray TransliterateUtf8ToAscii(QByteArrayView utf8, qint64* changed = nullptr);
