#pragma once
#include <string>
#include <vector>

#include "tune/tune.h"

namespace tune {

// A varied dimension of the tuned set and whether it ended on an edge of its range (within
// `pinned_share` of the range's width), where a wider range might let it go further.
enum class Pinned { no, lower, upper };
inline constexpr double pinned_share = 0.001;

struct DimensionEnd {
  const VariedDimension* dimension;
  double start = 0, tuned = 0;
  Pinned pinned = Pinned::no;
};

std::vector<DimensionEnd> dimension_ends(const TuneProblem& problem, const data::locodata& tuned);

// A length to the data file's six decimals, as a bound is written.
double as_file_decimals(double length);

// The range that lets a pinned dimension go as far again past the edge it ended on: the
// range widened by half its width on that side ("ao=2.7:3.45").
std::string widened_range(const DimensionEnd& end);

// Every option the run took, the defaults worked out for this start among them (ranges,
// limits, weights, budget and seed), as words of the command line: run with them, the
// tuner repeats this run.
std::vector<std::string> resolved_options(const TuneOutcome& outcome, const TuneOptions& options);

// The words as a shell would read them back, quoted where needed.
std::string shell_words(const std::vector<std::string>& words);

// The command that saves this run's result: the words given, with --save TITLE.
std::string save_command(const TuneOptions& options);

// The limits the evaluation breaks, by name.
std::vector<std::string> broken_limits(const TuneProblem& problem, const Evaluation& evaluation);

// Items as "a, b, c", or "none".
std::string list_text(const std::vector<std::string>& items);

// The limits the evaluation keeps with less than binding_margin to spare, by name.
std::vector<std::string> binding_limits(const TuneProblem& problem, const Evaluation& evaluation);

}  // namespace tune
