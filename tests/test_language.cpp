// The interface language: which one a setting and a locale give, the options dialog's choice,
// the windows under each language (English: no Cyrillic left, every text fits; Russian: every
// text as it was before there was a choice), the help page, and the command line's --help in both.
#include "app/Forms.h"
#include "app/LanguagePage.h"
#include "app/TfrmOptions.h"
#include "fixtures/TempAppDir.h"
#include "freqdb/FreqFile.h"
#include "platform/Language.h"
#include "platform/ProfileFile.h"
#include "platform/Settings.h"
#include "ui/HelpWindow.h"
#include "ui/QtTranslations.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

bool HasCyrillic(QStringView text) {
  for (QChar c : text)
    if (c.unicode() >= 0x400 && c.unicode() <= 0x4ff) return true;
  return false;
}

// "frmMain/Panel1/btnCAT (QToolButton)": where a text stands.
QString PathOf(const QObject* o) {
  QStringList names;
  for (const QObject* p = o; p; p = p->parent())
    names.prepend(p->objectName().isEmpty() ? QLatin1String(p->metaObject()->className()) : p->objectName());
  return names.join(u'/') + u" ("_s + QLatin1String(o->metaObject()->className()) + u')';
}

// Every text a user can read on `o` itself (not its children).
QStringList TextsOf(const QObject* o) {
  QStringList texts;
  if (const auto* w = qobject_cast<const QWidget*>(o))
    texts << w->windowTitle() << w->toolTip() << w->statusTip() << w->whatsThis()
          << w->property("hint").toString();
  if (const auto* l = qobject_cast<const QLabel*>(o)) texts << l->text();
  if (const auto* b = qobject_cast<const QAbstractButton*>(o)) texts << b->text();
  if (const auto* g = qobject_cast<const QGroupBox*>(o)) texts << g->title();
  if (const auto* e = qobject_cast<const QLineEdit*>(o)) texts << e->placeholderText();
  if (const auto* m = qobject_cast<const QMenu*>(o)) texts << m->title();
  if (const auto* c = qobject_cast<const QComboBox*>(o))
    for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
  if (const auto* t = qobject_cast<const QTabWidget*>(o))
    for (int i = 0; i < t->count(); ++i) texts << t->tabText(i) << t->tabToolTip(i);
  if (const auto* v = qobject_cast<const QAbstractItemView*>(o); v && v->model())
    for (int c = 0; c < v->model()->columnCount(); ++c)
      texts << v->model()->headerData(c, Qt::Horizontal).toString();
  if (const auto* a = qobject_cast<const QAction*>(o))
    texts << a->text() << a->statusTip() << a->toolTip() << a->iconText();
  texts.removeAll(QString());
  return texts;
}

// "path: text" for every text of the program's windows, in the order of the objects.
QStringList WalkTexts() {
  QStringList lines;
  QSet<const QObject*> seen;  // a dialog is a top-level window and a child of the main window
  QList<QWidget*> tops = QApplication::topLevelWidgets();
  std::sort(tops.begin(), tops.end(), [](QWidget* a, QWidget* b) { return PathOf(a) < PathOf(b); });
  for (QWidget* top : tops) {
    QList<const QObject*> all{top};
    for (const QObject* o : top->findChildren<QObject*>()) all << o;
    for (const QObject* o : all) {
      if (seen.contains(o)) continue;
      seen.insert(o);
      for (const QString& text : TextsOf(o)) lines << PathOf(o) + u": "_s + text;
    }
  }
  return lines;
}

// The windows of a start in a fresh folder, the options dialog filled as its showing fills it.
struct Windows {
  TempAppDir dir{TempAppDir::WithEmptyJournal};
  bool ok = false;
  Windows() {
    QFile freq(FreqFilePath());  // an empty frequency database: no question at start
    if (!freq.open(QIODevice::WriteOnly)) return;
    freq.close();
    ok = CreateForms();
    if (ok) frmOptions->FormShow();
  }
  ~Windows() {
    if (ok) DestroyForms();
  }
};

