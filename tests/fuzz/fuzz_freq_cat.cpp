// freq.cat of any bytes: the category names hold no line breaks, and saving them and reading
// them back gives the same list.
#include "FuzzSupport.h"
#include "freqdb/FreqFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzAppDir();
  FuzzPutFile(FreqCatPath(), data, size);
  QStringList list;
  QString error;
  FUZZ_CHECK(LoadFreqCategories(&list, &error));
  for (const QString& name : list) FUZZ_CHECK(!name.contains('\r') && !name.contains('\n'));
  // Text not in Windows-1251 is stored as the code page stores it; from then on it holds.
  const QStringList stored = SplitCategoryLines(JoinCategoryLines(list));
  FUZZ_CHECK(stored.size() == list.size());
  FUZZ_CHECK(SaveFreqCategories(list, &error));
  QStringList back;
  FUZZ_CHECK(LoadFreqCategories(&back, &error));
  FUZZ_CHECK(back == stored);
  return 0;
}
