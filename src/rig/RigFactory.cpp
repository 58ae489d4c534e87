/*
 * Picks the rig class by model number; only HamlibRig receives the number.
 */
#include "rig/RigFactory.h"

#include "rig/Ft840Rig.h"
#include "rig/HamlibRig.h"

std::unique_ptr<Rig> MakeRig(int rigModel) {
  if (IsBuiltInModel(rigModel)) return std::make_unique<Ft840Rig>();
  return std::make_unique<HamlibRig>(rigModel);
}
