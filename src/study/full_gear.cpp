#include "study/full_gear.h"

#include <optional>

namespace study {

namespace {

constexpr double angle_tolerance = 1e-3;

const char* unopened_ports(const NotchTrial& trial) {
  if (!trial.front_cutoff && !trial.back_cutoff) return "either port";
  return trial.front_cutoff ? "the back port" : "the front port";
}

FullGear from_trial(Direction direction, const NotchTrial& trial) {
  FullGear full;
  full.direction = direction;
  if (trial.admits()) {
    full.found = true;
    full.angle = trial.angle;
    full.front_cutoff = *trial.front_cutoff;
    full.back_cutoff = *trial.back_cutoff;
    full.mean_cutoff = trial.mean_cutoff();
    return full;
  }
  std::string at = " at " + angle_text(trial.angle) + "\xC2\xB0";
  if (!trial.assembles())
    full.why = std::string("the gear cannot be put together in ") + direction_name(direction) +
               " gear" + at + ": " + trial.fault;
  else
    full.why = std::string("the valve never opens ") + unopened_ports(trial) + " in " +
               direction_name(direction) + " gear" + at;
  return full;
}

}  // namespace

// Opening grows with the lift arm's throw, so a gear that is put together at the
// furthest notch but admits no steam there admits none nearer mid gear either.
FullGear full_gear(NotchTrials& trials, Direction direction) {
  int sign = sign_of(direction);
  NotchTrial furthest = trials.at(sign * furthest_notch);
  if (furthest.assembles()) return from_trial(direction, furthest);

  // lo is put together (or is mid gear, not yet tried), hi is not.
  double lo = 0, hi = furthest_notch;
  std::optional<NotchTrial> at_lo;
  while (hi - lo > angle_tolerance) {
    double mid = (lo + hi) / 2;
    NotchTrial trial = trials.at(sign * mid);
    if (trial.assembles()) {
      lo = mid;
      at_lo = trial;
    } else {
      hi = mid;
    }
  }
  if (!at_lo) at_lo = trials.at(0);
  return from_trial(direction, *at_lo);
}

FullGears full_gears(NotchTrials& trials) {
  return {full_gear(trials, Direction::forward), full_gear(trials, Direction::backward)};
}

}  // namespace study
