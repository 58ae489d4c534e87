// A simulated FT-840 on a pseudo-terminal, for trying Marlox without a radio:
//   build/tests/simradio            prints the port to put into the options, then runs until Ctrl+C
// It answers polls like a radio on 14 100.00 USB with a moving S-meter.
#include "fixtures/SimRadio.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
}  // namespace

int main() {
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  SimRadio radio;
  if (!radio.isOk()) {
    std::fprintf(stderr, "simradio: could not open a pseudo-terminal\n");
    return 1;
  }
  // Marlox refuses a port that another process holds open; this one must not be it.
  radio.releaseSlave();
  SimRadio::State s = radio.state();
  s.frequency = 1410000;
  s.modeCode = 1;
  radio.setState(s);
  std::printf("%s\n", radio.portName().toLocal8Bit().constData());
  std::fflush(stdout);
  for (int tick = 0; !g_stop; ++tick) {
    SimRadio::State now = radio.state();
    now.meter = std::uint8_t(60 + (tick * 7) % 110);
    radio.setState(now);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  return 0;
}
