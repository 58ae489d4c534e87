#include "app/CommandLine.h"

#include "exchange/AdifExchange.h"
#include "dxcc/CountryFile.h"
#include "adif/AdifWriter.h"
#include "backup/Backup.h"
#include "store/JournalFile.h"
#include "platform/RecordFile.h"
#include "platform/AppDir.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

struct Option {
  const char* name;
  bool takesValue;
};
constexpr Option kOptions[] = {{"export-adif", true}, {"import-adif", true}, {"ascii", false},
                               {"allow-duplicates", false}, {"data-dir", true}, {"version", false},
                               {"help", false}, {"user-data", false}};

// The option an argument names ("--data-dir" or "--data-dir=/x"), or null.
const Option* OptionOf(const QString& arg) {
  if (arg == u"-h"_s) return &kOptions[6];
  if (!arg.startsWith(u"--"_s)) return nullptr;
  const QString name = arg.mid(2).section(u'=', 0, 0);
  for (const Option& o : kOptions)
    if (name == QLatin1StringView(o.name)) return &o;
  return nullptr;
}

void Print(FILE* to, const QString& text) {
  const QByteArray bytes = (text.endsWith(u'\n') ? text : text + u'\n').toUtf8();
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
  std::fflush(to);
}

int Fail(const QString& message) {
  Print(stderr, u"marlox: "_s + message);
  return 1;
}

}  // namespace

QString UserDataDir() {
  // GenericDataLocation is $XDG_DATA_HOME, or ~/.local/share without it.
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/marlox"_s;
}

std::optional<int> RunCommandLine(int argc, char** argv) {
  // Our own options and their values; the rest belongs to Qt when the window starts.
  QStringList ours{u"marlox"_s}, others;
  bool any = false;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    const Option* o = OptionOf(arg);
    if (!o) {
      others << arg;
      continue;
    }
    any = true;
    ours << arg;
    if (o->takesValue && !arg.contains(u'=') && i + 1 < argc) ours << QString::fromLocal8Bit(argv[++i]);
  }
  if (!any) return std::nullopt;

  QCommandLineParser parser;
  parser.setApplicationDescription(u"Marlox: аппаратный журнал и управление трансивером FT-840."_s);
  const QCommandLineOption exportOpt(u"export-adif"_s, u"Записать журнал в ФАЙЛ ADIF (ADX, если имя кончается на .adx)."_s, u"ФАЙЛ"_s);
  const QCommandLineOption asciiOpt(u"ascii"_s, u"С --export-adif: только ASCII, кириллица латиницей."_s);
  const QCommandLineOption importOpt(u"import-adif"_s, u"Добавить в журнал QSO из ФАЙЛА ADIF (ADI или ADX)."_s, u"ФАЙЛ"_s);
  const QCommandLineOption dupOpt(u"allow-duplicates"_s, u"С --import-adif: добавлять и дубликаты."_s);
  const QCommandLineOption dirOpt(u"data-dir"_s, u"Папка с Data/ (по умолчанию текущая)."_s, u"ПАПКА"_s);
  const QCommandLineOption userOpt(u"user-data"_s, u"Папка данных пользователя: $XDG_DATA_HOME/marlox (~/.local/share/marlox), создаётся при первом запуске."_s);
  const QCommandLineOption versionOpt(u"version"_s, u"Показать версию."_s);
  const QCommandLineOption helpOpt(QStringList{u"h"_s, u"help"_s}, u"Показать эту справку."_s);
  for (const QCommandLineOption& o : {exportOpt, asciiOpt, importOpt, dupOpt, dirOpt, userOpt, versionOpt, helpOpt})
    parser.addOption(o);
  if (!parser.parse(ours)) return Fail(parser.errorText());

  if (parser.isSet(helpOpt)) {
    // Without an application object the parser cannot name the program.
    QString help = parser.helpText();
    help.replace(0, help.indexOf(u'\n'), u"Использование: marlox [параметры]"_s);
    Print(stdout, help.replace(u"Options:"_s, u"Параметры:"_s));
    return 0;
  }
  if (parser.isSet(versionOpt)) {
    Print(stdout, u"Marlox %1"_s.arg(QLatin1StringView(kProgramVersion)));
    return 0;
  }
  const bool exporting = parser.isSet(exportOpt), importing = parser.isSet(importOpt);
  if (exporting && importing) return Fail(u"--export-adif и --import-adif нельзя давать вместе."_s);
  if (parser.isSet(asciiOpt) && !exporting) return Fail(u"--ascii действует только с --export-adif."_s);
  if (parser.isSet(dupOpt) && !importing) return Fail(u"--allow-duplicates действует только с --import-adif."_s);
  if ((exporting || importing) && !others.isEmpty())
    return Fail(u"неизвестный параметр: %1"_s.arg(others.first()));

  // File names are the caller's, taken before --data-dir moves to another folder.
  const QString exportPath = QFileInfo(parser.value(exportOpt)).absoluteFilePath();
  const QString importPath = QFileInfo(parser.value(importOpt)).absoluteFilePath();
  if (parser.isSet(dirOpt) && parser.isSet(userOpt))
    return Fail(u"--data-dir и --user-data нельзя давать вместе."_s);
  if (parser.isSet(userOpt)) {
    // The desktop entry's folder: one fixed place per user, made on the first start.
    const QString dir = UserDataDir();
    if (!QDir().mkpath(dir) || !QDir::setCurrent(dir))
      return Fail(u"не могу создать папку %1"_s.arg(QDir::toNativeSeparators(dir)));
  }
  if (parser.isSet(dirOpt) && !QDir::setCurrent(parser.value(dirOpt)))
    return Fail(u"нет такой папки: %1"_s.arg(QDir::toNativeSeparators(parser.value(dirOpt))));
  if (!exporting && !importing) return std::nullopt;  // the window, in that folder

  // The work needs no window and no display.
  QCoreApplication app(argc, argv);
  AppDir = QDir::currentPath();
  if (exporting) {
    AdifExportOptions options;
    options.asciiOnly = parser.isSet(asciiOpt);
    options.countries = LoadCountryFile().table;  // blank countries when the list is missing
    const AdifExportResult r = ExportAdif(exportPath, options);
    if (!r.ok) return Fail(r.error);
    Print(stdout, ExportSummaryText(r.summary));
    return 0;
  }
  // The files as they were before the import; a backup that fails is reported, the import
  // goes on.
  const BackupOutcome backup = FileExists(JournalFilePath()) ? MakeBackup() : BackupOutcome{};
  if (backup.ok)
    PruneBackups(BackupKeepSetting());
  else
    Print(stderr, u"marlox: не удалось создать резервную копию в папке %1: %2"_s.arg(backup.folder, backup.reason));
  const AdifImportResult r = ImportAdif(importPath, {parser.isSet(dupOpt)});
  if (!r.ok) return Fail(r.error);
  Print(stdout, ImportSummaryText(r.summary));
  return 0;
}
