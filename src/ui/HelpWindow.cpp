#include "ui/HelpWindow.h"

#include "platform/Language.h"
#include "ui/Resources.h"

#include <QApplication>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {
QPointer<QTextBrowser> g_help;
}

void ShowHelp(const QString& helpFile, int context) {
  Q_UNUSED(helpFile);  // the help travels inside the program; the name only identifies it
  EnsureResources();
  // A help window opened from a modal dialog must belong to that dialog, or the dialog's
  // modality would block it.
  QWidget* owner = QApplication::activeModalWidget();
  if (g_help && g_help->parentWidget() != owner) {
    delete g_help;
  }
  if (!g_help) {
    g_help = new QTextBrowser(owner);
    g_help->setWindowFlags(Qt::Window);
    g_help->setAttribute(Qt::WA_DeleteOnClose);
    g_help->setObjectName("HelpWindow");
    g_help->setWindowTitle(QCoreApplication::translate("HelpWindow", "Справка - Marlox FT-840"));
    g_help->setOpenExternalLinks(true);
    g_help->resize(560, 480);
  }
  g_help->setSource(QUrl(CurrentLanguage() == UiLanguage::English ? QStringLiteral("qrc:/help/index_en.html")
                                                                   : QStringLiteral("qrc:/help/index.html")));
  if (context != 0) g_help->scrollToAnchor(QStringLiteral("ctx%1").arg(context));
  g_help->show();
  g_help->raise();
  g_help->activateWindow();
}

QWidget* HelpWindow() { return g_help; }
