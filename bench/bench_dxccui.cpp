// Countries in the real main window at the scale of a million QSOs: how long after the journal
// has loaded the worked-before index is ready and how long the window goes without answering
// meanwhile, the record editor's keystroke (the key, the query, the information area drawn),
// and opening the statistics window with its charts.
//
//   QT_QPA_PLATFORM=offscreen bench_dxccui [RECORDS]   default 1000000
//
// The country list is the system's (hamradio-files).
#include "app/TfrmMain.h"
#include "store/WorkedIndex.h"
#include "fixtures/ModalHelper.h"
#include "fixtures/TempAppDir.h"
#include "logbook/JournalModel.h"
#include "store/JournalRecord.h"
#include "logbook/Logbook.h"
#include "logbook/TfrmEditRecord.h"
#include "logbook/TfrmStatistics.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Drives the real main window through start, record editor and statistics, all on the thread that
// owns the window. The journal and options are written to a temporary application folder before
// the window is created, since it works from them. The load is then started by hand, and the event
// loop runs until the index appears, with a short timer recording how long events had to wait. The
// later measurements reuse that same window with its loaded journal, so they depend on the start
// having finished.
double Ms(qint64 ns) { return double(ns) / 1e6; }

// Sorts its own copy and takes the element at size * p, held to the last one so that p = 1 stays
// in range. For 10 values, 0.5 gives index 5 and 0.99 gives index 9.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(double(v.size()) * p))];
}

// Writes a length byte and then the text, cut to the field's capacity. It does not clear what lies
// beyond the text, so the caller must hand it a zeroed record.
void Field(char* record, int column, const QByteArray& text) {
  const JournalField& f = kJournalLayout[size_t(column)];
  const int n = std::min(int(text.size()), f.capacity);
  record[f.offset] = char(n);
  std::copy(text.begin(), text.begin() + n, record + f.offset + 1);
}

