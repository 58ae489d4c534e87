// A settings file of any bytes: read, write one key, read back. The key reads as written and
// every other key reads as before.
#include "FuzzSupport.h"
#include "platform/CodePage.h"
#include "platform/ProfileFile.h"

#include <QRegularExpression>
#include <utility>
#include <vector>

namespace {

// Every section and key name the file's lines could hold, as the reader would trim them.
std::vector<std::pair<QString, QString>> Candidates(const QByteArray& bytes) {
  std::vector<std::pair<QString, QString>> out;
  QString section;
  const QString text = FromCp1251(bytes);
  for (QString line : text.split(QRegularExpression(QStringLiteral("[\r\n]")))) {
    line = line.trimmed();
    if (line.startsWith('[')) {
      section = line.mid(1, line.indexOf(']') - 1).trimmed();
      continue;
    }
    const qsizetype eq = line.indexOf('=');
    if (eq > 0) out.emplace_back(section, line.left(eq).trimmed());
    if (out.size() >= 64) break;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  FuzzAppDir();
  // The first byte chooses the key to write, the rest is the file.
  static const char* const kKeys[][2] = {
      {"CAT", "ComPort"}, {"cat", "PACING"}, {"INTERFACE", "NoQSLColor"}, {"New", "Key"}, {"", "k"}};
  const auto& key = kKeys[data[0] % std::size(kKeys)];
  const QString section = QString::fromLatin1(key[0]), name = QString::fromLatin1(key[1]);
  const QByteArray file(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  const QString path = AppPath(QStringLiteral("/options.ini"));
  FuzzPutFile(path, data + 1, size - 1);

  ProfileFile p(path);
  const auto candidates = Candidates(file);
  std::vector<QString> before;
  for (const auto& [s, k] : candidates) before.push_back(p.ReadString(s, k, QStringLiteral("<none>")));

  const QString value = QStringLiteral("x1 \u0416");
  FUZZ_CHECK(p.WriteString(section, name, value));
  FUZZ_CHECK(p.ReadString(section, name, QString()) == value);
  for (size_t i = 0; i < candidates.size(); ++i) {
    const auto& [s, k] = candidates[i];
    if (s.compare(section, Qt::CaseInsensitive) == 0 && k.compare(name, Qt::CaseInsensitive) == 0)
      continue;
    const QString now = p.ReadString(s, k, QStringLiteral("<none>"));
    if (now != before[i]) {
      std::fprintf(stderr, "[%s] %s: '%s' became '%s'\n", qPrintable(s), qPrintable(k),
                   qPrintable(before[i]), qPrintable(now));
      FUZZ_CHECK(now == before[i]);
    }
  }
  return 0;
}
