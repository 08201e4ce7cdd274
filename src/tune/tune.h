#pragma once
#include <atomic>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "tune/search_watch.h"
#include "tune/tune_options.h"
#include "tune/variant.h"

namespace tune {

// What a tuning found: the starting set judged, and the tuned set when one feasible and
// better than the start was found.
struct TuneOutcome {
  TuneProblem problem;
  Evaluation start;
  std::optional<Evaluation> tuned;
  std::optional<study::FullGears> start_full_gear, tuned_full_gear;  // each set's own
  long variants = 0;
  long grain_variants = 0;  // variants of the search on the grid, beside `variants`
  bool on_grid = false;     // the tuned set was put on the grid of --grain
  // On the grid: the limits the best set there breaks, when no set near the answer keeps
  // them all (the tuned set is then that set).
  std::vector<std::string> grid_breaks;
  bool stopped = false;  // Ctrl-C ended the search: the best so far
  double seconds = 0;
  unsigned jobs = 1;
};

// A fault of the options for the set at hand (a dimension that cannot be varied so).
class TuneInputFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The problem the options make of a starting set, and the start judged by it: the limits
// hold the start's own mean cut-offs where they are held. Throws TuneInputFault.
struct TuneStart {
  TuneProblem problem;
  Evaluation start;
  std::optional<study::FullGears> full_gear;  // the start's own
};
TuneStart prepare_tuning(const TuneOptions& options, const data::locodata& start);

// The file --save appends to: DATAFILE, or the interactive program's data file in the
// current folder (any case of its name; created when missing).
inline std::string save_file(const TuneOptions& options) {
  return options.datafile.empty() ? "waldata" : options.datafile;
}

// Reads the set, tunes it and writes the outcome to standard output (and the tuned set to
// the data file with --save). Returns the exit status: 0, 2 for bad input or a save that
// failed, 3 when the starting set cannot be assembled; messages go to standard error.
int run_tune(const TuneOptions& options);

// The tuning itself, for a problem whose start has been judged acceptable to start from.
// `stop`, when given and set while it runs, ends the search with the best found so far;
// `each`, when given, is called after every variant of the search (SearchWatch::each).
TuneOutcome tune(const TuneProblem& problem, const Evaluation& start, const TuneOptions& options,
                 const std::atomic<bool>* stop = nullptr,
                 std::function<void(const SearchWatch&)> each = {});

}  // namespace tune
