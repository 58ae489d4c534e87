#include "store/QsoStore.h"

#include "dxcc/CountryFile.h"
#include "adif/AdifWriter.h"
#include "store/AdifJobParts.h"
#include "store/CompanionRows.h"
#include "store/CountryFields.h"
#include "platform/Clock.h"
#include "qso/TwoDigitYear.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cstdio>
#include <optional>
#include <span>
#include <sys/stat.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace adifjob;

// ---- Export ----


namespace {

// The file an export to `path` writes: a symbolic link's target (one that does not exist yet
// is created), else `path`.
QString ExportTargetOf(const QString& path) {
  const QFileInfo info(path);
  if (!info.isSymLink()) return path;
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

// A character or block device, a FIFO or a socket: something to write into, not to replace.
bool IsDeviceOrPipe(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
  return S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
}

}  // namespace

AdifExportResult QsoStore::exportAdif(const QString& path, const AdifExportOptions& options,
                                      const AdifTaskControl& control) {
  AdifExportResult res;
  AdifExportSummary& sum = res.summary;
  if (const QString problem = RecoverFileUnit(); !problem.isEmpty()) {
    res.error = QsoStore::tr("Не могу завершить прерванное изменение журнала: %1").arg(problem);
    return res;
  }
  // The records in place when the store holds them; a store that holds none (the command
  // line's) reads them from the file a few at a time, so that the export's memory stays flat.
  QFile journal(JournalFilePath());
  if (!m_installed && !journal.open(QIODevice::ReadOnly)) {
    res.error = QsoStore::tr("Не могу открыть файл журнала %1: %2").arg(Shown(journal.fileName()), journal.errorString());
    return res;
  }
  const qint64 count = m_installed ? this->count() : journal.size() / kJournalRecordSize;
  std::vector<char> buf(m_installed ? 0 : size_t(kChunkRecords * kJournalRecordSize));
  // The program's own files are never an export's target.
  const QString target = QFileInfo(path).absoluteFilePath();
  for (const QString& own : {JournalFilePath(), CompanionFilePath(), JournalTempPath(), CompanionTempPath()}) {
    if (target == QFileInfo(own).absoluteFilePath() ||
        (QFileInfo::exists(path) && QFileInfo(path).canonicalFilePath() == QFileInfo(own).canonicalFilePath())) {
      res.error = QsoStore::tr("ADIF нельзя записать в файл журнала %1").arg(Shown(path));
      return res;
    }
  }

  // A link is followed to its target, as the data files' links are; a device or a pipe is
  // written straight into (a temporary file would replace the node); a plain file is
  // replaced through a temporary file beside it, only when complete.
  const QString written = ExportTargetOf(path);
  const bool direct = IsDeviceOrPipe(written);
  const QString temp = direct ? written : written + u".tmp"_s;
  QFile out(temp);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    res.error = QsoStore::tr("Не могу создать файл %1: %2").arg(Shown(temp), out.errorString());
    return res;
  }
  auto giveUp = [&](const QString& error) {
    out.close();
    if (!direct) QFile::remove(temp);
    res.error = error;
    return res;
  };

  CompanionRows rows(&sum.companionProblem);
  const bool adx = AdifFormatOfPath(path) == AdifFormat::Adx;
  AdiWriter adi(options.asciiOnly && !adx);
  AdxWriter xml(&out);
  QByteArray text;
  const QDateTime now = UtcNow();
  if (adx) xml.begin(now);
  else text = adi.header(now);

  AdifRecord derived, merged;
  std::optional<CountryFields> countries;
  if (options.countries) countries.emplace(*options.countries);
  JournalExportStatus status;
  const int thisYear = ThisYear();
  for (qint64 n = 0; n < count;) {
    const qint64 k = qMin(kChunkRecords, count - n);
    const char* records = m_installed ? record(n) : buf.data();
    if (!m_installed && journal.read(buf.data(), k * kJournalRecordSize) != k * kJournalRecordSize)
      return giveUp(QsoStore::tr("Не могу прочитать файл журнала %1: %2").arg(Shown(journal.fileName()), journal.errorString()));
    for (qint64 i = 0; i < k; ++i) {
      const char* r = records + i * kJournalRecordSize;
      AdifFieldsFromJournal(r, derived, &status, thisYear);
      if (!status.dateRead || !status.timeRead) ++sum.dateOrTimeUnread;
      AdifRecord* qso = &derived;
      if (const CompanionRow* row = rows.match(n + i, r)) {
        MergeCompanion(derived, *row, r, merged);
        qso = &merged;
        ++sum.withCompanion;
      }
      // The country fields go straight to the writer, from texts made once per country.
      AdifFieldView more[CountryFields::kMax];
      const std::span<const AdifFieldView> added(more, countries ? size_t(countries->fieldsFor(*qso, more)) : 0);
      if (adx) xml.append(*qso, added);
      else adi.append(text, *qso, added);
      ++sum.exported;
    }
    n += k;
    if (text.size() >= kOutChunk) {
      if (out.write(text) != text.size())
        return giveUp(QsoStore::tr("Не могу записать файл %1: %2").arg(Shown(temp), out.errorString()));
      text.resize(0);  // the buffer is kept for the next chunk
    }
    if (n % kTick == 0 || n == count) {
      Progress(control, n, count);
      if (Cancelled(control)) {
        giveUp(QString());
        res.cancelled = true;
        return res;
      }
    }
  }
  if (adx) xml.end();
  if (out.write(text) != text.size() || !out.flush() || xml.hasError())
    return giveUp(QsoStore::tr("Не могу записать файл %1: %2").arg(Shown(temp), out.errorString()));
  out.close();
  if (out.error() != QFileDevice::NoError)
    return giveUp(QsoStore::tr("Не могу записать файл %1: %2").arg(Shown(temp), out.errorString()));
  if (!direct && ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(written).constData()) != 0)
    return giveUp(QsoStore::tr("Не могу записать файл %1: %2").arg(Shown(written), ErrnoText()));

  sum.transliterated = adi.transliterated();
  if (rows.damaged() > 0 && sum.companionProblem.isEmpty())
    sum.companionProblem = QsoStore::tr("в файле-спутнике пропущено испорченных мест: %1").arg(rows.damaged());
  res.ok = true;
  return res;
}

AdifExportResult ExportAdif(const QString& path, const AdifExportOptions& options, const AdifTaskControl& control) {
  QsoStore store;
  return store.exportAdif(path, options, control);
}
