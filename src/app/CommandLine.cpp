#include "app/CommandLine.h"

#include "exchange/AdifExchange.h"
#include "adif/AdifInput.h"
#include "dxcc/CountryFile.h"
#include "adif/AdifWriter.h"
#include "backup/Backup.h"
#include "backup/FileCopy.h"
#include "store/JournalFile.h"
#include "platform/RecordFile.h"
#include "platform/AppDir.h"
#include "platform/Clock.h"
#include "platform/FileUnit.h"
#include "platform/Language.h"
#include "services/QslApply.h"
#include "services/QslJournal.h"
#include "services/QslSettings.h"
#include "services/QslSecrets.h"
#include "services/eqsl/EqslUpload.h"
#include "services/lotw/LotwUpload.h"
#include "services/callbook/CallbookCommand.h"
#include "services/clublog/ClublogCommand.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// The command line's texts, for Qt's translation tools.
struct CommandLine {
  Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

struct Option {
  const char* name;
  bool takesValue;
};
constexpr Option kOptions[] = {{"export-adif", true}, {"import-adif", true}, {"ascii", false},
                               {"allow-duplicates", false}, {"data-dir", true}, {"version", false},
                               {"help", false}, {"user-data", false},
                               {"apply-qsl", true}, {"qsl-unmatched", true}, {"upload-lotw", false}, {"upload-eqsl", false}, {"upload-clublog", false}, {"lookup", true},
                               {"password-stdin", false}};

// The option an argument names ("--data-dir" or "--data-dir=/x"), or null.
const Option* OptionOf(const QString& arg) {
  if (arg == u"-h"_s) return &kOptions[6];
  if (!arg.startsWith(u"--"_s)) return nullptr;
  // "--data-dir=/x" loses its dashes and is cut at the first '=', leaving "data-dir". The name
  // must then match in full; abbreviations are not recognised.
  const QString name = arg.mid(2).section(u'=', 0, 0);
  for (const Option& o : kOptions)
    if (name == QLatin1StringView(o.name)) return &o;
  return nullptr;
}

// Qt's own options, which the window's application object takes: those that take a value.
constexpr const char* kQtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "session", "style", "stylesheet", "display", "geometry", "title", "name",
    "visual", "ncols", "fn", "font", "bg", "background", "fg", "foreground", "btn", "button"};
constexpr const char* kQtOptionsAlone[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "cmap",
                                           "testability", "qmljsdebugger"};

// Whether `arg` is one of Qt's options ("-style fusion", "-style=fusion", "--style fusion");
// `takesValue` tells whether the next argument is its value.
bool IsQtOption(const QString& arg, bool* takesValue) {
  if (!arg.startsWith(u'-')) return false;
  const QString name = arg.mid(arg.startsWith(u"--"_s) ? 2 : 1).section(u'=', 0, 0);
  for (const char* o : kQtOptionsWithValue)
    if (name == QLatin1StringView(o)) {
      *takesValue = !arg.contains(u'=');
      return true;
    }
  for (const char* o : kQtOptionsAlone)
    if (name == QLatin1StringView(o)) {
      *takesValue = false;
      return true;
    }
  return false;
}

// Whether the window could be shown: the platform Qt would use (-platform, QT_QPA_PLATFORM,
// else X11) needs its display; without one Qt would stop the program with a core dump.
bool DisplayAvailable(const QString& platformArg) {
  QString platforms = platformArg;
  if (platforms.isEmpty()) platforms = qEnvironmentVariable("QT_QPA_PLATFORM");
  if (platforms.isEmpty()) return qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariable("DISPLAY").isEmpty();
  for (const QString& p : platforms.split(u';', Qt::SkipEmptyParts)) {
    const QString name = p.section(u':', 0, 0);
    if (name == u"xcb"_s) {
      if (!qEnvironmentVariable("DISPLAY").isEmpty()) return true;
    } else if (name.startsWith(u"wayland"_s)) {
      if (!qEnvironmentVariable("WAYLAND_DISPLAY").isEmpty()) return true;
    } else {
      return true;  // offscreen, vnc, eglfs, linuxfb...: no display variable to look at
    }
  }
  return false;
}

void Print(FILE* to, const QString& text) {
  // Written as UTF-8 whatever the locale, with a line end added only where the text has none.
  const QByteArray bytes = (text.endsWith(u'\n') ? text : text + u'\n').toUtf8();
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
  std::fflush(to);
}

int Fail(const QString& message) {
  Print(stderr, u"marlox: "_s + message);
  return 1;
}

