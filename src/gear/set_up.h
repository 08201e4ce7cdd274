#pragma once
#include <optional>
#include <string>

#include "data/locodata.h"
#include "gear/gear.h"
#include "gear/gear_fault.h"
#include "gear/gear_state.h"
#include "gear/revolution_swing.h"
#include "gear/ro_criterion.h"
#include "numerics/solvers.h"

namespace gear {

// The steps of the setup, in order.
enum class SetUpStep {
  ro,        // the eccentric rod's length, when the set leaves it 0
  setup,     // the return crank and the link (backset), the inclination and mid gear (incline)
  mid_gear,  // the reference pass at crank 0 and 180, which fixes P, Q and the mean valve
  swing      // the link's swing over a revolution
};

// A solver that gave up during the setup: the step, which solver and its own message. No
// step after it was made.
struct SetUpStop {
  SetUpStep step = SetUpStep::setup;
  numerics::SolverFailure kind = numerics::SolverFailure::circles_apart;
  std::string message;
  numerics::SolverError error() const { return {kind, message}; }
};

// The gear of a set after the setup and the mid-gear pass.
struct GearSetUp {
  data::locodata set{};   // the set, with ro worked out when it was 0 and a criterion given
  GearState state;        // after the mid-gear pass: ready for any revolution
  double mean_valve = 0;  // mean of the mid-gear valve positions at crank 0 and 180
  RevolutionSwing swing;  // the link's greatest swing either side over a revolution
  bool ro_computed = false;
  // The first reason the gear cannot be assembled, in the order the check takes them: the
  // dimensions, then every circle pair of the setup and of the mid-gear pass. The figures
  // are worked out all the same, as far as the solvers go.
  std::optional<GearFault> fault;
  // A solver gave up, at this step. Before the swing that is always a fault too; the swing
  // is a figure of the gear, not a joint of it.
  std::optional<SetUpStop> stop;

  bool assembles() const { return !fault; }
};

// Sets the gear of `set` up in one pass: ro by `criterion` when the set leaves it 0 (and a
// criterion is given), backset, incline, the mid-gear pass and the link's swing. Never
// throws for a gear that cannot be assembled: that is the fault and the stop.
GearSetUp set_up(const data::locodata& set, std::optional<RoCriterion> criterion);

// Why the dimensions of a set with its ro known rule the gear out before a joint is placed
// (each figure finite, the valve type, the lengths that must have one, and the rods that
// must be long enough to reach), or nothing.
std::optional<GearFault> dimension_fault(const data::locodata& set);

}  // namespace gear
