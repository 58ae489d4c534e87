/*
 * Cuts a stream of 16-bit samples into fixed blocks and draws each full block as a trace. Samples
 * come from the audio device through readyRead or from feedSamples; both fill m_block and share
 * the byte counter m_have. A full block goes to AudioBufferFilled, which computes the points and
 * has the view paint them before the next block is filled.
 */
#include "app/AudioScope.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>
#include <QPaintEvent>
#include <QPainter>
#include <QSlider>
#include <algorithm>
#include <cstring>

ScopeView::ScopeView(QWidget* parent) : QWidget(parent) {
  // paintEvent fills the whole exposed area itself, so Qt need not erase it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Keeps only the pointer. repaint() paints before it returns, so the trace is on screen before the
// caller reuses the array for the next block.
void ScopeView::showTrace(const QPoint* points) {
  m_points = points;
  repaint();
}

void ScopeView::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  p.fillRect(e->rect(), Qt::black);
  if (!m_points) return;
  p.setPen(QPen(QColor(0, 255, 0), 1));
  p.drawPolyline(m_points, kScopeSamples);
}

AudioScope::AudioScope(ScopeView* view, QSlider* slider, QObject* parent)
    : QObject(parent), m_view(view), m_slider(slider) {}

AudioScope::~AudioScope() { StopAudioCapture(); }

void AudioScope::StartAudioCapture() {
  if (m_source) return;
  const QAudioDevice device = QMediaDevices::defaultAudioInput();
  if (device.isNull()) return;  // no input, or no sound server: the box stays black

  QAudioFormat format;
  format.setSampleRate(kScopeSampleRate);
  format.setChannelCount(1);
  format.setSampleFormat(QAudioFormat::Int16);
  if (!device.isFormatSupported(format)) return;

  m_source = new QAudioSource(device, format, this);
  // Ask for blocks of our size; the server still hands over reads of its own sizes.
  m_source->setBufferSize(int(sizeof m_block));
  m_io = m_source->start();
  if (!m_io || m_source->error() != QAudio::NoError) {
    // m_running is still false here, so StopAudioCapture would return without releasing the
    // source; a failed start has to clean up itself.
    delete m_source;
    m_source = nullptr;
    m_io = nullptr;
    return;
  }
  connect(m_io.data(), &QIODevice::readyRead, this, &AudioScope::readAvailable);
  // Drops the partial block of an earlier capture, so that the new stream starts on a sample
  // boundary.
  m_have = 0;
  m_running = true;
}

void AudioScope::StopAudioCapture() {
  if (!m_running) return;
  m_running = false;
  // Disconnected before the stop, so that nothing signalled while stopping reaches readAvailable.
  if (m_io) disconnect(m_io.data(), nullptr, this, nullptr);
  // Stop and release the stream here, while the window still exists: the sound server's
  // connection must be closed by us, not left to the library's teardown at exit.
  if (m_source) {
    m_source->stop();
    delete m_source;
  }
  m_source = nullptr;
  m_io = nullptr;
}

void AudioScope::readAvailable() {
  if (!m_io) return;
  auto* bytes = reinterpret_cast<char*>(m_block.data());
  for (;;) {
    // Asks for no more than the block still lacks: with 3000 of its 4000 bytes filled, at most
    // 1000. Counting bytes lets a read end in the middle of a sample.
    const qint64 got = m_io->read(bytes + m_have, qint64(sizeof m_block) - m_have);
    if (got <= 0) return;
    m_have += int(got);
    if (m_have == int(sizeof m_block)) {
      AudioBufferFilled();
      m_have = 0;
    }
  }
}

void AudioScope::feedSamples(const std::int16_t* samples, int count) {
  auto* bytes = reinterpret_cast<char*>(m_block.data());
  auto* from = reinterpret_cast<const char*>(samples);
  // Two bytes a sample: 3000 samples are 6000 bytes, which from an empty block draw one trace and
  // leave 2000 bytes waiting for the next call.
  qint64 left = qint64(count) * 2;
  while (left > 0) {
    const qint64 n = std::min<qint64>(left, qint64(sizeof m_block) - m_have);
    std::memcpy(bytes + m_have, from, size_t(n));
    m_have += int(n);
    from += n;
    left -= n;
    if (m_have == int(sizeof m_block)) {
      AudioBufferFilled();
      m_have = 0;
    }
  }
}

void AudioScope::AudioBufferFilled() {
  // The guarded pointers turn null when the widgets are destroyed; the block is then dropped
  // undrawn.
  if (!m_view || !m_slider) return;
  ComputeScopePoints(m_block.data(), m_view->width(), m_view->height(), m_slider->value(),
                     m_points.data());
  ++m_blocksDrawn;
  m_view->showTrace(m_points.data());
}
