// One UDP datagram of WSJT-X or JTDX through the decoder, the contact made of it and the rule
// that pairs contacts. Input: the datagram's bytes.
#include "FuzzSupport.h"
#include "wsjtx/WsjtxContact.h"
#include "wsjtx/WsjtxMessage.h"
#include "wsjtx/WsjtxPairing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const WsjtxMessage m = DecodeWsjtx(bytes);
  FUZZ_CHECK(m.ok() == (m.refusal == WsjtxRefusal::None));
  if (!m.ok()) return 0;
  // Nothing decoded is longer than the datagram that carried it.
  // (bytes that are no UTF-8 become U+FFFD: one character each, three bytes in UTF-8)
  FUZZ_CHECK(m.id.size() <= qsizetype(size));
  FUZZ_CHECK(m.adif.size() <= qsizetype(size));
  std::optional<WsjtxContact> c;
  WsjtxPairing::Kind kind = WsjtxPairing::Kind::QsoLogged;
  if (m.type == WsjtxType::QsoLogged) {
    FUZZ_CHECK(!m.qso.dxCall.trimmed().isEmpty());
    FUZZ_CHECK(m.qso.fieldsRead >= 2 && m.qso.fieldsRead <= 17);
    FUZZ_CHECK(m.qso.timeOff.isValid() && m.qso.timeOn.isValid());
    FUZZ_CHECK(m.qso.timeOff.timeSpec() == Qt::UTC);
    c = ContactFromQso(m.id, m.qso);
    FUZZ_CHECK(c->start.time().msec() == 0);
  } else if (m.type == WsjtxType::LoggedAdif) {
    c = ContactFromAdif(m.id, m.adif);
    kind = WsjtxPairing::Kind::LoggedAdif;
    if (c) FUZZ_CHECK(!c->call.isEmpty() && c->start.isValid());
  }
  if (!c) return 0;
  const AdifRecord r = AdifOfContact(*c);
  FUZZ_CHECK(r.value("CALL") == c->call.toUtf8());
  // The same contact twice, or with its partner, is logged once; it is always logged once.
  WsjtxPairing pairing(10);
  std::size_t logged = pairing.offer(*c, kind, 0).size();
  logged += pairing.offer(*c, kind, 1).size();
  logged += pairing.expire(10).size();
  FUZZ_CHECK(logged == 1);
  FUZZ_CHECK(pairing.offer(*c, kind, 20).empty());
  FUZZ_CHECK(pairing.held() == 0);
  return 0;
}
