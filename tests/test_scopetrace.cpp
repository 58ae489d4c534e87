// The oscilloscope's point computation: scale factors, rounding and the edges of the box.
#include "app/ScopeTrace.h"

#include <QtTest>
#include <vector>

// Checks ComputeScopePoints and ComputeScopeScale against fixed tables. Qt Test runs a _data slot
// first, then calls the slot of the same name once per row, so the addColumn names and types must
// match the QFETCH lines. Points() feeds both table tests: rows varies sample, height and
// position, while columns keeps silence and varies width and index.
class TestScopeTrace : public QObject {
  Q_OBJECT
 private slots:
  void rows_data();
  void rows();
  void columns_data();
  void columns();
  void scaleIsHeldAsFloat();
};

namespace {
std::vector<QPoint> Points(const std::vector<std::int16_t>& samples, int w, int h, int p) {
  // The buffer is sized here because ComputeScopePoints gets bare pointers and no length; samples
  // must hold kScopeSamples values too.
  std::vector<QPoint> pts(kScopeSamples);
  ComputeScopePoints(samples.data(), w, h, p, pts.data());
  return pts;
}
}  // namespace

void TestScopeTrace::rows_data() {
  QTest::addColumn<int>("sample");
  QTest::addColumn<int>("height");
  QTest::addColumn<int>("position");
  QTest::addColumn<int>("row");
  QTest::newRow("silence, centre 42.5 goes to even 42") << 0 << 85 << 5 << 42;
  QTest::newRow("silence, even height") << 0 << 84 << 5 << 42;
  QTest::newRow("top of the range at position 2") << 32767 << 85 << 2 << 0;
  QTest::newRow("bottom of the range at position 2") << -32768 << 85 << 2 << 85;
  // 32767 * (85 / 65536 / 1 * 2) is about 84.997, and 42.5 - 84.997 rounds to -42: points outside
  // the box are not clamped.
  QTest::newRow("position 1 doubles: leaves the box") << 32767 << 85 << 1 << -42;
  QTest::newRow("half range reaches the top at position 1") << 16384 << 85 << 1 << 0;
  QTest::newRow("start position 5: two fifths") << 32767 << 85 << 5 << 26;
  QTest::newRow("position 10: one fifth") << -32768 << 85 << 10 << 51;
  // The float scale lands just below 45.5 where exact arithmetic gives 45.5 and row 46.
  QTest::newRow("float scale decides the rounding") << -12288 << 84 << 9 << 45;
}

void TestScopeTrace::rows() {
  QFETCH(int, sample);
  QFETCH(int, height);
  QFETCH(int, position);
  QFETCH(int, row);
  // All samples are equal, so every point must land on the same row whatever its index.
  const std::vector<std::int16_t> s(kScopeSamples, std::int16_t(sample));
  const std::vector<QPoint> pts = Points(s, 117, height, position);
  for (const QPoint& p : pts) QCOMPARE(p.y(), row);
}

void TestScopeTrace::columns_data() {
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("index");
  QTest::addColumn<int>("column");
  QTest::newRow("first sample at the left edge") << 117 << 0 << 0;
  QTest::newRow("design width, 1000 * 0.0585 = 58.5 goes to 58") << 117 << 1000 << 58;
  // 1999 * 0.0585 = 116.94 rounds to 117, which equals the width, one past pixel column 116.
  QTest::newRow("design width, last sample") << 117 << 1999 << 117;
  QTest::newRow("half steps: 0.5 goes to 0") << 1000 << 1 << 0;
  QTest::newRow("half steps: 1.5 goes to 2") << 1000 << 3 << 2;
  QTest::newRow("half steps: 2.5 goes to 2") << 1000 << 5 << 2;
  QTest::newRow("wider box spreads the same samples") << 234 << 1999 << 234;
  QTest::newRow("one pixel per sample") << 2000 << 1234 << 1234;
  QTest::newRow("a box of no width") << 0 << 1999 << 0;
  // The float step 1/2000 is a little above 0.0005: sample 1000 lands past the half.
  QTest::newRow("float step decides the rounding") << 1 << 1000 << 1;
}

void TestScopeTrace::columns() {
  QFETCH(int, width);
  QFETCH(int, index);
  QFETCH(int, column);
  const std::vector<std::int16_t> s(kScopeSamples, 0);
  QCOMPARE(Points(s, width, 85, 5)[size_t(index)].x(), column);
}

void TestScopeTrace::scaleIsHeldAsFloat() {
  const ScopeScale s = ComputeScopeScale(117, 85, 3);
  // QCOMPARE matches floats within a small relative tolerance, so the exact float value is pinned
  // by the two "decides the rounding" rows instead.
  QCOMPARE(s.scaleY, float(85.0 / 65536.0 / 3.0 * 2.0));
  QCOMPARE(s.stepX, float(117.0 / 2000.0));
}

QTEST_GUILESS_MAIN(TestScopeTrace)
#include "test_scopetrace.moc"
