#include "store/QsoStore.h"

#include "dxcc/CountryFile.h"
#include "store/AdifCompanion.h"
#include "store/AdifMapping.h"
#include "store/QslStates.h"
#include "store/QsoConvert.h"
#include "store/WorkedIndex.h"
#include "platform/RecordFile.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <QByteArray>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>
#include <cstring>
#include <new>

namespace {

bool g_mappingAllowed = true;

}  // namespace

// What the indexing worker hands over.
struct QsoStore::Indexed {
  std::shared_ptr<const CountryTable> countries;
  QString error;  // the list could not be read: why
  std::unique_ptr<WorkedIndex> index;
  QString companionProblem;  // the routes' states could not be read: why
  bool listRead = false;  // the list was read by this build (the first)
};

QsoStore::QsoStore(QObject* parent) : QObject(parent) {}

QsoStore::~QsoStore() {
  if (m_followsMarks) SetRouteMarksListener({});
  if (m_indexer.joinable()) m_indexer.join();
}

void QsoStore::SetMappingAllowed(bool allowed) { g_mappingAllowed = allowed; }
bool QsoStore::MappingAllowed() { return g_mappingAllowed; }

QString QsoStore::text(qint64 index, JournalColumn field) const {
  if (index < 0 || index >= count()) return QString();
  const auto typed = m_typed.find(index);
  if (typed != m_typed.end()) return typed->second[size_t(field)];
  return UnpackField(record(index), field);
}

JournalTexts QsoStore::texts(qint64 index) const {
  JournalTexts t;
  for (int f = 0; f < kJournalColumns; ++f) t[size_t(f)] = text(index, JournalColumn(f));
  return t;
}

Qso QsoStore::qso(qint64 index) const {
  if (index < 0 || index >= count()) return Qso();
  return QsoFromRecord(record(index));
}

Qso QsoStore::storedQso(qint64 index) const {
  if (index < 0 || index >= count()) return Qso();
  const char* rec = record(index);
  // Most QSOs have no route's state: their row (if any) is not looked for.
  if (qslStatesKnown() && qslStates(index) == 0) return QsoFromRecord(rec);
  // The row keyed as the record is; among several rows of the same date, time and call, the
  // one of its occurrence (records before it with the same three).
  const quint64 key = RecordKey(rec);
  std::vector<CompanionRow> candidates;
  CompanionReader reader;
  if (reader.open()) {
    CompanionRow row;
    while (reader.next(row))
      if (row.hint >= index && RowKey(row) == key && RowMatches(row, rec)) candidates.push_back(row);
  }
  const CompanionRow* found = nullptr;
  if (candidates.size() == 1 && candidates.front().occurrence == 0) {
    found = &candidates.front();
  } else if (!candidates.empty()) {
    quint32 occurrence = 0;
    for (qint64 i = 0; i < index; ++i)
      if (RecordKey(record(i)) == key && RowMatches(candidates.front(), record(i))) ++occurrence;
    for (const CompanionRow& c : candidates)
      if (c.occurrence == occurrence) found = &c;
  }
  AdifRecord derived, merged;
  AdifFieldsFromJournal(rec, derived);
  if (!found) return QsoFromAdif(derived);
  MergeCompanion(derived, *found, rec, merged);
  return QsoFromAdif(merged);
}

quint8 QsoStore::qslStates(qint64 index) const {
  return qslStatesKnown() && index >= 0 && index < count() ? m_worked->qslStates(index) : 0;
}

bool QsoStore::qslStatesKnown() const { return m_worked && m_worked->count() == count(); }

// ---- Loading ----

QString QsoStore::Recover() { return RecoverFileUnit(); }

bool QsoStore::JournalExists() { return FileExists(JournalFilePath()); }

JournalFailure QsoStore::create() {
  const JournalFailure rc = CreateJournal();
  if (rc == JournalFailure::None) m_installed = true;
  return rc;
}

JournalFailure QsoStore::load() {
  bool mapped = false;
  if (const JournalFailure rc = map(&mapped); rc != JournalFailure::None || mapped) return rc;
  LargeBuffer bytes;
  if (const JournalFailure rc = ReadJournalInto(&bytes, {}, {}); rc != JournalFailure::None) return rc;
  install(std::move(bytes));
  return JournalFailure::None;
}

void QsoStore::onOwnThread(const std::function<void()>& work) {
  if (QThread::currentThread() == thread())
    work();
  else
    QMetaObject::invokeMethod(this, work, Qt::BlockingQueuedConnection);
}

JournalFailure QsoStore::map(bool* mapped) {
  *mapped = false;
  if (!g_mappingAllowed) return JournalFailure::None;
  LargeBuffer bytes;
  const JournalFailure rc = MapJournal(&bytes, mapped);
  if (rc == JournalFailure::None && *mapped) install(std::move(bytes));
  return rc;
}

