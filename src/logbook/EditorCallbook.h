#pragma once
#include "services/callbook/CallbookFill.h"
#include "services/callbook/CallbookLookup.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

class QLabel;
class QsoStore;
class QLineEdit;
class QWidget;

// The record editor's helper that fills name and QTH as the call is typed: after a pause in
// typing or on leaving the field, first from the journal (the latest QSO with the same base
// call), then from the callbook of the settings. It never blocks the window (the callbook
// answers through the event loop), drops an answer for a call no longer in the field, fills only
// empty fields and, when the call is corrected, takes back only what it filled.
class EditorCallbook : public QObject {
  Q_OBJECT
 public:
  // The latest QSO with the call's base call, as an entry (name, QTH; fetchedUtc = the QSO's date).
  using JournalSource = std::function<std::optional<CallbookEntry>(const QString& call)>;

  EditorCallbook(QLineEdit* call, QLineEdit* name, QLineEdit* qth, QLabel* info, QWidget* dialog);
  ~EditorCallbook() override;

  void setJournalSource(JournalSource source) { m_journal = std::move(source); }
  // A new showing: forget what was filled, take the settings as they are now.
  void reset(const QString& ownLocator);
  // "Обновить из справочника": ask the callbook now; asks before it replaces typed text.
  void refreshFromCallbook();
  // What the last answer for the call in the field said (the locator, zones and routes go with
  // the QSO); empty when none.
  const CallbookEntry& entry() const { return m_entry; }

  // For tests: the pause, and a lookup of their own (the stand-in server's addresses).
  void setPauseMs(int ms) { m_pause.setInterval(ms); }
  void useLookup(CallbookLookup* lookup);
  CallbookLookup* lookup() const { return m_lookup; }

 signals:
  // One line for the status bar: a service and why it did not answer.
  void problem(const QString& line);

 private:
  void callEdited();
  void start();
  void onResult(const CallbookResult& result);
  bool apply(const CallbookEntry& entry, bool refill);
  void showSource(const QString& source, const CallbookEntry& entry);
  QString currentCall() const;

  QLineEdit *m_call, *m_name, *m_qth;
  QLabel* m_info;
  QWidget* m_dialog;
  QTimer m_pause;
  JournalSource m_journal;
  CallbookLookup* m_lookup = nullptr;
  bool m_ownLookup = false;
  CallbookSettings m_settings;
  QString m_ownLocator;
  QString m_askedCall;     // the call of the lookup under way or answered
  bool m_refill = false;   // the lookup under way was asked for with the button
  FillMemory m_filled;
  CallbookEntry m_entry;
  bool m_applying = false;
};

// The journal's answer for the editor: name and QTH of the latest QSO with the same base call
// (the worked-before index's, no scan), leaving out the record being edited (`editing`, read
// at each call); none while the index is being built.
EditorCallbook::JournalSource JournalAnswerSource(const QsoStore& store, const qint64& editing);
