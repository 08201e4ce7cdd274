/*
 * Checks the valve gear solver against known figures for the default set and for sets altered one
 * or two fields at a time. Control runs from the data record through backset and incline, which
 * fill the shared GearState, to calculate, which solves one crank angle and leaves its joints and
 * the posn_d table there. The passes at 0 and 180 come before the running ones, because they fix
 * points that later calls reuse. A running revolution then starts at crank 0, where T is placed
 * and the die maximum starts afresh.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "data/locodata.h"
#include "gear/gear.h"
#include "gear/gear_state.h"
#include "numerics/solvers.h"

namespace {

// Half a unit in the third decimal: an expected 92.835 accepts 92.8345 to 92.8355.
constexpr double three_decimals = 0.0005;

// A fresh default set.
class Gear : public ::testing::Test {
 protected:
  // The setup of a loaded set followed by the mid-gear reference pass at 0 and 180.
  void setup_and_reference(double* at0 = nullptr, double* at180 = nullptr) {
    gear::backset(d_, g_);
    gear::incline(d_, g_);
    double maxdie;
    // Crank 0 has to come first: it starts maxdie, which is uninitialised here, and the pass at
    // 180 carries on from that value.
    double v0 = gear::calculate(d_, g_, 0, 0, 0, &maxdie);
    if (at0) *at0 = v0;
    double v180 = gear::calculate(d_, g_, 0, 0, 180, &maxdie);
    if (at180) *at180 = v180;
  }

  // GoogleTest builds a new fixture for each test, so a test may alter the record or the state
  // without affecting the next.
  data::locodata d_ = data::defaults();
  gear::GearState g_;
};

TEST_F(Gear, DefaultSetupAsksNothing) {
  gear::backset(d_, g_);
  gear::incline(d_, g_);
  EXPECT_NEAR(g_.b, 92.835, three_decimals);
  EXPECT_NEAR(g_.zr, 24.824, three_decimals);
  // Compared exactly, since a non-zero ro must come through both setup calls unchanged.
  EXPECT_EQ(d_.ro, 16.8454);
  EXPECT_NEAR(g_.xe, -5.625, three_decimals);
  EXPECT_NEAR(g_.ye, 9.986, three_decimals);
  EXPECT_NEAR(g_.incl, -0.039, three_decimals);
  EXPECT_NEAR(g_.xt, 19.375, three_decimals);
  EXPECT_NEAR(g_.yt, 10.003, three_decimals);
  EXPECT_NEAR(g_.wmid, -0.031, three_decimals);
}

TEST_F(Gear, ReferencePassInMidGear) {
  gear::backset(d_, g_);
  gear::incline(d_, g_);
  // The mid-gear E of the setup test; Z must fall on it at both dead centres.
  const double ze[] = {-5.625, 9.986};
  // Starts below the range checked later, so the test for at least 0 proves that the call wrote
  // it.
  double maxdie = -1;
  EXPECT_NEAR(gear::calculate(d_, g_, 0, 0, 0, &maxdie), -6.395, three_decimals);
  EXPECT_EQ(g_.xp, 15);
  EXPECT_EQ(g_.yp, 10);
  EXPECT_EQ(g_.xq, 24.875);
  EXPECT_EQ(g_.yq, 10);
  // 34 - 4.25 here and 34 + 4.25 = 38.25 at crank 180, which is why posn_d goes from -4.25 to
  // 4.25.
  EXPECT_NEAR(g_.xb, 29.75, 1e-12);
  EXPECT_NEAR(g_.posn_d[0], -4.25, 1e-12);
  EXPECT_NEAR(g_.xr, 17.444, three_decimals);
  EXPECT_NEAR(g_.yr, 0.820, three_decimals);
  EXPECT_NEAR(g_.xz, ze[0], three_decimals);
  EXPECT_NEAR(g_.yz, ze[1], three_decimals);
  EXPECT_GE(maxdie, 0);

  EXPECT_NEAR(gear::calculate(d_, g_, 0, 0, 180, &maxdie), -4.975, three_decimals);
  EXPECT_NEAR(g_.xb, 38.25, 1e-12);
  EXPECT_NEAR(g_.posn_d[180], 4.25, 1e-12);
  EXPECT_NEAR(g_.xr, 17.444, three_decimals);
  EXPECT_NEAR(g_.yr, 0.820, three_decimals);
  EXPECT_NEAR(g_.xz, ze[0], three_decimals);
  EXPECT_NEAR(g_.yz, ze[1], three_decimals);
}

// After each call the joints belong to the returned valve position: the residual is
// nearly zero there and H lies eh from E towards T.
TEST_F(Gear, JointsBelongToTheReturnedValvePosition) {
  setup_and_reference();
  double maxdie;
  for (int crank = 0; crank <= 360; crank += 45) {
    SCOPED_TRACE(crank);
    double xg = gear::calculate(d_, g_, 1, 10, crank, &maxdie);
    // sub works on a copy so that g_ keeps what calculate left; the exact comparisons then show
    // that both place the joints alike for this valve position.
    gear::GearState copy = g_;
    double residual = gear::sub(d_, copy, xg);
    EXPECT_EQ(copy.xh, g_.xh);
    EXPECT_EQ(copy.ye, g_.ye);
    EXPECT_LT(std::fabs(residual), 1e-4);
    EXPECT_NEAR(std::hypot(g_.xh - g_.xe, g_.yh - g_.ye), d_.eh, 1e-9);
    // C lies at height -d1c, so adding d1c gives the vertical distance from C to S.
    EXPECT_NEAR(std::hypot(g_.xs - g_.xc, g_.ys + d_.d1c), d_.cs, 1e-9);
  }
}

TEST_F(Gear, ForwardAndBackwardRevolutions) {
  setup_and_reference();
  double maxdie = 0;
  for (int crank = 0; crank <= 360; ++crank) gear::calculate(d_, g_, 1, 15, crank, &maxdie);
  EXPECT_NEAR(maxdie, 1.215, three_decimals);
  // A copy, not a reference, because the table is overwritten next.
  const auto forward = g_.posn_d;

  // A marker no piston position can equal, so entries the backward run leaves alone can be told
  // apart.
  g_.posn_d.fill(1e9);
  double back_maxdie = 0;
  // Crank 0 is solved first to move T for -15; the run then jumps to -90. Negative angles are
  // stored under their absolute value, -91 at entry 91, so entries 1 to 89 stay unwritten.
  gear::calculate(d_, g_, 2, -15, 0, &back_maxdie);
  gear::calculate(d_, g_, 2, -15, -90, &back_maxdie);
  EXPECT_NEAR(g_.xb, 34, 1e-12);
  EXPECT_NEAR(g_.yb, 4.25, 1e-12);
  for (int crank = -91; crank >= -360; --crank)
    gear::calculate(d_, g_, 2, -15, crank, &back_maxdie);
  for (int i = 0; i <= 360; i += 1) {
    if (i > 0 && i < 90) continue;  // not solved in this revolution
    // The piston stands at the same place for an angle and its negative, so the forward table
    // serves as the expected one.
    ASSERT_NEAR(g_.posn_d[i], forward[i], 1e-9) << i;
  }
  EXPECT_EQ(g_.posn_d[45], 1e9);
  EXPECT_GT(back_maxdie, 0);
}

TEST_F(Gear, OnlyCrankZeroMovesTAndResetsTheMaximum) {
  setup_and_reference();
  double maxdie;
  gear::calculate(d_, g_, 1, 15, 0, &maxdie);
  const double xt = g_.xt, yt = g_.yt;
  maxdie = 99;
  // The fourth argument changes from 15 to -20, yet T must stay put because the crank is not at 0.
  gear::calculate(d_, g_, 1, -20, 90, &maxdie);
  EXPECT_EQ(g_.xt, xt);
  EXPECT_EQ(g_.yt, yt);
  EXPECT_EQ(maxdie, 99);
  // P and Q stay as the reference pass fixed them, whatever the record says later
  d_.pk = 0;
  gear::calculate(d_, g_, 1, 15, 0, &maxdie);
  EXPECT_EQ(g_.xp, 15);
  EXPECT_LT(maxdie, 99);
}

// Angles beyond a turn are solved as given and stored at the entry of the same crosshead
// position; nothing is written outside the table.
TEST_F(Gear, CrankAnglesBeyondATurnStayInsideTheTable) {
  setup_and_reference();
  double maxdie;
  gear::calculate(d_, g_, 1, 0, 0, &maxdie);
  // The comma operator finishes the call before entry 10 is read.
  const double at10 = (gear::calculate(d_, g_, 1, 0, 10, &maxdie), g_.posn_d[10]);
  const double valve10 = gear::calculate(d_, g_, 1, 0, 10, &maxdie);
  // The entry is the remainder of the absolute angle: 730 - 720 = 10, and -370 also gives 10.
  struct Case {
    int crank, entry;
  } cases[] = {{370, 10}, {-370, 10}, {730, 10}, {720, 0}, {-1080, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.crank);
    // Wiping the entry first proves that this very call filled it.
    g_.posn_d[k.entry] = 1e9;
    double valve = gear::calculate(d_, g_, 1, 0, k.crank, &maxdie);
    EXPECT_NEAR(g_.posn_d[k.entry], k.entry == 10 ? at10 : -4.25, 1e-9);
    // In C++ -370 % 360 is -10, so that case is left out: the piston position matches that at 10,
    // but the valve position need not.
    if (k.crank % 360 == 10) {
      EXPECT_NEAR(valve, valve10, 1e-9);
    }
  }
  // INT_MIN has no positive counterpart in an int, so taking its absolute value directly would
  // overflow.
  EXPECT_NO_THROW(gear::calculate(d_, g_, 1, 0, INT_MIN, &maxdie));
  EXPECT_NO_THROW(gear::calculate(d_, g_, 1, 0, INT_MAX, &maxdie));
}

TEST_F(Gear, SlideValves) {
  d_.piston = -1;
  gear::backset(d_, g_);
  gear::incline(d_, g_);
  EXPECT_NEAR(g_.b, -90, 5);
  EXPECT_LT(g_.b, -85);
  EXPECT_NEAR(g_.ye, 6.514, three_decimals);
  EXPECT_NEAR(g_.incl, -9.731, three_decimals);
  EXPECT_NEAR(g_.wmid, -7.935, three_decimals);
  double maxdie;
  EXPECT_NO_THROW(gear::calculate(d_, g_, 0, 0, 0, &maxdie));
  EXPECT_NEAR(g_.xz, g_.xe, 0.05);
}

TEST_F(Gear, MidGearEAtTheHeightOfTheTrunnion) {
  // The root is the cosine of the angle whose sine is ab / es, so ka becomes the height of E
  // itself. With no height difference the inclination must be exactly 0.
  d_.ka = d_.piston * d_.eg * std::sqrt(1 - (d_.ab / d_.es) * (d_.ab / d_.es)) + d_.yg;
  gear::incline(d_, g_);
  EXPECT_EQ(g_.incl, 0);
  EXPECT_NEAR(g_.xe, d_.db - d_.pk - d_.eh, 1e-12);
}

TEST_F(Gear, RodLengthAndSwingByEachCriterion) {
  const struct {
    gear::RoCriterion criterion;
    double ro, front, back, b, zr;
  } cases[] = {
      {gear::RoCriterion::total, 16.359, 20.2, 20.2, 93.453, 25.238},
      {gear::RoCriterion::half, 16.270, 20.3, 20.4, 93.584, 25.314},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.criterion));
    // Cleared so that the length found for the previous criterion cannot carry over.
    d_.ro = 0;
    d_.ro = gear::eccentric_rod_length(d_, k.criterion);
    EXPECT_NEAR(d_.ro, k.ro, three_decimals);
    gear::backset(d_, g_);
    EXPECT_NEAR(g_.b, k.b, three_decimals);
    EXPECT_NEAR(g_.zr, k.zr, three_decimals);
    gear::LinkSwing swing = gear::link_swing(d_);
    // Wider tolerance, as the swings are given to one decimal only.
    EXPECT_NEAR(swing.front, k.front, 0.05);
    EXPECT_NEAR(swing.back, k.back, 0.05);
  }
}

TEST_F(Gear, SwingResidualsBalanceAtTheComputedLengths) {
  EXPECT_NEAR(gear::errt(d_, 16.359), 0, 1e-3);
  EXPECT_NEAR(gear::errn(d_, 16.270), 0, 1e-3);
  // A negative product means opposite signs at 15.5 and 17.5, the bracket a bisection needs around
  // its root.
  EXPECT_LT(gear::errt(d_, 15.5) * gear::errt(d_, 17.5), 0);
  EXPECT_LT(gear::errn(d_, 15.5) * gear::errn(d_, 17.5), 0);
}

TEST_F(Gear, FailuresCarryTheSolversMessages) {
  struct Case {
    const char* what;
    void (*spoil)(data::locodata&);
    const char* message;
  } cases[] = {
      {"link tail too short to reach", [](data::locodata& d) { d.pr = 0.5; },
       "set points too far apart in SEEKER\n"},
      {"return crank too long for the link: one sign at both guesses",
       [](data::locodata& d) {
         // A zero ro sends the case through eccentric_rod_length, so the search for the length
         // fails before any setup.
         d.ro = 0;
         d.ao = 5;
       },
       "Root must be bracketed for bisection in RTBIS"},
      {"link tail too short for the guesses",
       [](data::locodata& d) {
         d.ro = 0;
         d.pr = 2;
       },
       "set points too far apart in SEEKER\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Starts again from the defaults, or the previous case's spoiled fields would add to this
    // one's.
    d_ = data::defaults();
    k.spoil(d_);
    try {
      if (d_.ro == 0) d_.ro = gear::eccentric_rod_length(d_, gear::RoCriterion::total);
      setup_and_reference();
      double maxdie;
      for (int crank = 0; crank <= 360; ++crank) gear::calculate(d_, g_, 1, 0, crank, &maxdie);
      // Reached only when nothing was thrown; it records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << "no failure";
    } catch (const numerics::SolverError& e) {
      // The whole text must match, including the newline that ends the SEEKER message.
      EXPECT_STREQ(e.what(), k.message);
    }
  }
}

}  // namespace
