#pragma once
#include <optional>
#include <vector>

#include "data/locodata.h"
#include "gear/ro_criterion.h"

namespace study {

// What a study keeps of each notch besides its events.
struct Keep {
  bool revolutions = false;  // the oval diagram's points: piston position and valve travel
  bool poses = false;        // every joint of the gear, at every crank degree
};

// What a study of one set is asked for: the set, the notches (lift-arm angles in degrees
// from mid gear, in the order given), how ro is worked out when the set leaves it 0 (a set
// with ro 0 and no criterion is solved as it stands, so front ends refuse it first), the
// exhaust lap, how many threads solve the notches side by side, and what to keep.
struct Definition {
  data::locodata set = data::defaults();
  std::vector<double> angles;
  // Per notch, a mean of the front and back cut-offs in percent (negative: backward gear):
  // that notch is the angle found to give it, in place of its entry in `angles`. Entries
  // past the end, or empty, are angles.
  std::vector<std::optional<double>> cutoff_targets;
  bool full_gear = true;  // find full gear of each direction among the setup figures
  // Every notch is handed on: one at which a solver gives up, or whose cut-off the gear
  // cannot give, unsolved with its reason, and the study goes on past it (false: the study
  // ends there, as the report's does).
  bool every_notch = false;
  std::optional<gear::RoCriterion> ro_criterion;
  double exhaust_lap = 0;  // negative: exhaust clearance
  unsigned jobs = 1;
  Keep keep;
};

}  // namespace study
