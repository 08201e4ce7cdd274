#pragma once
#include <optional>

#include "data/locodata.h"
#include "gear/gear_fault.h"
#include "gear/gear_state.h"

namespace gear {

// A solver that gave up while a joint was placed at a crank angle: its stop, and the fault it
// is reported as (the first joint of that crank that missed, or the one being placed).
struct JointStop {
  numerics::SolverStop solver;
  FaultKind kind;
  Joint joint;
  int crank;
};

// The joints of calculate that follow from the crank angle alone, once the reference pass
// has fixed P and Q and backset has fixed b and zr: the crank pin B, the crosshead D and
// the union-link pin C, the return crank pin O, the link foot R, the slot's centre Z, the
// secant's start g0 and the lever foot S at the secant's two start points, g0 and g0 less
// a step in proportion to the set's size (0.01 for the built-in set);
// the first of D, R and Z that missed (not finite, or circles that do not meet), and
// whether the circles of S met at the two start points; the solver that gave up, when one
// did (the joints after it are then not worked out).
struct CrankJoints {
  double xb = 0, yb = 0;
  double xd = 0;
  double xc = 0;
  double xo = 0, yo = 0;
  double xr = 0, yr = 0;
  double xz = 0, yz = 0;
  double start[2] = {0, 0};
  double xs[2] = {0, 0}, ys[2] = {0, 0};
  Joint missed = Joint::none;
  bool start_met[2] = {true, true};
  std::optional<JointStop> stop;
};

CrankJoints crank_joints(const data::locodata& d, const GearState& g, int crank) noexcept;

// What calculate gives at a crank angle: the valve position x_G, or the solver that gave up.
struct CrankSolution {
  double xg = 0;
  std::optional<JointStop> stop;
};

// calculate with a solver that gives up returned rather than thrown, so that a loop over the
// crank degrees makes no call that may throw.
CrankSolution solve_crank(const data::locodata& d, GearState& g, int run, double w, int crank,
                          double* maxdie) noexcept;

// The same after the reference pass, with the crank's joints already worked out: the same
// figures as calculate, to the last bit; a stop in the joints is given back before the lift
// arm is placed.
CrankSolution solve_crank(const data::locodata& d, GearState& g, const CrankJoints& joints,
                          double w, int crank, double* maxdie) noexcept;

// Throws the JointError of a stop: the solver's message and kind, the joint and the crank.
[[noreturn]] void throw_stop(const JointStop& stop);

// calculate after the reference pass, with the crank's joints already worked out.
inline double calculate(const data::locodata& d, GearState& g, const CrankJoints& joints, double w,
                        int crank, double* maxdie) {
  CrankSolution solution = solve_crank(d, g, joints, w, crank, maxdie);
  if (solution.stop) throw_stop(*solution.stop);
  return solution.xg;
}

}  // namespace gear
