#pragma once
#include "services/callbook/CallbookSettings.h"

#include <QWidget>

class QComboBox;
class QLineEdit;

// The options dialog's tab "Callbook": which service first, which as fallback, the user names
// and the passwords. The passwords go to the secret store and this run's memory, never to
// options.ini; a password field left empty keeps the password there is.
class CallbookPage : public QWidget {
  Q_OBJECT
 public:
  explicit CallbookPage(QWidget* parent = nullptr);
  void load();  // from options.ini, on every showing
  // Writes the settings that changed; false (with the message) when options.ini could not be.
  bool save(QString* error);
  CallbookSettings settings() const;

  QComboBox* cbCallbookPrimary = nullptr;
  QComboBox* cbCallbookSecondary = nullptr;
  QLineEdit* edQrzUser = nullptr;
  QLineEdit* edQrzPassword = nullptr;
  QLineEdit* edHamqthUser = nullptr;
  QLineEdit* edHamqthPassword = nullptr;

 signals:
  void changed();

 private:
  CallbookSettings m_loaded;
};
