// The journal at the scale of a million QSOs: loading, adding, editing, deleting, and the
// memory the grid's model takes, against plain reading and copying of the same file.
//
//   bench_journal [RECORDS]          measures (default 1000000), in a folder under /tmp
//   bench_journal --make DIR RECORDS  only writes DIR/Data/journal.dat (for looking at it)
//   BENCH_CALLS=N: N different callsigns in the journal (10,000 unless told)
//   BENCH_PHASES=1: a search's phases timed apart; BENCH_SMAPS=1: the big mappings after the
//   load, the index and the searches; BENCH_SEARCH_ONLY=N / BENCH_PAINTS=N: the searches / the
//   grid's repaint N times, then the end (for perf)
#include "app/TfrmMain.h"
#include "store/JournalFile.h"
#include "store/QsoConvert.h"
#include "store/QsoStore.h"
#include "logbook/JournalModel.h"
#include "store/JournalSearch.h"
#include "logbook/Logbook.h"
#include "platform/AppDir.h"
#include "platform/LargeBuffer.h"
#include "platform/RecordFile.h"
#include "fixtures/ProcessMemory.h"

#include "platform/CodePage.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

double Ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

JournalRecord Sample(qint64 i) {
  static const char* names[] = {"Иван", "Сергей", "Александр", "Ольга", "John", "Hans"};
  static const char* qths[] = {"Москва", "Омск", "Санкт-Петербург", "Berlin", "Kyiv", "Riga"};
  JournalTexts t;
  t[colDate] = QStringLiteral("%1.%2.%3").arg(i % 28 + 1).arg(i % 12 + 1).arg(2000 + i % 25);
  t[colTime] = QStringLiteral("%1:%2").arg(i % 24).arg(i % 60);
  t[colFrequency] = QStringLiteral("%1 %2.00").arg(1 + i % 28).arg(i % 1000, 3, 10, QChar('0'));
  // BENCH_CALLS: how many different callsigns (10,000 unless told).
  static const qint64 calls = qEnvironmentVariableIsSet("BENCH_CALLS")
                                  ? qMax(1, qEnvironmentVariableIntValue("BENCH_CALLS"))
                                  : 10000;
  t[colCallsign] = QStringLiteral("UA%1ABC").arg(i % calls);
  t[colName] = U(names[i % 6]);
  t[colRst1] = QStringLiteral("599");
  t[colRst2] = QStringLiteral("579");
  t[colQth] = U(qths[i % 6]);
  t[colNote] = i % 3 ? U("Контест, ") + QString::number(i) : QString();
  return PackRecord(t, i % 3 != 0);
}

bool MakeJournal(const QString& appDir, qint64 records) {
  QDir(appDir).mkpath("Data");
  QFile f(appDir + "/Data/journal.dat");
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  std::vector<char> buf;
  buf.reserve(4096 * kJournalRecordSize);
  for (qint64 i = 0; i < records; ++i) {
    const JournalRecord r = Sample(i);
    buf.insert(buf.end(), r.bytes.begin(), r.bytes.end());
    if (buf.size() >= 4096 * size_t(kJournalRecordSize) || i + 1 == records) {
      if (f.write(buf.data(), qint64(buf.size())) != qint64(buf.size())) return false;
      buf.clear();
    }
  }
  // On the disk before anything is measured: no writeback of it competes with what follows.
  return f.flush() && ::fsync(f.handle()) == 0;
}

// The floor: open the file, read it through one reused buffer of 4096 records, decode every
// text field of every record with a 256-entry Windows-1251 table to UTF-16, keep nothing.
double Floor(const QString& path, qint64* chars) {
  QElapsedTimer t;
  t.start();
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
  std::vector<char> buf(size_t(4096) * kJournalRecordSize);
  char16_t out[256];
  qint64 total = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buf.data(), buf.size());
    if (n <= 0) break;
    for (ssize_t at = 0; at + kJournalRecordSize <= n; at += kJournalRecordSize)
      for (int c = 0; c < kJournalColumns; ++c) {
        if (c == colQsl) continue;
        const char* field = buf.data() + at + kJournalLayout[size_t(c)].offset;
        const int len = TextFieldLength(field, kJournalLayout[size_t(c)].capacity);
        for (int i = 0; i < len; ++i) out[i] = Cp1251Char(static_cast<unsigned char>(field[1 + i]));
        total += len + (len ? out[len - 1] & 1 : 0);  // keeps the decoding from being dropped
      }
  }
  ::close(fd);
  *chars = total;
  return Ms(t);
}

