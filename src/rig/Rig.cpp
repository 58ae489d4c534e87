/*
 * Keeps the link state by weighing each poll against what was heard since the one before: poll()
 * settles the last tick, then asks again.
 */
#include "rig/Rig.h"

void Rig::poll() {
  if (m_state.link == RigLink::On || m_state.link == RigLink::Silent) {
    // After the last answer the next tick still gives 0, then 1, 2 and 3, so Silent comes on the
    // fourth tick.
    m_missed = m_answeredSincePoll ? 0 : m_missed + 1;
    if (m_state.link == RigLink::On && m_missed >= kMissedPollsForSilence) {
      m_state.link = RigLink::Silent;
      emit fellSilent();
    }
  }
  // Cleared before sendPoll(), so an answer taken during that call still counts.
  m_answeredSincePoll = false;
  sendPoll();
}

void Rig::takeAnswer(RigState fresh) {
  if (m_state.link == RigLink::Off) return;  // after close
  fresh.link = RigLink::On;
  m_state = fresh;
  m_answeredSincePoll = true;
  m_missed = 0;
  emit answered();
}

void Rig::startSession() {
  m_state = RigState{};
  m_state.link = RigLink::Waiting;
  m_missed = 0;
  m_answeredSincePoll = false;
}

void Rig::endSession() {
  m_state = RigState{};
  m_missed = 0;
  m_answeredSincePoll = false;
}

void Rig::setCaps(const RigCaps& caps) {
  m_caps = caps;
  emit capsChanged();
}
