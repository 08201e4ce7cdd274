#include <cmath>

#include "data/locodata.h"
#include "gear/angles.h"
#include "gear/crank_joints.h"
#include "gear/gear.h"
#include "gear/set_size.h"
#include "numerics/solvers.h"

namespace gear {

namespace {

// S where the lever (es - piston eg about G) meets the union link (cs about C), for the
// valve position xg; whether the two circles met.
bool lever_foot(const data::locodata& d, double xc, double xg, double* xs, double* ys) {
  double gs = d.es - d.piston * d.eg;
  return numerics::seeker(1, xg, d.yg, gs, xc, -d.d1c, d.cs, xs, ys);
}

bool finite(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

// A joint that missed before the one that gave up is named instead: it is the first fault.
[[noreturn]] void gave_up(const numerics::SolverError& error, Joint missed, Joint placing,
                          int crank) {
  if (missed != Joint::none) throw JointError(error, miss_kind(missed), missed, crank);
  FaultKind kind = error.kind() == numerics::SolverFailure::circles_apart ? FaultKind::circles_apart
                                                                          : FaultKind::root_search;
  throw JointError(error, kind, placing, crank);
}

// From S: E on S->G at es from S, H on E->T at eh from E; zero when H lies on the slot arc
// of radius eh about Z.
double die_offset(const data::locodata& d, GearState& g, double xg) {
  double gs = d.es - d.piston * d.eg;
  double k = d.es / gs;
  g.xe = g.xs + (xg - g.xs) * k;
  g.ye = g.ys + (d.yg - g.ys) * k;
  double et = std::sqrt((g.xt - g.xe) * (g.xt - g.xe) + (g.ye - g.yt) * (g.ye - g.yt));
  g.xh = g.xe + (g.xt - g.xe) * d.eh / et;
  g.yh = g.ye - (g.ye - g.yt) * d.eh / et;
  return std::sqrt((g.xh - g.xz) * (g.xh - g.xz) + (g.yz - g.yh) * (g.yz - g.yh)) - d.eh;
}

// The die residual of the secant, taking S at the two start points from the crank's joints;
// keeps whether the circles of S met at the last trial, and its residual.
struct DieResidual {
  const data::locodata& d;
  GearState& g;
  const CrankJoints& joints;
  int calls = 0;
  bool met = true;
  double last = 0;
  double operator()(double xg) {
    if (calls < 2 && xg == joints.start[calls]) {
      g.xs = joints.xs[calls];
      g.ys = joints.ys[calls];
      met = joints.start_met[calls];
    } else {
      met = lever_foot(d, g.xc, xg, &g.xs, &g.ys);
    }
    ++calls;
    last = die_offset(d, g, xg);
    return last;
  }
};

}  // namespace

// Die residual for a trial valve position xg: S, then E and H from it.
double sub(const data::locodata& d, GearState& g, double xg) {
  lever_foot(d, g.xc, xg, &g.xs, &g.ys);
  return die_offset(d, g, xg);
}

namespace {

// The crank's joints at `angle` degrees; a fault names `crank`, the whole degree.
CrankJoints joints_at(const data::locodata& d, const GearState& g, double angle, int crank) {
  CrankJoints j;
  // B on the crank circle about A = (db, 0); D on the line of stroke, the connecting rod's
  // length in front of B.
  double theta = radians(angle);
  j.xb = d.db - d.ab * std::cos(theta);
  j.yb = -d.ab * std::sin(theta);
  j.xd = j.xb - std::sqrt(d.db * d.db - j.yb * j.yb);
  j.xc = d.dd1 + j.xd;
  if (!finite(j.xb, j.yb) || !std::isfinite(j.xc)) j.missed = Joint::crosshead_D;
  auto note = [&j](bool met, Joint joint) {
    if (!met && j.missed == Joint::none) j.missed = joint;
  };

  double psi = radians(angle - g.b);
  j.xo = d.db - d.ao * std::cos(psi);
  j.yo = -d.ao * std::sin(psi);
  Joint placing = Joint::link_foot_R;
  try {
    note(numerics::seeker(1, g.xp, g.yp, d.pr, j.xo, j.yo, d.ro, &j.xr, &j.yr), placing);
    placing = Joint::slot_centre_Z;
    note(numerics::seeker(0, j.xr, j.yr, g.zr, g.xp, g.yp, d.eh, &j.xz, &j.yz), placing);

    // Start from E with the die at the trunnion and a level rod, plus the lever's share of
    // the crosshead's travel; 0.01 apart (for a gear of the built-in set's size) the secant
    // settles in two or three steps.
    placing = Joint::lever_foot_S;
    double g0 = (g.xp - d.eh) + d.piston * (d.eg / d.es) * j.xd;
    j.start[0] = g0;
    j.start[1] = g0 - 0.01 * set_size(d);
    for (int i = 0; i < 2; ++i)
      j.start_met[i] = lever_foot(d, j.xc, j.start[i], &j.xs[i], &j.ys[i]);
  } catch (const numerics::SolverError& error) {
    gave_up(error, j.missed, placing, crank);
  }
  return j;
}

}  // namespace

CrankJoints crank_joints(const data::locodata& d, const GearState& g, int crank) {
  return joints_at(d, g, crank, crank);
}

namespace {

// Places T for lift-arm angle w and starts the die's maximum afresh, at crank 0.
void lift_arm_at_crank_zero(const data::locodata& d, GearState& g, double w, int crank,
                            double* maxdie) {
  if (crank != 0) return;
  double phi = radians(w + g.wmid);
  g.xt = g.xq - d.qt * std::cos(phi);
  g.yt = g.yq - d.qt * std::sin(phi);
  *maxdie = 0;
}

// The rest of calculate once the crank's joints are known: the secant for the valve
// position, and the die's displacement from the trunnion.
double solve_from_joints(const data::locodata& d, GearState& g, const CrankJoints& j, int crank,
                         double* maxdie, bool whole = true) {
  g.xb = j.xb;
  g.yb = j.yb;
  if (whole) g.posn_d[table_entry(crank)] = j.xd;
  g.xc = j.xc;
  g.xo = j.xo;
  g.yo = j.yo;
  g.xr = j.xr;
  g.yr = j.yr;
  g.xz = j.xz;
  g.yz = j.yz;

  // The secant gives up when the die never reaches the slot; its lever foot S, when the
  // circles there are too far apart.
  DieResidual residual{d, g, j};
  double xg = 0;
  try {
    xg = numerics::rtsec(residual, j.start[0], j.start[1], 0.001 * set_size(d));
  } catch (const numerics::SolverError& error) {
    Joint placing = error.kind() == numerics::SolverFailure::circles_apart ? Joint::lever_foot_S
                                                                           : Joint::valve_G;
    gave_up(error, j.missed, placing, crank);
  }
  // The residual is finite only when S, E and H all are; the sum of two finite figures is
  // finite, so one test passes a joint that met its place.
  g.missed = j.missed;
  if (g.missed == Joint::none && !(residual.met && std::isfinite(xg + residual.last)))
    g.missed = !residual.met || !std::isfinite(xg) ? Joint::lever_foot_S : Joint::die_H;

  double die = std::sqrt((g.xp - g.xh) * (g.xp - g.xh) + (g.yp - g.yh) * (g.yp - g.yh));
  if (*maxdie < die) *maxdie = die;
  return xg;
}

}  // namespace

double calculate(const data::locodata& d, GearState& g, const CrankJoints& joints, double w,
                 int crank, double* maxdie) {
  lift_arm_at_crank_zero(d, g, w, crank, maxdie);
  return solve_from_joints(d, g, joints, crank, maxdie);
}

double calculate(const data::locodata& d, GearState& g, int run, double w, int crank,
                 double* maxdie) {
  if (run == 0 && crank == 0) {
    g.xp = d.db - d.pk;
    g.yp = d.ka;
    g.xq = d.db - d.qf;
    g.yq = d.fa;
  }
  lift_arm_at_crank_zero(d, g, w, crank, maxdie);
  return solve_from_joints(d, g, crank_joints(d, g, crank), crank, maxdie);
}

// Between whole degrees the lift arm stays where crank 0 placed it.
double calculate_at(const data::locodata& d, GearState& g, double w, double crank, double* maxdie) {
  int nearest = static_cast<int>(std::lround(crank));
  if (crank == nearest) return calculate(d, g, 1, w, nearest, maxdie);
  return solve_from_joints(d, g, joints_at(d, g, crank, nearest), nearest, maxdie, false);
}

}  // namespace gear
