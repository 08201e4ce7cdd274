#pragma once
#include <string>
#include <vector>

#include "data/locodata.h"
#include "study/definition.h"
#include "study/results.h"
#include "tune/limits.h"
#include "tune/objective.h"
#include "tune/tune_options.h"

namespace tune {

// A dimension the search may move, and how far (bounds of zero width fix it at that value).
struct VariedDimension {
  std::string name;
  double data::locodata::*field;
  Bounds bounds;
};

// What every variant of one tuning shares.
struct TuneProblem {
  data::locodata start{};
  std::vector<VariedDimension> varied;  // those with bounds of some width, in --vary order
  std::vector<VariedDimension> fixed;   // those whose bounds have no width
  study::Definition definition;         // the notches, and ro's criterion when recomputed
  Limits limits;
  Weights weights;
};

// The objective of a variant that cannot be had: large and finite, so that the search
// turns away from it and never meets a NaN.
inline constexpr double infeasible_objective = 1e12;
inline constexpr double infeasible_excess = 1e3;

// A set judged: feasible when the gear assembles and every figure the objective and the
// limits read is there and finite.
struct Evaluation {
  bool feasible = false;
  std::string fault;  // why not, when not
  study::Results report;
  ObjectiveTerms terms;
  double balance = infeasible_objective;    // the weighted terms
  double nearness = 0;                      // the nearness weight times the squared changes
  double objective = infeasible_objective;  // what the search minimises: balance + nearness
  std::vector<double> excess;               // per limit; all at infeasible_excess when not feasible
  bool target_refused = false;  // a notch's cut-off is out of the gear's reach: the fault says so

  bool acceptable() const { return feasible && within(excess); }
};

// The set with the fixed dimensions at their bounds and the varied ones at `values` (in the
// order of problem.varied); ro is cleared for recomputing when the problem has a criterion
// for it.
data::locodata variant_of(const TuneProblem& problem, const std::vector<double>& values);

// The set as the data file keeps it: every length through the file's six decimals.
data::locodata as_file_keeps(const data::locodata& set);

// The sum over the varied dimensions of their change from the starting set, squared, in
// percent of the starting value (of the range's width where the start is 0).
double squared_changes(const TuneProblem& problem, const data::locodata& set);

// Builds the report of `set` for the problem's notches and judges it. Never throws for a
// gear that cannot be assembled; that is an infeasible evaluation.
Evaluation evaluate(const TuneProblem& problem, const data::locodata& set);

}  // namespace tune
