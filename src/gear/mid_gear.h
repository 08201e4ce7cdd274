#pragma once
#include <cmath>

#include "data/locodata.h"

namespace gear {

// The radius-rod pin E at mid gear, with the die block at the trunnion P: the lever leans
// with its foot ab off the vertical through E (crosshead at the end of its stroke), so E
// stands piston eg sqrt(1 - (ab/es)^2) above the valve spindle line, and eh in front of P.
struct MidGearE {
  double xe, ye;
};

inline MidGearE mid_gear_e(const data::locodata& d) {
  double xp = d.db - d.pk;
  double ye = d.piston * d.eg * std::sqrt(1 - (d.ab / d.es) * (d.ab / d.es)) + d.yg;
  double xe = xp - std::sqrt(d.eh * d.eh - (ye - d.ka) * (ye - d.ka));
  return {xe, ye};
}

}  // namespace gear
