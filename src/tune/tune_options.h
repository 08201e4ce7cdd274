#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/common_options.h"

namespace tune {

enum class TuneFormat { text, json };

// How much each term of the objective counts: the difference of the two strokes' cut-offs
// (points of percent), of their leads (percent of the lap), and the greatest die
// displacement (percent of the crank radius), each squared and summed over the notches.
struct Weights {
  double cut = 1;
  double lead = 1;
  double die = 0;
};

struct Bounds {
  double low = 0;
  double high = 0;
};

// What one run of the tuner is asked to do, beyond what the report is also told; ro_criterion
// has ro recomputed by it for every variant instead of varied.
struct TuneOptions : cli::CommonOptions {
  std::vector<double> angles{25, 15, -15, -25};  // the notches
  // Per notch, the mean cut-off in percent (negative: backward gear) whose notch it is, found
  // afresh for every variant in place of its angle; empty: the notch is its angle.
  std::vector<std::optional<double>> notch_cutoffs;
  std::vector<std::string> vary;         // names of the dimensions it may change
  bool vary_named = false;               // --vary was given (else the default list)
  std::map<std::string, Bounds> ranges;  // --range, by dimension name
  bool hold_cutoff = true;
  std::map<double, double> cutoff_targets;  // notch -> target mean cut-off, percent
  double max_swing = 25;                    // degrees either side
  std::optional<double> max_die;            // greatest die displacement, set's unit
  Weights weights;
  std::string save_title;  // empty: no save
  TuneFormat format = TuneFormat::text;
  long max_evals = 2000;
  std::uint64_t seed = 1;
};

inline const std::vector<std::string> default_varied{"ao", "ro", "pr", "qt",
                                                     "qf", "fa", "pk", "ka"};

// Options to run, or the status and text of a command line that does not run.
using ParsedTuneCommandLine = cli::ParsedLine<TuneOptions>;

ParsedTuneCommandLine parse_tune_command_line(int argc, char** argv);

}  // namespace tune
