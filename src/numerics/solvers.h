#pragma once
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace numerics {

// Which solver gave up.
enum class SolverFailure {
  circles_apart,       // seeker: the two circles lie too far apart to meet
  not_bracketed,       // rtbis: the residual has the same sign at both ends
  too_many_iterations  // rtbis or rtsec: no root within the iterations allowed
};

// A solver that cannot go on throws this, carrying its exact message (with its own line
// end where it has one) and which solver it was; the program's top level makes the orderly
// stop.
class SolverError : public std::runtime_error {
 public:
  SolverError(SolverFailure kind, const std::string& message)
      : std::runtime_error(message), kind_(kind) {}
  SolverFailure kind() const { return kind_; }

 private:
  SolverFailure kind_;
};

// A solver that gave up, as a value: which way, and its exact message. The gear's solve at
// each crank degree passes this on instead of throwing, so no exception is raised or
// caught once per crank (the browser build pays for every call made where one could pass).
struct SolverStop {
  SolverFailure kind;
  const char* message;
  SolverError error() const { return {kind, message}; }
};

inline constexpr SolverStop seeker_apart{SolverFailure::circles_apart,
                                         "set points too far apart in SEEKER\n"};
inline constexpr SolverStop rtsec_iterations{SolverFailure::too_many_iterations,
                                             "Maximum number of iterations exceeded in RTSEC\n"};

// How two circles came out of seeker: met, missed (a point is given all the same), or too
// far apart for any point (none is given).
enum class Meeting { met, missed, apart };

// Intersection of the circle of radius l about (xl, yl) with the circle of radius r about
// (xr, yr); clock == 1 takes the point on the clockwise side of L->R, any other value the
// anticlockwise one. Whether the circles meet is as circles_meet tells it: when one lies
// inside the other a point on the first circle is given all the same. Circles too far
// apart leave the point as it was.
Meeting seek(int clock, double xl, double yl, double l, double xr, double yr, double r,
             double* xseek, double* yseek) noexcept;

// seek that throws SolverError when the circles lie too far apart; returns whether they met.
bool seeker(int clock, double xl, double yl, double l, double xr, double yr, double r,
            double* xseek, double* yseek);

// Whether the circle of radius l about (xl, yl) and the circle of radius r about (xr, yr)
// have a point in common (seeker gives a point either way).
bool circles_meet(double xl, double yl, double l, double xr, double yr, double r) noexcept;

// Crossing of the line through (x1, y1), (x2, y2) with the circle of radius rad about
// (x3, y3); min == 1 takes the crossing with the smaller x, 0 the larger.
void circline(double x1, double y1, double x2, double y2, double x3, double y3, double rad, int min,
              double* x4, double* y4);

// The root finders take the residual as a template parameter, so the gear's residual is
// called directly rather than through a std::function.

// Root by bisection between x1 and x2 to xacc, from the end where func is negative; the value
// returned is the last point found with func <= 0, not the middle of the final interval.
template <typename Residual>
double rtbis(Residual&& func, double x1, double x2, double xacc) {
  constexpr int maxit = 100;
  double f = func(x1);
  double fmid = func(x2);
  if (!(f * fmid < 0))
    throw SolverError(SolverFailure::not_bracketed,
                      "Root must be bracketed for bisection in RTBIS");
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
  throw SolverError(SolverFailure::too_many_iterations,
                    "Maximum number of iterations exceeded in RTBIS\n");
}

// A root search's answer: the root, or the solver that gave up (the root is then the last
// point tried).
struct RootSearch {
  double root = 0;
  std::optional<SolverStop> stop;
};

// Root by the secant method from x1 and x2 to xacc, from the start point with the smaller residual.
// func is last evaluated at the value returned, so whatever it leaves behind belongs to the root.
// Equal values at two successive points make the step infinite or NaN; no such step is ever shorter
// than xacc, so the iteration runs out and fails rather than return a meaningless root.
// After every evaluation `halted` may point to the stop of a solver inside the residual (null when
// none), which ends the search there with that stop.
template <typename Residual, typename Halted>
RootSearch secant_search(Residual&& func, double x1, double x2, double xacc, Halted&& halted) {
  constexpr int maxit = 100;
  double fl = func(x1);
  if (const SolverStop* stop = halted()) return {x1, *stop};
  double f = func(x2);
  if (const SolverStop* stop = halted()) return {x2, *stop};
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
    if (const SolverStop* stop = halted()) return {rts, *stop};
    if (std::fabs(dx) < xacc || f == 0) return {rts, std::nullopt};
  }
  return {rts, rtsec_iterations};
}

// secant_search of a residual that cannot give up itself; throws SolverError when the
// iterations run out.
template <typename Residual>
double rtsec(Residual&& func, double x1, double x2, double xacc) {
  RootSearch search =
      secant_search(func, x1, x2, xacc, []() -> const SolverStop* { return nullptr; });
  if (search.stop) throw search.stop->error();
  return search.root;
}

}  // namespace numerics
