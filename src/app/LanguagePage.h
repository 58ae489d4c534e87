#pragma once
#include "platform/ProfileFile.h"

#include <QObject>
#include <functional>

class QComboBox;
class QLabel;
class QTabWidget;
class QWidget;

// The options dialog's "Интерфейс" page: the interface language ("[INTERFACE] Language=": as
// the system's locale, Russian or English), which takes effect at the next start. The key is
// written only once the file has it or another choice than the locale's is made, so a file
// without it stays as it was.
class LanguagePage : public QObject {
  Q_OBJECT
 public:
  // Adds the page to `pages`; `changed` is called on every choice.
  LanguagePage(QTabWidget* pages, std::function<void()> changed);
  void show(const ProfileFile& ini);
  void addEntries(QList<ProfileFile::Entry>& entries) const;

  QWidget* page = nullptr;
  QComboBox* cmbLanguage = nullptr;  // item data: "auto", "ru", "en"
  QLabel* LabLanguageNote = nullptr;

 private:
  int m_shown = 0;  // the choice shown at the showing
};
