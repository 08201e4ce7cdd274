#pragma once
#include <cmath>

#include "data/locodata.h"

// The radius-rod pin E at mid gear, with the die block at the trunnion P: the lever leans
// with its foot ab off the vertical through E (crosshead at the end of its stroke), so E
// stands piston eg sqrt(1 - (ab/es)^2) above the valve spindle line, and eh in front of P.
struct MidGearE {
  double xe, ye;
};

inline MidGearE mid_gear_e() {
  double xp = x->db - x->pk;
  double ye = x->piston * x->eg * std::sqrt(1 - (x->ab / x->es) * (x->ab / x->es)) + x->yg;
  double xe = xp - std::sqrt(x->eh * x->eh - (ye - x->ka) * (ye - x->ka));
  return {xe, ye};
}
