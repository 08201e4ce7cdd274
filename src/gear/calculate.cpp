#include <cmath>

#include "data/locodata.h"
#include "gear/gear.h"
#include "numerics/pi.h"
#include "numerics/solvers.h"

namespace {


// The table entry of a crank angle: |crank| within one turn either way. The crosshead
// position is even and periodic in the angle, so an angle beyond a turn is stored at the
// entry of the same position instead of outside the table.
int table_entry(int crank) {
  if (crank >= -360 && crank <= 360) return crank < 0 ? -crank : crank;
  int turned = crank % 360;
  return turned < 0 ? -turned : turned;
}

}  // namespace

// Die residual for a trial valve position xg: S where the lever (es - piston eg about G)
// meets the union link (cs about C), E on S->G at es from S, H on E->T at eh from E;
// zero when H lies on the slot arc of radius eh about Z.
double sub(GearState& g, double xg) {
  double gs = x->es - x->piston * x->eg;
  seeker(1, xg, x->yg, gs, g.xc, -x->d1c, x->cs, &g.xs, &g.ys);
  double k = x->es / gs;
  g.xe = g.xs + (xg - g.xs) * k;
  g.ye = g.ys + (x->yg - g.ys) * k;
  double et = std::sqrt((g.xt - g.xe) * (g.xt - g.xe) + (g.ye - g.yt) * (g.ye - g.yt));
  g.xh = g.xe + (g.xt - g.xe) * x->eh / et;
  g.yh = g.ye - (g.ye - g.yt) * x->eh / et;
  return std::sqrt((g.xh - g.xz) * (g.xh - g.xz) + (g.yz - g.yh) * (g.yz - g.yh)) - x->eh;
}

double calculate(GearState& g, int run, double w, int crank, double* maxdie) {
  if (run == 0 && crank == 0) {
    g.xp = x->db - x->pk;
    g.yp = x->ka;
    g.xq = x->db - x->qf;
    g.yq = x->fa;
  }
  if (crank == 0) {
    double phi = (w + g.wmid) * pi / 180;
    g.xt = g.xq - x->qt * std::cos(phi);
    g.yt = g.yq - x->qt * std::sin(phi);
    *maxdie = 0;
  }

  // B on the crank circle about A = (db, 0); D on the line of stroke, the connecting rod's
  // length in front of B.
  double theta = crank * pi / 180;
  g.xb = x->db - x->ab * std::cos(theta);
  g.yb = -x->ab * std::sin(theta);
  double xd = g.xb - std::sqrt(x->db * x->db - g.yb * g.yb);
  g.posn_d[table_entry(crank)] = xd;
  g.xc = x->dd1 + xd;

  double psi = (crank - g.b) * pi / 180;
  g.xo = x->db - x->ao * std::cos(psi);
  g.yo = -x->ao * std::sin(psi);
  seeker(1, g.xp, g.yp, x->pr, g.xo, g.yo, x->ro, &g.xr, &g.yr);
  seeker(0, g.xr, g.yr, g.zr, g.xp, g.yp, x->eh, &g.xz, &g.yz);

  // Start from E with the die at the trunnion and a level rod, plus the lever's share of
  // the crosshead's travel; 0.01 apart the secant settles in two or three steps.
  double g0 = (g.xp - x->eh) + x->piston * (x->eg / x->es) * xd;
  double xg = rtsec([&g](double trial) { return sub(g, trial); }, g0, g0 - 0.01, 0.001);

  double die = std::sqrt((g.xp - g.xh) * (g.xp - g.xh) + (g.yp - g.yh) * (g.yp - g.yh));
  if (*maxdie < die) *maxdie = die;
  return xg;
}
