#pragma once
#include "wsjtx/WsjtxContact.h"

#include <QHash>
#include <QMultiHash>
#include <deque>
#include <vector>

// The rule that makes one stored QSO of what the programs send for one "Log QSO": WSJT-X sends
// a type 5 message and then a type 12 ADIF record; JTDX sends type 5, and type 12 as well
// when its option is on; a chain of forwarders may deliver either again.
//
// - Two contacts are the same QSO when call, band and mode agree (where both know them) and
//   their start times lie within kSameQsoSeconds. Another band or mode is another QSO.
// - The first message of a QSO is held for the pair window so that its partner can fill what
//   it lacks; the pair is logged as one as soon as the partner comes. A message whose partner
//   did not come in the window is logged alone when the window ends, and from then on that
//   program's messages of that type are logged at once (it is known to send them alone).
// - A QSO already logged (or held) is never logged again: repeats are counted and dropped.
//
// Plain code over plain values: time is the caller's milliseconds.
class WsjtxPairing {
 public:
  enum class Kind { QsoLogged, LoggedAdif };
  static constexpr qint64 kDefaultPairWindowMs = 300;
  static constexpr qint64 kSameQsoSeconds = 60;
  static constexpr size_t kRemembered = 20'000;  // QSOs kept for spotting repeats

  explicit WsjtxPairing(qint64 pairWindowMs = kDefaultPairWindowMs) : m_window(pairWindowMs) {}

  // A contact that came in at `nowMs`; returns those to log now (none, this one, or its pair).
  std::vector<WsjtxContact> offer(const WsjtxContact& contact, Kind kind, qint64 nowMs);
  // The held contacts whose window has ended by `nowMs`.
  std::vector<WsjtxContact> expire(qint64 nowMs);
  // When expire() next has something to give; -1 while nothing is held.
  qint64 nextDeadline() const;

  qint64 repeats() const { return m_repeats; }
  qint64 held() const { return qint64(m_pending.size()); }

  static bool SameQso(const WsjtxContact& a, const WsjtxContact& b);

 private:
  struct Pending {
    WsjtxContact contact;
    Kind kind;
    qint64 deadline;
  };
  void remember(const WsjtxContact& c);
  bool logged(const WsjtxContact& c) const;
  static QString SenderKey(const QString& id, Kind kind);

  qint64 m_window;
  std::vector<Pending> m_pending;
  QMultiHash<QString, WsjtxContact> m_logged;  // by call
  std::deque<QString> m_order;                 // calls of m_logged, oldest first
  QHash<QString, bool> m_alone;                // sender and kind -> comes without a partner
  qint64 m_repeats = 0;
};
