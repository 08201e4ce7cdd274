#include <cmath>

#include "data/locodata.h"
#include "gear/gear.h"
#include "gear/mid_gear.h"
#include "numerics/pi.h"
#include "numerics/solvers.h"

namespace {
}

// Radius rod at mid gear, die at the trunnion P: its slope is the inclination, and where
// the line E-P, carried on rearwards, meets the lift-arm circle about Q (the forward
// crossing) is T, whose angle below Q is the lift-arm angle of mid gear.
void incline(GearState& g) {
  double xp = x->db - x->pk, yp = x->ka;
  double xq = x->db - x->qf, yq = x->fa;
  MidGearE e = mid_gear_e();
  g.xe = e.xe;
  g.ye = e.ye;
  g.incl = std::asin((g.ye - yp) / x->eh) * 180 / pi;
  circline(g.xe, g.ye, xp, yp, xq, yq, x->qt, 1, &g.xt, &g.yt);
  g.wmid = std::asin((yq - g.yt) / x->qt) * 180 / pi;
}
