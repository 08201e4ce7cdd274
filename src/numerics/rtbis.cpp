#include <cmath>

#include "numerics/solvers.h"

namespace numerics {

// Bisection from the end where func is negative; the value returned is the last point
// found with func <= 0, not the middle of the final interval.
double rtbis(const solver_function& func, double x1, double x2, double xacc) {
  constexpr int maxit = 100;
  double f = func(x1);
  double fmid = func(x2);
  if (!(f * fmid < 0)) throw SolverError("Root must be bracketed for bisection in RTBIS");
  double rtb, dx;
  if (f < 0) {
    rtb = x1;
    dx = x2 - x1;
  } else {
    rtb = x2;
    dx = x1 - x2;
  }
  for (int j = 1; j <= maxit; ++j) {
    dx *= 0.5;
    double xmid = rtb + dx;
    fmid = func(xmid);
    if (fmid <= 0) rtb = xmid;
    if (std::fabs(dx) < xacc || fmid == 0) return rtb;
  }
  throw SolverError("Maximum number of iterations exceeded in RTBIS\n");
}

}  // namespace numerics
