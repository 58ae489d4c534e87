#include "rig/RigFactory.h"

#include "rig/Ft840Rig.h"

std::unique_ptr<Rig> MakeRig(int rigModel) {
  Q_UNUSED(rigModel);
  return std::make_unique<Ft840Rig>();
}
