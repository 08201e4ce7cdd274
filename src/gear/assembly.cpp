#include "gear/assembly.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "gear/gear.h"
#include "gear/mid_gear.h"
#include "gear/revolution.h"
#include "numerics/solvers.h"

namespace gear {

namespace {

AssemblyCheck fault(const std::string& why) { return {why}; }

std::string at_crank(int crank, const std::string& why) {
  return "at crank angle " + std::to_string(crank) + ":\n" + why;
}

bool finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// The joints of calculate at one crank angle, in the order it places them: the first
// pair of circles that does not meet names the joint (empty when all meet).
std::string missed_joint(const data::locodata& set, const GearState& g, double xg) {
  if (!finite({g.xb, g.yb, g.xc})) return "the connecting rod db cannot reach the crosshead D";
  if (!numerics::circles_meet(g.xp, g.yp, set.pr, g.xo, g.yo, set.ro))
    return "the eccentric rod ro cannot reach the link foot R";
  if (!numerics::circles_meet(g.xr, g.yr, g.zr, g.xp, g.yp, set.eh))
    return "the expansion link cannot be hung from the trunnion P (slot centre Z)";
  double gs = set.es - set.piston * set.eg;
  if (!std::isfinite(xg) || !numerics::circles_meet(xg, set.yg, gs, g.xc, -set.d1c, set.cs))
    return "the union link cs cannot reach the foot S of the combination lever";
  if (!finite({g.xs, g.ys, g.xe, g.ye, g.xh, g.yh}))
    return "the radius rod eh cannot reach the die H in the link slot";
  return "";
}

// One crank angle solved and checked; a solver that gives up names the joint it was
// placing through the circle pairs that lead up to it.
std::string checked_crank(const data::locodata& set, GearState& g, int run, double w, int crank,
                          double* maxdie, double* xg) {
  try {
    *xg = calculate(set, g, run, w, crank, maxdie);
  } catch (const numerics::SolverError& failure) {
    std::string joint = missed_joint(set, g, NAN);
    if (std::string(failure.what()).find("RTSEC") != std::string::npos &&
        joint.rfind("the union link", 0) == 0)
      return "the valve position cannot be found (the die never reaches the link slot)";
    return joint;
  }
  return missed_joint(set, g, *xg);
}

// The cranks and rods that must have a length (the offsets may take any sign).
std::string missing_length(const data::locodata& set) {
  struct Length {
    double value;
    const char* words;
  };
  for (const Length& l :
       {Length{set.ab, "the crank ab"}, Length{set.db, "the connecting rod db"},
        Length{set.ao, "the return crank ao"}, Length{set.pr, "the link tail pr"},
        Length{set.eh, "the radius rod eh"}, Length{set.qt, "the lift arm qt"},
        Length{set.es, "the combination lever es"}, Length{set.cs, "the union link cs"}})
    if (!(l.value > 0)) {
      char line[81];
      std::snprintf(line, sizeof line, "%s is %.3f: it must be longer than 0", l.words, l.value);
      return line;
    }
  return "";
}

}  // namespace

AssemblyCheck checked_setup(const data::locodata& set, GearState& g) {
  if (!finite({set.yg, set.pk, set.eh, set.qf, set.qt, set.ab, set.db, set.dd1, set.pr, set.ao,
               set.pw, set.lap, set.eg, set.es, set.cs, set.d1c, set.fa, set.ka, set.ro}))
    return fault("a dimension of the set is not a finite number");
  if (set.piston != 1 && set.piston != -1) return fault("the valve type must be 1 or -1");
  if (std::string why = missing_length(set); !why.empty()) return fault(why);
  if (set.ro <= set.ao)
    return fault("the eccentric rod ro must be longer than the return crank ao");
  if (set.db <= set.ab) return fault("the connecting rod db must be longer than the crank ab");
  if (set.es - set.piston * set.eg <= 0)
    return fault("the combination lever es must be longer than its arm eg");
  if (set.es < set.ab)
    return fault(
        "the combination lever es must be longer than the crank ab:\n"
        "the radius-rod pin E cannot be placed at the end of the stroke");
  MidGearE e = mid_gear_e(set);
  if (!finite({e.xe, e.ye}))
    return fault("the radius rod eh cannot reach from the pin E to the trunnion P\nat mid gear");
  // Link foot at mid position: pr about P, sqrt(ro^2 - ao^2) about A.
  double ar = std::sqrt(set.ro * set.ro - set.ao * set.ao);
  if (!numerics::circles_meet(set.db - set.pk, set.ka, set.pr, set.db, 0, ar))
    return fault("the eccentric rod ro cannot reach the link foot R at mid position");
  backset(set, g);
  if (!finite({g.b, g.zr})) return fault("the return crank and the link cannot be set up");
  incline(set, g);
  if (!finite({g.xt, g.yt}))
    return fault("the lift arm qt cannot reach the line of the radius rod (T)");
  if (!finite({g.incl, g.wmid})) return fault("the inclination of the gear cannot be worked out");
  return {};
}

AssemblyCheck checked_mid_gear(const data::locodata& set, GearState& g, double* mean_valve) {
  double maxdie = 0, sum = 0;
  for (int crank : {0, 180}) {
    double xg = 0;
    std::string why = checked_crank(set, g, 0, 0, crank, &maxdie, &xg);
    if (!why.empty()) return fault(at_crank(crank, why));
    g.valtrav[crank] = xg;
    sum += xg;
  }
  *mean_valve = sum / 2;
  return {};
}

AssemblyCheck checked_revolution(const data::locodata& set, GearState& g, int run, double w,
                                 double mean_valve, double* maxdie) {
  int step = w < 0 ? -1 : 1;
  for (int crank = 0; std::abs(crank) < 361; crank += step) {
    double xg = 0;
    std::string why = checked_crank(set, g, run, w, crank, maxdie, &xg);
    if (!why.empty()) return fault(at_crank(crank, why));
    g.valtrav[std::abs(crank)] = xg - mean_valve;
  }
  return {};
}

AssemblyCheck check_assembly(const data::locodata& set, int ro_criterion) {
  data::locodata checked = set;
  if (checked.ro == 0) {
    if (std::string why = missing_length(checked); !why.empty()) return fault(why);
    try {
      checked.ro = eccentric_rod_length(checked, ro_criterion);
    } catch (const numerics::SolverError&) {
      return fault("no eccentric rod length ro balances the link's swing for this gear");
    }
  }
  GearState g;
  AssemblyCheck check = checked_setup(checked, g);
  double mean_valve = 0, maxdie = 0;
  if (check.assembles()) check = checked_mid_gear(checked, g, &mean_valve);
  if (check.assembles()) check = checked_revolution(checked, g, 1, 0, mean_valve, &maxdie);
  return check;
}

}  // namespace gear
