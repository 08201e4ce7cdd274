#pragma once
#include "study/results.h"
#include "tune/tune_options.h"

namespace tune {

// The terms of the objective, each a sum over the notches of a squared figure:
//   cut   (front - back cut-off, points of percent)^2
//   lead  (front - back lead, percent of the lap)^2
//   die   (greatest die displacement, percent of the crank radius ab)^2
struct ObjectiveTerms {
  double cut = 0;
  double lead = 0;
  double die = 0;
};

// The terms of the first `balanced` notches of a report whose every notch has its leads and
// cut-offs, each notch's terms counted by its gear's weight (a notch at 0 or above is
// forward gear).
ObjectiveTerms objective_terms(const study::Results& report, std::size_t balanced,
                               const Weights& weights);

double weighted(const Weights& weights, const ObjectiveTerms& terms);

}  // namespace tune
