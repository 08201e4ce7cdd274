#pragma once
#include "data/locodata.h"
#include "gear/gear_state.h"

namespace params {

// Asks the required valve events in the lower panel of the parameter screen until they
// can be met, then writes the proposed lap and proportions into `d`. The lead answered is
// kept in g.lead as the default of the next design.
void valve_design(data::locodata& d, gear::GearState& g);

}  // namespace params
