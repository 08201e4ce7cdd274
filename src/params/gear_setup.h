#pragma once
#include "data/locodata.h"
#include "gear/assembly.h"
#include "gear/set_up.h"

namespace params {

// Sets the gear up for `d`: when its eccentric rod ro is 0, asks which swing criterion to
// balance (in the lower panel when the graphics screen is open, on the text console
// before it is), computes ro into `d` and shows the link's swing. A solver that gives up
// before the mid-gear pass throws its numerics::SolverError here; one that gives up in it
// is kept in the setup, for the diagrams to raise (see mid_gear_stop).
gear::GearSetUp set_up_gear(data::locodata& d);

// The same once the gear is known to assemble (the criterion, when asked, is used for the
// check too), replacing `gear` and keeping the lead of the valve design it held. A gear
// that cannot be assembled leaves `d` (ro 0 included) and `gear` as they were and gives
// the fault.
gear::AssemblyCheck set_up_assembled_gear(data::locodata& d, gear::GearSetUp& gear);

// Throws the error of a solver that gave up in the mid-gear pass of `gear`.
void mid_gear_stop(const gear::GearSetUp& gear);

}  // namespace params
