/*
 * Opens an ADIF file, passes its records on through one of two readers chosen by the file's name,
 * and judges from the header and the first record whether the file is a log. open() must have
 * succeeded before next(), expected() or warnings() is called, since these go straight to the
 * reader it made. The readers work on a view of bytes that the AdifInput object holds, either
 * mapped or read into memory. InspectAdifFile runs this path for a single record, and AdifKindText
 * puts the outcome into words.
 */
#include "adif/AdifInput.h"

#include <QCoreApplication>
#include <QDir>

using namespace Qt::StringLiterals;

AdifFormat AdifFormatOfPath(const QString& path) {
  return path.endsWith(u".adx"_s, Qt::CaseInsensitive) ? AdifFormat::Adx : AdifFormat::Adi;
}

bool AdifInput::open(const QString& path) {
  m_file.setFileName(path);
  if (!m_file.open(QIODevice::ReadOnly)) {
    m_error = QCoreApplication::translate("AdifInput",
        "Не могу открыть файл %1: %2").arg(QDir::toNativeSeparators(path), m_file.errorString());
    return false;
  }
  const qint64 size = m_file.size();
  // Mapping can fail, and an empty file is not mapped at all. Both cases fall back to m_owned,
  // which has to live as long as the reader that views it.
  const uchar* mapped = size > 0 ? m_file.map(0, size) : nullptr;
  if (!mapped) m_owned = m_file.readAll();
  m_bytes = mapped ? QByteArrayView(mapped, size) : QByteArrayView(m_owned);
  if (AdifFormatOfPath(path) == AdifFormat::Adx) m_adx = std::make_unique<AdxReader>(m_bytes);
  else m_adi = std::make_unique<AdiReader>(m_bytes);
  return true;
}

bool AdifInput::next(AdifRecord& qso) { return m_adi ? m_adi->next(qso) : m_adx->next(qso); }

// For ADX the unit is bytes, to match done(), which then gives the reader's offset; the two must
// change together.
qint64 AdifInput::expected() const { return m_adi ? m_adi->expectedRecords() : m_bytes.size(); }

void AdifInput::warnAt(qint64 where, const QString& text) {
  m_more.add(QCoreApplication::translate("AdifInput", "строка %1: %2").arg(QString::number(lineOf(where)), text));
}

AdifWarnings AdifInput::warnings() const {
  AdifWarnings all = m_adi ? m_adi->warnings() : m_adx->warnings();
  all.count += m_more.count;
  // With 98 texts from the reader and 5 added here, two more are taken, while the count still
  // grows by 5.
  for (const QString& t : m_more.texts)
    if (all.texts.size() < AdifWarnings::kKeep) all.texts << t;
  return all;
}

namespace {

bool HasFieldStarting(const AdifRecord& r, QByteArrayView prefix) {
  for (const AdifField& f : r)
    if (f.name.startsWith(prefix)) return true;
  return false;
}

}  // namespace

AdifFileKind AdifKindOf(const AdifInput& input, const AdifRecord* first) {
  if (!first) return input.sawAdif() || input.blank() ? AdifFileKind::NoQsos : AdifFileKind::NotAdif;
  // The header names the service; without one, the fields only these files carry.
  const AdifRecord& header = input.header();
  const QByteArrayView program = header.value("PROGRAMID");
  if (program.compare("LoTW", Qt::CaseInsensitive) == 0 || HasFieldStarting(header, "APP_LOTW_"))
    return AdifFileKind::LotwReport;
  if (program.startsWith("eQSL") || program.startsWith("EQSL")) return AdifFileKind::EqslInbox;
  // A PROGRAMID of some other program settles the matter: a log whose first record carries
  // APP_LOTW_ fields then stays a Log.
  if (program.isEmpty()) {
    if (HasFieldStarting(*first, "APP_LOTW_")) return AdifFileKind::LotwReport;
    if (HasFieldStarting(*first, "APP_EQSL_")) return AdifFileKind::EqslInbox;
  }
  return AdifFileKind::Log;
}

AdifFileKind InspectAdifFile(const QString& path, QString* error) {
  AdifInput input;
  if (!input.open(path)) {
    if (error) *error = input.error();
    return AdifFileKind::NotAdif;
  }
  AdifRecord first;
  return AdifKindOf(input, input.next(first) ? &first : nullptr);
}

QString AdifKindText(AdifFileKind kind, const QString& path) {
  const QString shown = QDir::toNativeSeparators(path);
  switch (kind) {
    case AdifFileKind::Log: return QString();
    case AdifFileKind::NoQsos: return QCoreApplication::translate("AdifInput",
        "В файле %1 нет ни одного QSO; журнал не изменён.").arg(shown);
    case AdifFileKind::NotAdif:
      return QCoreApplication::translate("AdifInput",
          "Файл %1 не является файлом ADIF: в нём нет ни одного тега ADIF.").arg(shown);
    case AdifFileKind::LotwReport:
      return QCoreApplication::translate("AdifInput",
          "Файл %1 — отчёт LoTW о подтверждениях, а не журнал QSO; как новые QSO он не импортируется.")
              .arg(shown);
    case AdifFileKind::EqslInbox:
      return QCoreApplication::translate("AdifInput",
          "Файл %1 — входящие eQSL (подтверждения), а не журнал QSO; как новые QSO он не импортируется.")
              .arg(shown);
  }
  return QString();
}
