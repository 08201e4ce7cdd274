#pragma once
#include "data/locodata.h"
#include "gear/gear_state.h"

// The labelled schematic; leaves the lower panel (row 300 down) as the viewport.
void picture();
// The sheet of current values in the lower panel.
void table(const locodata& d, const GearState& g);
// The review-and-edit dialogue in the lower panel; changes `d` and sets the gear up again
// after each pass.
void data(locodata& d, GearState& g);