void RemoveTranslators() {
  for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
    QCoreApplication::removeTranslator(t);
    delete t;
  }
}

// The text of `w` that does not fit the room it has, or an empty string. Labels and buttons
// placed at a fixed size cut a longer text off without a word.
QString CutText(QWidget* w) {
  const QFontMetrics fm(w->font());
  auto wide = [&](const QString& text) {
    int widest = 0;
    for (const QString& line : QString(text).remove(u'&').split(u'\n')) widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
  };
  if (auto* l = qobject_cast<QLabel*>(w)) {
    if (l->text().isEmpty() || l->wordWrap() || !l->pixmap().isNull()) return {};
    QString plain = l->text();
    if (Qt::mightBeRichText(plain)) {
      QTextDocument doc;
      doc.setHtml(plain);
      plain = doc.toPlainText();
    }
    if (wide(plain) > l->contentsRect().width() + 1) return l->text();
    return {};
  }
  if (auto* b = qobject_cast<QPushButton*>(w)) {
    if (b->text().isEmpty()) return {};
    const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
    if (wide(b->text()) + icon + 6 > b->width()) return b->text();
    return {};
  }
  if (auto* c = qobject_cast<QCheckBox*>(w)) {
    if (c->text().isEmpty()) return {};
    if (c->sizeHint().width() > c->width()) return c->text();
    return {};
  }
  if (auto* v = qobject_cast<QHeaderView*>(w); v && v->model() && v->orientation() == Qt::Horizontal) {
    QStringList cut;
    for (int i = 0; i < v->count(); ++i) {
      const QString title = v->model()->headerData(i, Qt::Horizontal).toString();
      if (!v->isSectionHidden(i) && wide(title) > v->sectionSize(i)) cut << title;
    }
    return cut.join(u", "_s);
  }
  if (auto* t = qobject_cast<QTabWidget*>(w)) {
    // Every page's title in view, without the scroll arrows.
    const int wanted = t->tabBar()->sizeHint().width();
    if (wanted > t->width()) return u"%1 px of page titles in %2 px"_s.arg(wanted).arg(t->width());
    return {};
  }
  if (auto* g = qobject_cast<QGroupBox*>(w)) {
    if (g->title().isEmpty()) return {};
    if (wide(g->title()) + 16 > g->width()) return g->title();
    return {};
  }
  return {};
}

// The text of `w` when it runs into a sibling or past its parent's edge.
QString CrowdedText(QWidget* w) {
  QString text;
  if (auto* l = qobject_cast<QLabel*>(w); l && l->pixmap().isNull()) text = l->text();
  if (auto* b = qobject_cast<QAbstractButton*>(w); b && !qobject_cast<QToolButton*>(w)) text = b->text();
  if (text.isEmpty() || !w->parentWidget() || w->isWindow()) return {};
  // The front panel is the radio's face: its legends are the radio's own, in every language.
  for (const QWidget* p = w; p; p = p->parentWidget())
    if (p->objectName() == u"TRXControlPanel"_s) return {};
  const QRect r = w->geometry();
  if (!w->parentWidget()->rect().contains(r)) return text + u" (past the edge)"_s;
  for (QObject* o : w->parentWidget()->children()) {
    auto* sibling = qobject_cast<QWidget*>(o);
    if (!sibling || sibling == w || !sibling->isVisible() || sibling->isWindow()) continue;
    if (r.intersects(sibling->geometry())) return text + u" (over "_s + sibling->objectName() + u')';
  }
  return {};
}

// With MARLOX_SHOTS=DIR the windows are saved there as PNG pictures too, to look at.
void Shoot(QWidget* w, const QString& suffix) {
  const QString dir = qEnvironmentVariable("MARLOX_SHOTS");
  if (dir.isEmpty()) return;
  w->grab().save(u"%1/%2-%3.png"_s.arg(dir, w->objectName(), suffix));
}