// The search line's figures: from the text to the filtered grid (the handler's whole work).
void TimeSearches(TfrmMain& w, QApplication& app) {
  auto* line = w.findChild<QLineEdit*>("edtSearch");
  auto* wide = w.findChild<QCheckBox*>("chkSearchWide");
  w.mnuSearchClick();
  struct Case {
    const char* label;
    const char* text;
    bool wide;
  };
  const Case cases[] = {
      {"callsign UA12", "UA12", false},      {"callsign ua1234abc", "ua1234abc", false},
      {"callsign U?12*C", "U?12*C", false},   {"callsign none", "ZZ9ZZ", false},
      {"wide иван", "иван", true},           {"wide контест, 99", "контест, 99", true},
      {"wide berl*", "berl*", true},          {"wide none", "щщщ", true},
  };
  for (const Case& c : cases) {
    std::vector<double> v;
    for (int round = 0; round < 5; ++round) {
      line->clear();
      wide->setChecked(c.wide);
      app.processEvents();
      QElapsedTimer t;
      t.start();
      line->setText(QString::fromUtf8(c.text));
      w.listRecord()->viewport()->repaint();
      v.push_back(Ms(t));
    }
    std::vector<double> core;
    JournalQuery q;
    q.text = QString::fromUtf8(c.text);
    q.wide = c.wide;
    for (int round = 0; round < 5; ++round) {
      QElapsedTimer t;
      t.start();
      const auto found = SearchJournal(w.journal()->recordBytes(), w.journal()->recordCount(), q,
                                       {}, w.journal()->callColumn());
      core.push_back(Ms(t));
    }
    std::printf("search %-22s %7.1f ms to the grid, %7.1f ms the scan; median of 5 (%s)\n",
                c.label, Median(v), Median(core), qPrintable(w.statusPanel(1)->text()));
  }
  line->clear();
  wide->setChecked(false);
  app.processEvents();
}

// Typing a callsign one key at a time, each key through the event loop as the window gets it:
// per key the median of five rounds from the key to the grid painted, and the longest.
void TimeTyping(TfrmMain& w, QApplication& app, const char* call) {
  auto* line = w.findChild<QLineEdit*>("edtSearch");
  w.mnuSearchClick();
  const int keys = int(std::strlen(call));
  std::vector<std::vector<double>> perKey(static_cast<size_t>(keys));
  std::vector<double> worst;
  for (int round = 0; round < 5; ++round) {
    line->clear();
    app.processEvents();
    double longest = 0;
    for (int k = 0; k < keys; ++k) {
      QElapsedTimer t;
      t.start();
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(call[k])));
      QApplication::sendEvent(line, &press);
      app.processEvents();  // the search, then the grid's paint
      perKey[size_t(k)].push_back(Ms(t));
      longest = std::max(longest, Ms(t));
    }
    worst.push_back(longest);
  }
  std::sort(worst.begin(), worst.end());
  QByteArray keyTimes;
  for (int k = 0; k < keys; ++k)
    keyTimes += QByteArray(1, call[k]) + ' ' +
                QByteArray::number(Median(perKey[size_t(k)]), 'f', 1) + ' ';
  std::printf("typing %s key by key: the longest key to the painted grid %.1f ms min, %.1f ms "
              "median of 5; per key (median): %s(%s)\n", call, worst.front(), Median(worst),
              keyTimes.constData(), qPrintable(w.statusPanel(1)->text()));
  line->clear();
  app.processEvents();
}

