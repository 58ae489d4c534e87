#pragma once
#include "platform/ProfileFile.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QSpinBox;

// The options dialog's "DX-кластер" page: the node's address and port, the login and whether
// to connect at start ([CLUSTER] in options.ini, each key written only once it is set).
class ClusterOptionsPage : public QWidget {
  Q_OBJECT
 public:
  explicit ClusterOptionsPage(QWidget* parent = nullptr);
  void showSettings(const ProfileFile& ini);
  QList<ProfileFile::Entry> entries(const ProfileFile& ini) const;

 signals:
  void changed();

 private:
  QLineEdit* edtClusterHost = nullptr;
  QSpinBox* edtClusterPort = nullptr;
  QLineEdit* edtClusterLogin = nullptr;
  QCheckBox* chkClusterAutoConnect = nullptr;
};
