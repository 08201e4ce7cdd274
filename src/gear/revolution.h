#pragma once
#include <optional>

#include "data/locodata.h"
#include "gear/crank_table.h"
#include "gear/gear_fault.h"
#include "gear/gear_state.h"

namespace gear {

// The mean of the two mid-gear valve positions at crank 0 and 180: the reference pass
// (run 0), which also fixes P and Q for every later call of calculate. Leaves the two
// positions themselves in valtrav[0] and valtrav[180].
double mid_gear_mean(const data::locodata& d, GearState& g);

// One revolution for lift-arm angle w, crank 0 to 360 (0 to -360 when w is negative): fills
// posn_d and valtrav (valve position less mean_valve) and the greatest die displacement.
// Returns the first crank angle's fault where a joint missed its place (circles that do not
// meet, a joint not finite): the revolution runs on all the same, as the figures are
// wanted either way, so one pass gives both. Throws JointError when a solver gives up.
std::optional<GearFault> revolution(const data::locodata& d, GearState& g, int run, double w,
                                    double mean_valve, double* maxdie);

// The same revolution with the crank's joints taken from `table` (filled for this set after
// its reference pass, in the direction of w): the same figures and fault to the last bit.
std::optional<GearFault> revolution(const data::locodata& d, GearState& g, const CrankTable& table,
                                    double w, double mean_valve, double* maxdie);

}  // namespace gear
