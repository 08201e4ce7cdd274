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

}  // namespace

std::optional<GearFault> revolution(const data::locodata& d, GearState& g, int run, double w,
                                    double mean_valve, double* maxdie) {
  std::optional<GearFault> fault;
  int step = turn_sense(w);
  for (int crank = 0; std::abs(crank) < 361; crank += step) {
    g.valtrav[std::abs(crank)] = calculate(d, g, run, w, crank, maxdie) - mean_valve;
    note_miss(g, crank, fault);
  }
  return fault;
}

std::optional<GearFault> revolution(const data::locodata& d, GearState& g, const CrankTable& table,
                                    double w, double mean_valve, double* maxdie) {
  std::optional<GearFault> fault;
  int step = turn_sense(w);
  for (int crank = 0; std::abs(crank) < 361; crank += step) {
    g.valtrav[std::abs(crank)] = calculate(d, g, table.at(crank), w, crank, maxdie) - mean_valve;
    note_miss(g, crank, fault);
  }
  return fault;
}

}  // namespace gear
