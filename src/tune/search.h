#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "tune/search_watch.h"
#include "tune/variant.h"

namespace tune {

struct SearchSettings {
  long max_evals = 10000;  // variants in total over all starts
  std::uint64_t seed = 1;
  unsigned jobs = 1;
  SearchWatch* watch = nullptr;  // progress shown and a stop asked for, when given
  // A set counts as found only with a balance below this (the start's, when the start keeps
  // every limit), so that the best found is always one the tuner can hand back.
  double balance_below = std::numeric_limits<double>::infinity();
};

// The best variant one start found: the values of the varied dimensions, in problem order.
struct Candidate {
  std::vector<double> values;
  double objective = 0;
  int start = 0;
};

struct SearchResult {
  std::vector<Candidate> candidates;  // the best acceptable variant of each start, best first
  long variants = 0;                  // variants evaluated over all starts
};

// How far inside each limit the search keeps, in the limit's own measure (degrees, points,
// percent): the six decimals a tuned set is saved with move its figures by a few millionths,
// and a set found exactly on a limit would break it once rounded.
inline constexpr double limit_margin = 1e-4;

// A variant judged exactly as the tuner hands it back: a computed ro kept as found, every
// length through the data file's six decimals.
Evaluation judged_as_saved(const TuneProblem& problem, const std::vector<double>& values);

// The starting points, in the unit cube of the bounds: the first is the starting set's own
// values (clamped into the bounds), the others drawn from `seed`, each from its own stream,
// so the first k of a longer list are the k of a shorter one.
std::vector<std::vector<double>> start_points(const TuneProblem& problem, int count,
                                              std::uint64_t seed);

// Searches with COBYLA from starts spread over the bounds, the limits (and a margin inside
// them) as constraints, carrying the better descents further as the budget allows. The
// result depends on the seed and the budget only, never on the number of threads, and a
// larger budget never ends with a worse best.
SearchResult search(const TuneProblem& problem, const SearchSettings& settings);

}  // namespace tune
