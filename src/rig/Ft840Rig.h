#pragma once
#include "rig/ft840/CommCAT.h"
#include "rig/Rig.h"

// The built-in link to a Yaesu FT-840: the serial port and reader of CommCAT, the command
// blocks of CatProtocol and the decoding of its status blocks. What goes on the line is the
// link's own: the pacing block at switch-on, the three poll blocks, one or two blocks per
// request.
class Ft840Rig : public Rig {
  Q_OBJECT
 public:
  using Rig::Rig;
  ~Ft840Rig() override;

  QString name() const override { return QStringLiteral("Yaesu FT-840"); }
  bool open(const CatSettings& settings) override;
  bool close() override;
  void request(const RigRequest& request) override;

  // A status block from the reader: its indicators change what they change (a mode code the
  // radio does not report keeps the mode), and the rest replaces what was known.
  void takeStatusBlock(const StatusBlock& block);

 protected:
  void sendPoll() override;
};
