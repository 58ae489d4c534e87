#pragma once
#include "qso/Qso.h"
#include "store/AdifJob.h"
#include "store/JournalFile.h"
#include "store/JournalRecord.h"
#include "store/JournalSearch.h"
#include "store/QsoConfirm.h"
#include "platform/FileUnit.h"
#include "platform/LargeBuffer.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <thread>

class CountryTable;
class WorkedIndex;

// How a change of the store failed: a journal operation's code (see JournalFailureText), or the
// change of journal and companion as one unit, which could not be made (both files are as they
// were); `unitProblem` names the file and the system's reason.
struct StoreFailure {
  JournalFailure code = JournalFailure::None;
  QString unitProblem;
  bool failed() const { return code != JournalFailure::None || !unitProblem.isEmpty(); }
};

// The logbook's store: the only owner of journal.dat, the companion and the indexes over the
// records (worked-before, the search's callsign column). It holds every record as its 342 stored bytes (a mapping of the
// file where the system allows, else memory), carries out each change on the files and in
// memory, and tells its watchers what changed: the grid model follows the signals, the
// worked-before index is kept here, statistics and backups read the records.
//
// A change that touches both files is one unit (FileUnit): the companion's part is prepared,
// then both take effect together, so a crash leaves both old or both new. A change the
// companion has no part in writes journal.dat alone. A failure returns its StoreFailure, which
// the window turns into the fatal stop; a companion that could not be read (its rows are then
// left alone) ends nothing and is said through companionProblem.
class QsoStore : public QObject {
  Q_OBJECT
 public:
  explicit QsoStore(QObject* parent = nullptr);
  ~QsoStore() override;

  // ---- The records ----
  qint64 count() const { return qint64(m_bytes.size()) / kJournalRecordSize; }
  const char* recordBytes() const { return m_bytes.data(); }
  const char* record(qint64 index) const { return m_bytes.data() + index * kJournalRecordSize; }
  const LargeBuffer& buffer() const { return m_bytes; }
  // Records added or edited in this session whose texts, as typed, are longer than the record
  // keeps: shown as typed until the next start.
  const std::map<qint64, JournalTexts>& typedTexts() const { return m_typed; }
  // A field of a record as shown (typed or stored); empty outside the journal.
  QString text(qint64 index, JournalColumn field) const;
  JournalTexts texts(qint64 index) const;
  // The QSO a record holds, as its record alone gives it.
  Qso qso(qint64 index) const;
  // The QSO as the journal keeps it: the record with what its companion row adds (exact
  // frequency, mode, the QSL routes' states with their days). Reads the companion (only when
  // the record's routes have a state, once the index knows them).
  Qso storedQso(qint64 index) const;
  // The QSL routes' states of record `index` (QslStates.h); 0 while the index is built.
  quint8 qslStates(qint64 index) const;
  // The states are known for every record (the index has been built).
  bool qslStatesKnown() const;

  // ---- Loading ----
  // Finishes or undoes a change of both files that a crash cut short; empty, or why it could
  // not. Run before anything reads the files.
  static QString Recover();
  // journal.dat is there.
  static bool JournalExists();
  JournalFailure create();
  // Maps journal.dat in place of the records held, or says through `mapped` that the system
  // cannot map it (nothing changes then).
  JournalFailure map(bool* mapped);
  // Every record replaced by `bytes` (whole records), as read from journal.dat.
  void install(LargeBuffer&& bytes);
  // After a rewrite from memory: the file mapped anew in place of the same bytes, giving back
  // the memory that changes took. False leaves everything as it was.
  bool remap();
  // journal.dat mapped, or read where the system cannot map it (for a store without a window:
  // the command line's).
  JournalFailure load();
  // journal.dat loaded anew after another part of the program replaced it (a restore): as
  // load(), then `reloaded`; the watchers follow the reset. The window answers while a journal
  // that cannot be mapped is read.
  JournalFailure reload();
  // Tests: read the file instead of mapping it, as on a system that cannot map.
  static void SetMappingAllowed(bool allowed);
  static bool MappingAllowed();