// `records` QSOs with 150,000 stations of many countries over 25 years, written to `path`.
void WriteJournal(const QString& path, qint64 records) {
  static const char* const kPrefixes[] = {"UA", "RA", "RW", "UA9", "RA9", "UR", "EW", "DL", "DK",
                                          "G", "F", "I", "SP", "OK", "HA", "YO", "K", "W", "N",
                                          "VE", "JA", "VK", "PY", "LU", "ZS", "LY", "OH", "SM",
                                          "LA", "4X", "VU", "KH6", "XE", "CE", "3Y", "EA", "CT"};
  static const char* const kFreqs[] = {"1 830.00", "3 650.00", "7 040.00", "10 120.0", "14 195.0",
                                       "18 100.0", "21 050.0", "24 950.0", "28 500.0", ""};
  QRandomGenerator rng(18);
  std::vector<QByteArray> stations;
  for (int i = 0; i < 150000; ++i) {
    QByteArray call = kPrefixes[rng.bounded(int(std::size(kPrefixes)))];
    if (!(call.back() >= '0' && call.back() <= '9')) call += char('0' + rng.bounded(10));
    for (int l = 0, n = 1 + rng.bounded(3); l < n; ++l) call += char('A' + rng.bounded(26));
    stations.push_back(call);
  }
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return;
  // One buffer of 10000 records is reused, so memory stays the same however long the journal is.
  // 25000 records go out as 10000, 10000 and 5000.
  std::vector<char> chunk(size_t(10000) * kJournalRecordSize);
  for (qint64 done = 0; done < records;) {
    const qint64 n = std::min<qint64>(10000, records - done);
    // Needed on every pass: the buffer still holds the previous records, and a shorter text would
    // leave the end of an older one behind it.
    std::fill(chunk.begin(), chunk.end(), 0);
    for (qint64 i = 0; i < n; ++i) {
      char* r = chunk.data() + i * kJournalRecordSize;
      // Uses the position in the whole file and not in the chunk, so the days run on from one
      // chunk to the next. Record 500000 of 1000000 gets day 4500.
      const qint64 day = (done + i) * 9000 / records;
      Field(r, colDate, QByteArray::number(day % 28 + 1) + '.' + QByteArray::number(day / 28 % 12 + 1) +
                            '.' + QByteArray::number(2000 + day / 365).right(2));
      Field(r, colTime, QByteArray::number(rng.bounded(24)) + ':' + QByteArray::number(rng.bounded(60)));
      Field(r, colFrequency, kFreqs[rng.bounded(int(std::size(kFreqs)))]);
      Field(r, colCallsign, stations[size_t(rng.bounded(int(stations.size())))]);
      Field(r, colName, "Ivan");
      Field(r, colRst1, "599");
      Field(r, colRst2, "579");
      // A plain flag byte without a length, so it does not go through Field.
      r[kJournalLayout[colQsl].offset] = rng.bounded(3) == 0;
    }
    f.write(chunk.data(), n * kJournalRecordSize);
    done += n;
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const qint64 records = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
  TempAppDir dir;
  // Opening a file for writing does not create its folder, so Data has to be there before the
  // journal is written.
  QDir(dir.path()).mkdir("Data");
  WriteJournal(dir.path() + "/Data/journal.dat", records);
  {
    // The block closes the file at its end, so the options are on disk before the window is
    // created.
    QFile ini(dir.path() + "/options.ini");
    if (ini.open(QIODevice::WriteOnly)) ini.write("[STATION]\r\nLocator=KO85ut\r\n");
  }
  std::printf("journal: %lld QSOs\n", records);

  TfrmMain w;
  w.show();
  (void)QTest::qWaitForWindowExposed(&w);

  // ---- Start: the load, then the index built on a worker while the window answers ----
  QElapsedTimer clock;
  std::vector<double> gaps;
  qint64 lastTick = 0;
  QTimer ticker;
  // An idle window gives gaps of about 5 ms. If it is blocked for 80 ms, the next tick comes late
  // and that gap is recorded as 80 ms or a little more.
  ticker.setInterval(5);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    gaps.push_back(Ms(now - lastTick));
    lastTick = now;
  });
  clock.start();
  // Called directly so that the load begins at a known moment of the clock.
  w.TimerTimer();
  const double loadMs = Ms(clock.nsecsElapsed());
  qint64 loadedAt = 0, indexedAt = 0;
  // Reset after the load returns; otherwise the first gap would include the whole load and hide
  // the figure for the index build.
  lastTick = clock.nsecsElapsed();
  ticker.start();
  // worked() stays null until the index is there. Both moments are noticed only between passes of
  // the event loop, so they can be late by the length of one pass.
  while (!w.logbook()->worked()) {
    if (!loadedAt && w.logbook()->loaded()) loadedAt = clock.nsecsElapsed();
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  indexedAt = clock.nsecsElapsed();
  ticker.stop();
  std::printf("  start: journal in the grid %.0f ms, pages in at %.0f ms, index ready at %.0f ms\n",
              loadMs, Ms(loadedAt), Ms(indexedAt));
  std::printf("  while the index is built: longest the window went without answering %.1f ms "
              "(a 5 ms timer, %zu ticks)\n",
              gaps.empty() ? 0.0 : *std::max_element(gaps.begin(), gaps.end()), gaps.size());

  // For comparison, the same build once more: over the mapped journal and over a copy of it in
  // ordinary memory.
  {
    QElapsedTimer t;
    t.start();
    WorkedIndex again(w.logbook()->countries());
    again.build(w.journal()->recordBytes(), w.journal()->recordCount());
    std::printf("  the index built again over the mapped journal: %.0f ms\n", Ms(t.nsecsElapsed()));
    const char* bytes = w.journal()->recordBytes();
    std::vector<char> copy(bytes, bytes + w.journal()->recordCount() * kJournalRecordSize);
    // Restarted after the copy is made, so only the build over ordinary memory is timed. Set
    // against the time over the mapped journal, it shows what reading through the mapping costs.
    t.restart();
    WorkedIndex again2(w.logbook()->countries());
    again2.build(copy.data(), w.journal()->recordCount());
    std::printf("  the index built again over a copy of it in ordinary memory: %.0f ms\n", Ms(t.nsecsElapsed()));
  }
  // ---- The editor: each key typed, the query, the information area drawn ----
  std::vector<double> keys;
  // Must be set up before the menu action below, which does not return until the editor is closed.
  // The typing is done from this handler while the editor is open.
  WhenModalShows([&](QWidget* shown) {
    auto* ed = qobject_cast<TfrmEditRecord*>(shown);
    // Any other dialog is closed so that the run does not hang on it. No keys are timed then,
    // which is why the maximum below is guarded against an empty list.
    if (!ed) {
      shown->close();
      return;
    }
    ed->Data2->setText("14 195.00");
    ed->Data3->setFocus();
    const char* calls[] = {"UA3ABC", "DL1XYZ", "JA1QQ", "VK2AB", "3Y0K", "K1ABC/P", "LA/UA9XX"};
    // The seven calls hold 41 characters, so 20 rounds give 820 timed keys. Clearing the field
    // between calls is left out of the timing.
    for (int round = 0; round < 20; ++round)
      for (const char* call : calls) {
        ed->Data3->clear();
        for (const char* c = call; *c; ++c) {
          QElapsedTimer t;
          t.start();
          QTest::keyClick(ed->Data3, *c);
          ed->NoteText->repaint();  // drawn, not only set
          keys.push_back(Ms(t.nsecsElapsed()));
        }
      }
    std::printf("  editor: information area shows \"%s\"\n",
                qPrintable(ed->NoteText->text().left(160)));
    // Leaves the editor without accepting the record and lets the menu action return.
    ed->btnCancel->click();
  });
  w.mnuAddRecordClick();
  std::printf("  editor keystroke (%zu keys, key + query + area drawn): median %.2f ms, 99%% %.2f ms, "
              "max %.2f ms\n",
              keys.size(), Percentile(keys, 0.5), Percentile(keys, 0.99),
              keys.empty() ? 0.0 : *std::max_element(keys.begin(), keys.end()));

  // ---- The statistics window: created, filled and drawn ----
  for (int run = 0; run < 3; ++run) {
    clock.restart();
    w.mnuStatisticsClick();
    w.statistics()->repaint();
    // repaint() draws at once where update() would only queue the drawing, so the cost of the
    // charts falls inside the timed span.
    for (QWidget* child : w.statistics()->findChildren<QWidget*>()) child->repaint();
    std::printf("  statistics window %s: %.0f ms\n", run == 0 ? "first opening (created)" : "opened again",
                Ms(clock.nsecsElapsed()));
    w.statistics()->hide();
  }
  return 0;
}
