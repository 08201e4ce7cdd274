#include <cmath>

#include "numerics/solvers.h"

namespace numerics {

// y = a x + b into (x - x3)^2 + (y - y3)^2 = rad^2 gives c x^2 + d x + e = 0.
// A vertical line makes a infinite and a line that misses the circle a negative
// discriminant: both give NaN coordinates, which the gear passes on unchecked.
void circline(double x1, double y1, double x2, double y2, double x3, double y3, double rad, int min,
              double* x4, double* y4) {
  double a = (y1 - y2) / (x1 - x2);
  double b = y1 - a * x1;
  double c = a * a + 1;
  double d = 2 * (a * b - a * y3 - x3);
  double e = y3 * y3 - 2 * y3 * b + b * b + x3 * x3 - rad * rad;
  double root = std::sqrt(d * d - 4 * c * e);
  double x4a = (-d - root) / (2 * c);
  double x4b = (-d + root) / (2 * c);
  *x4 = min == 1 ? x4a : x4b;
  *y4 = a * *x4 + b;
}

}  // namespace numerics
