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
  m_stored = ini.ReadString(kIniSectionInterface, kIniKeyLanguage, QString());
  const QString chosen = m_stored.trimmed().toLower();
  const int index = cmbLanguage->findData(chosen);
  cmbLanguage->setCurrentIndex(index < 0 ? 0 : index);  // an unknown value counts as "auto"
}

void LanguagePage::addEntries(QList<ProfileFile::Entry>& entries) const {
  const QString chosen = cmbLanguage->currentData().toString();
  if (m_stored.isEmpty() && chosen == kLanguageAuto) return;
  if (m_stored.trimmed().toLower() == chosen) return;  // unchanged: the line stays as written
  entries.append({kIniSectionInterface, kIniKeyLanguage, chosen});
}
