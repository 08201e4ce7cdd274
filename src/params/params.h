#pragma once
#include "data/locodata.h"
#include "gear/gear_state.h"
#include "gear/set_up.h"

namespace params {

// The labelled schematic; leaves the lower panel (row 300 down) as the viewport.
void picture();
// The sheet of current values in the lower panel.
void table(const data::locodata& d, const gear::GearState& g);
// The review-and-edit dialogue in the lower panel; changes `d` and sets the gear up again
// after each pass.
void data(data::locodata& d, gear::GearSetUp& gear);

}  // namespace params
