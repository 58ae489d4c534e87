#include "services/QslUpload.h"

#include "adif/AdifWriter.h"
#include "platform/Clock.h"
#include "platform/Slices.h"
#include "qso/BandPlan.h"
#include "qso/FrequencyText.h"
#include "store/AdifMapping.h"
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
  rule.printField = service == QslService::Lotw ? kLotwSentPrintField : kEqslSentPrintField;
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
  const JournalQsos journal = ReadUnsentQsos(rule);
  if (!journal.error.isEmpty()) {
    p.error = journal.error;
    return p;
  }
  p.companionProblem = journal.companionProblem;
  // Each QSO's ADIF fields made once, for the file and its fingerprint; a slice of the QSOs
  // on each processor, the parts joined in journal order.
  const size_t n = journal.qsos.size();
  const size_t slices = SliceCount(n);
  std::vector<QByteArray> files(slices);
  std::vector<std::vector<SentMark>> marks(slices);
  std::vector<QStringList> calls(slices);
  ForEachSlice(n, slices, [&](size_t slice, size_t begin, size_t end) {
    AdiWriter writer(false);
    files[slice].reserve(qsizetype(end - begin) * 160);
    marks[slice].reserve(end - begin);
    for (size_t i = begin; i < end; ++i) {
      const JournalQso& q = journal.qsos[i];
      const AdifRecord fields = AdifFromQso(q.qso);
      writer.append(files[slice], fields);
      marks[slice].push_back({q.index, q.occurrence, rule.printField, QslUploadPrint(fields)});
      calls[slice] << q.qso.callsign;
    }
  });
  p.adi = AdiWriter(false).header(UtcNow());
  qsizetype bytes = p.adi.size();
  for (const QByteArray& f : files) bytes += f.size();
  p.adi.reserve(bytes);
  p.marks.reserve(n);
  for (size_t s = 0; s < slices; ++s) {
    p.adi += files[s];
    for (SentMark& m : marks[s]) p.marks.push_back(std::move(m));
    p.calls += calls[s];
  }
  return p;
}
