#include "study/cutoff_notch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "data/shortest_number.h"

namespace study {

namespace {

constexpr double scan_step = 0.5;
constexpr double angle_tolerance = 1e-6;

std::string percent_text(double percent) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f%%", percent);
  return text;
}

std::string reach_text(double mean_cutoff, double angle) {
  return percent_text(mean_cutoff) + " at " + angle_text(angle) + "\xC2\xB0";
}

CutoffNotch refused(std::string why) { return {false, 0, std::move(why)}; }

// The scan's angles in one gear: 0, 0.5, 1, ... and the full gear's angle last.
class Scan {
 public:
  explicit Scan(const FullGear& full)
      : sign_(sign_of(full.direction)), end_(std::fabs(full.angle)) {}
  bool done() const { return done_; }
  double next() {
    double a = std::min(step_++ * scan_step, end_);
    done_ = a >= end_;
    return sign_ * a;
  }

 private:
  int sign_;
  double end_;
  int step_ = 0;
  bool done_ = false;
};

// The first angle of the scan that admits steam on both strokes.
std::optional<NotchTrial> first_admitting(NotchTrials& trials, const FullGear& full) {
  for (Scan scan(full); !scan.done();) {
    NotchTrial trial = trials.at(scan.next());
    if (trial.admits()) return trial;
  }
  return std::nullopt;
}

std::string reach_of(NotchTrials& trials, const FullGear& full) {
  std::string gear = std::string(direction_name(full.direction)) + " gear ";
  if (!full.found) return gear + "has no notch: " + full.why;
  std::optional<NotchTrial> first = first_admitting(trials, full);
  if (!first) return gear + "has no notch";  // full gear admits, so the scan finds it
  return gear + "reaches " + reach_text(first->mean_cutoff(), first->angle) + " to " +
         reach_text(full.mean_cutoff, full.angle);
}

// Between an angle whose mean cut-off is short of the goal (or that admits no steam) and one
// whose mean cut-off reaches it.
double bisect(NotchTrials& trials, double short_of, double reaching, double goal) {
  while (std::fabs(reaching - short_of) > angle_tolerance) {
    double mid = (short_of + reaching) / 2;
    NotchTrial trial = trials.at(mid);
    if (trial.admits() && trial.mean_cutoff() >= goal)
      reaching = mid;
    else
      short_of = mid;
  }
  return reaching;
}

}  // namespace

CutoffNotch cutoff_notch(NotchTrials& trials, const FullGears& full_gears, double target) {
  std::string named = "cut-off " + data::shortest(target) + "%";
  if (target == 0)
    return refused(named + " is no notch: " + reach_of(trials, full_gears.forward) + "; " +
                   reach_of(trials, full_gears.backward));
  Direction direction = target > 0 ? Direction::forward : Direction::backward;
  const FullGear& full = full_gears.of(direction);
  double goal = std::fabs(target);
  if (!full.found) return refused(named + " cannot be reached: " + full.why);
  if (goal > full.mean_cutoff)
    return refused(named + " is beyond full gear " + direction_name(direction) + ": " +
                   reach_text(full.mean_cutoff, full.angle));

  std::optional<double> short_of;  // the last angle scanned that admits steam, short of the goal
  for (Scan scan(full); !scan.done();) {
    NotchTrial trial = trials.at(scan.next());
    if (!trial.admits()) continue;
    double mean = trial.mean_cutoff();
    if (mean < goal) {
      short_of = trial.angle;
      continue;
    }
    if (short_of) return {true, bisect(trials, *short_of, trial.angle, goal), {}};
    if (mean == goal) return {true, trial.angle, {}};
    return refused(named + " is below the first notch that admits steam " +
                   direction_name(direction) + ": " + reach_text(mean, trial.angle));
  }
  // Full gear's own mean reaches the goal, so the scan ends there at the latest.
  return {true, full.angle, {}};
}

}  // namespace study
