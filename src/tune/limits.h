#pragma once
#include <optional>
#include <string>
#include <vector>

#include "study/results.h"

namespace tune {

// The limits a tuned set must keep. A held or targeted cut-off is the mean of the two
// strokes' cut-offs at that notch, kept within `cutoff_tolerance` points of its target.
inline constexpr double cutoff_tolerance = 0.5;

struct Limits {
  double max_swing = 25;                             // degrees either side of mid position
  std::optional<double> max_die;                     // set's unit
  std::vector<std::optional<double>> cutoff_target;  // per notch, percent; empty: free
};

// The mean cut-off of a notch whose two cut-offs are known.
double mean_cutoff(const study::AngleReport& notch);

// One figure per limit, in the order of limit_names: how far the report lies beyond it
// (positive) or within it (zero or negative). Swing in degrees, die displacement in percent
// of the crank radius, cut-off in points.
std::vector<double> limit_excess(const Limits& limits, const study::Results& report);
std::vector<std::string> limit_names(const Limits& limits, const std::vector<double>& notches);

bool within(const std::vector<double>& excess);

}  // namespace tune