  // ---- Changes ----
  // A new last record for `qso`, shown with the texts typed (`shown`): the record stores them
  // cut to their fields, the companion keeps what the record cannot (exact frequency, mode,
  // seconds). NoMemory: written to the file, but there is no room to hold it.
  StoreFailure add(const Qso& qso, const JournalTexts& shown, bool confirmed);
  // Record `index` takes the texts typed.
  StoreFailure edit(qint64 index, const JournalTexts& shown, bool confirmed);
  // Record `index` removed; journal.dat is rewritten (`progress`: records written so far).
  StoreFailure remove(qint64 index, const std::function<void(qint64 written)>& progress = {});

  // ---- The online QSL routes ----
  // This store (the window's) hears of every record that ConfirmQsos or MarkQsosSent
  // (QsoConfirm.h) marks, from whatever confirms or uploads, on any thread: the records' states
  // in memory follow and `qslChanged` names them, on the store's thread (which must be free to
  // run them). Until the store goes.
  void followRouteMarks();

  // ---- ADIF ----
  // The journal to an ADI or ADX file, with the companion's fields and, with a country list,
  // the country fields (see AdifJob.h). Reads the records in place, so it may run on a
  // worker while nothing changes the journal. A store that holds no journal yet loads it.
  AdifExportResult exportAdif(const QString& path, const AdifExportOptions& options = {},
                              const AdifTaskControl& control = {});
  // The QSOs of an ADI or ADX file that the journal does not hold yet, after its records:
  // journal.dat and the companion change together or not at all; then the store holds the new
  // journal (a reset, then `imported`), on its own thread. May run on a worker (the watchers
  // are told on the store's thread, which must be free to run them).
  AdifImportResult importAdif(const QString& path, const AdifImportOptions& options = {},
                              const AdifTaskControl& control = {});

  // ---- Countries and worked-before ----
  // Builds the index over every record on a worker (and reads the country list the first
  // time); countriesLoaded and workedChanged follow when it is done.
  void startIndexing();
  // Waits for a build in progress and takes its index. Every change calls it first: the
  // worker reads the records in place.
  void finishIndexing();
  const std::shared_ptr<const CountryTable>& countries() const { return m_countries; }
  // Null while it is built, and before.
  const WorkedIndex* worked() const { return m_worked.get(); }
  // The search's compact callsign column, the index's own; null until it is built, and when
  // it was built over other records.
  const CallColumn* callColumn() const;

 signals:
  // Around a change of every record (a load).
  void aboutToReset();
  void wasReset();
  // Around a new last record `index`.
  void aboutToAppend(qint64 index);
  void appended(qint64 index);
  void replaced(qint64 index);
  // Around the removal of record `index`; the records after it move down by one.
  void aboutToRemove(qint64 index);
  void removed(qint64 index);
  // An import added `n` records from `first` on; the reset before it brought them.
  void imported(qint64 first, qint64 n);
  // reload() brought the journal anew; the reset before it brought the records.
  void reloaded();
  // The QSL routes' states of these records changed (a confirmation, an upload).
  void qslChanged(const QList<qint64>& records);
  // The companion could not follow a change: what went wrong.
  void companionProblem(const QString& problem);
  // The country list was read (or not: `error` says why), once.
  void countriesLoaded(const QString& error, const QString& version);
  // The index has been built, or has followed a change.
  void workedChanged();

 private:
  // `work` on the store's thread: at once there, else waiting for that thread to run it.
  void onOwnThread(const std::function<void()>& work);
  void keepShown(qint64 index, const JournalTexts& shown);
  void reportCompanion(const QString& problem);
  // The records of `indexes` get `bits` besides their states; the watchers are told.
  void addQslStates(const QList<qint64>& indexes, quint8 bits);
  // The journal's part of a change, with the companion's part in `unit` (prepared, with
  // `problem` when it could not be): written alone where the companion has none.
  StoreFailure commit(FileUnit& unit, const QString& problem,
                      const std::function<JournalFailure()>& alone,
                      const std::function<JournalFailure()>& inUnit);

  LargeBuffer m_bytes;
  bool m_installed = false;  // a journal was loaded (or made)
  std::map<qint64, JournalTexts> m_typed;
  std::shared_ptr<const CountryTable> m_countries;
  std::unique_ptr<WorkedIndex> m_worked;
  std::thread m_indexer;
  struct Indexed;
  std::unique_ptr<Indexed> m_indexed;  // the worker's result, taken after the join
  bool m_followsMarks = false;
};
