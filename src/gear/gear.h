#pragma once
#include "data/locodata.h"
#include "gear/crank_joints.h"
#include "gear/gear_state.h"
#include "gear/ro_criterion.h"

namespace gear {

// Return crank angle b and the link's zr for set `d`, whose eccentric rod ro is known
// (a set with ro 0 has it worked out by eccentric_rod_length first).
void backset(const data::locodata& d, GearState& g);

// Inclination of the gear and the mid-gear lift arm; leaves E and T at mid gear.
void incline(const data::locodata& d, GearState& g);

// Solves the whole gear at one crank angle (degrees, -360..360) and lift-arm angle w;
// returns the valve position x_G. Stores posn_d[|crank|]; at crank 0 places T for w and
// resets *maxdie, which every call raises to the die displacement found. Throws JointError
// when a solver gives up (solve_crank returns it instead).
inline double calculate(const data::locodata& d, GearState& g, int run, double w, int crank,
                        double* maxdie) {
  CrankSolution solution = solve_crank(d, g, run, w, crank, maxdie);
  if (solution.stop) throw_stop(*solution.stop);
  return solution.xg;
}

// calculate at a crank angle that need not be a whole degree, solved where it falls, for a
// gear whose lift arm a call at crank 0 has placed: nothing goes into the whole-degree
// table posn_d, and a fault names the nearest whole degree.
double calculate_at(const data::locodata& d, GearState& g, double w, double crank, double* maxdie);

// The die residual of calculate for a trial valve position xg: places S, E and H in g for
// that position and returns how far H lies off the slot arc (zero on it).
double sub(const data::locodata& d, GearState& g, double xg);

// Residuals of the eccentric rod length ro (front chord of the link's swing minus the back
// chord) for the two criteria: equal total swing, equal swing at half stroke.
double errt(const data::locodata& d, double ro);
double errn(const data::locodata& d, double ro);

// The eccentric rod length by the criterion: equal total swing or equal swing at half stroke.
double eccentric_rod_length(const data::locodata& d, RoCriterion criterion);

// The link's swing either side of its mid position, in degrees, with the rod ro of `d`.
struct LinkSwing {
  double front = 0, back = 0;
};
LinkSwing link_swing(const data::locodata& d);

}  // namespace gear
