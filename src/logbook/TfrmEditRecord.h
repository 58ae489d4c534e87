#pragma once
#include "qso/Qso.h"
#include "store/WorkedSummary.h"
#include "store/JournalRecord.h"

#include <QDialog>
#include <functional>
#include <optional>

class EditorCallbook;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The lines the editor shows of a QSO's online routes, one a route that has a state: "LoTW:
// отправлено 02.01.2026, подтверждено 05.01.2026", then eQSL and Club Log; none for a QSO
// without.
QStringList QslRouteLines(const Qso& qso);

// The record editor, for a new contact and for changing one. Created once and reused; the
// logbook's handlers fill it before each showing.
class TfrmEditRecord : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmEditRecord(QWidget* parent = nullptr);

  // Shows the editor modally; 1 (OK) after the entry checks passed, 2 (Cancel) otherwise.
  int showModal();

  // Data0..Data9 as the grid's ten texts (column 8 "Yes QSL" for item 0 of Data8).
  JournalTexts texts() const;
  void setTexts(const JournalTexts& texts);
  // An edit: `texts` are the QSO as it is; the entry checks let what came empty stay empty.
  // A new QSO (setTexts after startNew) gets all five checks.
  void startEdit(const JournalTexts& texts);
  void startNew(const JournalTexts& texts);
  bool confirmed() const;
  // The QSO's online routes, read only (QslRouteLines) in a strip above the buttons, which the
  // editor grows for; none: the strip is hidden and the editor keeps its size. startNew
  // clears them.
  void setServiceStates(const Qso& qso);

  // Where the callsign being typed leads and whether it was worked: the logbook answers, and
  // the area under the note (NoteText) shows it as the callsign or the frequency changes.
  using InfoSource = std::function<WorkedSummary(const QString& call, const QString& frequency)>;
  void setInfoSource(InfoSource source) { m_infoSource = std::move(source); }
  void refreshInfo();
  // Name and QTH as the call is typed, from the journal and the callbook.
  EditorCallbook* callbook() const { return m_callbook; }

  // Handlers.
  void Data3Change();
  void btnOkClick();
  void btnHelpClick();
  void btnCallbookClick();

  QLabel* Data0 = nullptr;
  QLabel* Data1 = nullptr;
  QLineEdit* Data2 = nullptr;
  QLineEdit* Data3 = nullptr;
  QLineEdit* Data4 = nullptr;
  QLineEdit* Data5 = nullptr;
  QLineEdit* Data6 = nullptr;
  QLineEdit* Data7 = nullptr;
  QComboBox* Data8 = nullptr;
  QLineEdit* Data9 = nullptr;
  QLabel* NoteText = nullptr;
  QLabel* CallbookText = nullptr;  // where the name and QTH came from, the locator, the QSL routes
  QLabel* QslStates = nullptr;     // the QSO's LoTW, eQSL and Club Log states (setServiceStates)
  QPushButton* btnCallbook = nullptr;
  QPushButton* btnHelp = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QLineEdit* field(int column) const;
  InfoSource m_infoSource;
  EditorCallbook* m_callbook = nullptr;
  std::optional<JournalTexts> m_before;  // the QSO being edited, as it came
  QString m_date, m_time;                 // as given, shown in Data0 and Data1
};
