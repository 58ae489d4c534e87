// The oscilloscope: cutting the sound stream into blocks, drawing them, and the real capture
// path against a private sound server with a known sine playing.
#include "app/AudioScope.h"
#include "app/TfrmMain.h"
#include "fixtures/SoundServer.h"
#include "fixtures/TempAppDir.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QImage>
#include <QProcess>
#include <QSlider>
#include <QtTest>
#include <memory>

namespace {

// Rows of the box holding the trace's colour, column by column: {top, bottom}, or {-1, -1}.
struct Column {
  int top = -1, bottom = -1;
};
std::vector<Column> TraceColumns(const QImage& img) {
  std::vector<Column> cols(size_t(img.width()));
  for (int x = 0; x < img.width(); ++x)
    for (int y = 0; y < img.height(); ++y)
      if (img.pixelColor(x, y) == QColor(0, 255, 0)) {
        if (cols[size_t(x)].top < 0) cols[size_t(x)].top = y;
        cols[size_t(x)].bottom = y;
      }
  return cols;
}

// Half the height the trace spans, in rows.
double Amplitude(const std::vector<Column>& cols) {
  int top = INT_MAX, bottom = INT_MIN;
  for (const Column& c : cols)
    if (c.top >= 0) {
      top = std::min(top, c.top);
      bottom = std::max(bottom, c.bottom);
    }
  return (bottom - top) / 2.0;
}

// Columns where the trace rises through the centre line (rows grow downwards).
std::vector<int> RisingCrossings(const std::vector<Column>& cols, double centre) {
  std::vector<int> at;
  for (size_t x = 1; x < cols.size(); ++x) {
    const Column &a = cols[x - 1], &b = cols[x];
    if (a.top < 0 || b.top < 0) continue;
    const double ya = (a.top + a.bottom) / 2.0, yb = (b.top + b.bottom) / 2.0;
    if (ya > centre && yb <= centre) at.push_back(int(x));
  }
  return at;
}

QString ScopeCycle() { return QStringLiteral(SCOPECYCLE_PATH); }

}  // namespace

class TestScope : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cutsTheStreamIntoBlocksAndDrawsEach();
  void drawsTheSineFromTheSoundInput();
  void withoutSoundServerStartsAndEndsQuietly();
  void startsAndClosesCleanlyAgainAndAgain();
  void serverGoingAwayStopsTheTraceOnly();  // last: it ends this process's sound server

 private:
  std::unique_ptr<SoundServer> m_server;
};

void TestScope::initTestCase() {
  // Before any sound call of this process: it then talks to this server only.
  m_server = std::make_unique<SoundServer>();
  if (m_server->isOk()) m_server->setEnv();
}

void TestScope::cutsTheStreamIntoBlocksAndDrawsEach() {
  ScopeView view;
  view.resize(1000, 85);
  QSlider slider(Qt::Vertical);
  slider.setRange(1, 10);
  slider.setValue(2);
  AudioScope scope(&view, &slider);

  // A ramp, so every block differs; reads of the sizes the sound server hands out.
  std::vector<std::int16_t> ramp(7000);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = std::int16_t(int(i) * 9 - 31000);
  size_t at = 0;
  for (int chunk : {882, 2204, 882, 2204, 5, 823}) {
    scope.feedSamples(ramp.data() + at, chunk);
    at += size_t(chunk);
  }
  QCOMPARE(at, size_t(7000));
  QCOMPARE(scope.blocksDrawn(), 3);  // 6000 samples; the last 1000 wait for the next block

  // The box shows the third block, samples 4000 to 5999.
  std::vector<QPoint> want(kScopeSamples);
  ComputeScopePoints(ramp.data() + 4000, 1000, 85, 2, want.data());
  const std::vector<Column> cols = TraceColumns(view.grab().toImage());
  QCOMPARE(cols[0].bottom, want[0].y());
  QCOMPARE(cols[size_t(want[1000].x())].top <= want[1000].y(), true);
  QCOMPARE(cols[size_t(want[1000].x())].bottom >= want[1000].y(), true);
  const QImage img = view.grab().toImage();
  QCOMPARE(img.pixelColor(999, 84), QColor(Qt::black));  // ramp ends high: corner stays black
}