// Every text of the shown windows that is cut off, "path: text".
QStringList CutTexts(const QString& language) {
  QStringList cut;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (qobject_cast<QMenu*>(top)) continue;
    top->show();
    // Each page of a tab widget is laid out when it is shown.
    for (QTabWidget* tabs : top->findChildren<QTabWidget*>())
      for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QCoreApplication::processEvents();
        Shoot(top, language + QString::number(i));
        for (QWidget* w : tabs->widget(i)->findChildren<QWidget*>())
          if (w->isVisible())
            for (const QString& text : {CutText(w), CrowdedText(w)})
              if (!text.isEmpty()) cut << PathOf(w) + u": "_s + text;
      }
    QCoreApplication::processEvents();
    Shoot(top, language);
    for (QWidget* w : top->findChildren<QWidget*>()) {
      if (!w->isVisible()) continue;
      for (const QString& text : {CutText(w), CrowdedText(w)})
        if (!text.isEmpty()) cut << PathOf(w) + u": "_s + text;
    }
    top->hide();
  }
  cut.removeDuplicates();
  return cut;
}

// The program run with `args` in `cwd` under the locale `lang`, without a display; the exit code.
int RunMarlox(const QStringList& args, const QString& cwd, const QString& lang, QString* out, QString* err) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.remove("LC_MESSAGES");
  env.remove("LANG");
  env.insert("LC_ALL", lang);
  env.insert("QT_QPA_PLATFORM", "xcb");
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(cwd);
  p.start(QStringLiteral(MARLOX_PATH), args);
  if (!p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished();
    return -2;
  }
  *out = QString::fromUtf8(p.readAllStandardOutput());
  *err = QString::fromUtf8(p.readAllStandardError());
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(f.write(bytes), bytes.size());
}

}  // namespace

