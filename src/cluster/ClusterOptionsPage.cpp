/*
 * Builds the form for the node's address, port, login and automatic connection, and moves values
 * between its fields and the profile. showSettings fills the fields from the ini, and entries
 * turns them back into the list of keys to write, without writing anything itself. Reading,
 * defaults and the choice of keys are left to the ClusterSettings functions.
 */
#include "cluster/ClusterOptionsPage.h"

#include "cluster/ClusterSettings.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

ClusterOptionsPage::ClusterOptionsPage(QWidget* parent) : QWidget(parent) {
  setObjectName("TabSheetCluster");
  auto* form = new QFormLayout(this);
  edtClusterHost = new QLineEdit(this);
  edtClusterHost->setObjectName("edtClusterHost");
  edtClusterHost->setToolTip(tr("Адрес узла DX-кластера (DXSpider, CC Cluster, AR-Cluster)"));
  edtClusterPort = new QSpinBox(this);
  edtClusterPort->setObjectName("edtClusterPort");
  edtClusterPort->setRange(1, 65535);
  edtClusterPort->setValue(kDefaultClusterPort);
  edtClusterLogin = new QLineEdit(this);
  edtClusterLogin->setObjectName("edtClusterLogin");
  edtClusterLogin->setToolTip(tr("Пусто: позывной станции"));
  chkClusterAutoConnect = new QCheckBox(tr("Подключаться при запуске"), this);
  chkClusterAutoConnect->setObjectName("chkClusterAutoConnect");
  form->addRow(tr("Узел:"), edtClusterHost);
  form->addRow(tr("Порт:"), edtClusterPort);
  form->addRow(tr("Позывной для входа:"), edtClusterLogin);
  form->addRow(QString(), chkClusterAutoConnect);
  // textEdited comes from typing only, so setText in showSettings does not emit changed.
  // valueChanged and toggled also follow a change made by code.
  connect(edtClusterHost, &QLineEdit::textEdited, this, &ClusterOptionsPage::changed);
  connect(edtClusterPort, &QSpinBox::valueChanged, this, &ClusterOptionsPage::changed);
  connect(edtClusterLogin, &QLineEdit::textEdited, this, &ClusterOptionsPage::changed);
  connect(chkClusterAutoConnect, &QCheckBox::toggled, this, &ClusterOptionsPage::changed);
}

void ClusterOptionsPage::showSettings(const ProfileFile& ini) {
  const ClusterSettings s = ReadClusterSettings(ini);
  edtClusterHost->setText(s.host);
  edtClusterPort->setValue(s.port);
  edtClusterLogin->setText(s.login);
  // Empty settings make ClusterLogin fall back to the station's callsign, so the blank field shows
  // which login will be used.
  edtClusterLogin->setPlaceholderText(ClusterLogin(ini, ClusterSettings{}));
  chkClusterAutoConnect->setChecked(s.autoConnect);
}

QList<ProfileFile::Entry> ClusterOptionsPage::entries(const ProfileFile& ini) const {
  ClusterSettings s;
  s.host = edtClusterHost->text().trimmed();
  // The spin box range of 1 to 65535 makes this cast lossless.
  s.port = quint16(edtClusterPort->value());
  s.login = edtClusterLogin->text().trimmed().toUpper();
  s.autoConnect = chkClusterAutoConnect->isChecked();
  return ClusterEntries(ini, s);
}
