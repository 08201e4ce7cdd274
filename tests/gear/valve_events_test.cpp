#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "gear/valve_events.h"

namespace {

constexpr double os = 4;
constexpr double lap = 0.5;

// Heap tables of exactly 361 entries, so a read past entry 360 is caught by the sanitizer.
struct Tables {
  std::vector<double> p = std::vector<double>(361, 0.0);
  std::vector<double> v = std::vector<double>(361, 0.0);
  gear::ValveEvents events(double half_stroke = os, double lp = lap) const {
    return gear::valve_events(p.data(), v.data(), half_stroke, lp);
  }
};

// The piston from -os at entry 0 to +os at 180 and back, in even steps.
Tables stepped_piston() {
  Tables t;
  for (int i = 0; i <= 360; ++i) t.p[i] = -os + 2 * os * (i <= 180 ? i : 360 - i) / 180;
  return t;
}

TEST(ValveEvents, FrontStrokeOpensPeaksAndClosesOnAnEntry) {
  Tables t = stepped_piston();
  double front[] = {1.0, 2.0, 3.0, 2.5, 0.5};  // closes exactly on entry 4: |v| = lap
  for (int i = 0; i < 5; ++i) t.v[i] = front[i];
  gear::ValveEvents e = t.events();
  EXPECT_DOUBLE_EQ(e.front.lead.value, 0.5);
  EXPECT_EQ(e.front.peak_index, 2);
  EXPECT_DOUBLE_EQ(e.front.port.value, 2.5);
  EXPECT_EQ(e.front.closing_index, 4);
  EXPECT_DOUBLE_EQ(e.front.closing_position, t.p[4]);
  EXPECT_DOUBLE_EQ(e.front.cutoff.value, (os + t.p[4]) / os / 2 * 100);
}

TEST(ValveEvents, ValvePastItsPeakAtDeadCentreGivesThePortEqualToTheLead) {
  Tables t = stepped_piston();
  t.v[180] = -1.0;
  t.v[181] = -0.75;
  t.v[182] = -0.25;  // crosses the lap between 181 and 182
  gear::ValveEvents e = t.events();
  EXPECT_DOUBLE_EQ(e.back.lead.value, 0.5);
  EXPECT_TRUE(e.back.port.found());
  EXPECT_DOUBLE_EQ(e.back.port.value, e.back.lead.value);
  EXPECT_EQ(e.back.closing_index, 182);
  double c = t.p[181] + (0.75 - lap) * (t.p[182] - t.p[181]) / 0.5;
  EXPECT_DOUBLE_EQ(e.back.closing_position, c);
  EXPECT_DOUBLE_EQ(e.back.cutoff.value, 100 - (os + c) / os / 2 * 100);
}

TEST(ValveEvents, SearchesThatReachEntry360AreNotReached) {
  // Back stroke: |v| still growing at entry 360.
  Tables growing = stepped_piston();
  for (int i = 180; i <= 360; ++i) growing.v[i] = 1 + 0.01 * (i - 180);
  gear::ValveEvents e = growing.events();
  EXPECT_EQ(e.back.port.status, gear::EventStatus::not_reached);
  EXPECT_EQ(e.back.cutoff.status, gear::EventStatus::not_reached);
  EXPECT_EQ(e.back.closing_index, 360);

  // Front stroke: a zero lap that |v| never falls to (the valve never crosses its mean).
  Tables above = stepped_piston();
  for (int i = 0; i <= 360; ++i) above.v[i] = 2 + std::sin(i * 3.141592653589793 / 180);
  e = above.events(os, 0);
  EXPECT_TRUE(e.front.port.found());
  EXPECT_EQ(e.front.peak_index, 90);
  EXPECT_EQ(e.front.cutoff.status, gear::EventStatus::not_reached);
}

TEST(ValveEvents, ZeroDivisorsAreFlagged) {
  Tables t = stepped_piston();
  t.v[0] = t.v[1] = 0.25;  // never opens; the closing pair has equal travel
  t.v[180] = 1;
  t.v[181] = 0;
  gear::ValveEvents e = t.events();
  EXPECT_DOUBLE_EQ(e.front.lead.value, -0.25);
  EXPECT_DOUBLE_EQ(e.front.port.value, -0.25);
  EXPECT_EQ(e.front.cutoff.status, gear::EventStatus::zero_divisor);
  EXPECT_TRUE(e.back.cutoff.found());

  e = t.events(0);  // no half stroke
  EXPECT_EQ(e.back.cutoff.status, gear::EventStatus::zero_divisor);
}

}  // namespace

namespace {

constexpr double pi = 3.141592653589793;
constexpr double ab = 4.25;
constexpr double harmonic_lap = 0.68;

// Simple harmonic valve motion, v = A cos t + B sin t, over a piston that moves as
// -ab cos t (an endless connecting rod), so every event has a closed form.
struct HarmonicGear {
  double A = harmonic_lap + 0.06;  // lap + lead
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
    while (std::fabs(v[i]) > harmonic_lap) ++i;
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

// Both ends' admission and exhaust from one call: the exhaust searched from each end's own
// cut-off, and not at all where no cut-off was found.
TEST(RevolutionEvents, AdmissionAndExhaustOfEachEndSideBySide) {
  HarmonicGear gear;
  const double exhaust_lap = 0.05;
  gear::RevolutionEvents events =
      gear::revolution_events(gear.p.data(), gear.v.data(), ab, harmonic_lap, exhaust_lap);
  gear::ValveEvents admission = gear::valve_events(gear.p.data(), gear.v.data(), ab, harmonic_lap);
  for (auto [end, stroke, start] :
       {std::tuple{&events.front, &admission.front, 0}, {&events.back, &admission.back, 180}}) {
    SCOPED_TRACE(start);
    EXPECT_EQ(end->admission.cutoff.value, stroke->cutoff.value);
    EXPECT_EQ(end->admission.closing_index, gear.cutoff_index(start));
    gear::ExhaustEvents alone = gear::exhaust_events(gear.p.data(), gear.v.data(), ab, start,
                                                     stroke->closing_index, exhaust_lap);
    ASSERT_TRUE(end->exhaust.release && end->exhaust.compression);
    EXPECT_EQ(*end->exhaust.release, *alone.release);
    EXPECT_EQ(*end->exhaust.compression, *alone.compression);
  }

  // A valve that never falls back to the lap on the front side cuts nothing off there.
  for (int i = 0; i <= 360; ++i) gear.v[i] = 2 + std::sin(i * pi / 180);
  events = gear::revolution_events(gear.p.data(), gear.v.data(), ab, 0, 0);
  EXPECT_FALSE(events.front.admission.cutoff.found());
  EXPECT_FALSE(events.front.exhaust.release || events.front.exhaust.compression);
}
