// An ADI file of any bytes: the reader ends, every value is non-empty UTF-8 under a name in
// capitals, what it read is read again the same from the writer's output, the import's record
// is the one the editor's path (texts, PackRecord) makes, and each QSO that makes a journal
// record makes the same record again from the fields that record gives.
// The same bytes as ADX end the XML reader cleanly.
#include "FuzzSupport.h"
#include "adif/AdiReader.h"
#include "store/AdifMapping.h"
#include "fixtures/EditorImport.h"
#include "adif/AdifText.h"
#include "adif/AdifWriter.h"
#include "adif/AdxReader.h"

#include <cstring>
#include <vector>

namespace {

struct Copy {
  QByteArray name, value;
  bool operator==(const Copy&) const = default;
};

std::vector<Copy> Fields(const AdifRecord& r) {
  std::vector<Copy> out;
  for (const AdifField& f : r) out.push_back({f.name, f.value});
  return out;
}

bool HasIntl(const AdifRecord& r) {
  for (const AdifField& f : r)
    if (f.name.endsWith("_INTL")) return true;
  return false;
}

void CheckMapping(const AdifRecord& qso) {
  const JournalImport first = JournalRecordFromAdif(qso);
  const JournalImport editor = JournalRecordFromAdifAsEditor(qso);
  FUZZ_CHECK(first.skip == editor.skip);
  FUZZ_CHECK(first.record.bytes == editor.record.bytes);
  FUZZ_CHECK(first.cut == editor.cut && first.replaced == editor.replaced && first.band == editor.band);
  if (first.skip != ImportSkip::None) return;
  AdifRecord derived;
  AdifFieldsFromJournal(first.record.bytes.data(), derived);
  const JournalImport again = JournalRecordFromAdif(derived);
  FUZZ_CHECK(again.skip == ImportSkip::None);
  for (int c = 0; c < kJournalColumns; ++c) {
    if (c == colFrequency) continue;  // a cut frequency text may read as another one
    const JournalField& f = kJournalLayout[size_t(c)];
    FUZZ_CHECK(std::memcmp(first.record.bytes.data() + f.offset, again.record.bytes.data() + f.offset,
                           size_t(f.size())) == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  AdiReader reader(bytes);
  AdifRecord qso;
  std::vector<std::vector<Copy>> read;
  AdiWriter writer(false);
  QByteArray written = writer.header(QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
  qint64 last = reader.offset();
  while (reader.next(qso)) {
    FUZZ_CHECK(reader.offset() >= last);
    last = reader.offset();
    FUZZ_CHECK(!qso.isEmpty());
    for (const AdifField& f : qso) {
      FUZZ_CHECK(!f.name.isEmpty() && f.name == f.name.toUpper());
      FUZZ_CHECK(!f.value.isEmpty());
      FUZZ_CHECK(IsValidUtf8(f.value));
    }
    FUZZ_CHECK(qint64(read.size()) < qint64(size));
    CheckMapping(qso);
    if (HasIntl(qso)) continue;  // the writer folds _INTL fields into their plain ones
    read.push_back(Fields(qso));
    writer.append(written, qso);
  }
  FUZZ_CHECK(reader.offset() <= qint64(size));

  AdiReader back(written);
  FUZZ_CHECK(back.encoding() == AdifTextEncoding::Utf8);
  size_t n = 0;
  while (back.next(qso)) {
    FUZZ_CHECK(n < read.size());
    FUZZ_CHECK(Fields(qso) == read[n]);
    ++n;
  }
  FUZZ_CHECK(n == read.size());
  FUZZ_CHECK(back.warnings().count == 0);

  AdxReader xml(bytes);
  int records = 0;
  while (xml.next(qso)) FUZZ_CHECK(++records <= int(size));
  return 0;
}
