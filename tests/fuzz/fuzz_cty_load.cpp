// A country list of any bytes, read as cty.dat and as cty.csv: either it is read whole or the
// table is left empty with the first bad line named. A table that was read answers any
// callsign made of the input's bytes with an entity it holds, or with none.
#include "FuzzSupport.h"
#include "dxcc/Callsign.h"
#include "dxcc/CountryFile.h"

#include <string_view>

namespace {

void CheckTable(bool read, const CountryTable& table, int badLine, std::string_view text) {
  if (!read) {
    FUZZ_CHECK(table.isEmpty());
    FUZZ_CHECK(table.prefixCount() == 0 && table.exactCallCount() == 0);
    FUZZ_CHECK(badLine >= 0);
    return;
  }
  FUZZ_CHECK(!table.isEmpty());
  for (int i = 0; i < table.entityCount(); ++i) {
    const CountryEntity& e = table.entity(i);
    FUZZ_CHECK(e.country >= 0 && e.country < table.entityCount());
    FUZZ_CHECK(e.cqZone >= 1 && e.cqZone <= 40 && e.ituZone >= 1 && e.ituZone <= 90);
  }
  // Callsigns cut from the input, at every start, up to the longest a lookup reads.
  for (size_t at = 0; at < text.size() && at < 512; ++at) {
    const std::string_view call = text.substr(at, std::min<size_t>(kMaxCallLength, text.size() - at));
    const CountryMatch m = table.lookupNormalized(call);
    FUZZ_CHECK(m.entity >= -1 && m.entity < table.entityCount());
    const std::string_view base = BaseCallOf(call);
    FUZZ_CHECK(base.size() <= call.size());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const std::string_view text(bytes.constData(), size_t(bytes.size()));
  CountryTable dat, csv;
  int datLine = -1, csvLine = -1;
  const bool datRead = ReadCtyDat(bytes, &dat, &datLine);
  const bool csvRead = ReadCtyCsv(bytes, &csv, &csvLine);
  CheckTable(datRead, dat, datLine, text);
  CheckTable(csvRead, csv, csvLine, text);
  // Numbers from any table leave every entity counted in a country of the table.
  dat.takeDxccNumbers(csv);
  for (int i = 0; i < dat.entityCount(); ++i)
    FUZZ_CHECK(dat.entity(i).country >= 0 && dat.entity(i).country < dat.entityCount());
  return 0;
}
