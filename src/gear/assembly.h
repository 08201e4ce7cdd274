#pragma once
#include <string>

#include "data/locodata.h"
#include "gear/gear_state.h"

namespace gear {

// Whether the gear of a set can be put together, and if not which joint cannot be reached,
// in plain words for the user (at most 80 characters a line, lines split by '\n').
struct AssemblyCheck {
  std::string fault;  // empty when every joint was reached
  bool assembles() const { return fault.empty(); }
};

// The setup of `g` for `set`, whose eccentric rod ro is known: b and zr, then the
// inclination and the mid-gear lift arm, each figure finite and every circle pair met.
AssemblyCheck checked_setup(const data::locodata& set, GearState& g);

// The mid-gear reference pass (crank 0 and 180) on a checked setup, as mid_gear_mean.
AssemblyCheck checked_mid_gear(const data::locodata& set, GearState& g, double* mean_valve);

// One revolution at lift-arm angle w on a checked setup, as revolution does, with the
// gear checked at every crank degree; stops at the first degree that cannot be assembled.
AssemblyCheck checked_revolution(const data::locodata& set, GearState& g, int run, double w,
                                 double mean_valve, double* maxdie);

// The whole check on a gear state of its own: setup, mid-gear pass and a revolution at
// lift-arm angle 0. A set whose ro is 0 has the rod worked out first by `ro_criterion`
// (1 equal total swing, 2 equal swing at half stroke).
AssemblyCheck check_assembly(const data::locodata& set, int ro_criterion = 1);

}  // namespace gear
