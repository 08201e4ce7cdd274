#include "gear/pose.h"

#include <cmath>
#include <limits>

#include "gear/angles.h"

namespace gear {

namespace {

double direction(Point from, Point to) { return degrees(std::atan2(to.y - from.y, to.x - from.x)); }

}  // namespace

double radius_rod_tail(const data::locodata& set) { return set.eh + set.pk - set.qf; }

// J on the line from E through the die H, radius_rod_tail from E.
GearPose pose_of(const data::locodata& set, const GearState& g, double lift_arm_angle, int crank,
                 double xg, double mean_valve) {
  GearPose p;
  p.lift_arm_angle = lift_arm_angle;
  p.crank = crank;
  double xd = g.xc - set.dd1;
  p.A = {set.db, 0};
  p.B = {g.xb, g.yb};
  p.D = {xd, 0};
  p.D1 = {g.xc, 0};
  p.C = {g.xc, -set.d1c};
  p.O = {g.xo, g.yo};
  p.R = {g.xr, g.yr};
  p.P = {g.xp, g.yp};
  p.Z = {g.xz, g.yz};
  p.H = {g.xh, g.yh};
  p.Q = {g.xq, g.yq};
  p.T = {g.xt, g.yt};
  p.E = {g.xe, g.ye};
  double ej = radius_rod_tail(set);
  p.J = {g.xe + (g.xh - g.xe) * ej / set.eh, g.ye - (g.ye - g.yh) * ej / set.eh};
  p.S = {g.xs, g.ys};
  p.G = {xg, set.yg};
  p.valve_travel = xg - mean_valve;
  p.connecting_rod = direction(p.D, p.B);
  p.eccentric_rod = direction(p.R, p.O);
  p.link = direction(p.R, p.P);
  p.radius_rod = direction(p.E, p.H);
  p.combination_lever = direction(p.S, p.E);
  return p;
}

double slot_direction(Point Z, Point P) { return degrees(std::atan((P.y - Z.y) / (P.x - Z.x))); }

// Of the valve's half travel 2 lap the lever takes in_phase = ab eg / es from the crosshead;
// the link supplies the rest at right angles, out_phase = sqrt((2 lap)^2 - in_phase^2). The
// link swings the die through out_phase at u = out_phase pr / ao from P, its leverage, and a
// fifth is added; the slot spans asin(u / eh) either side of P. A divisor of 0 gives none.
double slot_half_angle(const data::locodata& set) {
  constexpr double none = std::numeric_limits<double>::quiet_NaN();
  if (set.es == 0 || set.ao == 0 || set.eh == 0) return none;
  double in_phase = set.ab * set.eg / set.es;
  double total = 2 * set.lap;
  double square = total * total - in_phase * in_phase;
  if (!(square >= 0)) return none;
  double u = set.pr * std::sqrt(square) / set.ao * 1.2;
  double sine = u / set.eh;
  if (!(sine >= -1 && sine <= 1)) return none;
  return degrees(std::asin(sine));
}

}  // namespace gear
