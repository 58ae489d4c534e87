#pragma once
#include <QString>

class QCoreApplication;

// The interface language: Russian is the source of every text, English a translation built
// into the program (translations/marlox_en.ts). Files keep their Windows-1251 texts whatever
// the language.
enum class UiLanguage { Russian, English };

// "[INTERFACE] Language=": "ru", "en", or absent / "auto".
inline const QString kIniKeyLanguage = QStringLiteral("Language");
inline const QString kLanguageAuto = QStringLiteral("auto");
inline const QString kLanguageRussian = QStringLiteral("ru");
inline const QString kLanguageEnglish = QStringLiteral("en");

// The language a setting and a locale name ("ru_RU.UTF-8", "C", "de_DE@euro") give. "ru" and
// "en" win; anything else is "auto": Russian for Russian, Ukrainian and Belarusian locales and
// for C/POSIX (or no locale at all), so that installations look as they always did; English for
// every other locale. Case and blanks around the setting do not matter.
UiLanguage LanguageFor(const QString& setting, const QString& localeName);

// The locale name that decides messages: LC_ALL, else LC_MESSAGES, else LANG (the first that is
// set and not empty); empty when none is.
QString MessagesLocaleName();

// The setting as the options file in `folder` holds it (empty when absent or unreadable).
QString LanguageSetting(const QString& folder);

// Installs the program's translation for `language` and Qt's own texts in that language into
// the running application, replacing what an earlier call installed. False when a translation
// could not be loaded (the texts then stay as they are).
bool InstallLanguage(UiLanguage language);

// The language the last InstallLanguage installed (Russian before any call), for what is chosen
// by language rather than looked up as a text: the help page.
UiLanguage CurrentLanguage();

// The language for the options file in `folder` and this process's locale, installed.
UiLanguage InstallLanguageOf(const QString& folder);
