// Club Log's answer of any bytes: the first two give the HTTP status, the rest the body. Every
// input has one meaning; the text shown is short and has no markup; 200 is never a refusal
// and 403 never anything else.
#include "FuzzSupport.h"
#include "services/clublog/ClublogRealtime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int status = size >= 2 ? (data[0] << 8 | data[1]) % 600 : 0;
  const QByteArray body = size > 2 ? QByteArray(reinterpret_cast<const char*>(data) + 2, qsizetype(size - 2)) : QByteArray();
  const ClublogAnswer a = ReadClublogAnswer(status, body, QStringLiteral("no connection"));
  FUZZ_CHECK(a.text.size() <= 303);
  if (status != 0) {
    const qsizetype open = a.text.indexOf(QLatin1Char('<'));
    FUZZ_CHECK(open < 0 || a.text.indexOf(QLatin1Char('>'), open) < 0);  // no tag left
  }
  if (status == 200) FUZZ_CHECK(a.outcome == ClublogOutcome::Accepted || a.outcome == ClublogOutcome::Duplicate);
  if (status == 403) FUZZ_CHECK(a.outcome == ClublogOutcome::Refused);
  if (status == 0 || status >= 500) FUZZ_CHECK(a.outcome == ClublogOutcome::Retry);
  if (status == 0) FUZZ_CHECK(a.text == QStringLiteral("no connection"));
  return 0;
}
