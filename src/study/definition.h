#pragma once
#include <optional>
#include <vector>

#include "gear/ro_criterion.h"

namespace study {

// What a study of one set is asked for: the notches (lift-arm angles in the order given),
// how ro is worked out when the set leaves it 0, the exhaust lap, and how many threads
// solve the notches side by side.
struct Definition {
  std::vector<double> angles;
  std::optional<gear::RoCriterion> ro_criterion;
  double exhaust_lap = 0;  // negative: exhaust clearance
  unsigned jobs = 1;
};

}  // namespace study
