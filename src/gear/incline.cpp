#include <cmath>

#include "data/locodata.h"
#include "gear/angles.h"
#include "gear/gear.h"
#include "gear/mid_gear.h"
#include "numerics/solvers.h"

namespace gear {

// Radius rod at mid gear, die at the trunnion P: its slope is the inclination, and where
// the line E-P, carried on rearwards, meets the lift-arm circle about Q (the forward
// crossing) is T, whose angle below Q is the lift-arm angle of mid gear.
void incline(const data::locodata& d, GearState& g) {
  double xp = d.db - d.pk, yp = d.ka;
  double xq = d.db - d.qf, yq = d.fa;
  MidGearE e = mid_gear_e(d);
  g.xe = e.xe;
  g.ye = e.ye;
  g.incl = degrees(std::asin((g.ye - yp) / d.eh));
  numerics::circline(g.xe, g.ye, xp, yp, xq, yq, d.qt, 1, &g.xt, &g.yt);
  g.wmid = degrees(std::asin((yq - g.yt) / d.qt));
}

}  // namespace gear
