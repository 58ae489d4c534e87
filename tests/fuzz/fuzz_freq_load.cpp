// freq.dat of any bytes and length: listing a category gives its records in file order, and
// deleting the first of them removes exactly that record and keeps every other whole.
#include "FuzzSupport.h"
#include "freqdb/FreqFile.h"
#include "freqdb/FreqRecord.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzAppDir();
  FuzzPutFile(FreqFilePath(), data, size);
  const char* bytes = reinterpret_cast<const char*>(data);
  const qint64 whole = qint64(size) / kFreqRecordSize;
  std::vector<FreqRow> rows;
  FUZZ_CHECK(ListFreqRecords(kNoCategory, &rows) == FreqFailure::None);
  if (whole == 0) return 0;

  // The first record's category, as the window would list it.
  const QString category = UnpackFreqField(bytes, ffCategory);
  FUZZ_CHECK(ListFreqRecords(category, &rows) == FreqFailure::None);
  FUZZ_CHECK(!rows.empty());
  qint64 before = -1;
  bool removed = false;
  FUZZ_CHECK(DeleteFreqRecord(category, rows[0], &before, &removed) == FreqFailure::None);
  FUZZ_CHECK(before == whole);
  FUZZ_CHECK(removed);
  // The first record matching all four texts went (the first record itself or an equal one
  // before it can only be the first); the rest are byte for byte as they were.
  const QByteArray after = FuzzFileBytes(FreqFilePath());
  FUZZ_CHECK(after.size() == (whole - 1) * kFreqRecordSize);
  FUZZ_CHECK(after == QByteArray(bytes + kFreqRecordSize, (whole - 1) * kFreqRecordSize));
  return 0;
}
