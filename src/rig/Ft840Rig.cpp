#include "rig/Ft840Rig.h"

#include "rig/ft840/Ft840Commands.h"
#include "rig/ft840/StatusDecode.h"

Ft840Rig::~Ft840Rig() {
  if (CatPortIsOpen()) CloseCatPort();
}

bool Ft840Rig::open(const CatSettings& settings) {
  if (!OpenCatPort(settings.port)) return false;
  SendCatCommand(CatCommandKind::Pacing, std::uint8_t(settings.pacing & 0xFF));
  startSession();
  return true;
}

bool Ft840Rig::close() {
  const bool closed = CloseCatPort();
  endSession();
  return closed;
}

void Ft840Rig::request(const RigRequest& request) { SendCatCommands(Ft840Commands(request)); }

void Ft840Rig::sendPoll() {
  // Every poll starts in step: nothing left over from earlier may begin its answer. A block
  // the line does not take ends the poll, so a stopped line holds the window only once.
  DiscardCatInput();
  if (!SendCatCommand(CatCommandKind::ReadMeter)) return;
  if (!SendCatCommand(CatCommandKind::ReadFlags)) return;
  SendCatCommand(CatCommandKind::StatusUpdate);
}

void Ft840Rig::takeStatusBlock(const StatusBlock& block) {
  const DecodedStatus d = DecodeStatusBlock(block);
  ShownIndicators lit = m_state.lit;
  for (int i = 0; i < kIndicatorCount; ++i)
    if (d.indicators[i] != Visibility::Unchanged) lit[i] = d.indicators[i] == Visibility::Shown;
  RigState fresh;
  ReadIndicators(lit, &fresh);
  fresh.frequencyHz = qint64(d.frequency) * 10;
  fresh.meter = d.meter;
  takeAnswer(fresh);
}
