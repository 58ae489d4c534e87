#pragma once
#include "platform/ProfileFile.h"

#include <QObject>
#include <functional>

class QComboBox;
class QLabel;
class QWidget;

// The interface language on the options dialog's general page ("[INTERFACE] Language=": as
// the system's locale, Russian or English), which takes effect at the next start. The key is
// written only once another choice than the one shown is made, so a file without it stays as
// it was.
class LanguagePage : public QObject {
  Q_OBJECT
 public:
  // Places the choice on `page` from `top` down; `changed` is called on every choice.
  LanguagePage(QWidget* page, int top, std::function<void()> changed);
  void show(const ProfileFile& ini);
  void addEntries(QList<ProfileFile::Entry>& entries) const;

  QComboBox* cmbLanguage = nullptr;  // item data: "auto", "ru", "en"
  QLabel* LabLanguageNote = nullptr;

 private:
  int m_shown = 0;  // the choice shown at the showing
};
