#pragma once
#include "data/locodata.h"

namespace gear {

// The solvers' tolerances and steps that are lengths are taken in proportion to the set's
// size, its crank radius over the built-in set's (4.25): the built-in set solves with the
// very figures it always had, and the same gear in another unit solves the same problem,
// every length in proportion.
inline constexpr double built_in_crank_radius = 4.25;

inline double set_size(const data::locodata& d) { return d.ab / built_in_crank_radius; }

}  // namespace gear
