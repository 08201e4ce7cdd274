#include <cmath>
#include <utility>

#include "numerics/solvers.h"

namespace numerics {

// Secant from the start point with the smaller residual. func is last evaluated at the
// value returned, so whatever it leaves behind belongs to the root. Equal values at two
// successive points make the step infinite or NaN; no such step is ever shorter than
// xacc, so the iteration runs out and fails rather than return a meaningless root.
double rtsec(const solver_function& func, double x1, double x2, double xacc) {
  constexpr int maxit = 100;
  double fl = func(x1);
  double f = func(x2);
  double rts, xl;
  if (std::fabs(fl) < std::fabs(f)) {
    rts = x1;
    xl = x2;
    std::swap(fl, f);
  } else {
    xl = x1;
    rts = x2;
  }
  for (int j = 1; j <= maxit; ++j) {
    double dx = (xl - rts) * f / (f - fl);
    xl = rts;
    fl = f;
    rts += dx;
    f = func(rts);
    if (std::fabs(dx) < xacc || f == 0) return rts;
  }
  throw SolverError("Maximum number of iterations exceeded in RTSEC\n");
}

}  // namespace numerics
