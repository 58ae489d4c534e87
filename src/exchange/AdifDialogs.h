#pragma once
#include <QObject>
#include <functional>

class Logbook;
class QWidget;

// Export and import from the window: a file dialog, the work on a worker thread under a
// progress dialog with a cancel button, then the summary. After an import the grid shows the
// journal with the new QSOs.
class AdifDialogs : public QObject {
  Q_OBJECT
 public:
  AdifDialogs(QWidget* window, Logbook* logbook, QObject* parent = nullptr);

  void mnuExportAdifClick();
  void mnuImportAdifClick();

  // Called once an import has its new journal ready and is about to change the data files (a
  // backup of them), on the import's worker thread while the progress window shows; what it
  // returns does not stop the import, which changes journal.dat only whole.
  void setBeforeImport(std::function<bool()> before) { m_beforeImport = std::move(before); }
  // What applies a file of confirmations (a LoTW report, an eQSL inbox) that was chosen for an
  // import: the import offers it instead.
  void setApplyConfirmations(std::function<void(const QString&)> apply) { m_applyConfirmations = std::move(apply); }

  // Tests: the files and choices the dialogs would ask for. Empty path: ask the user.
  void setChoices(const QString& path, bool asciiOnly, bool allowDuplicates);

 private:
  // Runs `work` on a worker thread while a progress dialog titled `title` shows; true when
  // it ran to its end (its own result tells how), false when the user cancelled.
  template <typename Work>
  auto runWithProgress(const QString& title, Work work);
  // False, with a box saying what the file is, for a file that is not imported (AdifKindOf).
  bool importable(const QString& path);

  QWidget* m_window;
  Logbook* m_logbook;
  QString m_path;
  bool m_ascii = false;
  bool m_duplicates = false;
  std::function<bool()> m_beforeImport;
  std::function<void(const QString&)> m_applyConfirmations;
  class QProgressDialog* m_progress = nullptr;  // while runWithProgress runs
};
