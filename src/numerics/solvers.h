#pragma once
#include <functional>
#include <stdexcept>

namespace numerics {

// A solver that cannot go on throws this, carrying its exact message (with its own line
// end where it has one); the program's top level makes the orderly stop.
class SolverError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Intersection of the circle of radius l about (xl, yl) with the circle of radius r about
// (xr, yr); clock == 1 takes the point on the clockwise side of L->R, any other value the
// anticlockwise one. Returns 0.
int seeker(int clock, double xl, double yl, double l, double xr, double yr, double r,
           double* xseek, double* yseek);

// Whether the circle of radius l about (xl, yl) and the circle of radius r about (xr, yr)
// have a point in common (seeker gives a point either way).
bool circles_meet(double xl, double yl, double l, double xr, double yr, double r);

// Crossing of the line through (x1, y1), (x2, y2) with the circle of radius rad about
// (x3, y3); min == 1 takes the crossing with the smaller x, 0 the larger.
void circline(double x1, double y1, double x2, double y2, double x3, double y3, double rad,
              int min, double* x4, double* y4);

using solver_function = std::function<double(double)>;

// Root by bisection between x1 and x2 to xacc.
double rtbis(const solver_function& func, double x1, double x2, double xacc);
// Root by the secant method from x1 and x2 to xacc.
double rtsec(const solver_function& func, double x1, double x2, double xacc);

}  // namespace numerics
