#pragma once
#include "rig/RigState.h"

#include <QDialog>
#include <QString>
#include <functional>

class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTableWidget;

// What the window asks of the rest of the program.
struct BaseFreqServices {
  // A yes/no question with default No; returns the modal result (6 Yes, 7 No, 2 close box).
  std::function<int(const QString&)> ask;
  // The radio's state (link Off while CAT control is off); none: no radio, CAT always off.
  std::function<RigState()> rig;
  // Asks the radio to tune.
  std::function<void(const RigRequest&)> tune;
};

// The frequency database window: the categories, the records of one category, adding the
// frequency and mode the display shows, deleting, and tuning the radio to a record. Created
// once at start-up (which checks freq.dat) and shown modally any number of times.
//
// It asks the radio's state for the frequency, the mode and whether CAT control is on, and
// tunes the radio with a plain (Hz, mode) request.
class TfrmBaseFreq : public QDialog {
  Q_OBJECT
 public:
  TfrmBaseFreq(QWidget* mainWindow, BaseFreqServices services);

  // False when the start-up check of freq.dat stopped the program.
  bool created() const { return m_created; }

  // Handlers.
  void btnClearClick();
  void Op1Change();
  void FreqCategoryClick();
  void Op0Click();
  void ListFreqClick();
  void btnAddClick();
  void mnuAddCategoryClick();
  void mnuDelCategoryClick();
  void mnuSetFreqClick();
  void mnuDelFreqFromListClick();

  // The list's rows counted as the grid counts them: the title row, one per record shown and
  // the empty last row.
  int gridRowCount() const;
  // The category whose records the list shows.
  QString listedCategory() const { return m_listed; }

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool FormCreate();
  void buildControls();
  void buildMenus();
  bool catOn() const;
  // The texts of the selected record row; empty when the empty last row is selected.
  QStringList selectedRow() const;
  void selectGridRow(int tableRow);
  void addGridRow(const QString& frequency, const QString& mode, const QString& description);
  // The radio's frequency and, unless the operator chose one, its mode in the fields.
  void showRigState(const RigState& rig);
  // Reports a failure of freq.cat and says whether there was one.
  bool CategoryFileFailed(bool ok, const QString& error);

  QWidget* m_main;
  BaseFreqServices m_services;
  bool m_created = false;
  QString m_listed;
  int m_listedRow = -1;
  bool m_modeChosen = false;  // the mode box set by hand since the fields were last filled

  QFrame* Panel1 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QListWidget* FreqCategory = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QTableWidget* ListFreq = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QComboBox* Op0 = nullptr;
  QLineEdit* Op1 = nullptr;
  QComboBox* Op2 = nullptr;
  QLineEdit* Op3 = nullptr;
  QPushButton* btnAdd = nullptr;
  QPushButton* btnClear = nullptr;
  QPushButton* btnHelp = nullptr;
  QPushButton* btnCancel = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QMenu* PopupMenu2 = nullptr;
  QAction* mnuAddCategory = nullptr;
  QAction* mnuDelCategory = nullptr;
  QAction* mnuSetFreq = nullptr;
  QAction* mnuDelFreqFromList = nullptr;
};
