#pragma once
#include <atomic>
#include <string>
#include <vector>

#include "tune/variant.h"

namespace tune {

// The tuned set on a grid a builder can make: its varied dimensions put on the nearest
// multiples of the grain within their bounds, then stepped one grain at a time, each way, for
// as long as a step improves the set: first towards keeping every limit (the sum of what the
// limits are exceeded by), then towards a better balance among the sets that keep them.
struct GridOutcome {
  Evaluation evaluation;  // the best set on the grid found, as the data file keeps it
  long variants = 0;      // sets on the grid judged
  bool keeps_limits = false;
};

GridOutcome on_grid(const TuneProblem& problem, const data::locodata& tuned, double grain,
                    unsigned jobs, long most_variants, const std::atomic<bool>* stop);

}  // namespace tune
