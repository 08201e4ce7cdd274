#include "gear/revolution.h"

#include <cstdlib>

#include "gear/crank_joints.h"
#include "gear/gear.h"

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

void revolution(const data::locodata& d, GearState& g, int run, double w, double mean_valve,
                double* maxdie) {
  int step = w < 0 ? -1 : 1;
  for (int crank = 0; std::abs(crank) < 361; crank += step)
    g.valtrav[std::abs(crank)] = calculate(d, g, run, w, crank, maxdie) - mean_valve;
}

void revolution(const data::locodata& d, GearState& g, const CrankTable& table, double w,
                double mean_valve, double* maxdie) {
  int step = w < 0 ? -1 : 1;
  for (int crank = 0; std::abs(crank) < 361; crank += step)
    g.valtrav[std::abs(crank)] = calculate(d, g, table.at(crank), w, crank, maxdie) - mean_valve;
}

}  // namespace gear
