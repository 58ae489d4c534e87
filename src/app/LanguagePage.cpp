#include "app/LanguagePage.h"

#include "platform/Language.h"
#include "platform/Settings.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QTabWidget>

LanguagePage::LanguagePage(QTabWidget* pages, std::function<void()> changed) : QObject(pages) {
  page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheetInterface"));
  pages->addTab(page, tr("Интерфейс"));
  auto* form = new QFormLayout(page);
  cmbLanguage = new QComboBox(page);
  cmbLanguage->setObjectName(QStringLiteral("cmbLanguage"));
  cmbLanguage->addItem(tr("Как в системе"), kLanguageAuto);
  cmbLanguage->addItem(tr("Русский"), kLanguageRussian);
  cmbLanguage->addItem(QStringLiteral("English"), kLanguageEnglish);
  form->addRow(tr("Язык интерфейса:"), cmbLanguage);
  LabLanguageNote = new QLabel(tr("Новый язык интерфейса вступит в силу при следующем запуске программы."), page);
  LabLanguageNote->setObjectName(QStringLiteral("LabLanguageNote"));
  LabLanguageNote->setWordWrap(true);
  form->addRow(LabLanguageNote);
  connect(cmbLanguage, &QComboBox::currentIndexChanged, this, [changed] {
    if (changed) changed();
  });
}

void LanguagePage::show(const ProfileFile& ini) {
  const QString chosen = ini.ReadString(kIniSectionInterface, kIniKeyLanguage, QString()).trimmed().toLower();
  const int index = cmbLanguage->findData(chosen);
  cmbLanguage->setCurrentIndex(index < 0 ? 0 : index);  // an unknown value counts as "auto"
  m_shown = cmbLanguage->currentIndex();
}

void LanguagePage::addEntries(QList<ProfileFile::Entry>& entries) const {
  const QString chosen = cmbLanguage->currentData().toString();
  // Unchanged: a file without the key stays without it, a value stays as written.
  if (cmbLanguage->currentIndex() == m_shown) return;
  entries.append({kIniSectionInterface, kIniKeyLanguage, chosen});
}
