#pragma once
#include "rig/Rig.h"

#include <memory>

// "RigModel" 0 (or absent, or below 0) is the built-in FT-840 link.
constexpr bool IsBuiltInModel(int rigModel) { return rigModel <= 0; }

// The rig for a "RigModel" setting.
std::unique_ptr<Rig> MakeRig(int rigModel);
