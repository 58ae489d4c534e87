/*
 * Turns raw node bytes into text lines in two steps that keep their state between calls, so input
 * may be split anywhere. TelnetDecoder strips commands and collects refusals, LineSplitter cuts
 * what remains into lines, and PromptOf classifies a line or an unfinished piece of one.
 */
#include "cluster/NodeStream.h"

using namespace TelnetByte;

void TelnetDecoder::feed(QByteArrayView in, QByteArray* data, QByteArray* replies) {
  for (const char ch : in) {
    const uchar c = uchar(ch);
    switch (m_state) {
      case State::Data:
        if (c == Iac) m_state = State::Iac;
        else data->append(ch);
        break;
      case State::Iac:
        if (c == Iac) {
          data->append(ch);  // an escaped 255
          m_state = State::Data;
        } else if (c == Will || c == Wont || c == Do || c == Dont) {
          m_verb = c;
          m_state = State::Option;
        } else if (c == Sb) {
          m_state = State::Sub;
        } else {
          m_state = State::Data;  // a two-byte command (NOP, GA, ...)
        }
        break;
      case State::Option:
        // The verb was kept from the previous byte. Do 1 is answered Wont 1 and Will 1 is answered
        // Dont 1, the first time only; Wont and Dont need no reply.
        if (m_verb == Do && !m_declinedDo[c]) {
          m_declinedDo[c] = true;
          replies->append(char(Iac)).append(char(Wont)).append(ch);
        } else if (m_verb == Will && !m_declinedWill[c]) {
          m_declinedWill[c] = true;
          replies->append(char(Iac)).append(char(Dont)).append(ch);
        }
        m_state = State::Data;
        break;
      case State::Sub:
        if (c == Iac) m_state = State::SubIac;
        break;
      case State::SubIac:
        // Only Iac Se ends the block. An escaped 255 inside it is Iac Iac and leads back to Sub,
        // so its data cannot end it early.
        m_state = c == Se ? State::Data : State::Sub;
        break;
    }
  }
}

void LineSplitter::feed(QByteArrayView data, QList<QByteArray>* lines) {
  while (!data.isEmpty()) {
    const qsizetype nl = data.indexOf('\n');
    const QByteArrayView piece = nl < 0 ? data : data.first(nl);
    if (!m_skipping) {
      // Never negative, as m_line stays within the limit. A line of exactly 1024 bytes passes
      // whole; byte 1025 starts skipping.
      const qsizetype room = kMaxNodeLine - m_line.size();
      m_line.append(piece.first(qMin(room, piece.size())));
      if (piece.size() > room) m_skipping = true;
    }
    if (nl < 0) {
      if (m_skipping && !m_line.isEmpty()) {
        // The long line's head goes out now; its tail is dropped as it comes.
        lines->append(m_line);
        m_line.clear();
      }
      return;
    }
    while (m_line.endsWith('\r')) m_line.chop(1);
    while (m_line.startsWith('\r')) m_line.remove(0, 1);
    // An empty line is passed on, but not the end of a long line whose head already went out.
    if (!m_skipping || !m_line.isEmpty()) lines->append(m_line);
    m_line.clear();
    m_skipping = false;
    data = data.sliced(nl + 1);
  }
}

void LineSplitter::clear() {
  m_line.clear();
  m_skipping = false;
}

NodePrompt PromptOf(QByteArrayView text) {
  // "Please enter your call: " is reduced to "please enter your call" and matches by its ending.
  QByteArray t = text.toByteArray().trimmed().toLower();
  while (t.endsWith(':') || t.endsWith('>') || t.endsWith('?')) t.chop(1);
  t = t.trimmed();
  if (t.isEmpty() || t.size() > 200) return NodePrompt::None;
  if (t.endsWith("password") || t.endsWith("passwd")) return NodePrompt::Password;
  if (t.endsWith("login") || t.endsWith("call") || t.endsWith("callsign") ||
      t.endsWith("your call please") || t == "enter your call")
    return NodePrompt::Login;
  return NodePrompt::None;
}
