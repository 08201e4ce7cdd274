#pragma once
#include <array>

#include "gear/joint.h"

namespace gear {

// The gear's program-wide state, gathered in one plain struct that the gear and diagram
// functions take. Each variable has one writer:
//   b, zr          backset          incl, wmid     incline
//   lead           valve_design     joints, posn_d, missed   calculate (xe..yt also incline)
//   valtrav        the run loop and the report (revolutions through gear/revolution.h)
//   xp..yq         calculate's reference pass
struct GearState {
  double b = 0;     // degrees by which the return crank follows the main crank
  double zr = 0;    // link foot R to the slot's centre of curvature Z
  double incl = 0;  // degrees, slope of the radius rod at mid gear
  double wmid = 0;  // degrees, lift-arm angle at mid gear
  double lead = 0;  // required lead of the valve event design, kept between passes

  // Joints at the current crank angle (see calculate).
  double xb = 0, yb = 0;
  double xc = 0;
  double xs = 0, ys = 0;
  double xo = 0, yo = 0;
  double xr = 0, yr = 0;
  double xz = 0, yz = 0;
  double xh = 0, yh = 0;
  double xe = 0, ye = 0;
  double xt = 0, yt = 0;

  // The first joint of the last calculate whose circles did not meet or whose position is
  // not a finite number; none when every joint was placed.
  Joint missed = Joint::none;

  // Trunnion P and weighshaft Q, fixed by calculate's reference call (run 0, crank 0).
  double xp = 0, yp = 0, xq = 0, yq = 0;

  // Indexed by |crank angle|, 0 to 360.
  std::array<double, 361> posn_d{};   // crosshead position
  std::array<double, 361> valtrav{};  // valve travel from the mid-gear mean
};

// The table entry of a crank angle: |crank| within one turn either way. The crosshead
// position is even and periodic in the angle, so an angle beyond a turn is stored at the
// entry of the same position instead of outside the table.
inline int table_entry(int crank) {
  if (crank >= -360 && crank <= 360) return crank < 0 ? -crank : crank;
  int turned = crank % 360;
  return turned < 0 ? -turned : turned;
}

}  // namespace gear
