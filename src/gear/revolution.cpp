#include "gear/revolution.h"

#include <cstdlib>

#include "gear/crank_joints.h"
#include "gear/gear.h"
#include "gear/turn_sense.h"

namespace gear {

double mid_gear_mean(const data::locodata& d, GearState& g) {
  double maxdie = 0;
  double mean_valve = 0;
  for (int crank : {0, 180}) {
    g.valtrav[crank] = calculate(d, g, 0, 0, crank, &maxdie);
    mean_valve += g.valtrav[crank];
  }
  return mean_valve / 2;
}

namespace {

void note_miss(const GearState& g, int crank, std::optional<GearFault>& fault) {
  if (g.missed != Joint::none && !fault) fault = joint_fault(g.missed, crank);
}

// The turn of the crank in the direction of w, solving each degree with `solve`; a solver
// that gives up ends the turn, and is raised after the loop so that no call made once a
// degree may throw.
template <typename Solve>
std::optional<GearFault> turn(GearState& g, double w, double mean_valve, Solve&& solve) {
  std::optional<GearFault> fault;
  std::optional<JointStop> stop;
  int step = turn_sense(w);
  for (int crank = 0; std::abs(crank) < 361; crank += step) {
    CrankSolution solution = solve(crank);
    if (solution.stop) {
      stop = solution.stop;
      break;
    }
    g.valtrav[std::abs(crank)] = solution.xg - mean_valve;
    note_miss(g, crank, fault);
  }
  if (stop) throw_stop(*stop);
  return fault;
}

}  // namespace

std::optional<GearFault> revolution(const data::locodata& d, GearState& g, int run, double w,
                                    double mean_valve, double* maxdie) {
  return turn(g, w, mean_valve,
              [&](int crank) { return solve_crank(d, g, run, w, crank, maxdie); });
}

std::optional<GearFault> revolution(const data::locodata& d, GearState& g, const CrankTable& table,
                                    double w, double mean_valve, double* maxdie) {
  return turn(g, w, mean_valve,
              [&](int crank) { return solve_crank(d, g, table.at(crank), w, crank, maxdie); });
}

}  // namespace gear
