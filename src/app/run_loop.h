#pragma once
#include "data/locodata.h"
#include "gear/gear_state.h"

namespace app {

// The run loop: mid-gear pass, oval diagrams or moving picture for up to five lift-arm
// angles, "any key to quit"; leaves graphics mode.
void wcore(const data::locodata& d, gear::GearState& g);

}  // namespace app
