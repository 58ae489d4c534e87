#include "store/QsoStore.h"

#include "store/AdifJobParts.h"
#include "platform/AppDir.h"
#include "platform/FileUnit.h"
#include "platform/RecordFile.h"

#include <QFileInfo>
#include <cstring>

using namespace Qt::StringLiterals;
using namespace adifjob;

// ---- Import ----

AdifImportResult QsoStore::importAdif(const QString& path, const AdifImportOptions& options,
                                      const AdifTaskControl& control) {
  AdifImportResult res;
  AdifImportSummary& sum = res.summary;

  AdifInput input;
  if (!input.open(path)) {
    res.error = input.error();
    return res;
  }
  // The first QSO tells what the file is; a file of no QSOs or of confirmations changes nothing.
  AdifRecord first;
  const bool hasFirst = input.next(first);
  res.kind = AdifKindOf(input, hasFirst ? &first : nullptr);
  if (options.confirmationsAsQsos &&
      (res.kind == AdifFileKind::LotwReport || res.kind == AdifFileKind::EqslInbox))
    res.kind = AdifFileKind::Log;
  if (res.kind != AdifFileKind::Log) {
    const AdifWarnings w = input.warnings();
    sum.warningCount = w.count;
    sum.warnings = w.texts;
    res.ok = res.kind == AdifFileKind::NoQsos;
    if (!res.ok) res.error = AdifKindText(res.kind, path);
    return res;
  }
  const qint64 inputBytes = QFileInfo(path).size();

  const QString journalPath = JournalFilePath();
  if (const QString problem = RecoverFileUnit(); !problem.isEmpty()) {
    res.error = QsoStore::tr("Не могу завершить прерванное изменение журнала: %1").arg(problem);
    return res;
  }
  if (!FileExists(journalPath)) {
    res.error = QsoStore::tr("Журнал не найден: %1").arg(Shown(journalPath));
    return res;
  }

  bool pending = hasFirst;
  auto nextQso = [&](AdifRecord& qso) {
    if (!pending) return input.next(qso);
    pending = false;
    qso = first;
    return true;
  };
  const qint64 expected = input.expected();
  auto inputDone = [&] { return input.done(sum.read); };

  // The journal's records: the ones the new QSOs must not repeat, and the ones the new journal
  // starts with. A store that holds them gives them in place; one that holds none (the command
  // line's) has them read from the file a few at a time, without holding the whole journal.
  RecordFile old(kJournalRecordSize);
  qint64 count = this->count();
  if (!m_installed) {
    if (!old.open(journalPath)) res.journalFailure = JournalFailure::J1;
    else if (!old.count(&count)) res.journalFailure = JournalFailure::J7;
    if (res.journalFailure != JournalFailure::None) {
      res.error = JournalFailureText(res.journalFailure) + u"\n"_s + Shown(journalPath) + u": "_s + ErrnoText();
      return res;
    }
  }
  sum.recordsBefore = count;
  // Progress: the journal's records read for their keys, the QSOs (ADI) or bytes (ADX) read,
  // the journal's records copied.
  const qint64 total = 2 * count + expected;

  KeyMap dupes(count + qMin<qint64>(expected, 1 << 24));
  KeyMap occurrences(count + qMin<qint64>(expected, 1 << 24));
  QByteArray companion;
  // Rows take about half the size of the file they come from: room for them at once saves
  // copying the growing buffer (the memory is only taken as it is written).
  companion.reserve(qMin<qint64>(inputBytes / 2, qint64(1) << 30));
  companion.resize(kCompanionHeaderRoom);  // a new companion file's header goes there
  bool cancelled = false, nothingNew = false;
  QString readError;  // a read of journal.dat failed: the system's words

  // The new journal and the new companion entries take effect together (see FileUnit.h).
  FileUnit unit;
  const bool prepared = unit.replace(
      journalPath, JournalTempPath(), AppPath(u"/Data"_s), kJournalRecordSize, FileMode(journalPath),
      [&](RecordFile& f) {
        std::vector<char> buf(size_t(kChunkRecords * kJournalRecordSize));
        QString* failed = &readError;
        // Records [n, n + k) of the old journal: in place, or read into `buf`.
        auto oldRecords = [&](qint64 n, qint64 k) -> const char* {
          if (m_installed) return record(n);
          if (!old.seek(n)) { res.journalFailure = JournalFailure::J6; *failed = ErrnoText(); return nullptr; }
          if (!old.read(buf.data(), k)) { res.journalFailure = JournalFailure::J7; *failed = ErrnoText(); return nullptr; }
          return buf.data();
        };
        struct Keys {
          quint64 dupe, exact, band;
        };
        std::vector<Keys> keys(static_cast<size_t>(kChunkRecords));
        // The journal as it is: its QSOs are what the new ones must not repeat.
        for (qint64 n = 0; n < count;) {
          const qint64 k = qMin(kChunkRecords, count - n);
          const char* records = oldRecords(n, k);
          if (!records) return false;
          // Keys first, with their slots fetched; then the look-ups, which find them loaded.
          for (qint64 i = 0; i < k; ++i) {
            const char* r = records + i * kJournalRecordSize;
            keys[size_t(i)] = {DupeKey(r), ExactKey(r), BandBit(RecordBand(r))};
            dupes.prefetch(keys[size_t(i)].dupe);
            occurrences.prefetch(keys[size_t(i)].exact);
          }
          for (qint64 i = 0; i < k; ++i) {
            dupes[keys[size_t(i)].dupe] |= keys[size_t(i)].band;
            ++occurrences[keys[size_t(i)].exact];
          }
          n += k;
          Progress(control, n, total);
          if (Cancelled(control)) { cancelled = true; return false; }
        }

        // The new QSOs go after the place of the old records, which are copied last: a file
        // with nothing new costs no write at all.
        if (!f.seek(count)) return false;
        // Two batches in turn: one read from the file while the other is mapped (see Mapper).
        std::vector<AdifRecord> batches[2] = {std::vector<AdifRecord>(size_t(kBatch)), std::vector<AdifRecord>(size_t(kBatch))};
        std::vector<qint64> wheres[2] = {std::vector<qint64>(size_t(kBatch)), std::vector<qint64>(size_t(kBatch))};  // for the messages of skipped QSOs
        Mapper mapper;  // after the batches: its threads end before the batches go
        int cur = 0;
        // `why` is marked with QT_TRANSLATE_NOOP in the context "QsoStore".
        auto skipped = [&](int i, const char* why, const QString& withCall = QsoStore::tr("QSO с %1 пропущено: %2")) {
          const QString call = batches[cur][size_t(i)].text("CALL");
          input.warnAt(wheres[cur][size_t(i)], call.isEmpty() ? QsoStore::tr("QSO пропущено: %1").arg(QsoStore::tr(why))
                                                              : withCall.arg(call, QsoStore::tr(why)));
        };
        auto read = [&](int b) {
          int n = 0;
          while (n < kBatch && nextQso(batches[b][size_t(n)])) wheres[b][size_t(n++)] = input.where();
          sum.read += n;
          return n;
        };
        qint64 index = count, fill = 0;
        ChunkWriter writer(f);  // ends before the batches and the file go
        int counts[2] = {read(0), 0};
        if (counts[0] > 0) mapper.start(batches[0], counts[0], 0);
        if (counts[0] > 0) counts[1] = read(1);
        while (counts[cur] > 0) {
          mapper.wait();
          const int next = cur ^ 1, n = counts[cur];
          if (counts[next] > 0) mapper.start(batches[next], counts[next], next);
          for (int i = 0; i < n; ++i) {
            const Mapper::Mapped& m = mapper.at(cur, i);
            if (m.skip != ImportSkip::None) continue;
            dupes.prefetch(m.dupeKey);
            occurrences.prefetch(m.exactKey);
          }
          for (int i = 0; i < n; ++i) {
            const Mapper::Mapped& m = mapper.at(cur, i);
            if (m.skip == ImportSkip::NoCall) {
              ++sum.skippedNoCall;
              skipped(i, QT_TRANSLATE_NOOP("QsoStore", "нет позывного (CALL)"));
              continue;
            }
            if (m.skip == ImportSkip::NoDate) {
              ++sum.skippedNoDate;
              skipped(i, QT_TRANSLATE_NOOP("QsoStore", "нет даты (QSO_DATE нет или не читается)"));
              continue;
            }
            quint64& seen = dupes[m.dupeKey];
            if (IsDuplicate(seen, m.import.band)) {
              if (!options.allowDuplicates) { ++sum.duplicatesSkipped; continue; }
              ++sum.duplicatesImported;
            }
            seen |= BandBit(m.import.band);
            for (int c = 0; c < kJournalColumns; ++c) sum.cut[size_t(c)] += m.import.cut[size_t(c)] ? 1 : 0;
            sum.charactersReplaced += m.import.replaced;
            sum.timeUnread += m.import.timeUnread ? 1 : 0;
            sum.frequencyUnread += m.import.frequencyUnread ? 1 : 0;

            const char* r = m.import.record.bytes.data();
            const quint32 occ = quint32(occurrences[m.exactKey]++);
            if (m.fields.size() > kMaxCompanionFields)
              skipped(i, QT_TRANSLATE_NOOP("QsoStore", "поля, которых нет в журнале, вместе длиннее 16 МБ; они не сохранены"),
                      QsoStore::tr("QSO с %1: %2"));
            else if (!m.fields.isEmpty())
              AppendCompanionEntry(companion, r, m.prints, index, occ, m.fields);
            std::memcpy(writer.buffer() + fill * kJournalRecordSize, r, kJournalRecordSize);
            ++index;
            ++sum.imported;
            if (++fill == kChunkRecords) {
              if (!writer.write(index - fill, fill)) return false;
              fill = 0;
            }
          }
          Progress(control, count + qMin(inputDone(), expected), total);
          if (Cancelled(control)) { cancelled = true; return false; }
          // This batch is done with: the one after the next is read into it.
          if (counts[next] > 0) counts[cur] = read(cur);
          else counts[cur] = 0;
          cur = next;
        }
        if (fill > 0 && !writer.write(index - fill, fill)) return false;
        if (!writer.finish()) return false;
        // Nothing to add: the journal stays as it is, untouched.
        nothingNew = sum.imported == 0;
        if (nothingNew) return false;

        // The old records, unchanged, in front of the new ones.
        for (qint64 n = 0; n < count;) {
          const qint64 k = qMin(kChunkRecords, count - n);
          const char* records = oldRecords(n, k);
          if (!records) return false;
          if (!f.seek(n) || !f.write(records, k)) return false;
          StartWriteback(f, n, k);
          n += k;
          Progress(control, count + expected + n, total);
        }
        if (!m_installed && !old.close()) { res.journalFailure = JournalFailure::J2; readError = ErrnoText(); return false; }
        return true;
      });

  const AdifWarnings w = input.warnings();
  sum.warningCount = w.count;
  sum.warnings = w.texts;
  if (cancelled) {
    res.cancelled = true;
    return res;
  }
  if (nothingNew) {
    // Nothing to add: the journal stays as it is, untouched, and nothing is backed up.
    Progress(control, total, total);
    res.ok = true;
    return res;
  }
  auto fail = [&](FileStep step, const QString& where) {
    if (res.journalFailure == JournalFailure::None) {
      switch (step) {
        case FileStep::Create: res.journalFailure = JournalFailure::J1; break;
        case FileStep::Close: res.journalFailure = JournalFailure::J2; break;
        default: res.journalFailure = JournalFailure::J12; break;
      }
    }
    res.error = QsoStore::tr("%1\n%2\nЖурнал не изменён.").arg(JournalFailureText(res.journalFailure), where);
    return res;
  };
  if (!prepared) {
    if (!readError.isEmpty()) return fail(FileStep::Read, Shown(journalPath) + u": "_s + readError);
    return fail(*unit.failedStep(), unit.errorText());
  }
  // What the journal cannot hold goes with it, or the import does not happen.
  if (const QString problem = AddCompanionEntriesAfterRoom(unit, companion); !problem.isEmpty()) {
    res.error = QsoStore::tr("Не могу записать файл-спутник: %1\nЖурнал не изменён.").arg(problem);
    return res;
  }
  if (options.beforeChange) options.beforeChange();
  if (!unit.commit()) {
    if (QFileInfo(unit.failedPath()).fileName() == QFileInfo(CompanionFilePath()).fileName()) {
      res.error = QsoStore::tr("Не могу записать файл-спутник %1\nЖурнал не изменён.").arg(unit.errorText());
      return res;
    }
    return fail(*unit.failedStep(), unit.errorText());
  }
  if (unit.folderUnflushed()) {
    // The new journal is in place; only the folder's flush failed.
    sum.warnings << QsoStore::tr("не удалось сбросить на диск папку Data: %1").arg(ErrnoText());
    ++sum.warningCount;
  }
  // A store that holds the journal takes the new one and tells its watchers, on its own thread.
  if (!m_installed) {
    Progress(control, total, total);
    res.ok = true;
    return res;
  }
  LargeBuffer bytes;
  bool mapped = false;
  JournalFailure rc = JournalFailure::None;
  if (MappingAllowed()) rc = MapJournal(&bytes, &mapped);
  if (rc == JournalFailure::None && !mapped) rc = ReadJournalInto(&bytes, {}, {});
  if (rc != JournalFailure::None) {
    // The files hold the import; only this store could not take it.
    res.journalFailure = rc;
    res.error = JournalFailureText(rc) + u"\n"_s + Shown(journalPath);
    res.ok = false;
    return res;
  }
  onOwnThread([&] {
    install(std::move(bytes));
    emit imported(sum.recordsBefore, sum.imported);
  });
  Progress(control, total, total);
  res.ok = true;
  return res;
}

AdifImportResult ImportAdif(const QString& path, const AdifImportOptions& options, const AdifTaskControl& control) {
  QsoStore store;
  return store.importAdif(path, options, control);
}
