/*
 * Holds, merges and releases contacts so that repeats come out once. offer() looks first among the
 * logged contacts, then among the held ones, then at what is known of the sender, and holds the
 * contact if none of these settles it. expire() releases what offer() held, so the caller has to
 * run it by nextDeadline(). Both pass what they return through remember(), which feeds the search
 * for repeats.
 */
#include "wsjtx/WsjtxPairing.h"

bool WsjtxPairing::SameQso(const WsjtxContact& a, const WsjtxContact& b) {
  if (a.call.compare(b.call, Qt::CaseInsensitive) != 0) return false;
  if (a.hz != 0 && b.hz != 0 && a.band() != b.band()) return false;
  if (!a.mode.isEmpty() && !b.mode.isEmpty() && (a.mode != b.mode || a.submode != b.submode))
    return false;
  // Without both start times nothing can match, so such a contact is not recognised as a repeat.
  // The limit is inclusive: 12:00:00 and 12:01:00 match, 12:01:01 does not.
  if (!a.start.isValid() || !b.start.isValid()) return false;
  return qAbs(a.start.secsTo(b.start)) <= kSameQsoSeconds;
}

QString WsjtxPairing::SenderKey(const QString& id, Kind kind) {
  return id + (kind == Kind::QsoLogged ? QLatin1String("\n5") : QLatin1String("\n12"));
}

bool WsjtxPairing::logged(const WsjtxContact& c) const {
  // Keys are upper case to agree with the case-blind comparison in SameQso(). Equal keys lie next
  // to each other, so the walk ends at the first other call.
  for (auto it = m_logged.constFind(c.call.toUpper()); it != m_logged.cend() && it.key() == c.call.toUpper(); ++it)
    if (SameQso(*it, c)) return true;
  return false;
}

void WsjtxPairing::remember(const WsjtxContact& c) {
  const QString key = c.call.toUpper();
  m_logged.insert(key, c);
  m_order.push_back(key);
  while (m_order.size() > kRemembered) {
    // The oldest entry of that call is the first one inserted: QMultiHash keeps the newest first.
    auto range = m_logged.equal_range(m_order.front());
    if (range.first != range.second) {
      auto last = range.first;
      for (auto it = range.first; it != range.second; ++it) last = it;
      m_logged.erase(last);
    }
    m_order.pop_front();
  }
}

std::vector<WsjtxContact> WsjtxPairing::offer(const WsjtxContact& contact, Kind kind, qint64 nowMs) {
  std::vector<WsjtxContact> out;
  if (logged(contact)) {
    // A partner that came after its QSO was logged alone: the sender does send pairs.
    m_alone.insert(SenderKey(contact.programId, kind), false);
    ++m_repeats;
    return out;
  }
  for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
    if (!SameQso(it->contact, contact)) continue;
    if (it->kind == kind) {
      ++m_repeats;  // the same message again while its partner is awaited
      return out;
    }
    // The type 5 message leads (its frequency and times are exact); the ADIF record fills in.
    WsjtxContact merged = kind == Kind::QsoLogged ? contact : it->contact;
    merged.fillFrom(kind == Kind::QsoLogged ? it->contact : contact);
    m_alone.insert(SenderKey(it->contact.programId, it->kind), false);
    m_alone.insert(SenderKey(contact.programId, kind), false);
    m_pending.erase(it);
    remember(merged);
    out.push_back(merged);
    return out;
  }
  if (m_alone.value(SenderKey(contact.programId, kind), false)) {
    remember(contact);
    out.push_back(contact);
    return out;
  }
  // Offered at 1000 with the default window, a contact is due at 1300, and expire(1300) already
  // releases it.
  m_pending.push_back({contact, kind, nowMs + m_window});
  return out;
}

std::vector<WsjtxContact> WsjtxPairing::expire(qint64 nowMs) {
  std::vector<WsjtxContact> out;
  for (auto it = m_pending.begin(); it != m_pending.end();) {
    if (it->deadline > nowMs) {
      ++it;
      continue;
    }
    m_alone.insert(SenderKey(it->contact.programId, it->kind), true);
    // Remembered before the move below, which leaves the held contact without its contents.
    remember(it->contact);
    out.push_back(std::move(it->contact));
    it = m_pending.erase(it);
  }
  return out;
}

qint64 WsjtxPairing::nextDeadline() const {
  qint64 next = -1;
  for (const Pending& p : m_pending)
    if (next < 0 || p.deadline < next) next = p.deadline;
  return next;
}
