#pragma once
// The random work of the crash tests, shared by the worker that does it (crashworker) and the
// test that kills the worker and checks the files: both draw the same operations from the same
// seed, so the test knows what each confirmed operation did.
#include "freqdb/FreqRecord.h"
#include "store/JournalRecord.h"

#include <QByteArray>
#include <random>

enum class CrashFile { Journal, Freq };

struct CrashOp {
  enum Kind { Add, Edit, Delete } kind;
  qint64 index;  // the record edited or deleted
  int serial;    // makes the added or edited record unique
};

inline int CrashRecordSize(CrashFile f) {
  return f == CrashFile::Journal ? kJournalRecordSize : kFreqRecordSize;
}

// Record number `serial`: every text tells it apart from every other.
inline QByteArray CrashRecord(CrashFile f, int serial) {
  const QString n = QString::number(serial);
  if (f == CrashFile::Journal) {
    JournalTexts t;
    t[colDate] = "14.12.24";
    t[colTime] = "14:30";
    t[colFrequency] = "7 040.00";
    t[colCallsign] = "UA" + n;
    t[colName] = QString::fromUtf8("Иван");
    t[colRst1] = "599";
    t[colRst2] = "579";
    t[colQth] = QString::fromUtf8("Москва ") + n;
    t[colNote] = "note " + n;
    const JournalRecord r = PackRecord(t, serial % 2 == 0);
    return QByteArray(r.bytes.data(), kJournalRecordSize);
  }
  const FreqRecord r = PackFreqRecord(serial % 3 ? QStringLiteral("DX") : QStringLiteral("Local"),
                                      {QStringLiteral("7 040.00"), QStringLiteral("LSB"), "n" + n});
  return QByteArray(r.bytes.data(), kFreqRecordSize);
}

// Which operations a run draws: one kind alone, so that a kill at a random moment falls into
// that kind (or between two of them), or all mixed.
enum class CrashMix { Add, Edit, Delete, All };

// The next operation on a file of `count` records. The frequency database has no editing.
inline CrashOp NextCrashOp(std::mt19937& rng, CrashFile f, CrashMix mix, qint64 count, int serial) {
  const int roll = int(rng() % 100);
  CrashOp op{CrashOp::Add, 0, serial};
  switch (mix) {
    case CrashMix::Add: break;
    case CrashMix::Edit: op.kind = CrashOp::Edit; break;
    case CrashMix::Delete: op.kind = CrashOp::Delete; break;
    case CrashMix::All:
      if (roll >= 85)
        op.kind = CrashOp::Delete;
      else if (roll >= 40 && f == CrashFile::Journal)
        op.kind = CrashOp::Edit;
      break;
  }
  if (count == 0) op.kind = CrashOp::Add;
  if (op.kind != CrashOp::Add) op.index = qint64(rng() % quint64(count));
  return op;
}

// The records after `op`, as the file should hold them.
inline void ApplyCrashOp(CrashFile f, QByteArray* records, const CrashOp& op) {
  const int size = CrashRecordSize(f);
  switch (op.kind) {
    case CrashOp::Add: *records += CrashRecord(f, op.serial); break;
    case CrashOp::Edit: records->replace(op.index * size, size, CrashRecord(f, op.serial)); break;
    case CrashOp::Delete: records->remove(op.index * size, size); break;
  }
}
