#pragma once
#include "data/locodata.h"
#include "gear/gear_fault.h"
#include "gear/gear_state.h"

namespace gear {

// The joints of calculate that follow from the crank angle alone, once the reference pass
// has fixed P and Q and backset has fixed b and zr: the crank pin B, the crosshead D and
// the union-link pin C, the return crank pin O, the link foot R, the slot's centre Z, the
// secant's start g0 and the lever foot S at the secant's two start points, g0 and g0 less
// a step in proportion to the set's size (0.01 for the built-in set);
// the first of D, R and Z that missed (not finite, or circles that do not meet), and
// whether the circles of S met at the two start points.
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
};

// Throws JointError when a circle intersection gives up.
CrankJoints crank_joints(const data::locodata& d, const GearState& g, int crank);

// calculate after the reference pass, with the crank's joints already worked out: the same
// figures as calculate, to the last bit.
double calculate(const data::locodata& d, GearState& g, const CrankJoints& joints, double w,
                 int crank, double* maxdie);

}  // namespace gear
