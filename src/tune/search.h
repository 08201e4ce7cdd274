#pragma once
#include <cstdint>
#include <vector>

#include "tune/search_watch.h"
#include "tune/variant.h"

namespace tune {

struct SearchSettings {
  long max_evals = 10000;  // variants in total over all starts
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

// How far inside each limit the search keeps, in the limit's own measure (degrees, points,
// percent): the six decimals a tuned set is saved with move its figures by a few millionths,
// and a set found exactly on a limit would break it once rounded.
inline constexpr double limit_margin = 1e-4;

// How many starts a search of `max_evals` variants makes: more with a larger budget, each
// given enough variants to find its way downhill.
int start_count(long max_evals, std::size_t dimensions);

// The starting points, in the unit cube of the bounds: the first is the starting set's own
// values (clamped into the bounds), the others drawn from `seed`, each from its own stream,
// so the first k of a longer list are the k of a shorter one.
std::vector<std::vector<double>> start_points(const TuneProblem& problem, int count,
                                              std::uint64_t seed);

// Searches from several starts spread over the bounds, with the limits (and a margin inside
// them) as constraints (COBYLA), the starts run side by side on `jobs` threads; then carries
// on from the best few, and polishes the best of them with what is left of the budget. The
// result depends on the seed and the budget only, never on the number of threads.
SearchResult search(const TuneProblem& problem, const SearchSettings& settings);

}  // namespace tune
