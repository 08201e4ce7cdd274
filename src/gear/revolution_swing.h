#pragma once
#include "data/locodata.h"

namespace gear {

// The expansion link's greatest swing either side of its mid position over a revolution,
// in degrees (both positive). Front is the side of the link foot towards the cylinder.
struct RevolutionSwing {
  double front = 0;
  double back = 0;
};

// Measured from the link foot R at every crank degree against its mid position R2, for a
// return crank set `b` degrees behind the main crank. It depends on the return crank, the
// eccentric rod and the link alone, so one revolution serves every lift-arm angle.
RevolutionSwing revolution_swing(const data::locodata& set, double b);

}  // namespace gear
