#pragma once
#include <limits>

namespace diagrams {

// a / b with the IEEE result for a zero divisor (signed infinity, or NaN for 0 / 0), without
// performing a division by zero. Figures built from it are tested with std::isfinite.
inline double quotient(double a, double b) {
  if (b != 0) return a / b;
  if (a > 0) return std::numeric_limits<double>::infinity();
  if (a < 0) return -std::numeric_limits<double>::infinity();
  return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace diagrams
