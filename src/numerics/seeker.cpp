#include <cmath>
#include <numbers>

#include "numerics/solvers.h"

namespace numerics {

namespace {

// Angle at L between L->R and L->seek, from the cosine rule
//   ccosb = (l^2 + c^2 - r^2) / (2 l c).
// When one circle lies inside the other |ccosb| > 1 and there is no intersection; the
// gear is then given a point on the first circle instead of a failure: a small angle just
// above 1, one near pi just below -1. n is ccosb truncated toward zero, taken in double so
// that a huge, infinite or NaN ccosb is defined (NaN and infinities give a NaN angle).
double angle_at_l(double ccosb) {
  if (std::fabs(ccosb) <= 1) return std::acos(ccosb);
  double n = std::trunc(ccosb);
  return (1 - std::fabs(n) / ccosb) * std::numbers::pi / 2;
}

// Direction of R seen from L, anticlockwise from +x. Coincident centres (or NaN
// coordinates) have no direction: 0 is taken, and the angle at L is NaN there anyway.
double direction(double xl, double yl, double xr, double yr) {
  if (xr > xl) return std::atan((yr - yl) / (xr - xl));
  if (xr < xl) return std::atan((yr - yl) / (xr - xl)) + std::numbers::pi;
  if (yr > yl) return std::numbers::pi / 2;
  if (yr < yl) return -std::numbers::pi / 2;
  return 0;
}

}  // namespace

// |ccosb| <= 1 is the meeting of the two circles; only outside it is the slower test with
// its allowance for circles that touch asked.
Meeting seek(int clock, double xl, double yl, double l, double xr, double yr, double r,
             double* xseek, double* yseek) noexcept {
  double c = std::sqrt((xr - xl) * (xr - xl) + (yr - yl) * (yr - yl));
  if (l + r < c) return Meeting::apart;
  double ccosb = (c / l - r * r / (l * c) + l / c) / 2;
  bool meet = std::fabs(ccosb) <= 1 || circles_meet(xl, yl, l, xr, yr, r);
  double beta = angle_at_l(ccosb);
  if (clock == 1) beta = -beta;
  double phi = direction(xl, yl, xr, yr);
  *xseek = xl + l * std::cos(phi + beta);
  *yseek = yl + l * std::sin(phi + beta);
  return meet ? Meeting::met : Meeting::missed;
}

bool seeker(int clock, double xl, double yl, double l, double xr, double yr, double r,
            double* xseek, double* yseek) {
  Meeting meeting = seek(clock, xl, yl, l, xr, yr, r, xseek, yseek);
  if (meeting == Meeting::apart) throw seeker_apart.error();
  return meeting == Meeting::met;
}

}  // namespace numerics
