#pragma once
#include "services/clublog/ClublogRealtime.h"
#include "services/clublog/ClublogSettings.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

// "Club Log..." settings: real-time on or off, the account's e-mail, the log's callsign, and
// the two secrets (the application password and the API key), typed hidden. A secret left
// empty stays as it is; the ones typed go to the secret store and this run's memory.
class ClublogDialog : public QDialog {
  Q_OBJECT
 public:
  // `known`: the secrets of this run or the store, shown as kept (never as text).
  ClublogDialog(const ClublogSettings& settings, const ClublogCredentials& known, const QString& blockText,
                QWidget* parent = nullptr);

  ClublogSettings settings() const;
  // What was typed; an empty field: keep what is known.
  ClublogCredentials typed() const;

 private:
  void check();

  ClublogSettings m_settings;
  QCheckBox* m_enabled;
  QLineEdit *m_email, *m_callsign, *m_password, *m_apiKey;
  QLabel* m_problem;
  bool m_knowPassword, m_knowApiKey;
};
