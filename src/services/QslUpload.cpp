#include "services/QslUpload.h"

#include "adif/AdifWriter.h"
#include "platform/Clock.h"
#include "platform/Slices.h"
#include "qso/BandPlan.h"
#include "qso/FrequencyText.h"
#include "store/AdifMapping.h"

#include <cstring>
#include <iterator>
#include <utility>
#include "store/AdifCompanion.h"
#include "store/QsoConvert.h"

QByteArray QslUploadPrint(const Qso& qso) { return QslUploadPrint(AdifFromQso(qso)); }

QByteArray QslUploadPrint(const AdifRecord& r) {
  QByteArray key;
  for (const char* name : {"CALL", "QSO_DATE", "TIME_ON", "BAND", "MODE", "SUBMODE", "FREQ"}) {
    key += r.value(name);
    key += '\x1f';
  }
  return QByteArray::number(StableHash(key), 16);
}

namespace {

bool Digits(QByteArrayView v) {
  for (char c : v)
    if (c < '0' || c > '9') return false;
  return true;
}
int Number(QByteArrayView v) {
  int n = 0;
  for (char c : v) n = n * 10 + (c - '0');
  return n;
}

}  // namespace

QByteArray QslUploadPrintOfFields(const AdifRecord& fields) {
  // What a QSO made of these fields gives back as ADIF (QsoFromAdif, then AdifFromQso), for
  // the fingerprint's seven fields alone: the first of a repeated field counts.
  QByteArrayView call, date, time, freq, band, mode, submode;
  bool seenCall = false, seenDate = false, seenTime = false, seenFreq = false, seenBand = false, seenMode = false,
       seenSub = false;
  for (const AdifField& f : fields) {
    auto take = [&](const char* name, bool& seen, QByteArrayView& v) {
      if (seen || f.name != name) return false;
      seen = true;
      v = f.value;
      return true;
    };
    take("CALL", seenCall, call) || take("QSO_DATE", seenDate, date) || take("TIME_ON", seenTime, time) ||
        take("FREQ", seenFreq, freq) || take("BAND", seenBand, band) || take("MODE", seenMode, mode) ||
        take("SUBMODE", seenSub, submode);
  }
  QByteArray key;
  key.reserve(96);
  // The callsign in capitals (QString's for anything but ASCII).
  bool ascii = true;
  for (char c : call) ascii &= uchar(c) < 0x80;
  if (ascii) key += call.toByteArray().toUpper();
  else key += QString::fromUtf8(call).toUpper().toUtf8();
  key += '\x1f';
  // The start: a real day, and the time when it is one (else midnight, without seconds).
  const bool dayValid = date.size() == 8 && Digits(date) &&
                        QDate::isValid(Number(date.first(4)), Number(date.sliced(4, 2)), Number(date.sliced(6, 2)));
  if (dayValid) {
    key += date;
    key += '\x1f';
    const bool timeValid = (time.size() == 4 || time.size() == 6) && Digits(time) && Number(time.first(2)) < 24 &&
                           Number(time.sliced(2, 2)) < 60 && (time.size() == 4 || Number(time.sliced(4, 2)) < 60);
    key += timeValid ? time : QByteArrayView("0000");
    key += '\x1f';
  } else {
    key += "\x1f\x1f";
  }
  // The band as the frequency has it, else as written; the frequency as ADIF writes it.
  const quint64 hz = HzFromMhzText(freq).value_or(0);
  const int bandOfHz = hz > 0 ? BandOfHz(hz) : -1;
  if (bandOfHz >= 0) key += kBandPlan[size_t(bandOfHz)].name;
  else key += band.toByteArray().toLower();
  key += '\x1f';
  key += mode.toByteArray().toUpper();
  key += '\x1f';
  key += submode.toByteArray().toUpper();
  key += '\x1f';
  if (hz > 0) key += MhzText(hz);
  key += '\x1f';
  return QByteArray::number(StableHash(key), 16);
}

QslRouteKind QslRouteOf(QslService service) {
  return service == QslService::Lotw ? QslRouteKind::Lotw : QslRouteKind::Eqsl;
}

UnsentRule QslUnsentRule(QslService service) {
  UnsentRule rule;
  rule.sentField = service == QslService::Lotw ? "LOTW_QSL_SENT" : "EQSL_QSL_SENT";
  // Every mark carries the name: raw data, so that copies share nothing to count.
  const char* field = service == QslService::Lotw ? kLotwSentPrintField : kEqslSentPrintField;
  rule.printField = QByteArray::fromRawData(field, qsizetype(std::strlen(field)));
  rule.print = [](const Qso& q) { return QslUploadPrint(q); };
  rule.printOfFields = [](const AdifRecord& fields) { return QslUploadPrintOfFields(fields); };
  return rule;
}

bool QslUploadWanted(QslService service, const Qso& qso) {
  return UnsentWanted(QslUnsentRule(service), service == QslService::Lotw ? qso.lotw.sent : qso.eqsl.sent, qso);
}

QslPending FindQslUploads(QslService service) {
  QslPending p;
  const UnsentRule rule = QslUnsentRule(service);
  // Each QSO's ADIF fields made once, for the file and its fingerprint, by the worker that made
  // the QSO; the workers' parts joined in journal order after each batch.
  struct Part {
    QByteArray file;
    std::vector<SentMark> marks;
    QStringList calls;
    AdiWriter writer{false};
  };
  std::vector<Part> parts(UnsentWorkers());
  const bool withCalls = service == QslService::Eqsl;  // eQSL's answer names rejected QSOs by callsign
  // Joined once, at the end.
  std::vector<QByteArray> files{AdiWriter(false).header(UtcNow())};
  std::vector<std::vector<SentMark>> markParts;
  p.error = ReadUnsentQsos(
      rule,
      [&](size_t worker, JournalQso&& q) {
        Part& part = parts[worker];
        const AdifRecord fields = AdifFromQso(q.qso);
        part.writer.append(part.file, fields);
        part.marks.push_back({q.index, q.occurrence, rule.printField, QslUploadPrint(fields)});
        if (withCalls) part.calls << q.qso.callsign;
      },
      [&] {
        for (Part& part : parts) {
          files.push_back(std::exchange(part.file, {}));
          markParts.push_back(std::exchange(part.marks, {}));
          p.calls += std::exchange(part.calls, {});
        }
      },
      &p.companionProblem);
  if (!p.error.isEmpty()) return {p.error, p.companionProblem, {}, {}, {}};
  qsizetype size = 0;
  for (const QByteArray& f : files) size += f.size();
  p.adi.reserve(size);
  for (const QByteArray& f : files) p.adi += f;
  size_t marks = 0;
  for (const auto& part : markParts) marks += part.size();
  p.marks.reserve(marks);
  for (auto& part : markParts) std::move(part.begin(), part.end(), std::back_inserter(p.marks));
  return p;
}
