/*
 * Reads an ADIF file of confirmations into plain values and leaves the journal alone. ReadQslFile
 * settles which service the file comes from, or refuses it, then hands the records to that
 * service's reader and counts the ones it leaves out. Completeness is judged by the number of
 * <EOR> tags and, for LoTW, also by the end mark or the header's count. The date and match helpers
 * report bad input through a false, an invalid date or a negative band, which their callers must
 * check.
 */
#include "services/QslFile.h"

#include "adif/AdifInput.h"
#include "qso/BandPlan.h"
#include "services/eqsl/EqslInbox.h"
#include "services/lotw/LotwReport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <cmath>

using namespace Qt::StringLiterals;

QString QslServiceName(QslService service) {
  return service == QslService::Lotw ? u"LoTW"_s : u"eQSL"_s;
}

namespace {

// Checked before Number(), because toInt() alone also accepts a sign or blanks: "+1" would pass as
// a month. Empty text is refused.
bool Digits(QByteArrayView text) {
  for (char ch : text)
    if (ch < '0' || ch > '9') return false;
  return !text.isEmpty();
}

// fromRawData() copies nothing, so the view's bytes must stay alive during the call.
int Number(QByteArrayView text) { return QByteArray::fromRawData(text.data(), text.size()).toInt(); }

// The end of a file, where a LoTW report keeps its end mark.
QByteArray TailOf(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const qint64 keep = 4096;
  if (f.size() > keep) f.seek(f.size() - keep);
  return f.read(keep);
}

}  // namespace

bool AdifStartUtc(QByteArrayView date, QByteArrayView time, qint64* seconds) {
  date = date.trimmed();
  time = time.trimmed();
  if (date.size() != 8 || !Digits(date)) return false;
  if ((time.size() != 4 && time.size() != 6) || !Digits(time)) return false;
  const QDate day(Number(date.first(4)), Number(date.sliced(4, 2)), Number(date.sliced(6, 2)));
  // HHMM gets second 0: "0651" becomes 06:51:00.
  const QTime at(Number(time.first(2)), Number(time.sliced(2, 2)), time.size() == 6 ? Number(time.sliced(4, 2)) : 0);
  // Digits alone do not make a date: "20260230" gets this far and is refused here, with *seconds
  // left untouched.
  if (!day.isValid() || !at.isValid()) return false;
  *seconds = QDateTime(day, at, Qt::UTC).toSecsSinceEpoch();
  return true;
}

QDate AdifDay(QByteArrayView text) {
  text = text.trimmed();
  // The length is tested first so that the two index reads stay inside the text. Only the first
  // ten characters count, and a time after them is ignored.
  if (text.size() >= 10 && text[4] == '-' && text[7] == '-') {
    const QByteArrayView y = text.first(4), m = text.sliced(5, 2), d = text.sliced(8, 2);
    return Digits(y) && Digits(m) && Digits(d) ? QDate(Number(y), Number(m), Number(d)) : QDate();
  }
  if (text.size() != 8 || !Digits(text)) return {};
  return QDate(Number(text.first(4)), Number(text.sliced(4, 2)), Number(text.sliced(6, 2)));
}

QslMatchValues QslMatchValuesOf(const AdifRecord& record) {
  QslMatchValues v;
  v.callsign = record.text("CALL").trimmed().toUpper();
  v.band = BandByName(record.value("BAND").trimmed());
  // FREQ is consulted only when BAND is missing or names no known band.
  if (v.band < 0) {
    bool ok = false;
    const double mhz = record.value("FREQ").toByteArray().trimmed().replace(',', '.').toDouble(&ok);
    // FREQ is in MHz: "14,1" is read as 14.1 and rounded to 14100000 Hz. The upper limit keeps the
    // product well within 64 bits and shuts out infinity, and NaN fails the first comparison.
    // Otherwise the band stays negative.
    if (ok && mhz > 0 && mhz < 1e7) v.band = BandOfHz(quint64(std::llround(mhz * 1e6)));
  }
  v.mode = record.value("MODE").trimmed().toByteArray().toUpper();
  v.submode = record.value("SUBMODE").trimmed().toByteArray().toUpper();
  v.hasStart = AdifStartUtc(record.value("QSO_DATE"), record.value("TIME_ON"), &v.startUtc);
  return v;
}

QslFile ReadQslFile(const QString& path, const QDate& today) {
  QslFile file;
  const QString shown = QDir::toNativeSeparators(path);
  AdifInput input;
  if (!input.open(path)) {
    file.error = input.error();
    return file;
  }
  AdifRecord record;
  // The first record is read early because the kind of file is judged by it; the loop below starts
  // with this record instead of reading another.
  const bool hasFirst = input.next(record);
  const AdifFileKind kind = AdifKindOf(input, hasFirst ? &record : nullptr);
  // A report or an inbox with nothing new has no record, but its header names the service.
  const QByteArrayView program = input.header().value("PROGRAMID");
  const bool lotwHeader = program.compare("LoTW", Qt::CaseInsensitive) == 0;
  const bool eqslHeader = program.startsWith("eQSL") || program.startsWith("EQSL");
  if (kind == AdifFileKind::LotwReport || (!hasFirst && lotwHeader)) {
    file.service = QslService::Lotw;
  } else if (kind == AdifFileKind::EqslInbox || (!hasFirst && eqslHeader)) {
    file.service = QslService::Eqsl;
  } else if (kind == AdifFileKind::Log) {
    file.error = QCoreApplication::translate(
                     "QslFile", "Файл %1 — журнал QSO, а не подтверждения LoTW или eQSL; журнал не изменён.")
                     .arg(shown);
    return file;
  } else {
    file.error = AdifKindText(kind, path);
    return file;
  }

  file.lastQsl = input.header().text("APP_LOTW_LASTQSL").trimmed();
  file.programId = program.toByteArray();
  const qint64 expected = input.expected();  // <EOR> tags: a record after the last one was cut
  for (bool more = hasFirst; more; more = input.next(record)) {
    ++file.records;
    // With three <EOR> tags, a fourth record has lost its end. It is counted in records but not
    // kept, and reading stops there.
    if (file.records > expected) {
      file.complete = false;
      input.warnAt(input.where(), QCoreApplication::translate("QslFile", "запись без <EOR> (файл обрезан) пропущена"));
      break;
    }
    QslConfirmation c;
    if (file.service == QslService::Lotw) {
      if (!LotwConfirmationOf(record, &c)) {
        ++file.notConfirmed;
        continue;
      }
    } else {
      c = EqslConfirmationOf(record, today);
    }
    // A callsign and a start are the least a confirmation needs here; a missing band or mode does
    // not drop it.
    if (c.match.callsign.isEmpty() || !c.match.hasStart) {
      ++file.unreadable;
      input.warnAt(input.where(), QCoreApplication::translate("QslFile", "подтверждение без позывного, даты или времени пропущено"));
      continue;
    }
    file.confirmations.push_back(std::move(c));
  }
  if (file.service == QslService::Lotw) {
    bool ok = false;
    const qint64 count = input.header().value("APP_LOTW_NUMREC").trimmed().toLongLong(&ok);
    // Either proof is enough. A header count of 12 with 11 records read and no end mark makes the
    // file incomplete. The flag is only lowered here, so a cut record found above still counts.
    if (!LotwReportEnds(TailOf(path)) && !(ok && count == file.records)) file.complete = false;
  }
  file.warnings = input.warnings();
  return file;
}
