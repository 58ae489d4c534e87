#pragma once
#include "platform/ProfileFile.h"

#include <QObject>

class QCheckBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QWidget;

// The options dialog's "WSJT-X / JTDX" page: listening on or off, the address (unicast or a
// multicast group), the port, and where to forward each datagram. A key is written only once
// the file has it or its value differs from the default, so an options.ini that never had
// "[WSJTX]" stays byte for byte.
class WsjtxOptionsPage : public QObject {
  Q_OBJECT
 public:
  // Adds the page to `pages`; `changed` is called on every edit.
  WsjtxOptionsPage(QTabWidget* pages, std::function<void()> changed);
  void show(const ProfileFile& ini);
  // False (with `error` saying why) when what is typed cannot be saved.
  bool check(QString* error) const;
  void addEntries(const ProfileFile& ini, QList<ProfileFile::Entry>& entries) const;

  QWidget* page = nullptr;
  QCheckBox* WsjtxEnabled = nullptr;
  QLineEdit* WsjtxAddress = nullptr;
  QSpinBox* WsjtxPort = nullptr;
  QLineEdit* WsjtxForward = nullptr;
};
