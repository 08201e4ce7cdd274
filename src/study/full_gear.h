#pragma once
#include <string>

#include "study/notch_trial.h"

namespace study {

// No gear is notched beyond this many degrees of lift arm either way, though the gear can be
// computed further.
inline constexpr double furthest_notch = 45;

// Full gear of one direction: the largest lift-arm angle within furthest_notch at which the
// gear can be put together at every whole crank degree and admits steam on both strokes.
struct FullGear {
  Direction direction = Direction::forward;
  bool found = false;
  double angle = 0;  // signed as the lift-arm angle
  double front_cutoff = 0, back_cutoff = 0, mean_cutoff = 0;
  std::string why;  // when not found
};

// furthest_notch itself when the gear works there; otherwise the edge where it stops being
// put together, bisected from mid gear outwards to a thousandth of a degree (some 17
// revolutions).
FullGear full_gear(NotchTrials& trials, Direction direction);

struct FullGears {
  FullGear forward, backward;
  const FullGear& of(Direction direction) const {
    return direction == Direction::forward ? forward : backward;
  }
};

FullGears full_gears(NotchTrials& trials);

}  // namespace study
