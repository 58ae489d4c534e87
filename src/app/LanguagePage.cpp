/*
 * Offers the interface language as a combo box whose item data are the values stored in the
 * settings. show() selects the stored value and remembers its index; addEntries() later compares
 * against that index, so show() has to run before it.
 */
#include "app/LanguagePage.h"

#include "platform/Language.h"
#include "platform/Settings.h"
#include "ui/Controls.h"

#include <QComboBox>
#include <QLabel>

LanguagePage::LanguagePage(QWidget* page, int top, std::function<void()> changed) : QObject(page) {
  QLabel* label = MakeLabel(page, "LabLanguage", 16, top + 4, tr("Язык интерфейса:"));
  cmbLanguage = Make<QComboBox>(page, "cmbLanguage", 176, top, 153, 21);
  FitAfterLabel(label, cmbLanguage);
  cmbLanguage->addItem(tr("Как в системе"), kLanguageAuto);
  cmbLanguage->addItem(tr("Русский"), kLanguageRussian);
  cmbLanguage->addItem(QStringLiteral("English"), kLanguageEnglish);
  label->setBuddy(cmbLanguage);
  LabLanguageNote = Make<QLabel>(page, "LabLanguageNote", 16, top + 30, 409, 34);
  LabLanguageNote->setText(tr("Новый язык интерфейса вступит в силу при следующем запуске программы."));
  LabLanguageNote->setWordWrap(true);
  LabLanguageNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Connected after the items are in: the first addItem moves the index from -1 to 0, which would
  // already call `changed`. A later show() that moves the index does call it.
  connect(cmbLanguage, &QComboBox::currentIndexChanged, this, [changed] {
    if (changed) changed();
  });
}

void LanguagePage::show(const ProfileFile& ini) {
  const QString chosen = ini.ReadString(kIniSectionInterface, kIniKeyLanguage, QString()).trimmed().toLower();
  const int index = cmbLanguage->findData(chosen);
  cmbLanguage->setCurrentIndex(index < 0 ? 0 : index);  // an unknown value counts as "auto"
  // Taken after the fallback: a stored "fr" gives -1, shows item 0 and, left alone, stays "fr" in
  // the file.
  m_shown = cmbLanguage->currentIndex();
}

void LanguagePage::addEntries(QList<ProfileFile::Entry>& entries) const {
  // Unchanged: a file without the key stays without it, a value stays as written.
  if (cmbLanguage->currentIndex() == m_shown) return;
  entries.append({kIniSectionInterface, kIniKeyLanguage, cmbLanguage->currentData().toString()});
}
