#include "gear/exhaust_events.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

constexpr double pi = 3.141592653589793;
constexpr double ab = 4.25;
constexpr double lap = 0.68;

// Simple harmonic valve motion, v = A cos t + B sin t, over a piston that moves as
// -ab cos t (an endless connecting rod), so every event has a closed form.
struct HarmonicGear {
  double A = lap + 0.06;  // lap + lead
  double B = 1.1;
  std::array<double, 361> p{};
  std::array<double, 361> v{};

  HarmonicGear() {
    for (int i = 0; i <= 360; ++i) {
      double t = i * pi / 180;
      p[i] = -ab * std::cos(t);
      v[i] = A * std::cos(t) + B * std::sin(t);
    }
  }
  double R() const { return std::hypot(A, B); }
  double delta() const { return std::atan2(B, A); }
  // Crank angle of the first fall of the front-side travel to `level` after its peak.
  double falling_through(double level) const { return delta() + std::acos(level / R()); }
  double rising_through(double level) const { return delta() + 2 * pi - std::acos(level / R()); }
  // First entry after the peak of stroke `s` at which |v| has fallen to the lap.
  int cutoff_index(int s) const {
    int i = s + 1;
    while (std::fabs(v[i]) > std::fabs(v[i - 1])) ++i;
    while (std::fabs(v[i]) > lap) ++i;
    return i;
  }
};

double percent_from_front(double t) { return (1 - std::cos(t)) / 2 * 100; }
double percent_from_back(double t) { return (1 + std::cos(t)) / 2 * 100; }

}  // namespace

TEST(ExhaustEvents, HarmonicMotionGivesTheClosedFormEvents) {
  HarmonicGear gear;
  for (double exhaust_lap : {0.0, 0.05, -0.03}) {
    SCOPED_TRACE(exhaust_lap);
    double release_t = gear.falling_through(-exhaust_lap);
    double compression_t = gear.rising_through(-exhaust_lap);
    ASSERT_LT(release_t, pi);      // release in the front stroke,
    ASSERT_GT(compression_t, pi);  // compression in the back stroke

    gear::ExhaustEvents front = gear::exhaust_events(gear.p.data(), gear.v.data(), ab, 0,
                                                     gear.cutoff_index(0), exhaust_lap);
    ASSERT_TRUE(front.release && front.compression);
    EXPECT_NEAR(*front.release, percent_from_front(release_t), 0.05);
    EXPECT_NEAR(*front.compression, percent_from_back(compression_t), 0.05);

    // The back end mirrors the front: same figures, the compression in the next
    // revolution's front stroke.
    gear::ExhaustEvents back = gear::exhaust_events(gear.p.data(), gear.v.data(), ab, 180,
                                                    gear.cutoff_index(180), exhaust_lap);
    ASSERT_TRUE(back.release && back.compression);
    EXPECT_NEAR(*back.release, *front.release, 0.05);
    EXPECT_NEAR(*back.compression, *front.compression, 0.05);
  }
}

TEST(ExhaustEvents, ALargerExhaustLapReleasesLaterAndCompressesEarlier) {
  HarmonicGear gear;
  gear::ExhaustEvents none =
      gear::exhaust_events(gear.p.data(), gear.v.data(), ab, 0, gear.cutoff_index(0), 0);
  gear::ExhaustEvents lapped =
      gear::exhaust_events(gear.p.data(), gear.v.data(), ab, 0, gear.cutoff_index(0), 0.1);
  EXPECT_GT(*lapped.release, *none.release);
  EXPECT_LT(*lapped.compression, *none.compression);
}

TEST(ExhaustEvents, NoEventWhenTheValveNeverOpensToExhaust) {
  HarmonicGear gear;
  double beyond_travel = gear.R() + 0.1;
  gear::ExhaustEvents events = gear::exhaust_events(gear.p.data(), gear.v.data(), ab, 0,
                                                    gear.cutoff_index(0), beyond_travel);
  EXPECT_FALSE(events.release);
  EXPECT_FALSE(events.compression);
}
