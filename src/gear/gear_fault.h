#pragma once
#include <optional>
#include <string>

#include "gear/joint.h"
#include "numerics/solvers.h"

namespace gear {

// What kept a joint of the gear from its place.
enum class FaultKind {
  dimension,      // the set's dimensions rule the gear out before any joint is placed
  circles_miss,   // two circles that do not meet: the joint was given a point all the same
  not_finite,     // a joint or a figure came out not a finite number
  circles_apart,  // a circle intersection gave up: its circles lie too far apart
  root_search     // a root search gave up (the eccentric rod's length, the valve position)
};

// Why the gear of a set cannot be assembled, as data: the kind, the joint, the crank angle
// when it happened at one, and the reason in plain words for the user (at most 80
// characters a line, lines split by '\n').
struct GearFault {
  FaultKind kind = FaultKind::dimension;
  Joint joint = Joint::none;
  std::optional<int> crank;
  std::string message;
};

// The fault as the user reads it: "at crank angle N:" on a line of its own before the
// message when it happened at a crank angle.
std::string fault_text(const GearFault& fault);

// The words for a joint that could not be placed at a crank angle.
const char* joint_words(Joint joint);

// The kind of fault of a joint placed at a crank angle that missed its place: D and H come
// out not finite, the others where two circles do not meet.
FaultKind miss_kind(Joint joint);

// The fault of a joint whose circles missed or whose figures are not finite.
GearFault joint_fault(Joint joint, int crank);

// The solver that gave up while calculate placed a joint: the solver's own message and kind,
// and the joint it names (the first of that crank angle that missed, or the one being placed).
class JointError : public numerics::SolverError {
 public:
  JointError(const numerics::SolverError& error, FaultKind kind, Joint joint, int crank)
      : numerics::SolverError(error), kind_(kind), joint_(joint), crank_(crank) {}
  GearFault fault() const { return {kind_, joint_, crank_, joint_words(joint_)}; }

 private:
  FaultKind kind_;
  Joint joint_;
  int crank_;
};

}  // namespace gear