void QsoStore::install(LargeBuffer&& bytes) {
  // An index of other records is no index of these: the next build makes a new one.
  finishIndexing();
  m_worked.reset();
  emit aboutToReset();
  m_bytes = std::move(bytes);
  m_bytes.truncate(m_bytes.size() - m_bytes.size() % kJournalRecordSize);
  m_typed.clear();
  m_installed = true;
  emit wasReset();
}

JournalFailure QsoStore::reload() {
  finishIndexing();
  bool mapped = false;
  if (const JournalFailure rc = map(&mapped); rc != JournalFailure::None) return rc;
  if (!mapped) {
    LargeBuffer bytes;
    JournalFailure rc = JournalFailure::None;
    QEventLoop loop;
    std::thread reader([&] {
      rc = ReadJournalInto(&bytes, {}, {});
      QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    reader.join();
    if (rc != JournalFailure::None) return rc;
    install(std::move(bytes));
  }
  emit reloaded();
  return JournalFailure::None;
}

bool QsoStore::remap() {
  LargeBuffer bytes;
  if (!g_mappingAllowed || !RemapJournal(&bytes) || bytes.size() != m_bytes.size()) return false;
  m_bytes = std::move(bytes);
  return true;
}

// ---- Changes ----

void QsoStore::keepShown(qint64 index, const JournalTexts& shown) {
  if (UnpackRecord(record(index)) == shown)
    m_typed.erase(index);
  else
    m_typed[index] = shown;
}

void QsoStore::reportCompanion(const QString& problem) {
  if (!problem.isEmpty()) emit companionProblem(problem);
}

StoreFailure QsoStore::commit(FileUnit& unit, const QString& problem,
                              const std::function<JournalFailure()>& alone,
                              const std::function<JournalFailure()>& inUnit) {
  // The companion's part could not be prepared for writing: the change is not made.
  if (!problem.isEmpty() && unit.failedStep()) return {JournalFailure::None, problem};
  if (unit.empty()) {
    if (const JournalFailure rc = alone(); rc != JournalFailure::None) return {rc, {}};
  } else {
    if (const JournalFailure rc = inUnit(); rc != JournalFailure::None) return {rc, {}};
    if (!unit.commit()) return {JournalFailure::None, unit.errorText()};
  }
  reportCompanion(problem);
  return {};
}

StoreFailure QsoStore::add(const Qso& qso, const JournalTexts& shown, bool confirmed) {
  const JournalRecord stored = PackRecord(shown, confirmed);
  finishIndexing();  // the records may move
  const qint64 index = count();
  try {
    if (m_bytes.size() + kJournalRecordSize > m_bytes.capacity())
      m_bytes.reserve(size_t(index + 1 + JournalSpareRecords(index + 1)) * kJournalRecordSize);
    emit aboutToAppend(index);
  } catch (const std::bad_alloc&) {
    // No room to hold it: the QSO is still written, then the caller stops and says why.
    const JournalFailure rc = AppendRecord(stored);
    return {rc != JournalFailure::None ? rc : JournalFailure::NoMemory, {}};
  }
  m_bytes.append(stored.bytes.data(), kJournalRecordSize);
  keepShown(index, shown);
  emit appended(index);
  if (m_worked) {
    m_worked->append(stored.bytes.data(), QslStatesOf(qso));
    emit workedChanged();
  }
  const JournalView view{count(), [this](qint64 i) { return record(i); }};
  FileUnit unit;
  const QString problem = CompanionAfterAdd(unit, view, CompanionFieldsOf(qso, stored.bytes.data()));
  const QByteArray bytes(stored.bytes.data(), kJournalRecordSize);
  return commit(unit, problem, [&] { return AppendRecord(stored); }, [&] {
    // After the last whole record, as AppendRecord writes it.
    unit.write(JournalFilePath(), QFileInfo(JournalFilePath()).size() / kJournalRecordSize * kJournalRecordSize, bytes);
    return JournalFailure::None;
  });
}

StoreFailure QsoStore::edit(qint64 index, const JournalTexts& shown, bool confirmed) {
  if (index < 0 || index >= count()) return {};
  const JournalRecord stored = PackRecord(shown, confirmed);
  const QByteArray before(record(index), kJournalRecordSize);
  finishIndexing();
  std::memcpy(m_bytes.data() + index * kJournalRecordSize, stored.bytes.data(), kJournalRecordSize);
  keepShown(index, shown);
  emit replaced(index);
  if (m_worked) {
    m_worked->replace(index, stored.bytes.data());
    emit workedChanged();
  }
  const JournalView view{count(), [this](qint64 i) { return record(i); }};
  FileUnit unit;
  const QString problem = CompanionAfterEdit(unit, view, index, before.constData());
  const QByteArray bytes(stored.bytes.data(), kJournalRecordSize);
  return commit(unit, problem, [&] { return ReplaceRecord(index, stored); }, [&] {
    unit.write(JournalFilePath(), index * kJournalRecordSize, bytes);
    return JournalFailure::None;
  });
}

StoreFailure QsoStore::remove(qint64 index, const std::function<void(qint64 written)>& progress) {
  if (index < 0 || index >= count()) return {};
  finishIndexing();
  const QByteArray deleted(record(index), kJournalRecordSize);
  emit aboutToRemove(index);
  m_bytes.erase(size_t(index) * kJournalRecordSize, kJournalRecordSize);
  std::map<qint64, JournalTexts> typed;
  for (auto& [r, t] : m_typed)
    if (r != index) typed.emplace(r > index ? r - 1 : r, std::move(t));
  m_typed.swap(typed);
  emit removed(index);
  if (m_worked) {
    m_worked->remove(index);
    emit workedChanged();
  }
  const JournalView view{count(), [this](qint64 i) { return record(i); }};
  FileUnit unit;
  const QString problem = CompanionAfterDelete(unit, view, index, deleted.constData());
  const StoreFailure f = commit(
      unit, problem, [&] { return RewriteJournal(recordBytes(), count(), progress); },
      [&] { return RewriteJournal(unit, recordBytes(), count(), progress); });
  if (!f.failed()) remap();
  return f;
}

// ---- The online QSL routes ----

namespace {

// The state a route's mark sets.
quint8 MarkBit(QslRouteKind route, bool sent) {
  switch (route) {
    case QslRouteKind::Lotw: return sent ? QslState::LotwSent : QslState::LotwReceived;
    case QslRouteKind::Eqsl: return sent ? QslState::EqslSent : QslState::EqslReceived;
    case QslRouteKind::Clublog: return sent ? QslState::ClublogSent : 0;  // confirms nothing
  }
  return 0;
}

}  // namespace

void QsoStore::addQslStates(const QList<qint64>& indexes, quint8 bits) {
  onOwnThread([&] {
    // A build under way may have read the companion before the change: its result is taken
    // first, and the change goes on top.
    finishIndexing();
    if (qslStatesKnown()) {
      for (qint64 i : indexes)
        if (i >= 0 && i < count()) m_worked->setQslStates(i, quint8(m_worked->qslStates(i) | bits));
    }
    emit qslChanged(indexes);
    if (m_worked) emit workedChanged();
  });
}

void QsoStore::followRouteMarks() {
  m_followsMarks = true;
  SetRouteMarksListener([this](QslRouteKind route, bool sent, const QList<qint64>& records) {
    addQslStates(records, MarkBit(route, sent));
  });
}

// ---- Countries and worked-before ----

void QsoStore::startIndexing() {
  finishIndexing();
  // The worker reads the records in place: nothing changes them until finishIndexing() has
  // joined it (every change and load calls it first).
  const char* records = recordBytes();
  const qint64 n = count();
  std::shared_ptr<const CountryTable> countries = m_countries;
  m_indexer = std::thread([this, records, n, countries] {
    auto done = std::make_unique<Indexed>();
    done->countries = countries;
    if (!done->countries) {
      CountryLoad load = LoadCountryFile();
      done->countries = load.table;
      done->error = load.error;
      done->listRead = true;
    }
    done->index = std::make_unique<WorkedIndex>(done->countries);
    // The routes' states from the companion beside the records, read with them.
    SystemBlockVector<quint8> qsl;
    qsl.reserve(size_t(n) + 4096);  // room for the adds of a session
    qsl.resize(size_t(n));
    ReadQslStates(records, n, qsl.data(), &done->companionProblem);
    done->index->build(records, n, std::move(qsl));
    m_indexed = std::move(done);
#ifdef __GLIBC__
    // What the build only borrowed (the country file's text, the tables' growth) stays resident
    // in this thread's heap unless handed back: some megabytes at a million QSOs.
    malloc_trim(0);
#endif
    QMetaObject::invokeMethod(this, [this] { finishIndexing(); }, Qt::QueuedConnection);
  });
}

const CallColumn* QsoStore::callColumn() const {
  return m_worked && m_worked->count() == count() ? &m_worked->column() : nullptr;
}

void QsoStore::finishIndexing() {
  if (!m_indexer.joinable()) return;
  m_indexer.join();
  std::unique_ptr<Indexed> done = std::move(m_indexed);
  if (!done) return;
  m_worked = std::move(done->index);
  reportCompanion(done->companionProblem);
  if (done->listRead) {
    m_countries = done->countries;
    emit countriesLoaded(done->error, m_countries->version());
  }
  emit workedChanged();
}
