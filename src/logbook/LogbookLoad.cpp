#include "logbook/Logbook.h"

#include "logbook/JournalModel.h"
#include "logbook/JournalStops.h"
#include "platform/Fatal.h"
#include "platform/LargeBuffer.h"
#include "store/QsoStore.h"

#include <QAbstractButton>
#include <QAction>
#include <QEventLoop>
#include <QLineEdit>
#include <QProgressBar>
#include <QSocketNotifier>
#include <atomic>
#include <climits>
#include <thread>

using namespace Qt::StringLiterals;

// The logbook's loading of the journal into the grid: the mapping or the read on a worker,
// the warm-up of a mapped file's pages, the watch for a file cut short by another program.

namespace {

// The pages of a mapped journal are brought in this many bytes at a time, so that a close
// stops the warm-up at once.
constexpr size_t kWarmUpStep = size_t(8) << 20;

}  // namespace

bool Logbook::LoadJournal() {
  // A change of the journal and its companion that a crash cut short is finished or undone
  // before anything reads them.
  if (const QString problem = QsoStore::Recover(); !problem.isEmpty()) {
    FatalStop(tr("Не могу завершить прерванное изменение журнала:\n%1").arg(problem));
    return false;
  }
  if (!QsoStore::JournalExists()) {
    if (m_services.ask(tr("Файл журнала не найден, создать новый?")) == 7) {
      FatalStop(JournalFailureText(JournalFailure::J3));
      return false;
    }
    // The count keeps the text it had at creation.
    if (Stopped(m_store->create())) return false;
    m_loaded = true;
    emit journalLoaded();
    return true;
  }

  // The file mapped as it stands is the grid's store at once; only a system that cannot map
  // it gets the read into memory.
  stopWarmUp();
  bool mapped = false;
  if (Stopped(m_store->map(&mapped))) return false;
  if (!mapped) return readOnWorker();
  installRecords();
  startWarmUp();
  return true;
}


void Logbook::joinWarmUp() {
  if (!m_warmUp.joinable()) return;
  m_stopWarmUp = true;
  m_warmUp.join();
}

void Logbook::followImport() {
  m_loaded = false;
  if (m_c.searchLine) {
    const QSignalBlocker block(m_c.searchLine);
    m_c.searchLine->clear();
  }
  installRecords();
  startWarmUp();
  ListRecordClick();
}

void Logbook::installRecords() {
  watchForCutFile();
  m_c.ProgressBar->setValue(0);
  ShowRecordCount();
  selectEmptyLastRow();
}

void Logbook::watchForCutFile() {
  if (m_cutWatch || !m_store->buffer().mapsFile()) return;
  // Another program that cuts journal.dat short while it is mapped leaves zeros in the grid's
  // store: the program stops before anything acts on them.
  m_cutWatch = new QSocketNotifier(MappedFileCutNotifier(), QSocketNotifier::Read, this);
  connect(m_cutWatch, &QSocketNotifier::activated, this, [this] {
    m_cutWatch->setEnabled(false);
    FatalStop(tr("Файл журнала изменён другой программой: он стал короче."));
  });
}

bool Logbook::readOnWorker() {
  // The window answers while a worker reads; the journal's commands wait for the grid.
  setLoading(true);
  LargeBuffer bytes;
  JournalFailure rc = JournalFailure::None;
  std::atomic<bool> cancel{false};
  bool done = false;
  QEventLoop loop;
  std::thread worker([&] {
    rc = ReadJournalInto(
        &bytes,
        [this](qint64 read, qint64 count) {
          QMetaObject::invokeMethod(this, [this, read, count] {
            m_c.ProgressBar->setMaximum(int(qMin<qint64>(count, INT_MAX)));
            m_c.ProgressBar->setValue(int(read));
          });
        },
        [&cancel] { return cancel.load(); });
    QMetaObject::invokeMethod(&loop, [&] {
      done = true;
      loop.quit();
    });
  });
  m_loadLoop = &loop;
  loop.exec();  // also ends when the window is closed (cancelLoad) or the program ends
  m_loadLoop = nullptr;
  cancel = true;
  worker.join();
  if (!done) return false;  // the window was closed: nothing more to do
  if (Stopped(rc)) return false;
  stopWarmUp();
  m_store->install(std::move(bytes));
  installRecords();
  setLoading(false);
  m_loaded = true;
  emit journalLoaded();
  return true;
}

void Logbook::cancelLoad() {
  if (m_loadLoop) m_loadLoop->quit();
}

void Logbook::setLoading(bool loading) {
  for (QAction* a : m_c.addActions) a->setEnabled(!loading);
  for (QAbstractButton* b : m_c.addButtons) b->setEnabled(!loading);
  if (loading) {
    for (QAction* a : m_c.recordActions) a->setEnabled(false);
    for (QAbstractButton* b : m_c.recordButtons) b->setEnabled(false);
  }
}

void Logbook::startWarmUp() {
  const char* begin = m_model->recordBytes();
  const size_t bytes = size_t(m_model->recordCount()) * kJournalRecordSize;
  if (bytes == 0) {
    m_loaded = true;
    emit journalLoaded();
    return;
  }
  m_c.ProgressBar->setMaximum(int(qMin<qint64>(m_model->recordCount(), INT_MAX)));
  m_stopWarmUp = false;
  // The thread only asks the system for pages and posts its progress; it ends before this
  // object does (stopWarmUp), and what it posts is dropped once this object is gone.
  m_warmUp = std::thread([this, begin, bytes] {
    for (size_t at = 0; at < bytes && !m_stopWarmUp; at += kWarmUpStep) {
      PrefetchPages(begin + at, qMin(kWarmUpStep, bytes - at));
      const qint64 records = qint64(qMin(at + kWarmUpStep, bytes) / kJournalRecordSize);
      QMetaObject::invokeMethod(this, [this, records] {
        if (!m_loaded) m_c.ProgressBar->setValue(int(records));
      });
    }
    QMetaObject::invokeMethod(this, [this] {
      if (m_loaded) return;
      m_c.ProgressBar->setValue(0);
      m_loaded = true;
      emit journalLoaded();
    });
  });
}

void Logbook::stopWarmUp() {
  if (!m_warmUp.joinable()) return;
  m_stopWarmUp = true;
  m_warmUp.join();
  if (!m_loaded) {
    m_c.ProgressBar->setValue(0);
    m_loaded = true;
    emit journalLoaded();
  }
}

