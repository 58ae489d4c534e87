#pragma once
#include "rig/CatSettings.h"
#include "rig/RigState.h"

#include <QObject>
#include <QString>

// A radio under CAT control. The owner (CatControl) opens it, calls poll() on every tick of
// its poll timer, passes on the requests of the buttons and the frequency database, and
// closes it. The rig keeps the radio's state and reports changes as signals on the thread
// it lives on (the window's).
//
// The rule of silence is the same for every rig: once the radio has answered, three polls
// in a row without an answer make the link Silent; the next answer makes it On again.
class Rig : public QObject {
  Q_OBJECT
 public:
  explicit Rig(QObject* parent = nullptr) : QObject(parent) {}

  // The radio's name in messages: "Yaesu FT-840", "Hamlib Dummy".
  virtual QString name() const = 0;
  // Opens the port (or starts opening it, when that may block: then a failure is reported
  // later by openFailed()). False when the port does not open; nothing stays open then.
  virtual bool open(const CatSettings& settings) = 0;
  // Closes the port; false when closing failed. The state is Off afterwards either way.
  virtual bool close() = 0;
  virtual void request(const RigRequest& request) = 0;
  // Whether open() only starts opening the port: opened() or openFailed() follows.
  virtual bool opensLater() const { return false; }

  // One tick of the poll timer: counts a poll that went unanswered, then asks the radio.
  void poll();

  const RigState& state() const { return m_state; }
  const RigCaps& caps() const { return m_caps; }

  // Polls missed in a row that make a link that answered Silent.
  static constexpr int kMissedPollsForSilence = 3;

 signals:
  // An answer has been taken into state(): the link is On.
  void answered();
  // The link has gone Silent.
  void fellSilent();
  // An open that finishes after open() returned has succeeded, or failed.
  void opened();
  void openFailed();
  // The buttons the rig can carry out have changed.
  void capsChanged();

 protected:
  // Asks the radio for its state; the answer comes back through takeAnswer().
  virtual void sendPoll() = 0;
  // A fresh state from the radio (its link field is ignored).
  void takeAnswer(RigState fresh);
  // The radio has answered part of a poll: the poll does not count as missed, though the
  // state is not complete yet (a slow radio).
  void noteHeard() { m_answeredSincePoll = true; }
  // Open: Waiting, nothing known. Close: Off, nothing known.
  void startSession();
  void endSession();
  void setCaps(const RigCaps& caps);

  RigState m_state;
  RigCaps m_caps = RigCaps::All();

 private:
  int m_missed = 0;
  bool m_answeredSincePoll = false;
};
