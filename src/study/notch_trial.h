#pragma once
#include <optional>
#include <string>

#include "data/locodata.h"
#include "gear/crank_table.h"
#include "gear/gear_state.h"
#include "gear/set_up.h"

namespace study {

// Which way the engine runs: forward gear is lift-arm angles above 0, backward below.
enum class Direction { forward, backward };

// +1 forward, -1 backward: the sign of a lift-arm angle in that gear.
inline int sign_of(Direction direction) { return direction == Direction::forward ? 1 : -1; }

inline const char* direction_name(Direction direction) {
  return direction == Direction::forward ? "forward" : "backward";
}

// What one revolution at a lift-arm angle says about it as a notch.
struct NotchTrial {
  double angle = 0;
  std::string fault;  // why the gear cannot be put together at some crank degree; empty if it can
  // Percent of stroke; empty where the valve never opens that port in the revolution.
  std::optional<double> front_cutoff;
  std::optional<double> back_cutoff;

  bool assembles() const { return fault.empty(); }
  // Steam is admitted on both strokes.
  bool admits() const { return assembles() && front_cutoff && back_cutoff; }
  // The mean of the front and back cut-offs; only when it admits.
  double mean_cutoff() const { return (*front_cutoff + *back_cutoff) / 2; }
};

// A gear after its setup and mid-gear pass, run one revolution at a time at any lift-arm
// angle, with the gear checked at every whole crank degree. The cut-offs are those the
// report gives for the same angle.
class NotchTrials {
 public:
  // `gear` is set up with its ro known, and outlives the trials.
  explicit NotchTrials(const gear::GearSetUp& gear)
      : set_(gear.set), setup_(gear.state), mean_valve_(gear.mean_valve) {}

  NotchTrial at(double angle);
  // How many revolutions have been run so far.
  int revolutions() const { return revolutions_; }

 private:
  const data::locodata& set_;
  const gear::GearState& setup_;
  double mean_valve_;
  gear::GearState g_;
  std::optional<gear::CrankTable> table_;  // the crank's joints, shared by every trial
  int revolutions_ = 0;
};

// A lift-arm angle for messages: two decimals at most, no trailing zeros ("45", "16.8").
std::string angle_text(double angle);

}  // namespace study
