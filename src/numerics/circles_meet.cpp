#include <cmath>

#include "numerics/solvers.h"

namespace numerics {

// Two circles share a point when the distance c of their centres lies between |l - r| and
// l + r. Outside that band seeker still returns a point (or fails when they are too far
// apart), so a finite joint proves nothing by itself. The band is widened by a few units in
// the last place of the figures, so circles that touch are taken as meeting; any NaN or
// infinity gives false.
bool circles_meet(double xl, double yl, double l, double xr, double yr, double r) noexcept {
  double c = std::hypot(xr - xl, yr - yl);
  if (!std::isfinite(c) || !std::isfinite(l) || !std::isfinite(r)) return false;
  double slack = 1e-12 * (std::fabs(l) + std::fabs(r) + c);
  return c <= std::fabs(l) + std::fabs(r) + slack && c >= std::fabs(l - r) - slack;
}

}  // namespace numerics