// Where a search's time goes: the scan, the model's reset, the selection, the paint.
void TimePhases(TfrmMain& w, QApplication& app) {
  JournalModel* m = w.journal();
  QTableView* g = w.listRecord();
  for (const char* text : {"UA12", "ua1234abc", "ZZ9ZZ", "U", "UA1"}) {
    for (int round = 0; round < 3; ++round) {
      JournalQuery q;
      q.text = QString::fromUtf8(text);
      m->clearFilter();
      g->setCurrentIndex(m->index(m->rowCount() - 1, 0));
      app.processEvents();
      QElapsedTimer t;
      t.start();
      auto found = SearchJournal(m->recordBytes(), m->recordCount(), q, {}, m->callColumn());
      const double scan = Ms(t);
      m->setFilter(std::move(found));
      const double reset = Ms(t);
      const QModelIndex at = m->index(int(m->shownCount()) - 1, 0);
      g->setCurrentIndex(at);
      const double current = Ms(t);
      g->scrollTo(at, QAbstractItemView::PositionAtCenter);
      const double scroll = Ms(t);
      g->viewport()->repaint();
      const double paint = Ms(t);
      std::printf("%-10s ms: scan %.1f, reset %.1f, select %.1f, scroll %.1f, paint %.1f\n", text,
                  scan,
                  reset - scan, current - reset, scroll - current, paint - scroll);
    }
  }
  m->clearFilter();
  app.processEvents();
}

// BENCH_SMAPS: the mappings that hold more than 512 KiB resident, to see what the memory is.
void DumpMaps(const char* when) {
  QFile f(QStringLiteral("/proc/self/smaps"));
  if (!f.open(QIODevice::ReadOnly)) return;
  QByteArray head;
  std::printf("-- %s\n", when);
  for (const QByteArray& line : f.readAll().split('\n')) {
    // A mapping's line starts with its address range ("7f12...-7f13... rw-p ..."), its
    // figures with a name and a colon.
    const int space = int(line.indexOf(' '));
    if (space > 0 && line.left(space).contains('-') && !line.left(space).contains(':')) {
      head = line;
    } else if (line.startsWith("Rss:")) {
      const long kb = line.mid(4).trimmed().split(' ').value(0).toLong();
      if (kb > 512) std::printf("%8ld KiB %s\n", kb, head.constData());
    }
  }
}

// A plain sequential copy with fsync.
double PlainCopy(const QString& from, const QString& to) {
  QElapsedTimer t;
  t.start();
  const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY);
  const int out = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char> buf(size_t(2048) * kJournalRecordSize);
  for (;;) {
    const ssize_t n = ::read(in, buf.data(), buf.size());
    if (n <= 0) break;
    if (::write(out, buf.data(), size_t(n)) != n) break;
  }
  ::fsync(out);
  ::close(out);
  ::close(in);
  return Ms(t);
}