// The window is to start: only when it can. The command line's application object goes
// first, for the window's own.
std::optional<int> WindowOrFail(const QString& platformArg, std::optional<QCoreApplication>& app) {
  if (DisplayAvailable(platformArg)) {
    app.reset();
    return std::nullopt;
  }
  return Fail(CommandLine::tr("для окна программы нужен дисплей, а его нет (не задана переменная DISPLAY). "
                              "Без окна работают --export-adif, --import-adif, --apply-qsl, --upload-lotw, --upload-eqsl, --upload-clublog, --lookup, --help и --version."));
}

// --apply-qsl: the file's confirmations applied to the journal, with a backup before a change.
int ApplyQslJob(const QString& path, const QString& unmatchedPath) {
  if (!FileExists(JournalFilePath()))
    return Fail(CommandLine::tr("нет журнала %1").arg(QDir::toNativeSeparators(JournalFilePath())));
  const QslApplyResult r = ApplyQslFile(path, UtcNow().date(), false, [] {
    const BackupOutcome backup = BackupIfChanged();
    if (!backup.ok)
      Print(stderr, CommandLine::tr("marlox: не удалось создать резервную копию в папке %1: %2").arg(backup.folder, backup.reason));
  });
  if (!r.ok) return Fail(r.error);
  if (!r.companionProblem.isEmpty()) Print(stderr, CommandLine::tr("marlox: файл-спутник не прочитан: %1").arg(r.companionProblem));
  Print(stdout, QslSummaryText(r.file, r.plan));
  if (!unmatchedPath.isEmpty()) {
    QFile out(unmatchedPath);
    const QByteArray bytes = QslUnmatchedAdi(r.file, r.plan, UtcNow());
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size() || !out.flush())
      return Fail(CommandLine::tr("Не могу записать файл %1: %2").arg(QDir::toNativeSeparators(unmatchedPath), out.errorString()));
  }
  return 0;
}

// --upload-lotw: the QSOs not yet sent handed to tqsl; marked sent when it accepted them.
int UploadLotwJob() {
  if (!FileExists(JournalFilePath()))
    return Fail(CommandLine::tr("нет журнала %1").arg(QDir::toNativeSeparators(JournalFilePath())));
  const LotwUploadResult r = UploadToLotw(QslSetting(QslService::Lotw, u"Location"_s), UtcNow().date(), u"tqsl"_s, [] {
    const BackupOutcome backup = BackupIfChanged();
    if (!backup.ok)
      Print(stderr, CommandLine::tr("marlox: не удалось создать резервную копию в папке %1: %2").arg(backup.folder, backup.reason));
  });
  if (!r.companionProblem.isEmpty()) Print(stderr, CommandLine::tr("marlox: файл-спутник не прочитан: %1").arg(r.companionProblem));
  if (!r.ok) return Fail(r.message);
  Print(stdout, r.message);
  return 0;
}

// --upload-eqsl: the QSOs not yet sent posted to eQSL with the login of [EQSL] User= and the
// password of the secret store (or of the standard input); marked sent for what eQSL took.
int UploadEqslJob(bool passwordFromStdin) {
  if (!FileExists(JournalFilePath()))
    return Fail(CommandLine::tr("нет журнала %1").arg(QDir::toNativeSeparators(JournalFilePath())));
  QslLogin login;
  login.user = QslSetting(QslService::Eqsl, u"User"_s);
  if (login.user.isEmpty()) return Fail(CommandLine::tr("eQSL: не задан логин ([EQSL] User= в options.ini); ничего не передано."));
  if (passwordFromStdin) {
    std::string line;
    if (std::getline(std::cin, line)) login.password = QString::fromUtf8(line.data(), qsizetype(line.size()));
    if (login.password.endsWith(u'\r')) login.password.chop(1);
  } else {
    QString reason;
    login.password = ReadQslSecret(QslService::Eqsl, login.user, 5000, &reason).value_or(QString());
    if (login.password.isEmpty())
      return Fail(CommandLine::tr("eQSL: нет пароля для %1 в хранилище паролей (%2); дайте его через --password-stdin. Ничего не передано.")
                      .arg(login.user, reason));
  }
  if (login.password.isEmpty()) return Fail(CommandLine::tr("eQSL: пустой пароль; ничего не передано."));
  EqslUploadOptions options;
  options.url = EqslUploadUrl();
  options.beforeChange = [] {
    const BackupOutcome backup = BackupIfChanged();
    if (!backup.ok)
      Print(stderr, CommandLine::tr("marlox: не удалось создать резервную копию в папке %1: %2").arg(backup.folder, backup.reason));
  };
  const EqslUploadResult r = UploadToEqsl(login, UtcNow().date(), options);
  login.password.fill(u'\0');
  if (!r.companionProblem.isEmpty()) Print(stderr, CommandLine::tr("marlox: файл-спутник не прочитан: %1").arg(r.companionProblem));
  if (!r.ok) return Fail(r.message);
  Print(stdout, r.message);
  return 0;
}

