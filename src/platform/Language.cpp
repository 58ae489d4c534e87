#include "platform/Language.h"

#include "platform/ProfileFile.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

using namespace Qt::StringLiterals;

UiLanguage LanguageFor(const QString& setting, const QString& localeName) {
  const QString chosen = setting.trimmed().toLower();
  if (chosen == kLanguageRussian) return UiLanguage::Russian;
  if (chosen == kLanguageEnglish) return UiLanguage::English;
  // "ru_RU.UTF-8" -> "ru"; "C.UTF-8" -> "c".
  QString language = localeName.trimmed();
  for (QChar stop : {u'_', u'.', u'@', u'-'}) language = language.section(stop, 0, 0);
  language = language.toLower();
  static const QStringList russian = {u""_s, u"c"_s, u"posix"_s, u"ru"_s, u"uk"_s, u"be"_s};
  return russian.contains(language) ? UiLanguage::Russian : UiLanguage::English;
}

QString MessagesLocaleName() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const QString value = qEnvironmentVariable(name);
    if (!value.isEmpty()) return value;
  }
  return QString();
}

QString LanguageSetting(const QString& folder) {
  const ProfileFile ini(folder + u"/options.ini"_s);
  return ini.ReadString(kIniSectionInterface, kIniKeyLanguage, QString());
}

namespace {

// What the last InstallLanguage put in, so that a second call replaces it. They belong to
// the application object and go with it (the command line's goes before the window's comes).
QList<QPointer<QTranslator>>& Installed() {
  static QList<QPointer<QTranslator>> installed;
  return installed;
}

UiLanguage& Current() {
  static UiLanguage current = UiLanguage::Russian;
  return current;
}

bool Load(QTranslator* t, const QString& file, const QString& dir) {
  if (t->load(file, dir)) return QCoreApplication::installTranslator(t);
  delete t;
  return false;
}

}  // namespace

bool InstallLanguage(UiLanguage language) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return false;
  Current() = language;
  for (const QPointer<QTranslator>& t : Installed()) {
    if (!t) continue;
    QCoreApplication::removeTranslator(t);
    delete t;
  }
  Installed().clear();
  const QString qtDir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  bool ok = true;
  auto add = [&](const QString& file, const QString& dir) {
    auto* t = new QTranslator(app);
    if (Load(t, file, dir))
      Installed().append(t);
    else
      ok = false;
  };
  switch (language) {
    case UiLanguage::Russian:
      // The program's texts are Russian already; Qt's own buttons and dialogs are not.
      add(u"qtbase_ru"_s, qtDir);
      break;
    case UiLanguage::English:
      // Qt's own texts are English already.
      add(u"marlox_en"_s, u":/i18n"_s);
      break;
  }
  return ok;
}

UiLanguage CurrentLanguage() { return Current(); }

UiLanguage InstallLanguageOf(const QString& folder) {
  const UiLanguage language = LanguageFor(LanguageSetting(folder), MessagesLocaleName());
  InstallLanguage(language);
  return language;
}
