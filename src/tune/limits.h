#pragma once
#include <optional>
#include <string>
#include <vector>

#include "study/notch_trial.h"
#include "study/results.h"

namespace tune {

// The limits a tuned set must keep. A held or targeted cut-off is the mean of the two
// strokes' cut-offs at that notch, kept within `cutoff_tolerance` points of its target.
inline constexpr double cutoff_tolerance = 0.5;

// A figure kept within `reach` of `centre`.
struct Band {
  double centre = 0;
  double reach = 0;
};

// Full gear of one direction as the starting set has it, held at that angle for every
// variant: its notch follows the balanced notches in the variant's study.
struct HeldFullGear {
  study::Direction direction = study::Direction::forward;
  double angle = 0;
  std::optional<double> min_cutoff;  // least mean cut-off there, percent
};

struct Limits {
  double max_swing = 25;                             // degrees either side of mid position
  std::optional<double> max_die;                     // set's unit
  std::vector<std::optional<double>> cutoff_target;  // per balanced notch, percent; empty: free
  std::optional<Band> mid_gear;                      // the mid-gear lift arm, degrees
  std::optional<Band> inclination;                   // the gear's inclination, degrees
  std::optional<double> min_lead;  // percent of the lap, both strokes, every notch and full gear
  std::optional<double> min_port;  // set's unit, both strokes at full gear
  std::vector<HeldFullGear> full_gear;
  std::vector<std::string>
      notch_labels;  // per balanced notch as asked ("25", "25%"); empty: angles

  std::size_t balanced() const { return cutoff_target.size(); }
};

// The mean cut-off of a notch whose two cut-offs are known.
double mean_cutoff(const study::AngleReport& notch);

// One figure per limit, in the order of limit_names: how far the report lies beyond it
// (positive) or within it (zero or negative). Angles in degrees, die displacement and port
// opening in percent of the crank radius, cut-off in points, lead in percent of the lap.
std::vector<double> limit_excess(const Limits& limits, const study::Results& report);
// `notches`: the notches' angles (the balanced ones first, as the study is defined).
std::vector<std::string> limit_names(const Limits& limits, const std::vector<double>& notches);

bool within(const std::vector<double>& excess);

// A limit within this much of its edge (in its own figure's unit) is taken as binding.
inline constexpr double binding_margin = 0.02;

}  // namespace tune
