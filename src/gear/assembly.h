#pragma once
#include <optional>
#include <string>

#include "data/locodata.h"
#include "gear/gear_fault.h"
#include "gear/ro_criterion.h"
#include "gear/set_up.h"

namespace gear {

// Whether the gear of a set can be put together, and if not which joint cannot be reached,
// in plain words for the user (at most 80 characters a line, lines split by '\n').
struct AssemblyCheck {
  std::string fault;  // empty when every joint was reached
  bool assembles() const { return fault.empty(); }
};

// The first fault of a revolution at lift-arm angle w of a gear set up, solved on a copy of
// its state: a joint that missed its place, or the solver that gave up.
std::optional<GearFault> revolution_fault(const GearSetUp& setup, double w);

// The first fault of a gear set up, its revolution at lift-arm angle 0 included.
std::optional<GearFault> assembly_fault(const GearSetUp& setup);

// The whole check: setup, mid-gear pass and a revolution at lift-arm angle 0. A set whose ro
// is 0 has the rod worked out first by `criterion`.
AssemblyCheck check_assembly(const data::locodata& set, RoCriterion criterion = RoCriterion::total);

}  // namespace gear
