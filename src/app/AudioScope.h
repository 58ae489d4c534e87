#pragma once
#include "app/ScopeTrace.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>

class QAudioSource;
class QIODevice;
class QSlider;

// The black box the trace is drawn in: black, and a lime one-pixel polyline through the
// points of the latest block once there is one.
class ScopeView : public QWidget {
  Q_OBJECT
 public:
  explicit ScopeView(QWidget* parent = nullptr);
  void showTrace(const QPoint* points);  // draws at once; `points` must stay valid
  bool hasTrace() const { return m_points != nullptr; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  const QPoint* m_points = nullptr;
};

// Records the default sound input (22050 Hz, mono, signed 16 bits) from the creation of the
// main window to its end, and draws every block of kScopeSamples samples into `view`, scaled by
// `slider`. Without an input device or a sound server it does nothing and says nothing.
class AudioScope : public QObject {
  Q_OBJECT
 public:
  AudioScope(ScopeView* view, QSlider* slider, QObject* parent = nullptr);
  ~AudioScope() override;

  void StartAudioCapture();
  // Stops recording and releases the sound server's connection; returns at once when capture
  // never started. Safe to call twice.
  void StopAudioCapture();
  bool ScopeRunning() const { return m_running; }

  // One full block has arrived: compute the points and draw them.
  void AudioBufferFilled();

  // Hands samples to the block cutter as the device would (for tests and benchmarks).
  void feedSamples(const std::int16_t* samples, int count);
  int blocksDrawn() const { return m_blocksDrawn; }

 private:
  void readAvailable();

  QPointer<ScopeView> m_view;
  QPointer<QSlider> m_slider;
  QAudioSource* m_source = nullptr;
  // The stream's device; the library deletes it on its own when the sound server goes away.
  QPointer<QIODevice> m_io;
  bool m_running = false;
  // One block and one point array, made once and reused for every block.
  std::array<std::int16_t, kScopeSamples> m_block{};
  int m_have = 0;  // bytes of m_block filled so far
  std::array<QPoint, kScopeSamples> m_points{};
  int m_blocksDrawn = 0;
};
