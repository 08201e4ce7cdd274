#pragma once
#include <string>

#include "study/full_gear.h"
#include "study/notch_trial.h"

namespace study {

// The notch whose mean of front and back cut-off is a target, or why there is none.
struct CutoffNotch {
  bool found = false;
  double angle = 0;     // signed as the lift-arm angle
  std::string refusal;  // when not found, in words for the user
};

// The notch of a mean cut-off `target` in percent: forward gear for a positive target,
// backward for a negative one. Searched only in that gear, from mid gear outwards to its full
// gear: in half-degree steps to the first angle whose mean cut-off reaches the target, then
// bisected to a millionth of a degree. A target outside what the gear reaches between its
// first notch that admits steam and full gear, or 0, is refused with that reach.
CutoffNotch cutoff_notch(NotchTrials& trials, const FullGears& full, double target);

}  // namespace study
