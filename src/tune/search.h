#pragma once
#include <cstdint>
#include <vector>

#include "tune/search_watch.h"
#include "tune/variant.h"

namespace tune {

struct SearchSettings {
  long max_evals = 2000;  // variants in total over all starts
  std::uint64_t seed = 1;
  unsigned jobs = 1;
  SearchWatch* watch = nullptr;  // progress shown and a stop asked for, when given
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

// How many starts a search of `max_evals` variants makes.
int start_count(long max_evals);

// The starting points, in the unit cube of the bounds: the first is the starting set's own
// values (clamped into the bounds), the rest a Latin hypercube drawn from `seed`.
std::vector<std::vector<double>> start_points(const TuneProblem& problem, int count,
                                              std::uint64_t seed);

// Searches from several starts spread over the bounds, with the limits as constraints
// (COBYLA), the starts run side by side on `jobs` threads. The result depends on the seed
// and the budget only, never on the number of threads.
SearchResult search(const TuneProblem& problem, const SearchSettings& settings);

}  // namespace tune
