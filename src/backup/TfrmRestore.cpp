/*
 * Shows a modal list of backups and lets the user pick one; the dialog only reports the choice and
 * restores nothing itself. The constructor builds the widgets and ties the buttons and a double
 * click to the dialog's result. fill() loads the rows and decides which controls are usable, so it
 * has to run before the dialog is shown. Table row r stands for m_backups[r], and chosen() and
 * chosenWhen() rely on that to turn the current row back into a backup.
 */
#include "backup/TfrmRestore.h"

#include "ui/Dialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmRestore::TfrmRestore(QWidget* parent) : QDialog(parent) {
  setObjectName("frmRestore");
  setWindowTitle(tr("Восстановление из резервной копии"));
  setFont(DialogFont());
  setModal(true);

  auto* column = new QVBoxLayout(this);
  auto* caption = new QLabel(tr("Резервные копии (время GMT):"), this);
  caption->setObjectName("lblBackups");
  column->addWidget(caption);

  lstBackups = new QTableWidget(0, 2, this);
  lstBackups->setObjectName("lstBackups");
  lstBackups->setHorizontalHeaderLabels({tr("Дата и время"), u"QSO"_s});
  lstBackups->setSelectionBehavior(QAbstractItemView::SelectRows);
  lstBackups->setSelectionMode(QAbstractItemView::SingleSelection);
  lstBackups->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstBackups->verticalHeader()->hide();
  lstBackups->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  lstBackups->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  column->addWidget(lstBackups);

  lblNone = new QLabel(tr("Резервных копий нет."), this);
  lblNone->setObjectName("lblNone");
  column->addWidget(lblNone);

  auto* row = new QHBoxLayout;
  row->addStretch(1);
  btnRestore = new QPushButton(tr("Восстановить"), this);
  btnRestore->setObjectName("btnRestore");
  btnCancel = new QPushButton(tr("Отмена"), this);
  btnCancel->setObjectName("btnCancel");
  row->addWidget(btnRestore);
  row->addWidget(btnCancel);
  column->addLayout(row);

  connect(btnRestore, &QPushButton::clicked, this, [this] { done(1); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
  // A double click needs an existing cell, so an empty list cannot give result 1 this way even
  // though it bypasses the disabled btnRestore.
  connect(lstBackups, &QTableWidget::cellDoubleClicked, this, [this] { done(1); });
  resize(360, 300);
  KeepCentred(this);
}

// Rows are written in the order given, without sorting: the caller must pass the newest backup
// first for row 0 to be the newest.
void TfrmRestore::fill(const QList<BackupEntry>& backups) {
  m_backups = backups;
  lstBackups->setRowCount(int(backups.size()));
  const QLocale locale;
  for (int r = 0; r < int(backups.size()); ++r) {
    const BackupEntry& b = backups[r];
    auto* when = new QTableWidgetItem(b.utc.toString(u"dd.MM.yyyy  HH:mm:ss"_s));
    auto* count = new QTableWidgetItem(locale.toString(b.qsoCount));
    count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lstBackups->setItem(r, 0, when);
    lstBackups->setItem(r, 1, count);
  }
  const bool any = !backups.isEmpty();
  lblNone->setVisible(!any);
  btnRestore->setEnabled(any);
  if (any) lstBackups->selectRow(0);
  (any ? static_cast<QWidget*>(lstBackups) : btnCancel)->setFocus();
}

// currentRow() is -1 when nothing is current, so an empty list yields an empty string.
QString TfrmRestore::chosen() const {
  const int r = lstBackups->currentRow();
  return r >= 0 && r < m_backups.size() ? m_backups[r].folder : QString();
}

// Reads the text back from the cell, so a message built from it matches the list exactly.
QString TfrmRestore::chosenWhen() const {
  const int r = lstBackups->currentRow();
  return r >= 0 && r < m_backups.size() ? lstBackups->item(r, 0)->text() : QString();
}
