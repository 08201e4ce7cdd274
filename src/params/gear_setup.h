#pragma once
#include "data/locodata.h"
#include "gear/assembly.h"
#include "gear/gear_state.h"

namespace params {

// Sets the gear up for `d`: when its eccentric rod ro is 0, asks which swing criterion to
// balance (in the lower panel when the graphics screen is open, on the text console
// before it is), computes ro into `d` and shows the link's swing; then backset and incline.
void set_up_gear(data::locodata& d, gear::GearState& g);

// The same once the gear is known to assemble (the criterion, when asked, is used for the
// check too). A gear that cannot be assembled leaves `d` (ro 0 included) and `g` as they
// were and gives the fault.
gear::AssemblyCheck set_up_assembled_gear(data::locodata& d, gear::GearState& g);

}  // namespace params
