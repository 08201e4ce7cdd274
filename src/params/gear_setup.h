#pragma once
#include "data/locodata.h"
#include "gear/gear_state.h"

// Sets the gear up for `d`: when its eccentric rod ro is 0, asks which swing criterion to
// balance (in the lower panel when the graphics screen is open, on the text console
// before it is), computes ro into `d` and shows the link's swing; then backset and incline.
void set_up_gear(locodata& d, GearState& g);
