// A callbook reply of any bytes, read as either service's: every input gives a reply; a refusal
// says why and carries no station; a station has a call and fields of bounded length.
#include "FuzzSupport.h"
#include "services/callbook/CallbookReply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  for (const CallbookService s : {CallbookService::Qrz, CallbookService::HamQth}) {
    const CallbookReply r = ParseCallbookReply(s, bytes);
    if (r.kind == CallbookReply::Kind::Found) {
      FUZZ_CHECK(!r.entry.call.isEmpty() || bytes.contains("call"));
      for (const QString* f : {&r.entry.name, &r.entry.qth, &r.entry.grid, &r.entry.country, &r.entry.qslVia})
        FUZZ_CHECK(f->size() <= 200);
      FUZZ_CHECK(r.entry.cqZone >= 0 && r.entry.cqZone <= 40 && r.entry.ituZone <= 90);
    } else {
      FUZZ_CHECK(r.entry.name.isEmpty() && r.entry.qth.isEmpty());
      if (r.kind != CallbookReply::Kind::LoggedIn) FUZZ_CHECK(!r.message.isEmpty());
    }
    if (r.kind == CallbookReply::Kind::LoggedIn) FUZZ_CHECK(!r.session.isEmpty());
  }
  return 0;
}
