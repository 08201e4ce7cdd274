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

// Small beside a balance of tenths of a point: a change of 10 % in one dimension weighs as
// much as a difference of 0.1 points between the two strokes' cut-offs at one notch.
inline constexpr double default_nearness = 0.0001;

// The progress line on standard error: on a terminal only (replaced in place), as plain
// lines wherever standard error goes, or never.
enum class Progress { terminal, lines, quiet };

// A limit that is on by default, measured from the starting set: its figure, or lifted
// (`none`).
struct LimitSetting {
  std::optional<double> value;
  bool automatic = false;  // the default relative to the starting set, worked out from it
};

// How much each term of the objective counts: the difference of the two strokes' cut-offs
// (points of percent), of their leads (percent of the lap), and the greatest die
// displacement (percent of the crank radius), each squared and summed over the notches.
// Each gear's notches count by their gear's weight (fwd, back) times these. Nearness adds
// `near` times the sum over the varied dimensions of their change from the starting set,
// squared, in percent of the starting value: among sets of nearly equal balance it prefers
// the one nearest the drawing the builder has.
struct Weights {
  double cut = 1;
  double lead = 1;
  double die = 0;
  double forward = 1;
  double backward = 1;
  double near = default_nearness;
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
  std::map<double, double> cutoff_targets;    // notch -> target mean cut-off, percent
  double max_swing = 25;                      // degrees either side
  std::optional<double> max_die;              // greatest die displacement, set's unit
  std::optional<double> max_mid_gear = 2;     // degrees from the start's mid-gear lift arm
  std::optional<double> max_inclination = 1;  // degrees from the start's inclination
  std::optional<double> min_full_cutoff = 5;  // points below the start's full-gear mean cut-off
  LimitSetting min_lead{std::nullopt, true};  // percent of the lap, every notch and full gear
  std::optional<double> min_port_opening;     // set's unit, both strokes at full gear
  std::optional<double> grain;                // set's unit: the tuned lengths on this grid
  Progress progress = Progress::terminal;
  std::vector<std::string> arguments;  // the command line as given, for repeating it
  Weights weights;
  std::string save_title;  // empty: no save
  TuneFormat format = TuneFormat::text;
  long max_evals = 10000;
  std::uint64_t seed = 1;
};

inline const std::vector<std::string> default_varied{"ao", "ro", "pr", "qt",
                                                     "qf", "fa", "pk", "ka"};

// Options to run, or the status and text of a command line that does not run.
using ParsedTuneCommandLine = cli::ParsedLine<TuneOptions>;

ParsedTuneCommandLine parse_tune_command_line(int argc, char** argv);

}  // namespace tune