void TestScope::drawsTheSineFromTheSoundInput() {
  if (!m_server->isOk()) QSKIP(qPrintable("no sound server here: " + m_server->whyNot()));
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  TfrmMain w;
  w.resize(1700, 632);  // a box about 1000 pixels wide
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  AudioScope* scope = w.scope();
  QVERIFY(scope->ScopeRunning());

  const double period = 800, amplitude = 16000;
  QVERIFY(m_server->play(SineSamples(8000, period, amplitude)));
  auto* box = w.findChild<QWidget*>("Oscill");
  auto* slider = w.findChild<QSlider*>("HOscill");
  QVERIFY(box->width() > 900);

  for (int position : {2, 5}) {
    slider->setValue(position);
    const int drawn = scope->blocksDrawn();
    QTRY_VERIFY_WITH_TIMEOUT(scope->blocksDrawn() >= drawn + 2, 15000);
    const ScopeScale s = ComputeScopeScale(box->width(), box->height(), position);
    const std::vector<Column> cols = TraceColumns(box->grab().toImage());

    const double wantRows = amplitude * s.scaleY;
    QVERIFY2(std::abs(Amplitude(cols) - wantRows) <= 1.5,
             qPrintable(QString("amplitude %1 rows, want %2").arg(Amplitude(cols)).arg(wantRows)));

    const std::vector<int> rising = RisingCrossings(cols, box->height() / 2.0);
    QVERIFY2(rising.size() >= 2, qPrintable(QString("%1 rising crossings").arg(rising.size())));
    const double wantPixels = period * s.stepX;
    QVERIFY2(std::abs((rising[1] - rising[0]) - wantPixels) <= 3,
             qPrintable(QString("period %1 px, want %2").arg(rising[1] - rising[0]).arg(wantPixels)));
  }
  m_server->stopPlaying();
}

void TestScope::withoutSoundServerStartsAndEndsQuietly() {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  env.insert("PULSE_SERVER", "unix:" + dir.path() + "/no-such-server");
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  QElapsedTimer t;
  t.start();
  p.start(ScopeCycle(), {"3000"});
  QVERIFY(p.waitForFinished(60000));
  QCOMPARE(p.exitStatus(), QProcess::NormalExit);
  QCOMPARE(p.exitCode(), 0);
  QCOMPARE(QString::fromLatin1(p.readAllStandardOutput()).trimmed(), QString("running=0 blocks=0"));
  QCOMPARE(QString::fromLocal8Bit(p.readAllStandardError()).contains("Критическ"), false);
  qInfo("without a sound server: started and ended in %lld ms", t.elapsed());
}

void TestScope::startsAndClosesCleanlyAgainAndAgain() {
  if (!m_server->isOk()) QSKIP(qPrintable("no sound server here: " + m_server->whyNot()));
  QVERIFY(m_server->play(SineSamples(8000, 800, 16000)));
  const int runs = qEnvironmentVariableIntValue("MARLOX_SCOPE_CYCLES") > 0
                       ? qEnvironmentVariableIntValue("MARLOX_SCOPE_CYCLES")
                       : 3;  // the README has the long run
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < runs; ++i) {
    QProcess p;
    QProcessEnvironment env = m_server->environment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(ScopeCycle(), {"10000"});
    QVERIFY(p.waitForFinished(60000));
    const QString out = QString::fromLatin1(p.readAllStandardOutput()).trimmed();
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
             qPrintable(QString("run %1: status %2 code %3, %4\n%5")
                            .arg(i)
                            .arg(int(p.exitStatus()))
                            .arg(p.exitCode())
                            .arg(out, QString::fromLocal8Bit(p.readAllStandardError()))));
    QVERIFY2(out.startsWith("running=1 blocks=") && !out.endsWith("blocks=0"), qPrintable(out));
  }
  qInfo("%d runs against a sound server in %lld ms", runs, t.elapsed());
  m_server->stopPlaying();
}

void TestScope::serverGoingAwayStopsTheTraceOnly() {
  if (!m_server->isOk()) QSKIP(qPrintable("no sound server here: " + m_server->whyNot()));
  TempAppDir dir(TempAppDir::WithEmptyJournal);
  auto w = std::make_unique<TfrmMain>();
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w.get()));
  QVERIFY(m_server->play(SineSamples(8000, 800, 16000)));
  QTRY_VERIFY_WITH_TIMEOUT(w->scope()->blocksDrawn() >= 1, 15000);

  m_server.reset();  // the sound server ends while the scope records
  QTest::qWait(300);
  const int drawn = w->scope()->blocksDrawn();
  QTest::qWait(500);
  QCOMPARE(w->scope()->blocksDrawn(), drawn);

  // The window still answers, and it goes without waiting for sound that never comes.
  QElapsedTimer t;
  t.start();
  w.reset();
  QVERIFY2(t.elapsed() < 5000, qPrintable(QString("closing took %1 ms").arg(t.elapsed())));
}

QTEST_MAIN(TestScope)
#include "test_scope.moc"