// --upload-clublog: the QSOs not yet sent to Club Log, each marked when it was accepted.
int UploadClublogJob(bool secretsFromStdin) {
  if (!FileExists(JournalFilePath()))
    return Fail(CommandLine::tr("нет журнала %1").arg(QDir::toNativeSeparators(JournalFilePath())));
  return RunClublogUpload(secretsFromStdin, [] {
    const BackupOutcome backup = BackupIfChanged();
    if (!backup.ok)
      Print(stderr, CommandLine::tr("marlox: не удалось создать резервную копию в папке %1: %2").arg(backup.folder, backup.reason));
  });
}

}  // namespace

QString UserDataDir() {
  // GenericDataLocation is $XDG_DATA_HOME, or ~/.local/share without it.
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/marlox"_s;
}

std::optional<int> RunCommandLine(int argc, char** argv) {
  // Our own options and their values; Qt's own belong to it when the window starts; anything
  // else is a mistake.
  QStringList ours{u"marlox"_s};
  QString unknown, platformArg;
  bool any = false;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    const Option* o = OptionOf(arg);
    bool qtValue = false;
    if (!o) {
      if (!IsQtOption(arg, &qtValue)) {
        if (unknown.isEmpty()) unknown = arg;
        continue;
      }
      const bool platform = arg.section(u'=', 0, 0).endsWith(u"platform"_s);
      if (platform && arg.contains(u'=')) platformArg = arg.section(u'=', 1);
      if (qtValue && i + 1 < argc) {
        const QString value = QString::fromLocal8Bit(argv[++i]);
        if (platform) platformArg = value;
      }
      continue;
    }
    any = true;
    ours << arg;
    if (o->takesValue && !arg.contains(u'=') && i + 1 < argc) ours << QString::fromLocal8Bit(argv[++i]);
  }

  // A plain start of the window needs nothing of what follows.
  if (!any && unknown.isEmpty() && DisplayAvailable(platformArg)) return std::nullopt;
  // The command line speaks the interface's language, and a translation needs an application
  // object; the jobs run under it too.
  std::optional<QCoreApplication> app;
  app.emplace(argc, argv);
  InstallLanguageOf(QDir::currentPath());

  QCommandLineParser parser;
  parser.setApplicationDescription(CommandLine::tr("Marlox: аппаратный журнал и управление трансивером FT-840."));
  const QCommandLineOption exportOpt(u"export-adif"_s, CommandLine::tr("Записать журнал в ФАЙЛ ADIF (ADX, если имя кончается на .adx)."), CommandLine::tr("ФАЙЛ"));
  const QCommandLineOption asciiOpt(u"ascii"_s, CommandLine::tr("С --export-adif: только ASCII, кириллица латиницей."));
  const QCommandLineOption importOpt(u"import-adif"_s, CommandLine::tr("Добавить в журнал QSO из ФАЙЛА ADIF (ADI или ADX)."), CommandLine::tr("ФАЙЛ"));
  const QCommandLineOption dupOpt(u"allow-duplicates"_s, CommandLine::tr("С --import-adif: добавлять и дубликаты."));
  const QCommandLineOption dirOpt(u"data-dir"_s, CommandLine::tr("Папка с Data/ (по умолчанию текущая)."), CommandLine::tr("ПАПКА"));
  const QCommandLineOption userOpt(u"user-data"_s, CommandLine::tr("Папка данных пользователя: $XDG_DATA_HOME/marlox (~/.local/share/marlox), создаётся при первом запуске."));
  const QCommandLineOption qslOpt(u"apply-qsl"_s, CommandLine::tr("Применить к журналу подтверждения из ФАЙЛА: отчёт LoTW (lotwreport.adi) или входящие eQSL."), CommandLine::tr("ФАЙЛ"));
  const QCommandLineOption unmatchedOpt(u"qsl-unmatched"_s, CommandLine::tr("С --apply-qsl: записать подтверждения, не найденные в журнале, в ФАЙЛ ADIF."), CommandLine::tr("ФАЙЛ"));
  const QCommandLineOption lotwOpt(u"upload-lotw"_s, CommandLine::tr("Передать в LoTW через TQSL (tqsl) QSO, ещё не отправленные или изменённые после отправки; место станции TQSL берётся из [LOTW] Location=."));
  const QCommandLineOption eqslOpt(u"upload-eqsl"_s, CommandLine::tr("Передать в eQSL QSO, ещё не отправленные или изменённые после отправки; логин берётся из [EQSL] User=, пароль из хранилища паролей (или --password-stdin)."));
  const QCommandLineOption clublogOpt(u"upload-clublog"_s, CommandLine::tr("Передать в Club Log QSO, ещё не отправленные туда; настройки из [CLUBLOG], пароль приложения и ключ API из хранилища паролей, --password-stdin (две строки) или с терминала."));
  const QCommandLineOption versionOpt(u"version"_s, CommandLine::tr("Показать версию."));
  const QCommandLineOption helpOpt(QStringList{u"h"_s, u"help"_s}, CommandLine::tr("Показать эту справку."));
  const QCommandLineOption lookupOpt(u"lookup"_s, CommandLine::tr("Найти ПОЗЫВНОЙ в справочнике (QRZ.com, HamQTH)."), CommandLine::tr("ПОЗЫВНОЙ"));
  const QCommandLineOption passwordOpt(u"password-stdin"_s, CommandLine::tr("С --lookup, --upload-eqsl или --upload-clublog: пароль (справочника, eQSL; для Club Log две строки: пароль приложения и ключ API) со стандартного ввода."));
  for (const QCommandLineOption& o : {exportOpt, asciiOpt, importOpt, dupOpt, qslOpt, unmatchedOpt, lotwOpt, eqslOpt, clublogOpt, dirOpt, userOpt,
                                      versionOpt, helpOpt, lookupOpt, passwordOpt})
    parser.addOption(o);
  // Without an application object the parser cannot name the program.
  auto usage = [&parser] {
    QString help = parser.helpText();
    help.replace(0, help.indexOf(u'\n'), CommandLine::tr("Использование: marlox [параметры]"));
    return help.replace(u"Options:"_s, CommandLine::tr("Параметры:"));
  };
  if (!unknown.isEmpty()) {
    Print(stderr, CommandLine::tr("marlox: неизвестный параметр: %1\n\n%2").arg(unknown, usage()));
    return 2;
  }
  if (!any) return WindowOrFail(platformArg, app);
  if (!parser.parse(ours)) return Fail(parser.errorText());

  if (parser.isSet(helpOpt)) {
    Print(stdout, usage());
    return 0;
  }
  if (parser.isSet(versionOpt)) {
    Print(stdout, u"Marlox %1"_s.arg(QLatin1StringView(kProgramVersion)));
    return 0;
  }
  const bool exporting = parser.isSet(exportOpt), importing = parser.isSet(importOpt);
  const bool applyingQsl = parser.isSet(qslOpt), uploadingLotw = parser.isSet(lotwOpt), uploadingEqsl = parser.isSet(eqslOpt);
  const bool uploadingClublog = parser.isSet(clublogOpt);
  if (int(exporting) + int(importing) + int(applyingQsl) + int(uploadingLotw) + int(uploadingEqsl) + int(uploadingClublog) > 1)
    return Fail(CommandLine::tr("--export-adif, --import-adif, --apply-qsl, --upload-lotw, --upload-eqsl и --upload-clublog нельзя давать вместе."));
  if (parser.isSet(unmatchedOpt) && !applyingQsl) return Fail(CommandLine::tr("--qsl-unmatched действует только с --apply-qsl."));
  if (parser.isSet(asciiOpt) && !exporting) return Fail(CommandLine::tr("--ascii действует только с --export-adif."));
  if (parser.isSet(dupOpt) && !importing) return Fail(CommandLine::tr("--allow-duplicates действует только с --import-adif."));

  // File names are the caller's, taken before --data-dir moves to another folder.
  const QString exportPath = QFileInfo(parser.value(exportOpt)).absoluteFilePath();
  const QString importPath = QFileInfo(parser.value(importOpt)).absoluteFilePath();
  const QString qslPath = QFileInfo(parser.value(qslOpt)).absoluteFilePath();
  const QString unmatchedPath =
      parser.isSet(unmatchedOpt) ? QFileInfo(parser.value(unmatchedOpt)).absoluteFilePath() : QString();
  if (parser.isSet(dirOpt) && parser.isSet(userOpt))
    return Fail(CommandLine::tr("--data-dir и --user-data нельзя давать вместе."));
  if (parser.isSet(userOpt)) {
    // The desktop entry's folder: one fixed place per user, made on the first start.
    const QString dir = UserDataDir();
    if (!QDir().mkpath(dir) || !QDir::setCurrent(dir))
      return Fail(CommandLine::tr("не могу создать папку %1").arg(QDir::toNativeSeparators(dir)));
  }
  if (parser.isSet(dirOpt) && !QDir::setCurrent(parser.value(dirOpt)))
    return Fail(CommandLine::tr("нет такой папки: %1").arg(QDir::toNativeSeparators(parser.value(dirOpt))));
  if (parser.isSet(passwordOpt) && !parser.isSet(lookupOpt) && !uploadingEqsl && !uploadingClublog)
    return Fail(CommandLine::tr("--password-stdin действует только с --lookup, --upload-eqsl и --upload-clublog."));
  if (parser.isSet(lookupOpt)) {
    if (exporting || importing || applyingQsl || uploadingLotw || uploadingEqsl || uploadingClublog)
      return Fail(CommandLine::tr("--lookup нельзя давать вместе с --export-adif, --import-adif, --apply-qsl, --upload-lotw, --upload-eqsl и --upload-clublog."));
    AppDir = QDir::currentPath();
    InstallLanguageOf(AppDir);
    return RunCallbookLookup(parser.value(lookupOpt), parser.isSet(passwordOpt));
  }
  if (!exporting && !importing && !applyingQsl && !uploadingLotw && !uploadingEqsl && !uploadingClublog) return WindowOrFail(platformArg, app);  // the window, in that folder

  // The work needs no window and no display; its messages are in the data folder's language.
  AppDir = QDir::currentPath();
  InstallLanguageOf(AppDir);
  // A change of the journal and its companion that a crash cut short is finished or undone
  // before the job reads or writes anything.
  if (const QString problem = RecoverFileUnit(); !problem.isEmpty())
    return Fail(CommandLine::tr("Не могу завершить прерванное изменение журнала: %1").arg(problem));
  if (applyingQsl) return ApplyQslJob(qslPath, unmatchedPath);
  if (uploadingLotw) return UploadLotwJob();
  if (uploadingEqsl) return UploadEqslJob(parser.isSet(passwordOpt));
  if (uploadingClublog) return UploadClublogJob(parser.isSet(passwordOpt));
  if (exporting) {
    AdifExportOptions options;
    options.asciiOnly = parser.isSet(asciiOpt);
    options.countries = LoadCountryFile().table;  // blank countries when the list is missing
    const AdifExportResult r = ExportAdif(exportPath, options);
    if (!r.ok) return Fail(r.error);
    Print(stdout, ExportSummaryText(r.summary));
    return 0;
  }
  // A file that is no log of QSOs changes nothing, and needs no backup.
  QString unreadable;
  const AdifFileKind kind = InspectAdifFile(importPath, &unreadable);
  if (!unreadable.isEmpty()) return Fail(unreadable);
  if (kind == AdifFileKind::NoQsos) {
    Print(stdout, AdifKindText(kind, importPath));
    return 0;
  }
  if (kind == AdifFileKind::LotwReport || kind == AdifFileKind::EqslInbox)
    return Fail(CommandLine::tr("%1 Подтверждения из него вносит в журнал: marlox --apply-qsl %2")
                    .arg(AdifKindText(kind, importPath), QDir::toNativeSeparators(importPath)));
  if (kind != AdifFileKind::Log) return Fail(AdifKindText(kind, importPath));
  // A new data directory gets its Data folder and an empty journal, as the window makes them
  // at its first start.
  if (!FileExists(JournalFilePath())) {
    const QString data = AppPath(u"/Data"_s);
    if (!QDir(data).exists() && !QDir().mkdir(data))
      return Fail(CommandLine::tr("Не могу создать папку %1: %2").arg(QDir::toNativeSeparators(data), ErrnoText(errno)));
    if (CreateJournal() != JournalFailure::None)
      return Fail(JournalFailureText(JournalFailure::J4) + u"\n"_s +
                  QDir::toNativeSeparators(JournalFilePath()) + u": "_s + ErrnoText(errno));
  }
  AdifImportOptions options;
  options.allowDuplicates = parser.isSet(dupOpt);
  // The files as they were, just before the import changes them; a backup that fails is
  // reported, the import goes on.
  options.beforeChange = [] {
    const BackupOutcome backup = BackupIfChanged();
    if (!backup.ok)
      Print(stderr, CommandLine::tr("marlox: не удалось создать резервную копию в папке %1: %2").arg(backup.folder, backup.reason));
  };
  const AdifImportResult r = ImportAdif(importPath, options);
  if (!r.ok) return Fail(r.error);
  Print(stdout, ImportSummaryText(r.summary));
  return 0;
}
