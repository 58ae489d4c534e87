#pragma once
#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class JournalModel;
class QAbstractButton;
class QAction;
class QLabel;
class QModelIndex;
class QPainter;
class QProgressBar;
class QStyleOptionViewItem;
class QTableView;
class TfrmEditRecord;

// The main window's controls the logbook works with.
struct LogbookControls {
  QTableView* ListRecord = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QLabel* countPanel = nullptr;  // status panel 1
  QLabel* timePanel = nullptr;   // status panel 2, "GMT - 9:5:3"
  QLabel* datePanel = nullptr;   // status panel 3
  // The six edit and delete commands that follow the selected row.
  QList<QAction*> recordActions;
  QList<QAbstractButton*> recordButtons;
};

// What the logbook asks of the rest of the window.
struct LogbookServices {
  // The frequency a new record takes (empty while CAT control is off or the display shows
  // none).
  std::function<QString()> frequency;
  // A yes/no question with default No; returns the modal result (6 Yes, 7 No, 2 close box).
  std::function<int(const QString&)> ask;
};

// The logbook in the main window: loading the journal into the grid, the grid's colours and
// enabled commands, the record count, and adding, editing and deleting records. The main window
// owns it and binds its controls to these handlers.
class Logbook : public QObject {
  Q_OBJECT
 public:
  Logbook(const LogbookControls& controls, LogbookServices services, QObject* parent = nullptr);
  ~Logbook() override;

  JournalModel* model() const { return m_model; }
  TfrmEditRecord* editor() const { return m_editor; }

  // The start timer's load (or creation) of the journal. False when the program has stopped.
  bool LoadJournal();

  void ListRecordClick();
  void ListRecordDrawCell(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const;
  void ShowRecordCount();
  void mnuAddRecordClick();
  void mnuEditRecordClick();
  void mnuDelRecordClick();

 private:
  qint64 selectedRow() const;
  void selectEmptyLastRow();
  void keepWindowAlive();

  LogbookControls m_c;
  LogbookServices m_services;
  JournalModel* m_model = nullptr;
  TfrmEditRecord* m_editor = nullptr;
};

// "QSO - 1 234" with the locale's thousands separator; "QSO - " for none.
QString RecordCountText(qint64 count);

// A colour number of the settings: 00BBGGRR, or FF000000 + n for the system colour n.
QColor ColorFromSetting(qint32 number);
