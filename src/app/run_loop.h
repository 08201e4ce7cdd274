#pragma once
#include "data/locodata.h"
#include "gear/set_up.h"

namespace app {

// The run loop on the gear as set up for `d` (its mid-gear pass made): oval diagrams or
// moving picture for up to five lift-arm angles, "any key to quit"; leaves graphics mode.
void wcore(const data::locodata& d, gear::GearSetUp& gear);

}  // namespace app