// Adding and editing as the handlers do it, through the store: the grid's row, then the file.
struct AddEdit {
  double append;
  double replace;
};
AddEdit TimeAddEdit(QsoStore* store, int rounds) {
  std::vector<double> app, rep;
  for (int i = 0; i < rounds; ++i) {
    const JournalRecord r = Sample(i);
    const JournalTexts shown = UnpackRecord(r.bytes.data());
    QElapsedTimer t;
    t.start();
    if (store->add(QsoFromRecord(r.bytes.data()), shown, RecordConfirmed(r.bytes.data())).failed())
      std::fprintf(stderr, "append failed\n");
    app.push_back(Ms(t));
    const qint64 row = store->count() / 2;
    t.start();
    if (store->edit(row, shown, RecordConfirmed(r.bytes.data())).failed())
      std::fprintf(stderr, "replace failed\n");
    rep.push_back(Ms(t));
  }
  return {Median(app), Median(rep)};
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc == 4 && QByteArray(argv[1]) == "--make") {
    return MakeJournal(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toLongLong()) ? 0 : 1;
  }
  const qint64 records = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;

  QTemporaryDir big(QDir::tempPath() + "/marlox-bench-XXXXXX");
  QTemporaryDir small(QDir::tempPath() + "/marlox-bench-XXXXXX");
  QElapsedTimer t;
  t.start();
  if (!MakeJournal(big.path(), records) || !MakeJournal(small.path(), 1000)) {
    std::fprintf(stderr, "cannot write the journals\n");
    return 1;
  }
  const QString bigFile = big.path() + "/Data/journal.dat";
  const qint64 fileBytes = QFileInfo(bigFile).size();
  std::printf("journal: %lld records, %.1f MB, written in %.0f ms\n", records,
              double(fileBytes) / 1e6, Ms(t));

  // Warm the page cache so that both loads read from memory.
  qint64 chars = 0;
  Floor(bigFile, &chars);
  const double floor = std::min(Floor(bigFile, &chars), Floor(bigFile, &chars));
  std::printf("floor (read + decode every text field): %.0f ms (%lld characters)\n", floor, chars);

  // The program's own load: the main window's start step in the journal's folder, to a grid
  // that shows the journal with its count; then the window's event loop while the file's pages
  // come in, timing how late a timer set to fire every 10 ms is served.
  QDir::setCurrent(big.path());
  TfrmMain w;
  w.resize(1024, 700);
  w.show();
  app.processEvents();
  const long rssBefore = ResidentKb();
  t.start();
  w.TimerTimer();
  app.processEvents();  // the grid painted
  const double load = Ms(t);
  double worstGap = 0;
  {
    QElapsedTimer gap;
    gap.start();
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
      worstGap = std::max(worstGap, Ms(gap));
      gap.start();
    });
    tick.start();
    while (!w.logbook()->loaded()) app.processEvents(QEventLoop::WaitForMoreEvents);
  }
  const double warm = Ms(t);
  const long rssAfter = ResidentKb();
  std::printf("floor %.0f ms | load to the usable grid %.0f ms = %.2f x floor | pages in at %.0f ms "
              "= %.2f x floor\n", floor, load, load / floor, warm, warm / floor);
  std::printf("window answers during the load within %.1f ms (timer every 10 ms)\n", worstGap);
  std::printf("memory: %ld -> %ld KiB, growth %.0f MB = %.2f x file size\n", rssBefore, rssAfter,
              double(rssAfter - rssBefore) * 1024.0 / 1e6,
              double(rssAfter - rssBefore) * 1024.0 / double(fileBytes));
  std::printf("rows: %d, count text: %s\n", w.journal()->rowCount(),
              qPrintable(w.statusPanel(1)->text()));
  if (qEnvironmentVariableIsSet("BENCH_SMAPS")) DumpMaps("loaded");
  // What the program keeps beside the file once the worked-before index and the search's
  // callsign column are built as well.
  w.logbook()->finishIndexing();
  app.processEvents();
  const long rssIndexed = ResidentKb();
  std::printf("memory with the indexes: %ld KiB, growth %.0f MB = %.3f x file size\n",
              rssIndexed, double(rssIndexed - rssBefore) * 1024.0 / 1e6,
              double(rssIndexed - rssBefore) * 1024.0 / double(fileBytes));
  if (qEnvironmentVariableIsSet("BENCH_SMAPS")) DumpMaps("indexed");
  if (qEnvironmentVariableIsSet("BENCH_PAINTS")) {
    // For a profiler: the grid's repaint over and over.
    QElapsedTimer pt;
    pt.start();
    const int n = qEnvironmentVariableIntValue("BENCH_PAINTS");
    for (int i = 0; i < n; ++i) w.listRecord()->viewport()->repaint();
    std::printf("repaint: %.2f ms each\n", Ms(pt) / n);
    return 0;
  }
  if (qEnvironmentVariableIsSet("BENCH_SEARCH_ONLY")) {
    // For a profiler: the searches over and over, nothing else.
    const int n = qEnvironmentVariableIntValue("BENCH_SEARCH_ONLY");
    for (int i = 0; i < n; ++i) TimeSearches(w, app);
    return 0;
  }
  if (qEnvironmentVariableIsSet("BENCH_PHASES")) TimePhases(w, app);
  TimeSearches(w, app);
  TimeTyping(w, app, "UA123");
  TimeTyping(w, app, "RA9XYZ");
  if (qEnvironmentVariableIsSet("BENCH_SMAPS")) DumpMaps("searched");
  const long rssSearched = ResidentKb();
  std::printf("memory after the searches: %ld KiB, growth %.3f x file size\n", rssSearched,
              double(rssSearched - rssBefore) * 1024.0 / double(fileBytes));

  // Where the file cannot be mapped it is read into memory by a worker: the same figures.
  {
    Logbook::SetMappingAllowed(false);
    TfrmMain r;
    r.resize(1024, 700);
    r.show();
    app.processEvents();
    double worst = 0;
    QElapsedTimer gap;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
      worst = std::max(worst, Ms(gap));
      gap.start();
    });
    const long before = ResidentKb();
    gap.start();
    tick.start();
    t.start();
    r.TimerTimer();
    app.processEvents();
    const double readLoad = Ms(t);
    tick.stop();
    std::printf("without mapping: load %.0f ms = %.2f x floor, window answers within %.1f ms, "
                "memory growth %.2f x file size\n", readLoad, readLoad / floor, worst,
                double(ResidentKb() - before) * 1024.0 / double(fileBytes));
    Logbook::SetMappingAllowed(true);
  }

  // Scrolling to the top and back to the end, each with a repaint.
  QTableView* grid = w.listRecord();
  t.start();
  grid->scrollToTop();
  grid->viewport()->repaint();
  const double top = Ms(t);
  t.start();
  grid->scrollToBottom();
  grid->viewport()->repaint();
  std::printf("scroll to the top and repaint: %.2f ms; back to the end: %.2f ms\n", top, Ms(t));

  const AddEdit bigAE = TimeAddEdit(w.logbook()->store(), 50);

  // The same in a 1,000-record journal.
  AppDir = small.path();
  QsoStore smallStore;
  JournalModel smallModel(&smallStore);
  {
    LargeBuffer bytes;
    ReadJournal({{}, [&](qint64, const char* r, qint64 n) {
                   bytes.append(r, size_t(n) * kJournalRecordSize);
                 }});
    smallStore.install(std::move(bytes));
  }
  const AddEdit smallAE = TimeAddEdit(&smallStore, 50);
  std::printf("append, median of 50: 1M %.3f ms, 1k %.3f ms (ratio %.2f)\n", bigAE.append,
              smallAE.append, bigAE.append / smallAE.append);
  std::printf("replace, median of 50: 1M %.3f ms, 1k %.3f ms (ratio %.2f)\n", bigAE.replace,
              smallAE.replace, bigAE.replace / smallAE.replace);

  // Deleting one record as the handler does: the row, then the rewrite through a new file;
  // against a plain copy of the same file, each from a clean start, three rounds taken in turn.
  AppDir = big.path();
  QsoStore* store = w.logbook()->store();
  const QString copyFile = big.path() + "/copy.dat";
  std::vector<double> copies, deletes, rows;
  bool failed = false;
  for (int round = 0; round < 3; ++round) {
    ::sync();
    copies.push_back(PlainCopy(bigFile, copyFile));
    QFile::remove(copyFile);
    ::sync();
    t.start();
    // The grid's row is gone when the rewrite reports its first records.
    double row = -1;
    failed |= store->remove(store->count() / 3, [&](qint64) {
      if (row < 0) row = Ms(t);
    }).failed();
    rows.push_back(row);
    deletes.push_back(Ms(t));
  }
  std::printf("delete one record (row + rewrite + fsync + rename), median of 3: %.0f ms%s "
              "(the grid's row %.0f ms)\n", Median(deletes), failed ? " FAILED" : "", Median(rows));
  std::printf("plain sequential copy + fsync, median of 3: %.0f ms; delete = %.2f x copy\n",
              Median(copies), Median(deletes) / Median(copies));
  std::printf("  rounds (copy / delete): %.0f / %.0f, %.0f / %.0f, %.0f / %.0f ms\n", copies[0],
              deletes[0], copies[1], deletes[1], copies[2], deletes[2]);
  std::printf("peak memory: %ld KiB\n", ProcessStatusKb("VmHWM:"));
  QDir::setCurrent(QDir::tempPath());
  return 0;
}
