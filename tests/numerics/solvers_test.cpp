/*
 * Exercises the circle and line intersections and the two root finders of numerics against figures
 * worked by hand. The geometric tests pass in centres and radii and compare the point written
 * through the output pointers. The root-finder tests wrap the function in a Probe, which logs its
 * arguments, so they can check where and how often it was evaluated as well as the root. Failures
 * arrive as SolverError, whose text and kind are both compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "numerics/solvers.h"

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The first circle has centre (xl, yl) and radius l, the second (xr, yr) and r; (x, y) is the
// crossing expected for that clock.
struct Circles {
  const char* what;
  int clock;
  double xl, yl, l, xr, yr, r;
  double x, y;
};

TEST(Seeker, PicksTheSideGivenByClock) {
  // Clock 1 takes the crossing to the right of the line from the first centre to the second. With
  // centres 8 apart and both radii 5 the crossings lie at x = 4 and y = -3 or 3. Going from (0,0)
  // to (8,0) the right-hand one is y = -3, going from (8,0) to (0,0) it is y = 3.
  const Circles cases[] = {
      {"level centres, clockwise", 1, 0, 0, 5, 8, 0, 5, 4, -3},
      {"level centres, anticlockwise", 0, 0, 0, 5, 8, 0, 5, 4, 3},
      {"any clock but 1 is anticlockwise", 7, 0, 0, 5, 8, 0, 5, 4, 3},
      {"second centre straight below", 1, 0, 10, 6, 0, 0, 8, -4.8, 6.4},
      {"straight below, anticlockwise", 0, 0, 10, 6, 0, 0, 8, 4.8, 6.4},
      {"second centre straight above", 1, 0, 0, 6, 0, 10, 8, 4.8, 3.6},
      {"second centre behind", 1, 8, 0, 5, 0, 0, 5, 4, 3},
      {"circles just touch", 1, 0, 0, 3, 5, 0, 2, 3, 0},
  };
  for (const Circles& k : cases) {
    SCOPED_TRACE(k.what);
    // NaN is near nothing, so a result that is not written fails the checks below.
    double xs = nan, ys = nan;
    EXPECT_TRUE(numerics::seeker(k.clock, k.xl, k.yl, k.l, k.xr, k.yr, k.r, &xs, &ys));
    // Where the circles touch, the cosine of the angle is 1, and a rounding error of 1e-16 there
    // becomes about 1.4e-8 in the angle; the tolerance leaves room for that.
    EXPECT_NEAR(xs, k.x, 1e-7);
    EXPECT_NEAR(ys, k.y, 1e-7);
  }
}

// One circle inside the other has no intersection; the fallback angle
// (1 - |trunc(ccosb)| / ccosb) pi/2 still gives a point on the first circle, and seeker
// says the circles missed.
TEST(Seeker, CircleInsideTheOtherFallsBackToAPointOnTheFirst) {
  // ccosb is the law of cosines at the first centre, (l*l + d*d - r*r) / (2*l*d) with d = 4.
  // Beyond -1 to 1 it is no cosine, and the fallback angle takes over.
  struct Case {
    const char* what;
    double l, r, beta;  // centres (0,0) and (4,0); beta is the angle at L, clock 0
    bool meet;
  } cases[] = {
      // ccosb = (25 + 16 - 1) / 40 = 1 -> touching inside, no fallback yet
      {"touching inside", 5, 1, 0, true},
      // ccosb = (100 + 16 - 1) / 80 = 1.4375 -> (1 - 1/1.4375) pi/2
      {"small circle inside the first", 10, 1, (1 - 1 / 1.4375) * M_PI / 2, false},
      // ccosb = (1 + 16 - 100) / 8 = -10.375 -> (1 - 10/-10.375) pi/2, near pi
      {"first circle inside the second", 1, 10, (1 + 10 / 10.375) * M_PI / 2, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    double xs, ys;
    EXPECT_EQ(numerics::seeker(0, 0, 0, k.l, 4, 0, k.r, &xs, &ys), k.meet);
    EXPECT_NEAR(std::hypot(xs, ys), k.l, 1e-9);
    EXPECT_NEAR(std::atan2(ys, xs), k.beta, 1e-9);
  }
}

TEST(Seeker, DegenerateCirclesGiveNaNWithoutFailing) {
  double xs = 0, ys = 0;
  numerics::seeker(1, 2, 3, 1, 2, 3, 1, &xs, &ys);  // same centre: no direction, no angle
  EXPECT_TRUE(std::isnan(xs) && std::isnan(ys));
  // nearly concentric: ccosb about 5e11, far beyond any int, still a point on the first circle
  numerics::seeker(1, 0, 0, 1e6, 1e-6, 0, 1, &xs, &ys);
  // The fallback angle here is less than 1/5e11 of a quarter turn, so even at radius 1e6 the point
  // is only about 3e-6 off the axis.
  EXPECT_NEAR(xs, 1e6, 1e-3);
  EXPECT_NEAR(ys, 0, 1e-3);
  numerics::seeker(1, 0, 0, 5, nan, 0, 5, &xs, &ys);
  EXPECT_TRUE(std::isnan(xs) && std::isnan(ys));
}

TEST(Seeker, CirclesTooFarApartFail) {
  double xs, ys;
  try {
    // The centres are 10 apart and the radii add up to 5. Unlike one circle inside the other, this
    // miss throws.
    numerics::seeker(1, 0, 0, 2, 10, 0, 3, &xs, &ys);
    FAIL() << "no failure";
  } catch (const numerics::SolverError& e) {
    EXPECT_STREQ(e.what(), "set points too far apart in SEEKER\n");
    EXPECT_EQ(e.kind(), numerics::SolverFailure::circles_apart);
  }
}

// The miss that seeker itself does not report: one circle inside the other.
TEST(CirclesMeet, OnlyWhenTheCentresAreWithinTheSumAndAboveTheDifference) {
  // Both limits count as meeting: 2 + 3 = 5 when touching outside, 5 - 3 = 2 when touching inside.
  // A small circle of radius 1 in one of radius 5 needs centres at least 4 apart, so 1 is a miss.
  // NaN and infinity give a plain false.
  struct Case {
    const char* what;
    double xl, yl, l, xr, yr, r;
    bool meet;
  } cases[] = {
      {"crossing", 0, 0, 5, 8, 0, 5, true},
      {"touching outside", 0, 0, 2, 5, 0, 3, true},
      {"touching inside", 0, 0, 5, 2, 0, 3, true},
      {"touching inside, sums that do not come out exact", 0.1, 0.2, 0.3, 0.1, 0.2 + 0.1 + 0.1, 0.1,
       true},
      {"small circle inside the large", 0, 0, 5, 1, 0, 1, false},
      {"large circle about the small", 1, 0, 1, 0, 0, 5, false},
      {"apart", 0, 0, 2, 10, 0, 3, false},
      {"a NaN radius", 0, 0, nan, 8, 0, 5, false},
      {"an infinite centre", 0, 0, 5, std::numeric_limits<double>::infinity(), 0, 5, false},
  };
  for (const Case& k : cases)
    EXPECT_EQ(numerics::circles_meet(k.xl, k.yl, k.l, k.xr, k.yr, k.r), k.meet) << k.what;
}

TEST(Circline, TakesTheCrossingWithTheSmallerOrLargerX) {
  double x4, y4;
  // The line is y = 0 and the circle has centre (20, 3) and radius 5, so the crossings are 4
  // either side of x = 20, as 4*4 = 25 - 3*3. The last flag takes 16 when 1 and 24 when 0. Both
  // lie past the second point (10, 0): the two points give a line, not a segment.
  numerics::circline(0, 0, 10, 0, 20, 3, 5, 1, &x4, &y4);
  EXPECT_NEAR(x4, 16, 1e-12);
  EXPECT_NEAR(y4, 0, 1e-12);
  numerics::circline(0, 0, 10, 0, 20, 3, 5, 0, &x4, &y4);
  EXPECT_NEAR(x4, 24, 1e-12);
  EXPECT_NEAR(y4, 0, 1e-12);
  // a sloping line through the centre: crossings at 45 degrees either side
  numerics::circline(0, 0, 1, 1, 0, 0, std::sqrt(2.0), 1, &x4, &y4);
  EXPECT_NEAR(x4, -1, 1e-12);
  EXPECT_NEAR(y4, -1, 1e-12);
}

TEST(Circline, VerticalOrMissingLineGivesNaN) {
  double x4 = 0, y4 = 0;
  // The line x = 3 does cut this circle, at y = -4 and 4, yet a vertical line gives NaN. One
  // coordinate may still be a number, so a caller has to look at both.
  numerics::circline(3, 0, 3, 10, 0, 0, 5, 1, &x4, &y4);
  EXPECT_TRUE(std::isnan(x4) || std::isnan(y4));
  numerics::circline(0, 10, 1, 10, 0, 0, 5, 1, &x4, &y4);  // passes above the circle
  EXPECT_TRUE(std::isnan(x4) && std::isnan(y4));
}

// Counts the calls of a function and records where it was evaluated.
struct Probe {
  std::vector<double> at;
  // The returned function holds a pointer to this Probe, which must outlive it and stay in place.
  // Copies of the function all log into the same vector.
  std::function<double(double)> of(double (*f)(double)) {
    return [this, f](double v) {
      at.push_back(v);
      return f(v);
    };
  }
};

TEST(Rtbis, HalvesFromTheNegativeEndAndReturnsANonPositivePoint) {
  struct Case {
    const char* what;
    double (*f)(double);
    double x1, x2;
    int halvings;
  } cases[] = {
      {"rising, 10 wide", [](double v) { return v - 3.3; }, 0, 10, 14},
      {"falling, ends swapped", [](double v) { return 3.3 - v; }, 0, 10, 14},
      {"rising, given backwards", [](double v) { return v - 3.3; }, 10, 0, 14},
      {"1 wide", [](double v) { return v * v - 2; }, 1, 2, 10},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Probe probe;
    double root = numerics::rtbis(probe.of(k.f), k.x1, k.x2, 0.001);
    // Two evaluations for the ends and one for each halving. A width of 10 is 0.00122 after 13
    // halvings and 0.00061 after 14, the first below 0.001; a width of 1 needs 10.
    EXPECT_EQ(static_cast<int>(probe.at.size()), 2 + k.halvings);
    EXPECT_LE(k.f(root), 0);
    // The root is less than 0.001 from the zero, and the steepest slope at a zero here is about
    // 2.83, for v * v - 2.
    EXPECT_LT(std::fabs(k.f(root)), 0.002 * 3);
  }
}

TEST(Rtbis, ReturnsTheLastNonPositivePointNotTheIntervalMiddle) {
  Probe probe;
  double root = numerics::rtbis(probe.of([](double v) { return v - 5; }), 0, 10, 1e-9);
  EXPECT_EQ(root, 5);  // an exact zero at the first midpoint ends it there
  EXPECT_EQ(probe.at.size(), 3u);
  // every midpoint lies above the root 0.0001: the negative starting end comes back
  EXPECT_EQ(numerics::rtbis([](double v) { return v - 0.0001; }, 0, 10, 0.001), 0);
}

TEST(Rtbis, Failures) {
  struct Case {
    const char* what;
    double (*f)(double);
    double x1, x2, xacc;
    const char* message;
    numerics::SolverFailure kind;
  } cases[] = {
      {"zero at an end is no strict sign change", [](double v) { return v; }, 0, 1, 0.001,
       "Root must be bracketed for bisection in RTBIS", numerics::SolverFailure::not_bracketed},
      {"same sign at both ends", [](double v) { return v * v + 1; }, -1, 1, 0.001,
       "Root must be bracketed for bisection in RTBIS", numerics::SolverFailure::not_bracketed},
      {"NaN at an end", [](double v) { return std::sqrt(v); }, -1, 1, 0.001,
       "Root must be bracketed for bisection in RTBIS", numerics::SolverFailure::not_bracketed},
      {"accuracy never reached", [](double v) { return v * v - 2; }, 1, 2, 0,
       "Maximum number of iterations exceeded in RTBIS\n",
       numerics::SolverFailure::too_many_iterations},
  };
  // In the last row no interval is shorter than 0 and no double makes v * v - 2 exactly 0, so only
  // the iteration limit ends the search.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    try {
      numerics::rtbis(k.f, k.x1, k.x2, k.xacc);
      // Unlike FAIL, this does not leave the test, so the remaining rows still run.
      ADD_FAILURE() << "no failure";
    } catch (const numerics::SolverError& e) {
      EXPECT_EQ(std::string(e.what()), k.message);
      EXPECT_EQ(e.kind(), k.kind);
    }
  }
}

TEST(Rtsec, StartsFromTheSmallerResidualAndEndsEvaluatedAtTheRoot) {
  struct Case {
    const char* what;
    double (*f)(double);
    double x1, x2;
  } cases[] = {
      {"line", [](double v) { return 2 * v - 3; }, 0, 10},
      {"first start nearer the root", [](double v) { return v * v - 2; }, 1.4, 3},
      {"second start nearer the root", [](double v) { return v * v - 2; }, 3, 1.4},
      {"cubic, starts 0.01 apart", [](double v) { return v * v * v - v - 1; }, 1.3, 1.29},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Probe probe;
    double root = numerics::rtsec(probe.of(k.f), k.x1, k.x2, 0.001);
    EXPECT_LT(std::fabs(k.f(root)), 1e-3);
    // The last evaluation is at the returned root, so whatever the function leaves behind belongs
    // to that root.
    EXPECT_EQ(probe.at.back(), root);
  }
}

// Starting next to the root, the first step is already shorter than the accuracy: it is
// the only one, and its end is returned.
TEST(Rtsec, ReturnsAfterOneStepWhenItIsShorterThanTheAccuracy) {
  Probe probe;
  double root =
      numerics::rtsec(probe.of([](double v) { return v * v - 2; }), 1.41421, 1.4142, 0.001);
  // The two starts and the single step.
  ASSERT_EQ(probe.at.size(), 3u);
  EXPECT_EQ(root, probe.at[2]);
  // The starts are off by about 3.6e-6 and 1.4e-5; a secant step leaves roughly their product over
  // 2 * sqrt(2), near 1.7e-11.
  EXPECT_NEAR(root, std::sqrt(2.0), 1e-9);
}

TEST(Rtsec, ExchangesTheStartsSoTheFirstStepLeavesTheBetterOne) {
  Probe probe;
  numerics::rtsec(probe.of([](double v) { return v - 1; }), 1.5, 5, 0.001);
  // from rts = 1.5 (residual 0.5) toward xl = 5: the step lands on 1 exactly
  ASSERT_GE(probe.at.size(), 3u);
  // Entries 0 and 1 are the starts. The secant through (1.5, 0.5) and (5, 4) gives 1.5 - 0.5 * 3.5
  // / 3.5 = 1.
  EXPECT_EQ(probe.at[2], 1);
}

TEST(Rtsec, FailsWhenItDoesNotSettle) {
  struct Case {
    const char* what;
    double (*f)(double);
  } cases[] = {
      {"equal values: the step is infinite", [](double) { return 2.0; }},
      {"no root", [](double v) { return v * v + 1; }},
      {"NaN residual", [](double) { return std::numeric_limits<double>::quiet_NaN(); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    try {
      // Comparisons with NaN are false, so a NaN step never counts as short enough and ends at the
      // iteration limit too, instead of coming back as a root.
      numerics::rtsec(k.f, 0, 1, 0.001);
      ADD_FAILURE() << "no failure";
    } catch (const numerics::SolverError& e) {
      EXPECT_STREQ(e.what(), "Maximum number of iterations exceeded in RTSEC\n");
      EXPECT_EQ(e.kind(), numerics::SolverFailure::too_many_iterations);
    }
  }
}

}  // namespace
