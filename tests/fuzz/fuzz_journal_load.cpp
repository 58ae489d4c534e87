// journal.dat of any bytes and length: the load takes every whole record, and each reads the
// same after the rewrite's normalisation and after the editor stores its texts again.
#include "FuzzSupport.h"
#include "store/JournalFile.h"
#include "store/JournalRecord.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzAppDir();
  FuzzPutFile(JournalFilePath(), data, size);
  const qint64 whole = qint64(size) / kJournalRecordSize;
  qint64 announced = 0, taken = 0;
  const JournalFailure rc = ReadJournal(
      {[&](qint64 count) { announced = count; },
       [&](qint64 first, const char* records, qint64 n) {
         FUZZ_CHECK(first == taken);
         for (qint64 i = 0; i < n; ++i) {
           const char* r = records + i * kJournalRecordSize;
           FUZZ_CHECK(std::equal(r, r + kJournalRecordSize,
                                 reinterpret_cast<const char*>(data) + (first + i) * kJournalRecordSize));
           const JournalTexts texts = UnpackRecord(r);
           std::vector<char> copy(r, r + kJournalRecordSize);
           NormalizeRecord(copy.data());
           FUZZ_CHECK(UnpackRecord(copy.data()) == texts);
           FUZZ_CHECK(RecordConfirmed(copy.data()) == RecordConfirmed(r));
           const JournalRecord packed = PackRecord(texts, RecordConfirmed(r));
           FUZZ_CHECK(UnpackRecord(packed.bytes.data()) == texts);
         }
         taken += n;
       }});
  FUZZ_CHECK(rc == JournalFailure::None);
  FUZZ_CHECK(announced == whole);
  FUZZ_CHECK(taken == whole);
  return 0;
}
