#include "freqdb/FreqRecord.h"

#include "platform/CodePage.h"
#include "platform/RecordFile.h"

#include <cstring>

FreqRecord PackFreqRecord(const QString& category, const FreqRow& row) {
  FreqRecord r;
  const QString* texts[kFreqFields] = {&category, &row.frequency, &row.mode, &row.description};
  for (int i = 0; i < kFreqFields; ++i) {
    const FreqFieldPlace& f = kFreqLayout[size_t(i)];
    PackTextField(r.bytes.data() + f.offset, f.capacity, *texts[i]);
  }
  return r;
}

QString UnpackFreqField(const char* record, FreqField field) {
  const FreqFieldPlace& f = kFreqLayout[size_t(field)];
  return UnpackTextField(record + f.offset, f.capacity);
}

FreqRow UnpackFreqRow(const char* record) {
  return {UnpackFreqField(record, ffFrequency), UnpackFreqField(record, ffMode),
          UnpackFreqField(record, ffDescription)};
}

bool FreqFieldEquals(const char* record, FreqField field, const QString& text) {
  const FreqFieldPlace& f = kFreqLayout[size_t(field)];
  const char* at = record + f.offset;
  const int len = TextFieldLength(at, f.capacity);
  // A text longer than the field (a category name from a hand-made freq.cat) is stored cut to
  // the field; it matches what was stored for it.
  const QByteArray want = ToCp1251(text).left(f.capacity);
  return want.size() == len && std::memcmp(at + 1, want.constData(), size_t(len)) == 0;
}
