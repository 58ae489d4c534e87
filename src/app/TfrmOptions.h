#pragma once
#include <QDialog>
#include <QStringList>
#include <functional>

class CallbookPage;
class QComboBox;
class QFrame;
class QGroupBox;
class QKeySequenceEdit;
class QLabel;
class QLineEdit;
#include "platform/ProfileFile.h"
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;
class LanguagePage;
class WsjtxOptionsPage;

// The options dialog: the radio (the built-in FT-840 link or a Hamlib model) with its port,
// pacing, rate and DOWN/UP step, and the PTT hot key (shown, not changeable). Every showing
// reads the settings file afresh; Save writes it. Modal results: 1 after Save, 2 after Cancel
// or the close box; Escape does nothing.
class TfrmOptions : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmOptions(QWidget* parent = nullptr);
  ~TfrmOptions() override;

  // The serial ports offered in TRXOp1, as device paths. Tests replace the source; an empty
  // function restores the system's list.
  using PortListSource = std::function<QStringList()>;
  static void SetPortListSource(PortListSource source);
  static QStringList SystemSerialPorts();

  // What the Options menu item and toolbar button do: first page, Save disabled, focus on
  // Cancel, then the dialog modally. Returns the modal result.
  int prepareAndShow();

  // Fills the controls from the port list and the settings file; runs on every show.
  void FormShow();

 signals:
  // After a successful Save: the journal grid repaints with the colours just written.
  void settingsSaved();

 public slots:
  void btnOkClick();
  void TRXOp1Change();
  void btnHelpClick();
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildPage();
  void BuildCatGroup(QWidget* parent);
  void BuildTrxGroup(QWidget* parent);
  void BuildButtons();
  void BuildBackupPage();
  void ShowRadioPicture();
  void FillPortList();
  void FitPortBox();
  void SetHotKey(quint16 shortcut);
  int PacingForSave();
  void FillRigList();
  // Pacing belongs to the built-in link, the rate to a Hamlib radio.
  void FollowRigChoice();

  // ---- The station's own square, "[STATION] Locator=" ----
  void BuildLocatorEntry();
  QWidget* TabSheetGeneral = nullptr;  // the station's locator and the interface language
  void ShowLocatorEntry(const ProfileFile& ini);
  bool CheckLocatorEntry();  // false (and says why) when the square cannot be saved
  void AddLocatorEntry(QList<ProfileFile::Entry>& entries);
  QLineEdit* edtLocator = nullptr;
  QString m_storedLocator;  // as read at the showing: an unchanged square is not rewritten

  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet2 = nullptr;
  QFrame* Panel1 = nullptr;
  QGroupBox* TRXGroupBox1 = nullptr;
  QLabel* LabTRX1 = nullptr;
  QComboBox* TRXOp1 = nullptr;
  QLabel* LabTRX2 = nullptr;
  QSpinBox* TRXOp2 = nullptr;
  QFrame* Panel3 = nullptr;
  QLabel* Image2 = nullptr;
  QGroupBox* TRXGroupBox2 = nullptr;
  QLabel* LabTRX3 = nullptr;
  QComboBox* TRXOp3 = nullptr;
  QLabel* LabTRX4 = nullptr;
  QKeySequenceEdit* TRXOp4 = nullptr;
  QLabel* LabTRX5 = nullptr;
  QComboBox* TRXOp5 = nullptr;  // the radio: item data is the RigModel number
  QLabel* LabTRX6 = nullptr;
  QComboBox* TRXOp6 = nullptr;  // the rate: item data is Baud, 0 the model's own
  QPushButton* btnHelp = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;

  // The value of the hot-key control. It is kept as the number read, since the control
  // cannot change it and some shortcut numbers have no key sequence to show.
  quint16 m_hotKey = 16496;
  // Whether the file held "RigModel" and "Baud" when shown: a key the file does not hold is
  // written only when its value is not the default, so an FT-840 station's file keeps its lines.
  bool m_hadRigModel = false;
  bool m_hadBaud = false;

  // The backups page: how many backups BakUp keeps ([BACKUP] Keep=).
  QWidget* TabSheetBackup = nullptr;
  CallbookPage* TabSheetCallbook = nullptr;
  QSpinBox* BackupKeep = nullptr;

  // The WSJT-X / JTDX page ([WSJTX]).
  WsjtxOptionsPage* m_wsjtx = nullptr;

  // The DX cluster page ([CLUSTER]).
  class ClusterOptionsPage* m_clusterPage = nullptr;

  // The interface language on the general page ([INTERFACE] Language=).
  LanguagePage* m_language = nullptr;
};