class TestLanguage : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { RemoveTranslators(); }

  void languageFor_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("english");
    // Absent or "auto": the locale decides.
    QTest::newRow("ru locale") << "" << "ru_RU.UTF-8" << false;
    QTest::newRow("uk locale") << "" << "uk_UA.UTF-8" << false;
    QTest::newRow("be locale") << "" << "be_BY@latin" << false;
    QTest::newRow("C") << "" << "C" << false;
    QTest::newRow("C.UTF-8") << "" << "C.UTF-8" << false;
    QTest::newRow("POSIX") << "" << "POSIX" << false;
    QTest::newRow("no locale") << "" << "" << false;
    QTest::newRow("en locale") << "" << "en_US.UTF-8" << true;
    QTest::newRow("de locale") << "" << "de_DE@euro" << true;
    QTest::newRow("ja locale") << "auto" << "ja_JP" << true;
    QTest::newRow("auto ru") << "auto" << "ru_UA" << false;
    QTest::newRow("rus is not ru") << "" << "rus" << true;
    // A choice wins over the locale.
    QTest::newRow("en under ru") << "en" << "ru_RU.UTF-8" << true;
    QTest::newRow("en under C") << "en" << "C" << true;
    QTest::newRow("ru under en") << "ru" << "en_GB.UTF-8" << false;
    QTest::newRow("case and blanks") << " EN " << "ru_RU" << true;
    QTest::newRow("unknown is auto") << "fr" << "ru_RU" << false;
    QTest::newRow("unknown is auto, en") << "fr" << "en_US" << true;
  }
  void languageFor() {
    QFETCH(QString, setting);
    QFETCH(QString, locale);
    QFETCH(bool, english);
    QCOMPARE(LanguageFor(setting, locale) == UiLanguage::English, english);
  }

  void messagesLocale() {
    const QByteArray all = qgetenv("LC_ALL"), messages = qgetenv("LC_MESSAGES"), lang = qgetenv("LANG");
    const auto restore = qScopeGuard([&] {
      for (const auto& [name, value] : {std::pair{"LC_ALL", all}, {"LC_MESSAGES", messages}, {"LANG", lang}})
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
    });
    qputenv("LC_ALL", "");
    qputenv("LC_MESSAGES", "de_DE");
    qputenv("LANG", "ru_RU.UTF-8");
    QCOMPARE(MessagesLocaleName(), u"de_DE"_s);
    qputenv("LC_ALL", "uk_UA");
    QCOMPARE(MessagesLocaleName(), u"uk_UA"_s);
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    QCOMPARE(MessagesLocaleName(), u"ru_RU.UTF-8"_s);
    qunsetenv("LANG");
    QCOMPARE(MessagesLocaleName(), QString());
  }

  // The choice is written only once made, and shows again at the next showing.
  void optionsChoice() {
    TempAppDir dir;
    const QByteArray before = "[CAT]\r\nComPort=/dev/ttyS0\r\n";
    WriteFile(OptionsIniPath(), before);
    TfrmOptions options;
    auto* box = options.findChild<QComboBox*>(u"cmbLanguage"_s);
    auto* save = options.findChild<QPushButton*>(u"btnOk"_s);
    QVERIFY(box && save);
    QVERIFY(options.findChild<QLabel*>(u"LabLanguageNote"_s)->text().contains(u"при следующем запуске"_s));
    options.FormShow();
    QCOMPARE(box->currentData().toString(), u"auto"_s);
    QVERIFY(!save->isEnabled());
    // Saving another setting leaves the language out of the file.
    options.findChild<QSpinBox*>(u"TRXOp2"_s)->setValue(3);
    QVERIFY(save->isEnabled());
    save->click();
    QCOMPARE(ProfileFile(OptionsIniPath()).ReadString(kIniSectionInterface, kIniKeyLanguage, u"absent"_s), u"absent"_s);

    struct Step {
      const char* choose;
      const char* written;
    };
    for (const Step& s : {Step{"en", "en"}, Step{"ru", "ru"}, Step{"auto", "auto"}}) {
      options.FormShow();
      box->setCurrentIndex(box->findData(QString::fromLatin1(s.choose)));
      QVERIFY(save->isEnabled());
      save->click();
      QCOMPARE(ProfileFile(OptionsIniPath()).ReadString(kIniSectionInterface, kIniKeyLanguage, QString()),
               QString::fromLatin1(s.written));
      options.FormShow();
      QCOMPARE(box->currentData().toString(), QString::fromLatin1(s.choose));
      QCOMPARE(LanguageSetting(dir.path()), QString::fromLatin1(s.written));
    }
    // A value the dialog does not know shows as "as the system", and stays as written until
    // another choice is made.
    WriteFile(OptionsIniPath(), before + "[INTERFACE]\r\nLanguage=xx\r\n");
    options.FormShow();
    QCOMPARE(box->currentData().toString(), u"auto"_s);
    options.findChild<QSpinBox*>(u"TRXOp2"_s)->setValue(4);
    save->click();
    QCOMPARE(LanguageSetting(dir.path()), u"xx"_s);
  }

  // Under English no window keeps a Russian text; under Russian every text is what the program
  // showed before it had a choice (its own texts, Qt's in Russian).
  void windowsUnderEachLanguage() {
    QStringList before;
    {
      QVERIFY(InstallQtRussian(qApp));
      Windows w;
      QVERIFY(w.ok);
      before = WalkTexts();
      RemoveTranslators();
    }
    QVERIFY2(before.size() > 150, qPrintable(QString::number(before.size())));
    int russian = 0;
    for (const QString& line : before) russian += HasCyrillic(line.section(u": "_s, 1)) ? 1 : 0;

    QVERIFY(InstallLanguage(UiLanguage::Russian));
    {
      Windows w;
      QVERIFY(w.ok);
      const QStringList ru = WalkTexts();
      QCOMPARE(ru.size(), before.size());
      for (int i = 0; i < ru.size(); ++i) QCOMPARE(ru[i], before[i]);
    }

    QVERIFY(InstallLanguage(UiLanguage::English));
    {
      Windows w;
      QVERIFY(w.ok);
      const QStringList en = WalkTexts();
      QStringList left;
      for (const QString& line : en)
        if (HasCyrillic(line)) left << line;
      for (const QString& line : left) qWarning().noquote() << "Russian under English:" << line;
      QVERIFY2(left.isEmpty(), qPrintable(QString::number(left.size())));
      // The walk saw the same texts, more than 150 of them Russian under Russian.
      QCOMPARE(en.size(), before.size());
      QVERIFY2(russian > 150, qPrintable(QString::number(russian)));
    }
  }

  // Every English text fits its label, button or frame; so do the Russian ones.
  void textsFit_data() {
    QTest::addColumn<bool>("english");
    QTest::newRow("en") << true;
    QTest::newRow("ru") << false;
  }
  void textsFit() {
    QFETCH(bool, english);
    QVERIFY(InstallLanguage(english ? UiLanguage::English : UiLanguage::Russian));
    Windows w;
    QVERIFY(w.ok);
    const QStringList cut = CutTexts(english ? u"en"_s : u"ru"_s);
    for (const QString& line : cut) qWarning().noquote() << "cut off:" << line;
    QVERIFY2(cut.isEmpty(), qPrintable(QString::number(cut.size())));
  }

  // The help page in the interface's language.
  void helpPage() {
    for (bool english : {false, true}) {
      QVERIFY(InstallLanguage(english ? UiLanguage::English : UiLanguage::Russian));
      ShowHelp(u"Marlox.hlp"_s, 0);
      auto* help = qobject_cast<QTextBrowser*>(HelpWindow());
      QVERIFY(help);
      const QString text = help->toPlainText();
      QVERIFY2(text.contains(english ? u"Connecting the transceiver"_s : u"Подключение трансивера"_s), qPrintable(text));
      QCOMPARE(HasCyrillic(text), !english);
      QCOMPARE(HasCyrillic(help->windowTitle()), !english);
      help->close();
      QCoreApplication::processEvents();
      RemoveTranslators();
    }
  }

  // --help and a message of the command line in each language, by the locale or options.ini.
  void commandLine_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("english");
    QTest::newRow("C") << "C.UTF-8" << QByteArray() << false;
    QTest::newRow("ru_RU") << "ru_RU.UTF-8" << QByteArray() << false;
    QTest::newRow("en_US") << "en_US.UTF-8" << QByteArray() << true;
    QTest::newRow("de_DE") << "de_DE.UTF-8" << QByteArray() << true;
    QTest::newRow("en in options.ini") << "ru_RU.UTF-8" << QByteArray("[INTERFACE]\r\nLanguage=en\r\n") << true;
    QTest::newRow("ru in options.ini") << "en_US.UTF-8" << QByteArray("[INTERFACE]\r\nLanguage=ru\r\n") << false;
  }
  void commandLine() {
    QFETCH(QString, locale);
    QFETCH(QByteArray, ini);
    QFETCH(bool, english);
    QTemporaryDir dir;
    if (!ini.isEmpty()) WriteFile(dir.path() + u"/options.ini"_s, ini);
    QString out, err;
    QCOMPARE(RunMarlox({u"--help"_s}, dir.path(), locale, &out, &err), 0);
    for (const char* option : {"--export-adif", "--import-adif", "--ascii", "--allow-duplicates",
                               "--data-dir", "--user-data", "--version", "--help"})
      QVERIFY2(out.contains(QLatin1String(option)), option);
    if (english) {
      QVERIFY2(!HasCyrillic(out), qPrintable(out));
      QVERIFY2(out.startsWith(u"Usage: marlox"_s), qPrintable(out));
    } else {
      QVERIFY2(out.startsWith(u"Использование: marlox [параметры]"_s), qPrintable(out));
      QVERIFY(out.contains(u"Параметры:"_s));
    }
    // A mistake, said in the same language.
    QCOMPARE(RunMarlox({u"--export-adif"_s, u"a.adi"_s, u"--import-adif"_s, u"b.adi"_s}, dir.path(), locale,
                       &out, &err), 1);
    QVERIFY2(err.startsWith(u"marlox: --export-adif"_s), qPrintable(err));
    QCOMPARE(HasCyrillic(err), !english);
  }
};

QTEST_MAIN(TestLanguage)
#include "test_language.moc"
