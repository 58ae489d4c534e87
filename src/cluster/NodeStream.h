#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <bitset>

// The byte stream from a cluster node, without the socket: telnet negotiation taken out and
// answered, the rest cut into lines of bounded length, prompts recognised. Any bytes in any
// pieces; memory stays bounded whatever arrives.

// Telnet commands (RFC 854).
namespace TelnetByte {
inline constexpr uchar Se = 240, Sb = 250, Will = 251, Wont = 252, Do = 253, Dont = 254, Iac = 255;
}

class TelnetDecoder {
 public:
  // Appends the data bytes of `in` to `data` and the answers to its negotiation to `replies`:
  // every option the node offers or asks for is declined (WONT / DONT), once per option, so
  // two programs never answer each other for ever. Subnegotiations are skipped.
  void feed(QByteArrayView in, QByteArray* data, QByteArray* replies);

 private:
  enum class State { Data, Iac, Option, Sub, SubIac };
  State m_state = State::Data;
  uchar m_verb = 0;
  std::bitset<256> m_declinedDo, m_declinedWill;
};

inline constexpr int kMaxNodeLine = 1024;

class LineSplitter {
 public:
  // Cuts `data` at line feeds; a carriage return before or after one is dropped. A line longer
  // than kMaxNodeLine bytes gives its first kMaxNodeLine bytes and the rest up to its end is
  // dropped.
  void feed(QByteArrayView data, QList<QByteArray>* lines);
  // The text after the last line end (a prompt waits there without one).
  const QByteArray& pending() const { return m_line; }
  void clear();

 private:
  QByteArray m_line;
  bool m_skipping = false;
};

// What the node asks for in `text` (the start of a line, or a line): its last word before a
// colon or the end.
enum class NodePrompt { None, Login, Password };
NodePrompt PromptOf(QByteArrayView text);
