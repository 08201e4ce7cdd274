#include <cmath>
#include <optional>

#include "data/locodata.h"
#include "gear/angles.h"
#include "gear/crank_joints.h"
#include "gear/gear.h"
#include "gear/set_size.h"
#include "numerics/solvers.h"

namespace gear {

namespace {

// S where the lever (es - piston eg about G) meets the union link (cs about C), for the
// valve position xg.
numerics::Meeting lever_foot(const data::locodata& d, double xc, double xg, double* xs,
                             double* ys) {
  double gs = d.es - d.piston * d.eg;
  return numerics::seek(1, xg, d.yg, gs, xc, -d.d1c, d.cs, xs, ys);
}

bool finite(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

// A joint that missed before the one that gave up is named instead: it is the first fault.
JointStop gave_up(numerics::SolverStop solver, Joint missed, Joint placing, int crank) {
  if (missed != Joint::none) return {solver, miss_kind(missed), missed, crank};
  FaultKind kind = solver.kind == numerics::SolverFailure::circles_apart ? FaultKind::circles_apart
                                                                         : FaultKind::root_search;
  return {solver, kind, placing, crank};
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
// keeps whether the circles of S met at the last trial, and its residual. Circles of S too
// far apart end the search there, with S, E and H as the trial before left them.
struct DieResidual {
  const data::locodata& d;
  GearState& g;
  const CrankJoints& joints;
  int calls = 0;
  bool met = true;
  bool apart = false;
  double last = 0;
  double operator()(double xg) {
    if (calls < 2 && xg == joints.start[calls]) {
      g.xs = joints.xs[calls];
      g.ys = joints.ys[calls];
      met = joints.start_met[calls];
    } else {
      numerics::Meeting meeting = lever_foot(d, g.xc, xg, &g.xs, &g.ys);
      apart = meeting == numerics::Meeting::apart;
      if (apart) return last;
      met = meeting == numerics::Meeting::met;
    }
    ++calls;
    last = die_offset(d, g, xg);
    return last;
  }
  const numerics::SolverStop* halted() const { return apart ? &numerics::seeker_apart : nullptr; }
};

}  // namespace

// Die residual for a trial valve position xg: S, then E and H from it.
double sub(const data::locodata& d, GearState& g, double xg) {
  numerics::seeker(1, xg, d.yg, d.es - d.piston * d.eg, g.xc, -d.d1c, d.cs, &g.xs, &g.ys);
  return die_offset(d, g, xg);
}

namespace {

// The crank's joints at `angle` degrees; a fault names `crank`, the whole degree.
CrankJoints joints_at(const data::locodata& d, const GearState& g, double angle,
                      int crank) noexcept {
  CrankJoints j;
  // B on the crank circle about A = (db, 0); D on the line of stroke, the connecting rod's
  // length in front of B.
  double theta = radians(angle);
  j.xb = d.db - d.ab * std::cos(theta);
  j.yb = -d.ab * std::sin(theta);
  j.xd = j.xb - std::sqrt(d.db * d.db - j.yb * j.yb);
  j.xc = d.dd1 + j.xd;
  if (!finite(j.xb, j.yb) || !std::isfinite(j.xc)) j.missed = Joint::crosshead_D;

  double psi = radians(angle - g.b);
  j.xo = d.db - d.ao * std::cos(psi);
  j.yo = -d.ao * std::sin(psi);
  // Each joint in turn; the first whose circles lie too far apart ends the crank there.
  auto placed = [&j, crank](numerics::Meeting meeting, Joint joint) {
    if (meeting == numerics::Meeting::apart) {
      j.stop = gave_up(numerics::seeker_apart, j.missed, joint, crank);
      return false;
    }
    if (meeting == numerics::Meeting::missed && j.missed == Joint::none) j.missed = joint;
    return true;
  };
  if (!placed(numerics::seek(1, g.xp, g.yp, d.pr, j.xo, j.yo, d.ro, &j.xr, &j.yr),
              Joint::link_foot_R) ||
      !placed(numerics::seek(0, j.xr, j.yr, g.zr, g.xp, g.yp, d.eh, &j.xz, &j.yz),
              Joint::slot_centre_Z))
    return j;

  // Start from E with the die at the trunnion and a level rod, plus the lever's share of
  // the crosshead's travel; 0.01 apart (for a gear of the built-in set's size) the secant
  // settles in two or three steps.
  double g0 = (g.xp - d.eh) + d.piston * (d.eg / d.es) * j.xd;
  j.start[0] = g0;
  j.start[1] = g0 - 0.01 * set_size(d);
  for (int i = 0; i < 2; ++i) {
    numerics::Meeting meeting = lever_foot(d, j.xc, j.start[i], &j.xs[i], &j.ys[i]);
    if (!placed(meeting, Joint::lever_foot_S)) return j;
    j.start_met[i] = meeting == numerics::Meeting::met;
  }
  return j;
}

}  // namespace

CrankJoints crank_joints(const data::locodata& d, const GearState& g, int crank) noexcept {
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
CrankSolution solve_from_joints(const data::locodata& d, GearState& g, const CrankJoints& j,
                                int crank, double* maxdie, bool whole = true) {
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
  numerics::RootSearch search =
      numerics::secant_search(residual, j.start[0], j.start[1], 0.001 * set_size(d),
                              [&residual] { return residual.halted(); });
  if (search.stop) {
    Joint placing = search.stop->kind == numerics::SolverFailure::circles_apart
                        ? Joint::lever_foot_S
                        : Joint::valve_G;
    return {0, gave_up(*search.stop, j.missed, placing, crank)};
  }
  double xg = search.root;
  // The residual is finite only when S, E and H all are; the sum of two finite figures is
  // finite, so one test passes a joint that met its place.
  g.missed = j.missed;
  if (g.missed == Joint::none && !(residual.met && std::isfinite(xg + residual.last)))
    g.missed = !residual.met || !std::isfinite(xg) ? Joint::lever_foot_S : Joint::die_H;

  double die = std::sqrt((g.xp - g.xh) * (g.xp - g.xh) + (g.yp - g.yh) * (g.yp - g.yh));
  if (*maxdie < die) *maxdie = die;
  return {xg, std::nullopt};
}

}  // namespace

CrankSolution solve_crank(const data::locodata& d, GearState& g, const CrankJoints& joints,
                          double w, int crank, double* maxdie) noexcept {
  if (joints.stop) return {0, joints.stop};
  lift_arm_at_crank_zero(d, g, w, crank, maxdie);
  return solve_from_joints(d, g, joints, crank, maxdie);
}

CrankSolution solve_crank(const data::locodata& d, GearState& g, int run, double w, int crank,
                          double* maxdie) noexcept {
  if (run == 0 && crank == 0) {
    g.xp = d.db - d.pk;
    g.yp = d.ka;
    g.xq = d.db - d.qf;
    g.yq = d.fa;
  }
  lift_arm_at_crank_zero(d, g, w, crank, maxdie);
  CrankJoints joints = crank_joints(d, g, crank);
  if (joints.stop) return {0, joints.stop};
  return solve_from_joints(d, g, joints, crank, maxdie);
}

// Between whole degrees the lift arm stays where crank 0 placed it.
double calculate_at(const data::locodata& d, GearState& g, double w, double crank, double* maxdie) {
  int nearest = static_cast<int>(std::lround(crank));
  if (crank == nearest) return calculate(d, g, 1, w, nearest, maxdie);
  CrankJoints joints = joints_at(d, g, crank, nearest);
  if (joints.stop) throw_stop(*joints.stop);
  CrankSolution solution = solve_from_joints(d, g, joints, nearest, maxdie, false);
  if (solution.stop) throw_stop(*solution.stop);
  return solution.xg;
}

void throw_stop(const JointStop& stop) {
  throw JointError(stop.solver.error(), stop.kind, stop.joint, stop.crank);
}

}  // namespace gear
