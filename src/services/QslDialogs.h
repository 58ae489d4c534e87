#pragma once
#include <QObject>
#include <QString>
#include <functional>

class QWidget;

// "Журнал" -> "Применить подтверждения QSL...": a LoTW report or an eQSL inbox chosen in a file
// dialog, applied on a worker thread under a progress window, then the summary, from which the
// confirmations that matched no QSO can be saved as an ADIF file.
class QslDialogs : public QObject {
  Q_OBJECT
 public:
  explicit QslDialogs(QWidget* window, QObject* parent = nullptr);

  void mnuApplyQslClick();

  // A backup of the data files, called on the worker just before QSOs are marked.
  void setBeforeChange(std::function<bool()> before) { m_before = std::move(before); }
  // Tests: the file to apply and where the unmatched go, instead of asking.
  void setChoices(const QString& path, const QString& unmatchedPath) {
    m_path = path;
    m_unmatchedPath = unmatchedPath;
  }

 signals:
  // QSOs were marked: what shows the routes' states reads them again.
  void confirmationsApplied();

 private:
  QWidget* m_window;
  QString m_path, m_unmatchedPath;
  std::function<bool()> m_before;
};
