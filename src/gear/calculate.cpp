#include <cmath>

#include "data/locodata.h"
#include "gear/gear.h"
#include "numerics/pi.h"
#include "numerics/solvers.h"

namespace gear {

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
double sub(const data::locodata& d, GearState& g, double xg) {
  double gs = d.es - d.piston * d.eg;
  numerics::seeker(1, xg, d.yg, gs, g.xc, -d.d1c, d.cs, &g.xs, &g.ys);
  double k = d.es / gs;
  g.xe = g.xs + (xg - g.xs) * k;
  g.ye = g.ys + (d.yg - g.ys) * k;
  double et = std::sqrt((g.xt - g.xe) * (g.xt - g.xe) + (g.ye - g.yt) * (g.ye - g.yt));
  g.xh = g.xe + (g.xt - g.xe) * d.eh / et;
  g.yh = g.ye - (g.ye - g.yt) * d.eh / et;
  return std::sqrt((g.xh - g.xz) * (g.xh - g.xz) + (g.yz - g.yh) * (g.yz - g.yh)) - d.eh;
}

double calculate(const data::locodata& d, GearState& g, int run, double w, int crank, double* maxdie) {
  if (run == 0 && crank == 0) {
    g.xp = d.db - d.pk;
    g.yp = d.ka;
    g.xq = d.db - d.qf;
    g.yq = d.fa;
  }
  if (crank == 0) {
    double phi = (w + g.wmid) * numerics::pi / 180;
    g.xt = g.xq - d.qt * std::cos(phi);
    g.yt = g.yq - d.qt * std::sin(phi);
    *maxdie = 0;
  }

  // B on the crank circle about A = (db, 0); D on the line of stroke, the connecting rod's
  // length in front of B.
  double theta = crank * numerics::pi / 180;
  g.xb = d.db - d.ab * std::cos(theta);
  g.yb = -d.ab * std::sin(theta);
  double xd = g.xb - std::sqrt(d.db * d.db - g.yb * g.yb);
  g.posn_d[table_entry(crank)] = xd;
  g.xc = d.dd1 + xd;

  double psi = (crank - g.b) * numerics::pi / 180;
  g.xo = d.db - d.ao * std::cos(psi);
  g.yo = -d.ao * std::sin(psi);
  numerics::seeker(1, g.xp, g.yp, d.pr, g.xo, g.yo, d.ro, &g.xr, &g.yr);
  numerics::seeker(0, g.xr, g.yr, g.zr, g.xp, g.yp, d.eh, &g.xz, &g.yz);

  // Start from E with the die at the trunnion and a level rod, plus the lever's share of
  // the crosshead's travel; 0.01 apart the secant settles in two or three steps.
  double g0 = (g.xp - d.eh) + d.piston * (d.eg / d.es) * xd;
  double xg = numerics::rtsec([&d, &g](double trial) { return sub(d, g, trial); }, g0, g0 - 0.01, 0.001);

  double die = std::sqrt((g.xp - g.xh) * (g.xp - g.xh) + (g.yp - g.yh) * (g.yp - g.yh));
  if (*maxdie < die) *maxdie = die;
  return xg;
}

}  // namespace gear
